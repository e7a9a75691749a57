#pragma once

#include <QString>

// What a search window lists, in the bookkeeper's words, for its title ("Búsqueda por Código de
// remesas de cobro"): the tables of the management and accounting databases the windows search
// have a name of their own; any other table is named as the database names it.
QString NombreBusqueda(const QString& Tabla);
