#pragma once

// A date field worked by real keys and mouse clicks, for the tests of a bare field and of the
// windows' fields (they link Qt Test and GoogleTest; the fixtures library does not, so this
// stays a header).

#include "ui/GuionDialogos.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace test {

inline const char* const kFechaMalEscrita = "\"%1\" no es una fecha válida: escríbala como dd/mm/aaaa.";
inline const char* const kFechaNoAdmitida = "\"%1\" no es una fecha admitida.";

// Where a click puts the caret before the character at `indice`, inside that character (a
// double click there selects the word it starts or is in).
inline QPoint AntesDelCaracter(QLineEdit& linea, int indice)
{
    const int y = linea.height() / 2;
    int x = -1;
    for (int i = 0; i < linea.width(); ++i)
        if (linea.cursorPositionAt(QPoint(i, y)) == indice)
            x = i;
    return QPoint(x, y);
}

// Keys and clicks as a bookkeeper gives them, words apart: "^A" (Ctrl+A), "Fin", "Clic:n" (the
// caret put before the n-th character), "DobleClic:n" (a double click on the n-th character);
// any other word is typed as it stands.
inline void TrabajarFecha(QDateEdit& campo, const QString& teclas)
{
    QLineEdit& linea = *campo.findChild<QLineEdit*>();
    for (const QString& palabra : teclas.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (palabra == QLatin1String("^A"))
            QTest::keyClick(&campo, Qt::Key_A, Qt::ControlModifier);
        else if (palabra == QLatin1String("Fin"))
            QTest::keyClick(&campo, Qt::Key_End);
        else if (palabra.startsWith(QLatin1String("Clic:")))
            QTest::mouseClick(&linea, Qt::LeftButton, {}, AntesDelCaracter(linea, palabra.mid(5).toInt()));
        else if (palabra.startsWith(QLatin1String("DobleClic:")))
            QTest::mouseDClick(&linea, Qt::LeftButton, {}, AntesDelCaracter(linea, palabra.mid(10).toInt()));
        else
            QTest::keyClicks(&campo, palabra);
    }
}

// What is typed over a part of a date shown whole, as "dd/MM/yyyy" (the year is characters 6 to
// 9, its "/" is character 5, the month's is character 2).
struct SecuenciaFecha {
    const char* nombre;
    const char* teclas;
    // The text shown before the edit ends and the date taken ("" none); "DD" and "MM" are the
    // starting day and month, "D" the starting day's first digit.
    const char* tecleado;
    const char* fecha;
    const char* aviso;   // the notice's first line when no date is taken, %1 the typed text
};

// The click comes first: after a double click in the same place (with no event loop to end the
// wait) it would be a triple click, which selects the whole text.
inline const SecuenciaFecha kSecuenciasFecha[] = {
    {"1 with the caret between the day's digits", "Clic:1 1", "D1/MM/2026", "D1/MM/2026", ""},
    {"a whole date over the double-clicked year", "DobleClic:7 31022026", "DD/MM/31022026", "", kFechaMalEscrita},
    {"a whole date over the double-clicked / of the year", "DobleClic:5 31022026", "DD/MM/31022026", "",
     kFechaMalEscrita},
    {"a year over the double-clicked year", "DobleClic:7 2031", "DD/MM/2031", "DD/MM/2031", ""},
    {"a year of no fiscal year over the double-clicked year", "DobleClic:7 3102", "DD/MM/3102", "", kFechaNoAdmitida},
    {"a month over the double-clicked / of the month", "DobleClic:2 03", "DD/03/2026", "DD/03/2026", ""},
    {"a fifth digit of the year", "Fin 7", "DD/MM/20267", "", kFechaMalEscrita},
};

