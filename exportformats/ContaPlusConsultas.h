#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class Fila;
class ProveedorFilas;
struct TerceroContaPlus;

// One VAT base of an invoice with the accounts of its VAT type, in the order the bases were
// stored.
struct BaseIvaContaPlus {
    double BaseImponible = 0;
    double PorcentajeIva = 0;
    double ImporteIva = 0;
    double PorcentajeRecargo = 0;
    double ImporteRecargo = 0;
    // The rate of the VAT lines built from the base: its own, but a reverse-charge purchase base
    // (VAT class 5, no VAT of its own) is self-assessed at its VAT type's rate, as its lines'
    // amounts are.
    double PorcentajeIvaLineas = 0;
    QString CuentaIva;            // CUENTAIVAREPERCUTIDO (sales) / CUENTAIVASOPORTADO
                                  // (CUENTAIVA_SOPOR_INTRA for intra-community bases)
    QString CuentaIvaRecargo;     // CONTAPLUS_CTAIVARECARGOREPER / _SOPOR
};

// The VAT bases a line of an invoice reads: a sales invoice's, a purchase invoice's own, or
// the self-assessed bases of an intra-community purchase (BASESFACTURACOMPRAINTRACOM without
// REBU), which carries none of its own.
enum class BasesIvaLinea { Venta, Compra, CompraIntracomunitaria };

// The party fields of a subaccount record.
struct DatosTerceroContaPlus {
    QString Nif, Domicilio, Poblacion, Provincia, CodPostal;
};

// What the 2017 layout reads of an invoice and its party.
struct FacturaSiiContaPlus {
    std::optional<int> ClaveIdent;     // NIF_CLAVE_IDENT_PAIS_RESI
    QString Nif, CodigoPais, IdentificadorExtranjero, RazonSocial, Nombre;
    int TipoRegimen = 0;               // TIPOREGIMENIVA of the invoice's regime
    bool Tickets = false;              // its series is a ticket series
    bool Rectificativa = false;
    QString TipoRectificada;           // of its last rectification row
    QString TextoRectificacion;        // the invoices it rectifies: "A/12, A/15"
    double PorcentajeRetencion = 0;
    int NumeroBases = 0;
    int BasesEspeciales = 0;           // bases at 12 % or 10.5 %
};

// What the Conta Plus and Golden writers read of the management database beyond the journal
// lines, through the writers' row provider: per line, its invoice's VAT bases with their
// accounts, its party and its SII data. The provider must outlive it; errors reach the caller
// as fb::Error.
class ConsultasContaPlus {
public:
    explicit ConsultasContaPlus(ProveedorFilas& filas) : m_filas(filas) {}

    // Every line of transfer `idTraspaso` in id order (only the pending ones unless `todas`).
    void RecorrerLineas(int idTraspaso, bool todas, const std::function<void(const Fila&)>& porLinea);

    // Whether a line of transfer `idTraspaso` ends its entry with ULTIMA_LINEA_APUNTE "S".
    bool AsientosMarcados(int idTraspaso);

    // Intra-community bases for a purchase line whose COMUNITARIA is 1, as the invoice
    // transfers built its VAT lines from them.
    static BasesIvaLinea BasesDeLinea(bool ventas, const Fila& linea);
    std::vector<BaseIvaContaPlus> BasesIva(BasesIvaLinea bases, int factura);
    // The party of the line's document; nothing when the search finds no row.
    std::optional<DatosTerceroContaPlus> Tercero(const TerceroContaPlus& tercero, const Fila& linea);
    FacturaSiiContaPlus FacturaSii(bool ventas, int factura);

private:
    ProveedorFilas& m_filas;
};
