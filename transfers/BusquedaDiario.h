#pragma once

class QLabel;
class QLineEdit;
class QString;
class QWidget;
class TvxDBEditLookup;

// The journal lookup of the transfer windows ("Diario Traspaso"): a lookup edit over the journal
// types (TIPODIARIO) of the accounting fiscal-year database of Datos. Choosing a journal shows
// its code in the edit and its name in Nombre; the journal of the run is the edit's text, so a
// code typed by hand still counts. While the fiscal year is not connected it finds nothing and
// behaves as a plain edit. Nombre reads whole (AnchoSegunNombre).
TvxDBEditLookup* CrearBusquedaDiario(QWidget* Padre, const QString& NombreObjeto, QLineEdit* Nombre);

// The label of a journal lookup: navy, red and bold while the lookup has the focus.
QLabel* EtiquetaDiario(QWidget* Padre, const QString& Texto, TvxDBEditLookup* Diario);

// Keeps two edits showing the same text, whichever of them is changed.
void EnlazarTextos(QLineEdit* a, QLineEdit* b);
// Makes Copia show Origen's text, now and whenever it changes.
void ReflejarTexto(QLineEdit* Origen, QLineEdit* Copia);

// A second journal lookup on another page of a window, with its name edit and its label: it
// shows the same journal as the page's own pair (Codigo, Nombre), kept in step both ways, so a
// journal chosen on either page is the one of the run.
struct CopiaDiario {
    TvxDBEditLookup* Codigo;
    QLineEdit* Nombre;
    QLabel* Etiqueta;
};
CopiaDiario CrearCopiaDiario(QWidget* Padre, const QString& NombreCodigo, const QString& NombreNombre,
                             const QString& Titulo, QLineEdit* Codigo, QLineEdit* Nombre);

// A code and its name edit with their navy label, red and bold while either edit has the focus
// (CrearEtiquetaFoco).
struct ParEtiquetado {
    QLineEdit* Codigo;
    QLineEdit* Nombre;
    QLabel* Etiqueta;
};
ParEtiquetado CrearParEtiquetado(QWidget* Padre, const QString& NombreCodigo, const QString& NombreNombre,
                                 const QString& Titulo);

// The edit keeps room for the whole name it shows, whatever room its row leaves it: a row
// squeezed by a narrow window otherwise leaves it a few letters ("DIAR" for "DIARIO GENERAL").
void AnchoSegunNombre(QLineEdit* Edit);

// A name longer than its box reads from its beginning (where setText would leave the cursor,
// at its end, shows only the tail: "NERAL" for "DIARIO GENERAL"), unless it is being typed.
void MostrarDesdeElPrincipio(QLineEdit* Edit);

// A code and its name on the configuration page that only show the company's setting (the
// journal or the concept) while the run takes its own from the selection page: a labelled pair
// whose edits are read-only and filled by the caller.
using CopiaMostrada = ParEtiquetado;
CopiaMostrada CrearCopiaMostrada(QWidget* Padre, const QString& NombreCodigo, const QString& NombreNombre,
                                 const QString& Titulo);
