#pragma once

namespace db {
class DataSet;
}

// The columns of the listing's line table (vxRxLineasTraspasoContable): those of a journal
// line of the transfer model, plus the file name, the origin letter ("V" sales, "C"
// collections, "R" remittances), the long extension and the split debit/credit columns.
// Declares them as persistent fields of `tabla`, which must be inactive. ImporteDebe and
// ImporteHaber are floating-point, as every amount: a whole-number column would drop the cents.
void CrearCamposLineasListado(db::DataSet& tabla);

// A new line starts with its counters and numbers at 0 (NumeroLinea, Retencion, Documento,
// NumeroFactura, RegistroIva, RegistroCartera, Status, NumeroFacturaIva): the new-record step
// of the table.
void IniciarLineaListado(db::DataSet& tabla);
