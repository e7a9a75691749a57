#pragma once

#include "run/CopiaCampos.h"
#include "run/OrdenEmpates.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace db {
class IBQuery;
class MemoryData;
}
class SeleccionDiferida;

// A selection of one row per row of a select on the management connection, in the select's
// order: its name and text, the values of its parameters, and which column fills which field.
// With Empates, the select is ordered by the column Empates names only and the rows that tie
// on it come in the order of its keys (see OrdenEmpates).
struct ConsultaSeleccion {
    QString Nombre;
    QString Sql;
    std::function<void(db::IBQuery&)> Parametros;
    std::vector<CopiaCampos::Par> Columnas;   // {field of the selection, column of the select}
    std::optional<OrdenEmpates> Empates = std::nullopt;
};

// Opens Seleccion on the rows of the select, read forward as they are shown (a grid's first
// screen reads only its rows), all of them as the database was when it was opened
// (LecturaInstantanea); every reopening runs the select again. Throws what opening the select
// throws.
void AbrirSobreConsulta(SeleccionDiferida& Seleccion, ConsultaSeleccion Consulta);

// Refills Tabla (open or not, with the fields of Columnas) with every row of the select, in
// its order, on the first one. Returns the rows taken.
int CargarDesdeConsulta(db::MemoryData& Tabla, const ConsultaSeleccion& Consulta);
