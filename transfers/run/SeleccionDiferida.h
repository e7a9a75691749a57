#pragma once

#include "db/DataSet.h"
#include "db/MemoryData.h"

#include <functional>

// A selection read as it is shown: its rows are made a document at a time, when a grid shows
// them or a run walks to them, and are then kept here, once (no copy of the source's rows
// stays behind). Its structure is the fields declared with AddField before Abrir.
//
// A producer appends the rows of the next document (one or more), or of the next few
// documents, to the batch table it was made for, in the order they are to be read, and returns false when there are no more; the
// producer and what it holds (its queries) are let go after the last document and on Close.
// Every opening (Abrir, Open after Close, Refresh) reads the selection anew through a new
// producer: what is shown is what the source holds at that moment.
class SeleccionDiferida : public db::DataSet {
public:
    using Productor = std::function<bool()>;
    using CrearProductor = std::function<Productor(db::MemoryData& Lote)>;

    explicit SeleccionDiferida(const QString& Nombre = {});
    ~SeleccionDiferida() override;

    // Reopens the selection on the rows of the producers Crear makes for the batch table (which
    // has this selection's fields); Crear is kept for the later openings, so it must own what it
    // uses. Throws what Crear and the first document throw.
    void Abrir(CrearProductor Crear);

protected:
    // Throws db::Error before the first Abrir: there is no source to read.
    void InternalOpen() override;
    std::vector<db::FieldDef> InternalFieldDefs() const override;
    bool InternalFetch(std::vector<QVariant>& Valores, qint64& Clave) override;
    void InternalClose() override;

private:
    db::MemoryData m_lote{QStringLiteral("Lote")};
    std::vector<db::Field*> m_camposLote;   // in the order of InternalFieldDefs
    CrearProductor m_crear;
    Productor m_productor;
    int m_siguiente = 0;                    // the batch's next row to hand out
};
