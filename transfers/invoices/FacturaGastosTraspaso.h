#pragma once

#include "fb/Timestamp.h"

#include <QString>

#include <array>
#include <optional>

class ConsultasPreparadas;

// The six expense categories of an expense invoice, in the order of their columns.
enum class CategoriaGastos { FletesIva, FletesSinIva, Arancel, IvaImp, Vario1, Vario2 };

// One category of an expense invoice, under the common names of the category queries.
struct CategoriaFacturaGastos {
    bool TieneTipoIva = false; // its VAT type names a TABLAIVA row
    double ImporteIva = 0;
    double ImporteNeto = 0;    // the base
    double Importe = 0;        // base and VAT
    QString CuentaContable;    // expense account
    QString CuentaIvaSoportado;
    QString CuentaIvaRepercutido; // of its VAT type
    QString CodigoIva;
    // Whether the category carries any amount.
    bool ConImporte() const { return ImporteIva != 0 || ImporteNeto != 0 || Importe != 0; }
};

// An expense invoice of a shipment as its journal lines read it: the invoice with its
// supplier (the shipment's), series, portfolio, bank and regime, and its six categories.
struct FacturaGastosTraspaso {
    int IdFacturasGastos = 0;
    int Numero = 0;
    fb::Timestamp Fecha; // as stored, to its tenth of a millisecond
    double TotalImporteFactura = 0;
    int Contabilizado = 0;
    int IvaSNFletes = 0;
    int IvaSNArancelIvaImp = 0;
    int IvaSNVario = 0;
    int ClaseIva = 0;
    QString NombreProveedor;
    int Moneda = 0;
    QString FacturaProveedor;
    int AplicarIvaSN = 0;
    int AplicarRecargoSN = 0;
    int TipoRegimenIva = 0;
    int AplicarIvaImportacion = 0;
    QString CodigoCartera;
    QString CodigoSerie;
    QString CuentaContableProveedor;
    QString CodigoProveedor;
    QString CuentaContableBanco;
    QString CodigoBanco;
    QString Referencia;          // the invoice's reference: the name of its base lines
    QString ReferenciaExpedicion; // the shipment's: the origin of its base lines
    std::array<CategoriaFacturaGastos, 6> Categorias;

    const CategoriaFacturaGastos& Categoria(CategoriaGastos C) const
    {
        return Categorias[static_cast<std::size_t>(C)];
    }
    // Intra-community or import invoice: regime type 3 or 5 with import VAT applied.
    bool Importacion() const
    {
        return (TipoRegimenIva == 3 || TipoRegimenIva == 5) && AplicarIvaImportacion == 1;
    }
};

// The name of a category as the notices show it ("Fletes con IVA").
QString NombreCategoriaGastos(CategoriaGastos C);

// The per-invoice query (qFacturasGastosProveedor): one expense invoice by its id (parameter
// ParFacturasGastos), whatever its posting state.
QString SqlFacturaGastosProveedor();

// Reads the expense invoice from the management database of the data module, with the queries
// of Consultas (the run's, kept prepared from one invoice to the next); nothing when it (or its
// shipment, supplier, series, portfolio or regime) is not there. Throws fb::Error.
std::optional<FacturaGastosTraspaso> LeerFacturaGastos(ConsultasPreparadas& Consultas,
                                                       int IdFacturasGastos);
