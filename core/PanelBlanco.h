#pragma once

#include <QString>

class QHBoxLayout;
class QLabel;
class QScrollArea;
class QWidget;

// The white message panel of the notice windows and its word-wrapped black 12-pixel label.
QWidget* PanelBlanco(QWidget* parent);
QLabel* EtiquetaMensaje(QWidget* parent, const QString& nombre);

// The body of a notice window laid out on Ventana: the white panel with the 48-pixel image
// ("Imagen") and the message ("LabelMensaje") beside it, over a row the buttons go into, on
// the right. The message stands in a view that scrolls through what the window cannot show
// (Vista): the window shows it whole through ui::growToShowWhole when it is shown.
struct CuerpoAviso {
    QLabel* Imagen;
    QLabel* Mensaje;
    QScrollArea* Vista;
    QHBoxLayout* Botones;
};
CuerpoAviso MontarCuerpoAviso(QWidget* Ventana);
