// Windows open within the available area of their screen, through the application object's
// filter (ui::Application installs it, as the program's main does).
#include "ui/FitToScreen.h"

#include <QDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A dialog with a button at its foot, made at `tamano` with the minimum `minimo`, and put at
// `esquina` before it is shown, as the program's windows are.
struct Caso {
    const char* nombre;
    QSize tamano;
    QSize minimo;
    QPoint esquina;
    // Its size once shown; a side of kLleno: as long as the screen's, its frame taken off.
    QSize tamanoFinal;
};

constexpr int kLleno = -1;

TEST(FitToScreen, EachWindowIsShownWithinTheScreenSmallerWhereItCanBe)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize grande = area.size() + QSize(200, 150);
    const Caso casos[] = {
        {"fits where it is", QSize(300, 200), QSize(100, 80), area.topLeft() + QPoint(10, 20), QSize(300, 200)},
        {"larger than the screen, above and left of it", grande, QSize(100, 80), area.topLeft() - QPoint(45, 176),
         QSize(kLleno, kLleno)},
        {"past the right and bottom edges", QSize(300, 200), QSize(100, 80), area.bottomRight() - QPoint(100, 50),
         QSize(300, 200)},
        {"taller than the screen", QSize(300, area.height() + 300), QSize(100, 80), area.topLeft() + QPoint(40, 0),
         QSize(300, kLleno)},
        {"its minimum wider than the screen", grande, QSize(area.width() + 50, 80), area.topLeft() + QPoint(30, 30),
         QSize(area.width() + 50, kLleno)},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        QDialog ventana;
        auto* columna = new QVBoxLayout(&ventana);
        columna->addStretch();
        auto* boton = new QPushButton(QStringLiteral("Aceptar"), &ventana);
        columna->addWidget(boton);
        ventana.setMinimumSize(caso.minimo);
        ventana.resize(caso.tamano);
        ventana.move(caso.esquina);
        ventana.show();

        const QRect marco = ventana.frameGeometry();
        const QSize bordes = marco.size() - ventana.size();
        const QSize lleno = area.size() - bordes;
        EXPECT_EQ(ventana.size(), QSize(caso.tamanoFinal.width() == kLleno ? lleno.width() : caso.tamanoFinal.width(),
                                        caso.tamanoFinal.height() == kLleno ? lleno.height() : caso.tamanoFinal.height()));
        if (caso.minimo.width() <= area.width()) {
            EXPECT_TRUE(area.contains(marco)) << marco.x() << ',' << marco.y() << ' ' << marco.width() << 'x'
                                              << marco.height();
            EXPECT_TRUE(area.contains(QRect(boton->mapToGlobal(QPoint(0, 0)), boton->size())));
        } else {
            // What does not fit starts at the screen's top-left corner.
            EXPECT_EQ(marco.topLeft(), area.topLeft());
        }
    }
}

// A menu places itself where it pops up: the filter leaves windows other than windows and
// dialogs alone.
TEST(FitToScreen, APopupIsLeftWhereItIsPut)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QMenu menu;
    menu.addAction(QStringLiteral("Uno"));
    menu.resize(area.width() + 100, 50);
    menu.move(area.topLeft() - QPoint(20, 0));
    menu.show();
    EXPECT_EQ(menu.geometry().width(), area.width() + 100);
    menu.hide();
}

} // namespace
