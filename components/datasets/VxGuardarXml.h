#pragma once

#include <QString>

namespace db {
class DataSet;
}

namespace vx {

// What differs between the vx datasets in their XML data packets.
enum class PaqueteXml {
    IBDataSet,      // plain header, origin parameters, first replacement list
    IBQuery,        // as IBDataSet with the query's replacement list
    RxMemoryData,   // as IBDataSet
    MemoryTable,    // generator comment, closed field elements, own parameters, values cut at 255
};

// Writes every record of the open `dataSet` to `nombreFichero` (created or emptied) as a
// client-dataset XML data packet, UTF-8 without byte-order mark. The data-aware controls are
// disabled meanwhile and the current record is kept. Values are escaped so that the packet is
// well-formed; floating-point values are written with "." as decimal separator, as the format
// reads them. Throws std::runtime_error when the file cannot be written, and what reading a
// value throws; the file is closed and the controls enabled again first.
void GuardarXML(db::DataSet& dataSet, const QString& nombreFichero, PaqueteXml paquete);

} // namespace vx
