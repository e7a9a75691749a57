#pragma once

#include <QColor>
#include <QList>

class QFormLayout;
class QLabel;
class QString;
class QWidget;

// The caption of a field shows which field is being typed in: red and bold while any of its
// edits has the focus, its resting colour and regular otherwise. Windows differ only in which
// label, which edits and which resting colour.
namespace ColorEtiqueta {
inline QColor Marino() { return QColor(0, 0, 128); }
inline QColor Negro() { return QColor(Qt::black); }
} // namespace ColorEtiqueta

// Links Etiqueta to the focus of Edits and paints it in Reposo now. The link lives as long as
// the label.
void ResaltarConFoco(QLabel* Etiqueta, const QList<QWidget*>& Edits, const QColor& Reposo);

// A new label with Texto, linked to the focus of Edits (the first is its buddy).
QLabel* CrearEtiquetaFoco(QWidget* Padre, const QString& Texto, const QList<QWidget*>& Edits,
                          const QColor& Reposo);

// The caption of the form's row that holds Campo (the row's field, or inside its layout or
// widget), or null.
QLabel* EtiquetaDeFila(QFormLayout* Form, QWidget* Campo);

// One captioned row of a form: the caption gets the name Etiqueta and lights with Edits (the
// first locates the row).
struct FilaResaltada {
    const char* Etiqueta;
    QList<QWidget*> Edits;
};
// Names and links the captions of the rows, all resting in Reposo.
void ResaltarFilas(QFormLayout* Form, const QList<FilaResaltada>& Filas, const QColor& Reposo);
