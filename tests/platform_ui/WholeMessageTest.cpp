#include "ui/WholeMessage.h"

#include "MensajeLegible.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTextEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A notice as the program's and the library's are: the message in its view over a button, a
// size of its own for a short message, grown to the message when shown.
class Notice : public QDialog {
public:
    Notice(bool inLabel, const QString& text)
    {
        auto* layout = new QVBoxLayout(this);
        if (inLabel) {
            auto* label = new QLabel(text);
            label->setWordWrap(true);
            view = ui::scrollingView(*label, this);
        } else {
            auto* edit = new QTextEdit(this);
            edit->setReadOnly(true);
            edit->setPlainText(text);
            view = edit;
        }
        layout->addWidget(view, 1);
        layout->addWidget(new QPushButton(QStringLiteral("&Aceptar"), this));
        setMinimumSize(300, 200);
        resize(minimumSize());
    }

    QAbstractScrollArea* view;

protected:
    void showEvent(QShowEvent* event) override
    {
        QDialog::showEvent(event);
        ui::growToShowWhole(*this, *view);
    }
};

QString lines(int count)
{
    QStringList text;
    for (int i = 1; i <= count; ++i)
        text << QStringLiteral("Línea %1 del aviso").arg(i);
    return text.join(QLatin1Char('\n'));
}

// A word of about `width` pixels, with nowhere to wrap it (a path would wrap at its slashes).
QString word(int width, const QFontMetrics& metrics)
{
    QString text = QStringLiteral("LINEAS");
    while (metrics.horizontalAdvance(text) < width)
        text += QStringLiteral("TRASPASO");
    return text;
}

// The notice grows to show its message whole where the screen has room, in height and, for a
// word wider than the view, in width (an edit wraps such a word anywhere); beyond the screen's room it stays on the screen and every
// line is reached by scrolling. Both kinds of view, as the program and the library show them.
TEST(WholeMessage, TheWindowGrowsToItsMessageUpToTheScreenAndScrollsBeyond)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QFontMetrics metrics{QFont()};
    const int line = metrics.lineSpacing();
    const struct {
        const char* name;
        QString text;
        bool wholeInLabel;   // shown at once, without scrolling
        bool wholeInEdit;    // an edit wraps a long word anywhere
    } cases[] = {
        {"short", QStringLiteral("Proceso de traspaso terminado"), true, true},
        {"taller than the window", lines(400 / line), true, true},
        {"taller than the screen", lines(screen.height() / line + 10), false, false},
        {"a word wider than the window", word(screen.width() / 2, metrics), true, true},
        {"a word wider than the screen", word(screen.width() * 2, metrics), false, true},
    };
    for (const auto& c : cases) {
        for (const bool inLabel : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (inLabel ? " in a label" : " in a text edit"));
            Notice notice(inLabel, c.text);
            const QSize before = notice.size();
            notice.show();
            EXPECT_EQ(test::MensajeFueraDeAlcance(notice, *notice.view).toStdString(), "");
            const bool whole = inLabel ? c.wholeInLabel : c.wholeInEdit;
            EXPECT_EQ(test::MensajeALaVista(*notice.view), whole);
            EXPECT_TRUE(notice.width() >= before.width() && notice.height() >= before.height());
            if (c.text.size() < 40) {
                EXPECT_EQ(notice.size(), before);
            }
        }
    }
}

} // namespace
