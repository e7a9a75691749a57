/*
 * Sets up the generic in-memory table with normal field settings, passing opening errors to the
 * caller.
 */
#include "TvxMemoryTable.h"

TvxMemoryTable::TvxMemoryTable(const QString& name)
    : TvxTablaMemoria(name, vx::PaqueteXml::MemoryTable, AjustesCampos::Normales,
                      ErroresApertura::AlLlamador)
{
}

TvxMemoryTable::~TvxMemoryTable() = default;
