/*
 * Two helpers that the in-memory tables call before a deletion and when a new record starts.
 */
#include "VxMemoria.h"

#include "db/DataSet.h"

namespace vx {

bool PrepararBorradoMemoria(db::DataSet& dataSet)
{
    // An empty table or a position below 1 means there is no current record, so there is nothing
    // to delete.
    if (dataSet.IsEmpty() || dataSet.RecNo() < 1)
        return false;
    const db::DataSetState estado = dataSet.State();
    if (estado == db::DataSetState::Edit || estado == db::DataSetState::Insert
        || estado == db::DataSetState::SetKey)
        dataSet.Cancel();
    return true;
}

void CerosNuevoRegistro(db::DataSet& dataSet)
{
    for (db::Field* field : dataSet.FieldList()) {
        // Only data fields are zeroed and other kinds are skipped. Floating-point fields and small
        // integers get 0, while other integer types are left as they are.
        if (field->GetFieldKind() != db::FieldKind::Data)
            continue;
        if (field->IsFloat())
            field->SetAsFloat(0);
        else if (field->DataType() == db::FieldType::SmallInt)
            field->SetAsInteger(0);
    }
}

} // namespace vx
