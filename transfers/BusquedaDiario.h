#pragma once

class QLineEdit;
class QString;
class QWidget;
class TvxDBEditLookup;

// The journal lookup of the transfer windows ("Diario Traspaso"): a lookup edit over the journal
// types (TIPODIARIO) of the accounting fiscal-year database of Datos. Choosing a journal shows
// its code in the edit and its name in Nombre; the journal of the run is the edit's text, so a
// code typed by hand still counts. While the fiscal year is not connected it finds nothing and
// behaves as a plain edit.
TvxDBEditLookup* CrearBusquedaDiario(QWidget* Padre, const QString& NombreObjeto, QLineEdit* Nombre);
