#include "TDatosVentas.h"

#include "LateralesVentas.h"

TDatosVentas* DatosVentas = nullptr;

TDatosVentas::TDatosVentas(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DatosVentas"));
    DatosVentas = this;
}

TDatosVentas::~TDatosVentas()
{
    if (DatosVentas == this)
        DatosVentas = nullptr;
}

void TDatosVentas::ProcesoGenerarTablasAdicionesVentas(DocumentoTraspaso& Documento, int Linea,
                                                       int IdFactura, bool RazonSocialComoNombre)
{
    // Prepared on first use, once per naming rule, and kept for the program's life.
    auto& laterales = m_laterales[RazonSocialComoNombre ? 1 : 0];
    if (!laterales)
        laterales = std::make_unique<LateralesVentas>(RazonSocialComoNombre);
    laterales->Agregar(Documento, Linea, IdFactura);
}
