/*
 * Runs the dBase table's steps against an optional external database for transactions. Commits and
 * rollbacks go through m_database, refresh the records, and start the next transaction at once.
 * With no database set, hayTransaccion is false. m_estoyEnBorrado keeps a deletion's own scroll
 * from committing, and m_primeraEntradaBeforePost keeps a nested DoBeforePost from repeating the
 * audit step.
 */
#include "TvxTable.h"

#include "VxServicios.h"

#include "db/Error.h"

TvxTable::TvxTable(const QString& name)
    : db::DbfTable(name),
      TvxTransaccionesDataSet(static_cast<db::DataSet&>(*this)),
      TvxDescriptoresDataSet(*this, std::nullopt)
{
}

TvxTable::~TvxTable()
{
    try {
        Close();
    } catch (...) {
        // Closing a dBase file has nothing left to report from a destructor.
    }
}

void TvxTable::ComenzarTransaccion()
{
    // With no database set, no transaction ever starts.
    if (m_database && !m_database->InTransaction() && ControlTransacciones)
        m_database->StartTransaction();
}

bool TvxTable::hayTransaccion() const
{
    return m_database && m_database->InTransaction();
}

// dBase commits end the transaction: the next one is started at once.
void TvxTable::confirmarTransaccion()
{
    m_database->Commit();
    m_modificado = false;
    // Refresh rereads the records so the table shows what the commit left.
    Refresh();
    ComenzarTransaccion();
}

// A failed rollback reaches the caller.
bool TvxTable::deshacerTransaccion()
{
    m_database->Rollback();
    m_modificado = false;
    Refresh();
    ComenzarTransaccion();
    return true;
}

// ---------------------------------------------------------------- steps

void TvxTable::DoAfterClose()
{
    m_vx.TrasCerrar(*this);
    db::DbfTable::DoAfterClose();
}

void TvxTable::DoAfterDelete()
{
    // Unlike the database dataset, the base step runs here before Borrado.
    db::DbfTable::DoAfterDelete();
    Borrado();
    m_estoyEnBorrado = false;
}

void TvxTable::DoAfterOpen()
{
    m_vx.TrasAbrir(*this);
    db::DbfTable::DoAfterOpen();
    ComenzarTransaccion();
    m_modificado = false;
}

void TvxTable::DoAfterPost()
{
    db::DbfTable::DoAfterPost();
    if (ControlTransacciones && CommitOnPost)
        Commit(AvisoCommit);
}

void TvxTable::DoBeforeCancel()
{
    m_modificado = false;
    db::DbfTable::DoBeforeCancel();
}

void TvxTable::DoBeforeDelete()
{
    m_estoyEnBorrado = true;
    ComenzarTransaccion();
    db::DbfTable::DoBeforeDelete();
}

void TvxTable::DoBeforeOpen()
{
    // A lookup that fails to open is shown with its name, and building goes on instead of the
    // error stopping the opening.
    m_vx.Construir(*this, [](db::DataSet& lookup, const std::exception& error) {
        vx::MostrarMensaje(vx::TextoError(error) + QStringLiteral(" ") + QStringLiteral("Table: ")
                           + lookup.Name());
    });
    db::DbfTable::DoBeforeOpen();
}

void TvxTable::DoBeforePost()
{
    m_modificado = true;
    try {
        // It is false only while an outer DoBeforePost is inside this block, so a nested call
        // skips the transaction start and the audit.
        if (m_primeraEntradaBeforePost) {
            m_primeraEntradaBeforePost = false;
            ComenzarTransaccion();
            if (ControlAuditoria)
                PasarAuditoria(IdUsuarioActivo);
        }
    } catch (...) {
        // A missing audit column must not stop writing the record.
    }
    // It is reset even when the audit threw, so the next post audits again.
    m_primeraEntradaBeforePost = true;
    db::DbfTable::DoBeforePost();
}

void TvxTable::DoBeforeScroll()
{
    db::DbfTable::DoBeforeScroll();
    if (CommitOnScroll && ControlTransacciones && !m_estoyEnBorrado)
        Commit(AvisoCommit);
}
