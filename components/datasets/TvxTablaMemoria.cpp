/*
 * Implements the steps both in-memory tables share. Descriptors are built before opening and
 * relinked after opening and after closing. Deletion is gated by PrepararBorradoMemoria, and new
 * records are zeroed after the base step. m_errores alone decides whether a first-open error
 * propagates.
 */
#include "TvxTablaMemoria.h"

#include "VxMemoria.h"
#include "VxServicios.h"

TvxTablaMemoria::TvxTablaMemoria(const QString& name, vx::PaqueteXml paquete,
                                 AjustesCampos ajustes, ErroresApertura errores)
    : db::MemoryData(name), TvxDescriptoresDataSet(*this, paquete, ajustes), m_errores(errores)
{
}

TvxTablaMemoria::~TvxTablaMemoria() = default;

void TvxTablaMemoria::DoAfterClose()
{
    m_vx.TrasCerrar(*this);
    db::MemoryData::DoAfterClose();
}

void TvxTablaMemoria::DoAfterOpen()
{
    m_vx.TrasAbrir(*this);
    db::MemoryData::DoAfterOpen();
}

void TvxTablaMemoria::DoBeforeDelete()
{
    // The base delete step runs only when PrepararBorradoMemoria returns true.
    if (vx::PrepararBorradoMemoria(*this))
        db::MemoryData::DoBeforeDelete();
}

void TvxTablaMemoria::DoBeforeOpen()
{
    if (m_errores == ErroresApertura::AlLlamador) {
        m_vx.Construir(*this);
        db::MemoryData::DoBeforeOpen();
        return;
    }
    try {
        m_vx.Construir(*this);
        db::MemoryData::DoBeforeOpen();
    } catch (const std::exception& error) {
        vx::MostrarMensaje(QStringLiteral("Error en DoBeforeOpen: ") + vx::TextoError(error));
    }
}

void TvxTablaMemoria::DoOnNewRecord()
{
    db::MemoryData::DoOnNewRecord();
    // This runs after the base step so its zeros replace whatever the new-record event stored.
    vx::CerosNuevoRegistro(*this);
}
