#pragma once

#include <QString>

class QLabel;
class QWidget;

// The white message panel of the notice windows and its word-wrapped black 12-pixel label.
QWidget* PanelBlanco(QWidget* parent);
QLabel* EtiquetaMensaje(QWidget* parent, const QString& nombre);
