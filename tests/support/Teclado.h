#pragma once

// Typing as a keyboard does, for the window tests (they link Qt Test; the fixtures library
// does not, so this stays a header).

#include <QString>
#include <QTabWidget>
#include <QTest>
#include <QWidget>

namespace test {

// One key event per character of `texto`, carrying that character, also those beyond Latin-1
// ("€", "Ł", an emoji): QTest::keyClicks sends only Latin-1 characters and would turn the
// others into other keys.
inline void teclear(QWidget* destino, const QString& texto)
{
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const qsizetype largo = texto[i].isHighSurrogate() && i + 1 < texto.size() ? 2 : 1;
        const QString caracter = texto.mid(i, largo);
        const char16_t c = caracter[0].unicode();
        if (largo == 1 && c < 0x80)
            QTest::keyClick(destino, static_cast<char>(c));
        else
            QTest::sendKeyEvent(QTest::Click, destino, Qt::Key_unknown, caracter, Qt::NoModifier);
        i += largo - 1;
    }
}

// Brings forward every tab page that holds `control`, so that it can take the focus.
inline void traerAlFrente(QWidget* control)
{
    for (QWidget* w = control->parentWidget(); w; w = w->parentWidget())
        if (auto* pestanas = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
            pestanas->setCurrentWidget(w);
}

} // namespace test
