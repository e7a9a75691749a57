#pragma once

#include "ConfiguracionVentas.h"

#include "run/DocumentoTraspaso.h"
#include "run/DocumentosPrevistos.h"

#include <memory>
#include <vector>

class ConsultaBloque;
namespace consulta {
class Fila;
}

// The journal lines of one sales invoice (and, for the companion programs that read them, the
// side rows of its customer line), in the order the accounting program expects: customer,
// early-payment discount, financial increment, VAT and surcharge per VAT base, freight and
// expenses, withholding, revenue. Amounts are rounded to cents; with TraspasoCtaAbono a
// negative amount goes positive to the other side. Lines whose amount is zero are left out,
// except the VAT and surcharge lines the accounting programs expect (VAT for every target but
// "Tevla5 SQL"). VAT bases and revenue bases are taken in the order they were stored.
//
// Reads the invoice on the management connection of Datos: the invoices announced with
// Previstas a block at a time (a few selects per block, not per invoice), any other alone.
// Throws RechazoDocumento when the
// invoice is no longer stored, lacks its client, portfolio, series, VAT regime or date, or a VAT
// base lacks its VAT type.
//
// For the preview ("Vista Previa") the lines follow the preview's own rules, kept apart on
// purpose: the whole series code and the extension with the client's name on every line, the
// concept not completed from the extension, the listing's long text (AMPLIACIONTOTAL), a
// short customer line, no side rows and no cost-centre split, the VAT account by the Conta
// Plus surcharge rule only, a surcharge line for every program, the own revenue account kept
// only for the prefixes 70, 75, 77, 67, 56, 47, 521 and 440, no last-line mark, and the
// expenses, freight and withholding lines after the revenue lines.
class ApuntesVentas {
public:
    explicit ApuntesVentas(ConfiguracionVentas Configuracion,
                           DestinoApuntes Destino = DestinoApuntes::Traspaso);
    ~ApuntesVentas();

    DocumentoTraspaso Construir(int IdFactura);
    // The invoices the caller is going to build, in its order (it may skip some). Their rows
    // are read ahead a block at a time (at most PorBloque invoices whose ids lie close
    // together, see db::IdBlock), and only one block is held.
    static constexpr std::size_t kFacturasPorBloque = DocumentosPrevistos::kPorBloque;
    void Previstas(std::vector<int> Ids, std::size_t PorBloque = kFacturasPorBloque);

    const ConfiguracionVentas& Configuracion() const { return m_cfg; }

private:
    struct Factura;
    // The steps of Construir, in the order of the lines.
    Factura leerFactura(int IdFactura, DocumentoTraspaso& doc);
    void agregarCliente(DocumentoTraspaso& doc, const Factura& f);
    void agregarClienteVistaPrevia(DocumentoTraspaso& doc, const Factura& f) const;
    void agregarDescuento(DocumentoTraspaso& doc, const Factura& f) const;
    void agregarIncrementoFinanciero(DocumentoTraspaso& doc, const Factura& f) const;
    void agregarIva(DocumentoTraspaso& doc, Factura& f) const;
    void agregarCargos(DocumentoTraspaso& doc, const Factura& f) const;
    bool agregarCargosPorCentros(DocumentoTraspaso& doc, const Factura& f) const;
    void agregarPortesYGastos(DocumentoTraspaso& doc, const Factura& f) const;
    void agregarRetencion(DocumentoTraspaso& doc, const Factura& f) const;
    void agregarVentas(DocumentoTraspaso& doc, const Factura& f) const;

    // A line of the invoice on account `cuenta`, named `nombre` (null: no name column), its
    // account taken from `origen`.
    LineaApunte nueva(const Factura& f, const QString& cuenta, const QString& nombre,
                      const QString& origen) const;
    ColumnasFila columnasFactura(const Factura& f, const QString& Concepto) const;
    QString conceptoFactura(const Factura& f) const;
    void parteFija(LineaApunte& l, const Factura& f) const;
    void parteFijaVistaPrevia(LineaApunte& l, const Factura& f) const;
    void conceptoGextor(LineaApunte& l, const Factura& f) const;
    ColumnasFila columnasFiscalesCliente(const Factura& f, bool Negativa);
    static QString nifCliente(const consulta::Fila& fv);
    static QString claveRegimen(const Factura& f);
    QString cuentaIva(const consulta::Fila& b, int Regimen, bool ConRecargo) const;
    void lado(LineaApunte& l, int normal, double importe) const;
    void ladoVentas(LineaApunte& l, const QString& Propia, double Neto, bool AplicarCuentaVentas) const;
    QString cuentaCliente(const consulta::Fila& f) const;
    QString descripcionOperacion(int IdFactura);
    // Reads the rows of the block that holds IdFactura, unless they are read already; a block
    // that could not be read throws its failure for each of its invoices.
    void leerBloque(int IdFactura);

    ConfiguracionVentas m_cfg;
    bool m_previa = false;
    DocumentosPrevistos m_previstas;              // and the block whose rows are read
    std::unique_ptr<class LateralesVentas> m_laterales;
    std::unique_ptr<ConsultaBloque> m_factura; // with the client, portfolio, series, VAT regime
    std::unique_ptr<ConsultaBloque> m_bases;
    std::unique_ptr<ConsultaBloque> m_basesCuenta;
    std::unique_ptr<ConsultaBloque> m_centros;
    std::unique_ptr<ConsultaBloque> m_familias;
};
