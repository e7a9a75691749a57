/*
 * Feeds a DataSet from a producer that appends rows to a batch table. Each fetch hands out the
 * batch's next row, and the producer is called again only once the batch is used up. Abrir stores
 * the factory, and every opening builds a new producer from it. Closing drops the producer and
 * empties the batch.
 */
#include "run/SeleccionDiferida.h"

#include "db/Error.h"

SeleccionDiferida::SeleccionDiferida(const QString& Nombre) : db::DataSet(Nombre) {}

SeleccionDiferida::~SeleccionDiferida()
{
    Close();
}

void SeleccionDiferida::Abrir(CrearProductor Crear)
{
    // Closing first lets the old producer go before the factory is replaced; Open then runs
    // InternalOpen with the new factory.
    Close();
    m_crear = std::move(Crear);
    Open();
}

void SeleccionDiferida::InternalOpen()
{
    if (FieldCount() == 0)
        throw db::Error(QStringLiteral("Dataset '%1' has no fields").arg(Name()));
    if (!m_crear)
        throw db::Error(QStringLiteral("Dataset '%1' has no source of rows").arg(Name()));
    // The batch takes this dataset's fields, so producers fill the same fields; m_camposLote keeps
    // them in field-definition order for InternalFetch.
    m_lote.CopyStructure(*this);
    m_lote.Open();
    m_camposLote.clear();
    for (const db::FieldDef& def : DataFieldDefs())
        m_camposLote.push_back(&m_lote.FieldByName(def.name));
    m_siguiente = 0;
    m_productor = m_crear(m_lote);
}

std::vector<db::FieldDef> SeleccionDiferida::InternalFieldDefs() const
{
    return DataFieldDefs();
}

bool SeleccionDiferida::InternalFetch(std::vector<QVariant>& Valores, qint64& /*Clave*/)
{
    // This is a loop because a producer may return true without adding rows. The batch is emptied
    // before each call so that m_siguiente counts from zero.
    while (m_siguiente >= m_lote.FetchedRecordCount()) {
        if (!m_productor)
            return false;
        m_lote.EmptyTable();
        m_siguiente = 0;
        if (!m_productor()) {
            // Dropping the producer at the end lets go of what it holds, and later fetches return
            // false at once.
            m_productor = nullptr;
            return false;
        }
    }
    for (std::size_t c = 0; c < Valores.size() && c < m_camposLote.size(); ++c)
        Valores[c] = m_lote.ValueAt(m_siguiente, *m_camposLote[c]);
    ++m_siguiente;
    return true;
}

void SeleccionDiferida::InternalClose()
{
    m_productor = nullptr;
    if (m_lote.Active())
        m_lote.EmptyTable();
    m_siguiente = 0;
}
