#include "TvxIBQuery.h"

#include "VxServicios.h"

#include "db/IBTransaction.h"

TvxIBQuery::TvxIBQuery(const QString& name)
    : db::IBQuery(name), TvxDescriptoresDataSet(*this, vx::PaqueteXml::IBQuery)
{
    SetForcedRefresh(false);
    SetUniDirectional(false);
    SetBufferChunks(100);
}

TvxIBQuery::~TvxIBQuery()
{
    try {
        Close();
    } catch (...) {
        // Closing only ends a cursor; nothing to report from a destructor.
    }
}

void TvxIBQuery::PrepararQuery()
{
    if (!Prepared())
        Prepare();
}

bool TvxIBQuery::EsParametroValido(const QString& NombreParametro) const
{
    return GetParams().FindParam(NombreParametro) != nullptr;
}

void TvxIBQuery::DoAfterClose()
{
    UnPrepare();
    m_vx.TrasCerrar(*this);
    db::IBQuery::DoAfterClose();
}

void TvxIBQuery::DoAfterOpen()
{
    m_vx.TrasAbrir(*this);
    m_cursor.reset();
    vx::RecortarMemoria();
    db::IBQuery::DoAfterOpen();
}

void TvxIBQuery::DoBeforeOpen()
{
    m_cursor.emplace();
    try {
        m_vx.Construir(*this);
    } catch (...) {
        // The opening stops here, before anything would end the wait cursor.
        m_cursor.reset();
        throw;
    }
    try {
        // Every opening commits what the datasets sharing this transaction have posted.
        db::IBTransaction* transaccion = Transaction();
        if (transaccion && transaccion->InTransaction())
            transaccion->CommitRetaining();
        if (!Prepared())
            Prepare();
        db::IBQuery::DoBeforeOpen();
    } catch (const std::exception& error) {
        vx::MostrarMensaje(vx::TextoError(error));
    }
}

void TvxIBQuery::InternalClose()
{
    m_cursor.reset();
    db::IBQuery::InternalClose();
}
