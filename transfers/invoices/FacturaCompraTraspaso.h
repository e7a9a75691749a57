#pragma once

#include "run/DocumentosPrevistos.h"

#include "fb/Timestamp.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

class ConsultaBloque;

// A VAT rate of a purchase invoice (BASESFACTURACOMPRA with its TABLAIVA row).
struct BaseIvaCompra {
    double BaseImponible = 0;
    double ImporteIva = 0;
    double ImporteRecargo = 0;
    double PorcentajeIvaTabla = 0;
    int ClaseIva = 0;
    QString CodigoIva;
    QString CuentaIvaSoportado;
    QString CuentaRecargoSoportado;
    QString CuentaIvaRecargoContaPlus; // CONTAPLUS_CTAIVARECARGOSOPOR
    QString CuentaIvaSoporIsp;
    QString CuentaIvaReperIsp;
};

// A self-assessed VAT rate of an intra-community invoice (BASESFACTURACOMPRAINTRACOM).
struct BaseIvaIntracomunitaria {
    double ImporteIva = 0;
    int ClaseIva = 0;
    QString CodigoIva;
    QString CuentaIvaSoporIntra;
    QString CuentaIvaReperIntra;
};

// A purchase account of the invoice (BASESIMPONIBLESTRASPASOCOMPRA).
struct BaseCompra {
    QString CuentaContable;
    QString NombreCuentaContable;
    QString OrigenCuentaContable;
    double ImporteNeto = 0;
    double ImporteFinanciacion = 0;
};

// One purchase invoice as its journal lines read it: the invoice with its supplier, series,
// portfolio, bank and VAT regime, its VAT rates (in the order they were stored), its purchase
// accounts and the article families of its delivery notes.
struct FacturaCompraTraspaso {
    int IdFacturasCompra = 0;
    int Numero = 0;
    // As stored, to its tenth of a millisecond: the lines carry it unchanged.
    fb::Timestamp FechaAltaFactura;
    double TotalFactura = 0;
    double TotalBase = 0;
    int Contabilizado = 0;
    QString NombreProveedor;
    QString RazonSocialProveedor;
    QString NifProveedor;
    QString CodigoPostalProveedor;
    int MonedaEmpresa = 0;
    int Divisa = 0;
    double CambioDivisa = 1;
    double ImporteDescuentoProntoPago = 0;
    double DescuentoProntoPago = 0;
    int RegimenCriterioCaja = 0;
    double TotalPortes = 0;
    double TotalGastos = 0;
    QString NumeroFacturaProveedor;
    double PorcentajeRetencion = 0;
    double ImporteRetencion = 0;
    int AplicarIvaSN = 0;
    int AplicarRecargoSN = 0;
    int FacturaRectificativaSN = 0;
    int TipoRegimenIva = 0;
    int AplicarIvaImportacion = 0;
    QString CodigoCartera;
    QString CodigoSerie;
    QString CuentaContableProveedor;
    QString CodigoProveedor;
    QString Nif;
    QString NifCodigoPais;
    QString NifNumIdentPaisResi;
    QString CuentaContableBanco;
    QString CodigoBanco;

    std::vector<BaseIvaCompra> BasesIva;
    std::vector<BaseIvaIntracomunitaria> BasesIntracomunitarias; // REBU_SN 0 only
    std::vector<BaseCompra> Bases;
    std::vector<QString> Familias; // article families of its delivery notes

    // Intra-community purchase: regime type 3 with import VAT applied.
    bool Comunitaria() const { return TipoRegimenIva == 3 && AplicarIvaImportacion == 1; }
    // Reverse charge: regime type 5 with import VAT applied.
    bool InversionSujetoPasivo() const { return TipoRegimenIva == 5 && AplicarIvaImportacion == 1; }
};

// Reads purchase invoices from the management database of the data module (Datos, which must
// outlive it): the invoices announced (a run's selection, in its order) a block at a time, five
// selects per block instead of five per invoice; any other alone. What it returns is the
// database as its block was read.
class LectorFacturasCompra {
public:
    explicit LectorFacturasCompra(std::vector<int> Previstas = {});
    ~LectorFacturasCompra();
    LectorFacturasCompra(const LectorFacturasCompra&) = delete;
    LectorFacturasCompra& operator=(const LectorFacturasCompra&) = delete;

    // The invoice IdFacturaCompra; nothing when it (or its supplier, series, portfolio or
    // regime) is not there. Throws fb::Error on a database failure.
    std::optional<FacturaCompraTraspaso> Leer(int IdFacturaCompra);

private:
    DocumentosPrevistos m_previstas;
    std::unique_ptr<ConsultaBloque> m_facturas; // with supplier, portfolio, series, regime, bank
    std::unique_ptr<ConsultaBloque> m_basesIva;
    std::unique_ptr<ConsultaBloque> m_basesIntracomunitarias; // REBU_SN 0 only
    std::unique_ptr<ConsultaBloque> m_bases;
    std::unique_ptr<ConsultaBloque> m_familias;
};
