/*
 * An in-memory table with the same descriptor, delete and new-record hooks as the plain memory
 * table, but one that never lets display setup stop its caller. SetvxCampo passes a final true to
 * the descriptors and swallows any failure. DoBeforeOpen shows an error from building descriptors
 * or from the base step as a message, prefixed "Error en DoBeforeOpen: ", and does not rethrow it.
 */
#include "TvxRxMemoryData.h"

#include "VxGuardarXml.h"
#include "VxMemoria.h"
#include "VxServicios.h"

TvxRxMemoryData::TvxRxMemoryData(const QString& name) : db::MemoryData(name) {}

TvxRxMemoryData::~TvxRxMemoryData() = default;

bool TvxRxMemoryData::EsCampoValido(const QString& NombreCampo) const
{
    return FindField(NombreCampo) != nullptr;
}

void TvxRxMemoryData::SetvxCampo(const db::Field* Campo, int Tipo, int AccesoVisualizacion,
                                 const QString& TextoNoAccesoVisualizacion, double CambioMoneda,
                                 int Decimales, bool SeparadorMiles,
                                 const QString& TextoFijoAnterior,
                                 const QString& TextoFijoPosterior, bool GetText)
{
    try {
        // The final true is passed here; date descriptors of this table get the mask "dd/mm/yyyy".
        m_vx.SetvxCampo(Campo, Tipo, AccesoVisualizacion, TextoNoAccesoVisualizacion,
                        CambioMoneda, Decimales, SeparadorMiles, TextoFijoAnterior,
                        TextoFijoPosterior, GetText, true);
    } catch (...) {
        // Display settings are a nicety; a failure to store them must not stop the caller.
    }
}

void TvxRxMemoryData::GuardarXML(const QString& NombreFichero)
{
    vx::GuardarXML(*this, NombreFichero, vx::PaqueteXml::RxMemoryData);
}

void TvxRxMemoryData::DoAfterClose()
{
    m_vx.TrasCerrar(*this);
    db::MemoryData::DoAfterClose();
}

void TvxRxMemoryData::DoAfterOpen()
{
    m_vx.TrasAbrir(*this);
    db::MemoryData::DoAfterOpen();
}

void TvxRxMemoryData::DoBeforeDelete()
{
    // The base delete step runs only when the preparation returns true.
    if (vx::PrepararBorradoMemoria(*this))
        db::MemoryData::DoBeforeDelete();
}

void TvxRxMemoryData::DoBeforeOpen()
{
    try {
        m_vx.Construir(*this);
        // If Construir throws, this base step is skipped as well. The exception is only shown, so
        // Open still goes on.
        db::MemoryData::DoBeforeOpen();
    } catch (const std::exception& error) {
        vx::MostrarMensaje(QStringLiteral("Error en DoBeforeOpen: ") + vx::TextoError(error));
    }
}

void TvxRxMemoryData::DoOnNewRecord()
{
    // The base step runs first, so the zeros win over anything the new-record event stored.
    db::MemoryData::DoOnNewRecord();
    vx::CerosNuevoRegistro(*this);
}
