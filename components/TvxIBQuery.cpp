/*
 * A Firebird query that keeps field display descriptors (m_vx), built before each opening, applied
 * after it and released after closing. A wait cursor, m_cursor, is held from DoBeforeOpen until
 * DoAfterOpen or InternalClose ends it. Each opening first commit-retains whatever the datasets on
 * the same transaction have posted. The statement is prepared on opening and unprepared after
 * closing, so the SQL is prepared afresh on every open.
 */
#include "TvxIBQuery.h"

#include "VxGuardarXml.h"
#include "VxServicios.h"

#include "db/IBTransaction.h"

TvxIBQuery::TvxIBQuery(const QString& name) : db::IBQuery(name)
{
    SetForcedRefresh(false);
    SetUniDirectional(false);
    // Rows are fetched in chunks of 100, and the cursor is not one-way, so it can scroll back.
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
    // An already prepared statement is not prepared again.
    if (!Prepared())
        Prepare();
}

bool TvxIBQuery::EsCampoValido(const QString& NombreCampo) const
{
    return FindField(NombreCampo) != nullptr;
}

bool TvxIBQuery::EsParametroValido(const QString& NombreParametro) const
{
    return GetParams().FindParam(NombreParametro) != nullptr;
}

void TvxIBQuery::SetvxCampo(const db::Field* Campo, int Tipo, int AccesoVisualizacion,
                            const QString& TextoNoAccesoVisualizacion, double CambioMoneda,
                            int Decimales, bool SeparadorMiles, const QString& TextoFijoAnterior,
                            const QString& TextoFijoPosterior, bool GetText)
{
    m_vx.SetvxCampo(Campo, Tipo, AccesoVisualizacion, TextoNoAccesoVisualizacion, CambioMoneda,
                    Decimales, SeparadorMiles, TextoFijoAnterior, TextoFijoPosterior, GetText);
}

void TvxIBQuery::GuardarXML(const QString& NombreFichero)
{
    vx::GuardarXML(*this, NombreFichero, vx::PaqueteXml::IBQuery);
}

void TvxIBQuery::DoAfterClose()
{
    // Unpreparing here makes the next DoBeforeOpen prepare whatever SQL text is set by then.
    UnPrepare();
    m_vx.TrasCerrar(*this);
    db::IBQuery::DoAfterClose();
}

void TvxIBQuery::DoAfterOpen()
{
    m_vx.TrasAbrir(*this);
    // The opening has finished, so the wait cursor ends here.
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
    // This ends a wait cursor left by an opening that never reached DoAfterOpen.
    m_cursor.reset();
    db::IBQuery::InternalClose();
}
