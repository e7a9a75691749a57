/*
 * An in-memory table that adds field display descriptors around opening and closing, guards
 * deletion and zeroes numeric fields of new records. Errors of building the descriptors are not
 * caught, so they stop the opening before the base step and reach the caller.
 */
#include "TvxMemoryTable.h"

#include "VxGuardarXml.h"
#include "VxMemoria.h"

TvxMemoryTable::TvxMemoryTable(const QString& name) : db::MemoryData(name) {}

TvxMemoryTable::~TvxMemoryTable() = default;

bool TvxMemoryTable::EsCampoValido(const QString& NombreCampo) const
{
    return FindField(NombreCampo) != nullptr;
}

void TvxMemoryTable::SetvxCampo(const db::Field* Campo, int Tipo, int AccesoVisualizacion,
                                const QString& TextoNoAccesoVisualizacion, double CambioMoneda,
                                int Decimales, bool SeparadorMiles,
                                const QString& TextoFijoAnterior,
                                const QString& TextoFijoPosterior, bool GetText)
{
    m_vx.SetvxCampo(Campo, Tipo, AccesoVisualizacion, TextoNoAccesoVisualizacion, CambioMoneda,
                    Decimales, SeparadorMiles, TextoFijoAnterior, TextoFijoPosterior, GetText);
}

void TvxMemoryTable::GuardarXML(const QString& NombreFichero)
{
    vx::GuardarXML(*this, NombreFichero, vx::PaqueteXml::MemoryTable);
}

void TvxMemoryTable::DoAfterClose()
{
    m_vx.TrasCerrar(*this);
    db::MemoryData::DoAfterClose();
}

void TvxMemoryTable::DoAfterOpen()
{
    m_vx.TrasAbrir(*this);
    db::MemoryData::DoAfterOpen();
}

void TvxMemoryTable::DoBeforeDelete()
{
    // The base delete step runs only when the preparation returns true; otherwise the delete step
    // does nothing more.
    if (vx::PrepararBorradoMemoria(*this))
        db::MemoryData::DoBeforeDelete();
}

void TvxMemoryTable::DoBeforeOpen()
{
    m_vx.Construir(*this);
    db::MemoryData::DoBeforeOpen();
}

void TvxMemoryTable::DoOnNewRecord()
{
    // The base step runs first, so the values it stored are then overwritten with zeros.
    db::MemoryData::DoOnNewRecord();
    vx::CerosNuevoRegistro(*this);
}
