#pragma once

#include <QString>

namespace db {
class DataSet;
}

enum class Tercero { Cliente, Proveedor };

// Declares the party columns a cash run reads (CuentaContable… and Nombre… + "Cliente" or
// "Proveedor") on an in-memory selection, before it is opened. The selection keeps every row
// until its run ends, so it holds no party column nobody reads (the address, the tax id).
void DeclararTercero(db::DataSet& Seleccion, Tercero Tipo);

// The query of the writers over the pending lines of a run (parameter ParIdTraspaso).
QString SqlLineasPendientes();
