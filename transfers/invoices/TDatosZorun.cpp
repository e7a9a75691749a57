/*
 * Registers the Zorun data module in DatosZorun; it holds no data of its own.
 */
#include "TDatosZorun.h"

TDatosZorun* DatosZorun = nullptr;

TDatosZorun::TDatosZorun(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DatosZorun"));
    DatosZorun = this;
}

TDatosZorun::~TDatosZorun()
{
    if (DatosZorun == this)
        DatosZorun = nullptr;
}
