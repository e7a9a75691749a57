/*
 * Hands each sales invoice's side rows to a LateralesVentas, keeping one such object per naming
 * rule, and publishes the instance in DatosVentas.
 */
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

// Index 1 is the legal-name rule and 0 the other. Because the two objects are separate,
// LeerBloqueVentas and the block form of ProcesoGenerarTablasAdicionesVentas must pass the same
// flag to reach the same object.
LateralesVentas& TDatosVentas::laterales(bool RazonSocialComoNombre)
{
    // Prepared on first use, once per naming rule, and kept for the program's life.
    auto& laterales = m_laterales[RazonSocialComoNombre ? 1 : 0];
    if (!laterales)
        laterales = std::make_unique<LateralesVentas>(RazonSocialComoNombre);
    return *laterales;
}

void TDatosVentas::ProcesoGenerarTablasAdicionesVentas(DocumentoTraspaso& Documento, int Linea,
                                                       int IdFactura, bool RazonSocialComoNombre)
{
    laterales(RazonSocialComoNombre).Agregar(Documento, Linea, IdFactura);
}

void TDatosVentas::LeerBloqueVentas(const db::IdBlock& Facturas, bool RazonSocialComoNombre)
{
    laterales(RazonSocialComoNombre).LeerBloque(Facturas);
}

void TDatosVentas::ProcesoGenerarTablasAdicionesVentas(
    DocumentoTraspaso& Documento, int Linea, int IdFactura, bool RazonSocialComoNombre,
    const std::vector<consulta::Fila>& Bases, const std::vector<consulta::Fila>& Cliente)
{
    laterales(RazonSocialComoNombre).Agregar(Documento, Linea, IdFactura, Bases, Cliente);
}
