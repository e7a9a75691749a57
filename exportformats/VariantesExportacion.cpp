/*
 * Describes, as data, how each of the seven transfer windows differs in the files it delivers, and
 * lets callers look up a window's description. Each builder sets only the fields where its window
 * departs from the struct defaults. The cash and remittance builders start from tesoreria and then
 * overwrite fields, so their assignments win over the shared ones. Variante builds all seven
 * descriptions once, on its first call, and returns a reference into that static table.
 */
#include "VariantesExportacion.h"

#include <array>
#include <stdexcept>

namespace {

using T = TipoVentanaTraspaso;
using Ref = VarianteTevla5::Referencia;

// Progress prefix shared by the sales window and the cash windows that keep tesoreria's text.
// Purchases and payments write their own.
const QString kTevla5 = QStringLiteral("Generando Fichero Tevla5: \r\n");

// Sales window. It reads only lines joined to a sales invoice, and it is the only variant that
// enables all three formats Gextor, LsConta and Zorun.
VarianteExportacion ventas()
{
    VarianteExportacion v;
    v.Ventana = T::Ventas;
    v.Lineas = LineasLeidas::ConFacturaVenta;
    VarianteTevla5& t = v.Tevla5;
    t.Retencion = true;
    t.Serie = SerieTevla5::PrimerosDos;
    t.Bloque = BloqueCarteraTevla5::Ventas;
    t.Factura = DatosFacturaTevla5::Ventas;
    t.Banco = BancoTevla5::PrimerGiroVenta;
    t.TipoCarteraDeLaLinea = true;
    t.ClaseIvaEnCeros = true;
    t.Progreso = kTevla5 + QStringLiteral("(Factura Nº: ");
    t.Ref = Ref::FacturaNumero;
    v.Gextor = true;
    v.LsConta = true;
    v.Zorun = true;
    VarianteContaPlus& c = v.ContaPlus;
    c.Asiento = AsientoContaPlus::ContadorPorFactura;
    c.Iva = IvaContaPlus::Ventas;
    c.Serie = true;
    c.Proye = true;
    // The prefixes are passed as they stand to TerceroFacturaVenta. Golden receives the same kind
    // of value with an empty list.
    c.Tercero = TerceroFacturaVenta({QStringLiteral("43"), QStringLiteral("44")});
    c.Sii = SiiContaPlus::Ventas;
    c.Ref = VarianteContaPlus::Referencia::FacturaVenta;
    v.Golden = {FacturasGolden::Ventas, TerceroFacturaVenta({})};
    return v;
}

// Purchases window. It reads lines joined to a purchase invoice, takes the supplier's invoice
// number, and takes the bank from the line's own account.
VarianteExportacion compras()
{
    VarianteExportacion v;
    v.Ventana = T::Compras;
    v.Lineas = LineasLeidas::ConFacturaCompra;
    VarianteTevla5& t = v.Tevla5;
    t.Retencion = true;
    t.NumeroFacturaProveedor = true;
    t.Serie = SerieTevla5::UltimosDos;
    t.Bloque = BloqueCarteraTevla5::Compras;
    t.Factura = DatosFacturaTevla5::Compras;
    t.Banco = BancoTevla5::CuentaBancoLinea;
    t.TipoCarteraDeLaLinea = true;
    t.ClaseIvaEnCeros = true;
    // Its progress text names both Tevla5 and Tevla5 SQL.
    t.Progreso = QStringLiteral("Generando Fichero Tevla5/Tevla5 SQL: \r\n(Factura Nº: ");
    t.Ref = Ref::FacturaNumero;
    v.Gextor = true;
    VarianteContaPlus& c = v.ContaPlus;
    c.Asiento = AsientoContaPlus::NumeroFacturaModulo;
    c.Iva = IvaContaPlus::Compras;
    c.Serie = true;
    c.TipoIva = QStringLiteral("O");
    c.Tercero = TerceroFacturaCompra({QStringLiteral("400")});
    c.Sii = SiiContaPlus::Compras;
    c.Ref = VarianteContaPlus::Referencia::FacturaCompra;
    v.Golden = {FacturasGolden::Compras, TerceroFacturaCompra({})};
    return v;
}

// The five cash and remittance windows: bank and portfolio movements without VAT.
VarianteExportacion tesoreria(T ventana)
{
    // Everything not set here keeps the struct defaults: no withholding and no Gextor, LsConta or
    // Zorun.
    VarianteExportacion v;
    v.Ventana = ventana;
    v.Lineas = LineasLeidas::Todas;
    VarianteTevla5& t = v.Tevla5;
    t.Numero = NumeroTevla5::Documento;
    t.Bloque = BloqueCarteraTevla5::Debe;
    t.Factura = DatosFacturaTevla5::Ninguno;
    t.Serie = SerieTevla5::Blancos;
    t.Progreso = kTevla5 + QStringLiteral("(Documento Nº: ");
    t.Ref = Ref::BarraDocumento;
    // Conta Plus: the invoice's currency, a blank between concept and extension, no VAT data,
    // no series, the 2007 content in the 2017 tables.
    VarianteContaPlus& c = v.ContaPlus;
    c.MonedaEmpresa = false;
    c.Divisas = false;
    c.SeparadorConcepto = QStringLiteral(" ");
    c.Ref = VarianteContaPlus::Referencia::BarraDocumento;
    return v;
}

// Payments window. It starts from the cash defaults, then numbers the record by invoice number,
// writes the amount as 15 digits plus "0", takes the series from AMPLIACION, and leaves the bank
// blank.
VarianteExportacion pagos()
{
    VarianteExportacion v = tesoreria(T::Pagos);
    VarianteTevla5& t = v.Tevla5;
    t.Numero = NumeroTevla5::NumeroFactura;
    t.ImporteQuinceMasCero = true;
    t.Serie = SerieTevla5::Ampliacion;
    t.Banco = BancoTevla5::Blancos;
    t.Progreso = QStringLiteral("Generando Fichero Tevla5 / Tevla5 SQL: \r\n(Documento Nº: ");
    t.Ref = Ref::Documento;
    t.OcultarAntesDeMarcar = true;
    VarianteContaPlus& c = v.ContaPlus;
    c.Asiento = AsientoContaPlus::DocumentoModulo;
    c.Divisas = true;
    c.DocumentoEsNumeroFactura = true;
    // No 2017 layout of its own: "V_2017 (SII)" writes (and delivers) the layout before 2007.
    c.Versiones[3] = VersionContaPlus::Anterior2007;
    c.Ref = VarianteContaPlus::Referencia::Documento;
    c.Tercero = TerceroDocumento({QStringLiteral("400")});
    // Golden copies c.Tercero, so it must come after the assignment above. Placed earlier, it
    // would copy the value tesoreria left.
    v.Golden = {FacturasGolden::Ninguna, c.Tercero};
    return v;
}

VarianteExportacion cobrosDirectos()
{
    VarianteExportacion v = tesoreria(T::CobrosDirectos);
    VarianteTevla5& t = v.Tevla5;
    t.CEnHaber = true;
    t.Serie = SerieTevla5::Ampliacion;
    t.Banco = BancoTevla5::PrimerGiroVenta;
    t.Ref = Ref::SerieNumero;
    t.OcultarAntesDeMarcar = true;
    // Direct collections keep tesoreria's progress text, "Documento Nº".
    v.ContaPlus.Asiento = AsientoContaPlus::ContadorOPrimeraFactura;
    v.ContaPlus.Tercero = TerceroDocumento({QStringLiteral("43")});
    v.Golden = {FacturasGolden::Ninguna, v.ContaPlus.Tercero};
    return v;
}

VarianteExportacion remesas(T ventana)
{
    VarianteExportacion v = tesoreria(ventana);
    // Only remittances of payments take the bank from the payment document. Remesas and
    // PartesCobro take it from the first due date of the sales invoice.
    v.Tevla5.Banco = ventana == T::RemesasPagos ? BancoTevla5::DocumentoPago
                                                : BancoTevla5::PrimerGiroVenta;
    // PartesCobro numbers its entry by invoice number, while both kinds of remittance use the
    // remittance number.
    v.ContaPlus.Asiento = ventana == T::PartesCobro ? AsientoContaPlus::NumeroFactura
                                                    : AsientoContaPlus::NumeroRemesa;
    // "400" goes to remittances of payments and "430" to the other two windows.
    v.ContaPlus.Tercero = TerceroDocumento(
        {ventana == T::RemesasPagos ? QStringLiteral("400") : QStringLiteral("430")});
    v.Golden = {FacturasGolden::Ninguna, v.ContaPlus.Tercero};
    return v;
}

} // namespace

const VarianteExportacion& Variante(TipoVentanaTraspaso Ventana)
{
    // The static is built on the first call only, and its initialization is thread-safe under
    // C++11. Its order does not matter, because lookup matches on each entry's Ventana field.
    static const std::array<VarianteExportacion, 7> variantes = {
        ventas(),           compras(),          pagos(),
        cobrosDirectos(),   remesas(T::Remesas), remesas(T::PartesCobro),
        remesas(T::RemesasPagos),
    };
    for (const VarianteExportacion& v : variantes)
        if (v.Ventana == Ventana)
            return v;
    // Reached for any kind that none of the seven entries carries.
    throw std::out_of_range("transfer window kind");
}