// Each sequence from three starting dates, ended by Enter, Tab and a click on `fuera` (a
// control of the same window that takes the focus on a click): exactly the typed date, or one
// notice naming the typed text and the previous date shown again.
inline void ComprobarSecuenciasFecha(QDateEdit& campo, QWidget& fuera)
{
    QLineEdit& linea = *campo.findChild<QLineEdit*>();
    const std::pair<const char*, std::function<void()>> finales[] = {
        {"Enter", [&campo] { QTest::keyClick(&campo, Qt::Key_Return); }},
        {"Tab", [&campo] { QTest::keyClick(&campo, Qt::Key_Tab); }},
        {"a click elsewhere", [&fuera] { QTest::mouseClick(&fuera, Qt::LeftButton); }},
    };
    const QString formato = QStringLiteral("dd/MM/yyyy");
    for (const SecuenciaFecha& s : kSecuenciasFecha)
        for (const QDate inicio : {QDate(2026, 12, 16), QDate(2026, 11, 12), QDate(2026, 1, 15)}) {
            const auto propio = [&inicio](const char* t) {
                return QString::fromUtf8(t)
                    .replace(QLatin1String("DD"), inicio.toString(QStringLiteral("dd")))
                    .replace(QLatin1String("MM"), inicio.toString(QStringLiteral("MM")))
                    .replace(QLatin1String("D"), inicio.toString(QStringLiteral("dd")).left(1));
            };
            for (const auto& [final, terminar] : finales) {
                SCOPED_TRACE(inicio.toString(formato).toStdString() + ", " + s.nombre + ", " + final);
                fuera.setFocus(Qt::TabFocusReason);
                campo.setDate(inicio);
                campo.setFocus(Qt::TabFocusReason);
                TrabajarFecha(campo, QString::fromUtf8(s.teclas));
                EXPECT_EQ(linea.text(), propio(s.tecleado));
                ui::GuionDialogos guion;
                guion.mensaje(QString()).siempre();
                terminar();
                const QDate tomada = QDate::fromString(propio(s.fecha), formato);
                EXPECT_EQ(campo.date(), tomada.isValid() ? tomada : inicio);
                EXPECT_EQ(linea.text(), campo.date().toString(formato));
                EXPECT_EQ(guion.textos(),
                          tomada.isValid() ? QStringList()
                                           : QStringList{QString::fromUtf8(s.aviso).arg(propio(s.tecleado)) +
                                                         QStringLiteral("\r\nLa fecha sigue siendo ") +
                                                         inicio.toString(formato) + QLatin1Char('.')});
            }
    }
}

// A date half typed stays as it is while the context menu is open and while another program is
// in front, with no notice; leaving the field for real then refuses it.
inline void ComprobarSalidasPasajeras(QDateEdit& campo)
{
    QLineEdit& linea = *campo.findChild<QLineEdit*>();
    ui::GuionDialogos guion;
    guion.mensaje(QString()).siempre();
    const QDate antes(2026, 12, 16);
    campo.setDate(antes);
    campo.setFocus(Qt::TabFocusReason);
    TrabajarFecha(campo, QStringLiteral("^A 15/0"));

    // The menu runs its own loop: it is looked at and closed from there.
    QString conElMenu;
    QMetaObject::invokeMethod(
        qApp,
        [&conElMenu, &linea] {
            conElMenu = linea.text();
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
                menu->close();
        },
        Qt::QueuedConnection);
    const QPoint centro = linea.rect().center();
    QContextMenuEvent menu(QContextMenuEvent::Mouse, centro, linea.mapToGlobal(centro));
    QApplication::sendEvent(&campo, &menu);
    // A menu that could not open (its window not the active one after an earlier test) ran no
    // loop of its own: the look is taken here instead.
    QCoreApplication::processEvents();
    EXPECT_EQ(conElMenu, QStringLiteral("15/0"));
    EXPECT_EQ(linea.text(), QStringLiteral("15/0"));
    EXPECT_EQ(guion.textos(), QStringList());

    QWidget* ventana = campo.window();
    QLineEdit otroPrograma;
    otroPrograma.show();
    otroPrograma.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&otroPrograma));
    EXPECT_EQ(linea.text(), QStringLiteral("15/0"));
    ventana->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(ventana));
    EXPECT_EQ(QApplication::focusWidget(), &campo);
    EXPECT_EQ(linea.text(), QStringLiteral("15/0"));
    EXPECT_EQ(guion.textos(), QStringList());

    QTest::keyClick(&campo, Qt::Key_Tab);
    EXPECT_EQ(campo.date(), antes);
    EXPECT_EQ(linea.text(), QStringLiteral("16/12/2026"));
    EXPECT_EQ(guion.textos(), QStringList{QString::fromUtf8(kFechaMalEscrita).arg(QStringLiteral("15/0")) +
                                          QStringLiteral("\r\nLa fecha sigue siendo 16/12/2026.")});
}

} // namespace test
