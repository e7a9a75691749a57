#pragma once

#include "db/DataSet.h"
#include "db/MemoryData.h"

#include <functional>

// A selection read as it is shown: its rows are made a document at a time, when a grid shows
// them or a run walks to them, and are then kept here, once (no copy of the source's rows
// stays behind). Its structure is the fields declared with AddField before Abrir.
//
// A producer appends the rows of the next document (one or more) to the batch table it was
// made for, in the order they are to be read, and returns false when there are no more; the
// producer and what it holds (its queries) are let go after the last document and on Close.
class SeleccionDiferida : public db::DataSet {
public:
    using Productor = std::function<bool()>;
    using CrearProductor = std::function<Productor(db::MemoryData& Lote)>;

    explicit SeleccionDiferida(const QString& Nombre = {});
    ~SeleccionDiferida() override;

    // Reopens the selection on the rows of the producer Crear makes for the batch table (which
    // has this selection's fields). Throws what Crear and the first document throw.
    void Abrir(const CrearProductor& Crear);

protected:
    void InternalOpen() override;
    std::vector<db::FieldDef> InternalFieldDefs() const override;
    bool InternalFetch(std::vector<QVariant>& Valores, qint64& Clave) override;
    void InternalClose() override;

private:
    db::MemoryData m_lote{QStringLiteral("Lote")};
    std::vector<db::Field*> m_camposLote;   // in the order of InternalFieldDefs
    Productor m_productor;
    int m_siguiente = 0;                    // the batch's next row to hand out
};
