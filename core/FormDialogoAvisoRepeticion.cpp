/*
 * The repetition question: four buttons, each mapping through RespuestaDe to the Traspasadas and
 * Todas values and then accepting. The body (image, message, button row) is the one the notice
 * builds with MontarCuerpoAviso; on show the window grows to the whole message.
 */
#include "FormDialogoAvisoRepeticion.h"

#include "PanelBlanco.h"

#include "ui/WholeMessage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

RespuestaRepeticion RespuestaDe(BotonRepeticion Boton)
{
    switch (Boton) {
    case BotonRepeticion::Si: return {1, 0};
    case BotonRepeticion::No: return {0, 0};
    case BotonRepeticion::SiATodo: return {1, 1};
    case BotonRepeticion::Cancelar: return {2, 2};
    }
    return {};
}

TFormDialogoAvisoRepeticion::TFormDialogoAvisoRepeticion(QWidget* parent) : QDialog(parent)
{
    setObjectName("FormDialogoAvisoRepeticion");
    // The size of a short notice; a longer one makes it grow when shown.
    setMinimumSize(457, 235);
    resize(minimumSize());

    const CuerpoAviso cuerpo = MontarCuerpoAviso(this);
    Imagen = cuerpo.Imagen;
    LabelMensaje = cuerpo.Mensaje;
    m_vista = cuerpo.Vista;

    BotonSi = nuevoBoton(QStringLiteral("Sí"), "BotonSi", BotonRepeticion::Si);
    BotonNo = nuevoBoton(QStringLiteral("No"), "BotonNo", BotonRepeticion::No);
    BotonSiATodo = nuevoBoton(QStringLiteral("Sí a Todo"), "BotonSiATodo", BotonRepeticion::SiATodo);
    BotonCancelar = nuevoBoton(QStringLiteral("Cancelar"), "BotonCancelar", BotonRepeticion::Cancelar);
    BotonNo->setDefault(true);
    for (QPushButton* boton : {BotonSi, BotonNo, BotonSiATodo, BotonCancelar})
        cuerpo.Botones->addWidget(boton);
}

QPushButton* TFormDialogoAvisoRepeticion::nuevoBoton(const QString& texto, const QString& nombre,
                                                     BotonRepeticion boton)
{
    auto* b = new QPushButton(texto, this);
    b->setObjectName(nombre);
    // The button's kind is captured by value; the answers are set before accept so the caller
    // reads them once exec returns.
    connect(b, &QPushButton::clicked, this, [this, boton] {
        const RespuestaRepeticion respuesta = RespuestaDe(boton);
        Traspasadas = respuesta.Traspasadas;
        Todas = respuesta.Todas;
        accept();
    });
    return b;
}

void TFormDialogoAvisoRepeticion::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Runs after QDialog's own show handling.
    ui::growToShowWhole(*this, *m_vista);
}
