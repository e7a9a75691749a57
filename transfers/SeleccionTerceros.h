#pragma once

#include <QString>

namespace db {
class DataSet;
}

enum class Tercero { Cliente, Proveedor };

// Declares the party columns the writers' account records read (CuentaContable…, Nombre…,
// Nif…, Domicilio…, Localidad…, Provincia…, CodigoPostal… + "Cliente" or "Proveedor") on an
// in-memory selection, before it is opened.
void DeclararTercero(db::DataSet& Seleccion, Tercero Tipo);

// The query of the writers over the pending lines of a run (parameter ParIdTraspaso).
QString SqlLineasPendientes();
