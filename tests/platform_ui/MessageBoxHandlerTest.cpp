/*
 * Drives the message box through a dialog script that answers the window named "mensaje". Each
 * test records what the box shows when it appears, then presses a button by its text or closes the
 * box. It then checks the button the handler returns. buttonTexts gives a sorted list, so a
 * comparison does not depend on the order in which the box holds its buttons.
 */
#include "ui/MessageBoxHandler.h"

#include "QtPrinters.h"
#include "ui/GuionDialogos.h"

#include <QAbstractButton>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using ui::Boton;

QStringList buttonTexts(const QMessageBox& box)
{
    QStringList texts;
    for (const QAbstractButton* button : box.buttons())
        texts << button->text();
    // Sorted so that the comparison does not depend on the order in which the box lists its
    // buttons; the expected lists are sorted the same way.
    texts.sort();
    return texts;
}

// The real message box, answered by the script at window level: the texts the user reads and
// the button each one gives back.
TEST(MessageBoxHandler, EveryButtonShowsItsSpanishTextAndIsReturnedWhenPressed)
{
    const QList<Boton> todos{Boton::Ok,      Boton::Cancelar, Boton::Si,
                             Boton::No,      Boton::SiATodo,  Boton::NoATodo,
                             Boton::Abortar, Boton::Reintentar, Boton::Ignorar};
    QStringList esperados{"Aceptar", "Cancelar", "Sí", "No", "Sí a todo",
                          "No a todo", "Abortar", "Reintentar", "Ignorar"};
    esperados.sort();

    // One handler serves every button, but each pass gets a fresh script, so each show is answered
    // exactly once.
    ui::MessageBoxHandler handler;
    for (const Boton boton : todos) {
        SCOPED_TRACE(ui::textoBoton(boton).toStdString());
        ui::GuionDialogos guion;
        QStringList vistos;
        // alMostrar runs while the box is up, before the press, and pulsar then presses the button
        // labelled with the text textoBoton gives for this Boton.
        guion.ventana(QStringLiteral("mensaje"))
            .alMostrar([&](QDialog& d) { vistos = buttonTexts(static_cast<QMessageBox&>(d)); })
            .pulsar(ui::textoBoton(boton));
        // The default button is No on every pass, so the returned value reflects the press rather
        // than the default, except on the pass that presses No itself.
        EXPECT_EQ(handler.show(ui::Mensaje{QStringLiteral("Título"), QStringLiteral("Texto"),
                                           ui::Icono::Pregunta, todos, Boton::No}),
                  boton);
        EXPECT_EQ(vistos, esperados);
    }
}

TEST(MessageBoxHandler, ShowsTitleAndTextVerbatimAsPlainTextWithTheDefaultButton)
{
    ui::MessageBoxHandler handler;
    ui::GuionDialogos guion;
    // These are filled inside the callback, because the box exists only while show runs.
    QMessageBox::Icon icono{};
    Qt::TextFormat formato{};
    QString porDefecto;
    guion.ventana(QStringLiteral("mensaje"))
        .alMostrar([&](QDialog& d) {
            auto& box = static_cast<QMessageBox&>(d);
            icono = box.icon();
            formato = box.textFormat();
            porDefecto = box.defaultButton()->text();
        })
        .rechazar();
    // Leading spaces, markup, an ampersand, a CR LF and a lone CR, so the check covers every kind
    // of change the text could suffer.
    const QString texto = QStringLiteral("   <b>Factura</b> 1/2\r\nCliente : A & B\rFin");

    // Closed without a button (Escape, the window's close box): Cancelar.
    EXPECT_EQ(handler.show(ui::Mensaje{QStringLiteral("Aviso"), texto, ui::Icono::Error,
                                       {Boton::Si, Boton::No}, Boton::No}),
              Boton::Cancelar);
    ASSERT_EQ(guion.mostrados().size(), 1);
    EXPECT_EQ(guion.mostrados()[0].titulo, QStringLiteral("Aviso"));
    // CR and CR LF become line breaks a label shows; nothing else changes.
    EXPECT_EQ(guion.mostrados()[0].texto,
              QStringLiteral("   <b>Factura</b> 1/2\nCliente : A & B\nFin"));
    EXPECT_EQ(icono, QMessageBox::Critical);
    EXPECT_EQ(formato, Qt::PlainText);
    // The default is the Mensaje's No, even though rejecting returns Cancelar, a button that was
    // never offered.
    EXPECT_EQ(porDefecto, QStringLiteral("No"));
}

TEST(MessageBoxHandler, AMessageWithoutButtonsHasOneAceptar)
{
    ui::MessageBoxHandler handler;
    ui::GuionDialogos guion;
    QStringList vistos;
    guion.ventana(QStringLiteral("mensaje"))
        .alMostrar([&](QDialog& d) { vistos = buttonTexts(static_cast<QMessageBox&>(d)); })
        .pulsar(QStringLiteral("Aceptar"));
    // An empty button list still yields a single Aceptar, and pressing it returns Ok.
    EXPECT_EQ(handler.show(ui::Mensaje{QStringLiteral("Aviso"), QStringLiteral("Hecho"), ui::Icono::Informacion, {}, Boton::Ok}), Boton::Ok);
    EXPECT_EQ(vistos, QStringList{QStringLiteral("Aceptar")});
}

} // namespace
