/*
 * Sets up the generic in-memory table with selection field settings, showing opening errors as
 * messages.
 */
#include "TvxRxMemoryData.h"

TvxRxMemoryData::TvxRxMemoryData(const QString& name)
    : TvxTablaMemoria(name, vx::PaqueteXml::RxMemoryData, AjustesCampos::MemoriaSeleccion,
                      ErroresApertura::Mensaje)
{
}

TvxRxMemoryData::~TvxRxMemoryData() = default;
