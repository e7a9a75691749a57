#pragma once

class QString;
class QWidget;
class TvxDBEdit;

// An edit bound to a column of the company row (TDatos::dsEmpresas): what the user types there
// is the company's setting itself, not one for this transfer only, and it is stored when the
// edit is left. The account prefixes and accounts that the windows let the user correct.
TvxDBEdit* EditEmpresa(QWidget* Padre, const QString& Nombre, const QString& Columna);
