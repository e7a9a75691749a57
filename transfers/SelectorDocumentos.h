#pragma once

#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;
class TvxDBEditLookup;

namespace db {
class DataSet;
}

// The range the pickers of a window fill: the series and number edits of the first and of the
// last document, and optionally the labels that name each end's party.
struct RangoDocumentos {
    QLineEdit* SerieDesde = nullptr;
    QLineEdit* NumeroDesde = nullptr;
    QLineEdit* SerieHasta = nullptr;
    QLineEdit* NumeroHasta = nullptr;
    QLabel* NombreDesde = nullptr;
    QLabel* NombreHasta = nullptr;
};

// What differs between the windows' pick lists.
struct ListaDocumentos {
    QStringList Columnas;                      // the dialog's grid: "CAMPO\tancho\tTítulo"
    QString CampoSerie = QStringLiteral("CODIGO");
    QString CampoNumero;                       // "NUMERO", "NUMERODOCUMENTO"
    QString CampoNombre;                       // the party's name, empty when not shown
};

// The range pickers of the transfer windows: opens "Seleccione Facturas" over the window's open
// pick list Lista; when a document with a number other than 0 is chosen, its series and number
// go into the start (Inicio) or the end of the range, and the other end moves to it too when the
// range would no longer be ordered (series compared as text, then numbers), so that what the
// edits show is what a run selects. Returns whether a document was chosen.
bool ElegirDocumento(QWidget* Padre, bool Inicio, db::DataSet& Lista, const ListaDocumentos& Descripcion,
                     const RangoDocumentos& Rango);

// A repetition's range: the labels NombreDesde and NombreHasta name the party of the stored
// range's first and last documents (ids IdDesde, IdHasta; 0 when the header has none), read by
// ConsultaNombre (parameter ID, the name in its first column). An id that finds nothing leaves
// its label empty.
void NombrarExtremosGuardados(const QString& ConsultaNombre, int IdDesde, int IdHasta, QLabel* NombreDesde,
                              QLabel* NombreHasta);

// A lookup edit over the company's invoice series (SERIESFACTURAS: "Código" 4, "Nombre" 35).
TvxDBEditLookup* CrearBusquedaSeries(QWidget* Padre, const QString& Nombre);

// The "..." button of a picker; F2 in Edit clicks it as well.
QToolButton* BotonDocumento(QWidget* Padre, const QString& Nombre, QLineEdit* Edit);
