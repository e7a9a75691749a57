#pragma once

namespace db {
class DataSet;
}

// Steps the two in-memory tables share.
namespace vx {

// Whether the in-memory table has a current record to delete; a pending edit is cancelled.
bool PrepararBorradoMemoria(db::DataSet& dataSet);
// Every floating-point and small-integer data field of the new record set to 0.
void CerosNuevoRegistro(db::DataSet& dataSet);

} // namespace vx
