#pragma once

#include "AnfitrionTraspaso.h"
#include "ContaPlusVariante.h"
#include "GoldenVariante.h"

#include <QString>

// What tells the seven windows apart in the files they deliver: one record of data per window,
// read by the single writer of each format. Nothing here is a copy of a writer.

// Which lines of the run a writer reads: those with an invoice of the window's kind (the
// invoice windows join the line to its invoice) or every line.
enum class LineasLeidas { ConFacturaVenta, ConFacturaCompra, Todas };

// Tevla5 record: which lines carry the portfolio block (VAT slots, bank, portfolio type, due
// dates); the others carry the zero block.
enum class BloqueCarteraTevla5 {
    Ventas,   // a debit line without counterpart, or a credit line whose counterpart is "Abono"
    Compras,  // every credit line
    Debe      // every debit line
};
// Tevla5 positions 52-57 and 194-199.
enum class NumeroTevla5 { NumeroFactura, Documento };
// Tevla5 positions 192-193.
enum class SerieTevla5 {
    PrimerosDos,   // first two characters of CODIGOSERIEFACTURA
    UltimosDos,    // the series as it is up to two characters, else its last two
    Ampliacion,    // first two characters of AMPLIACION
    Blancos
};
// Tevla5 positions 411-420 (bank of the portfolio block).
enum class BancoTevla5 {
    PrimerGiroVenta,    // BANCOREMESA of the sales invoice's first due date, int 10
    CuentaBancoLinea,   // the line's CUENTACONTABLEBANCO, text 10
    DocumentoPago,      // BANCO of the payment document of the purchase invoice's first forecast
    Blancos
};
// Tevla5 VAT slots and due-date slots of the portfolio block.
enum class DatosFacturaTevla5 { Ventas, Compras, Ninguno };

struct VarianteTevla5 {
    bool CEnHaber = false;                // position 1 "C" on a credit line
    bool Retencion = false;               // withholding overlay of positions 13-41
    bool NumeroFacturaProveedor = false;  // positions 2-13 with the supplier's invoice number
    NumeroTevla5 Numero = NumeroTevla5::NumeroFactura;
    bool ImporteQuinceMasCero = false;    // positions 150-165 as 15/2 + "0" instead of 16/2
    SerieTevla5 Serie = SerieTevla5::PrimerosDos;
    BloqueCarteraTevla5 Bloque = BloqueCarteraTevla5::Debe;
    DatosFacturaTevla5 Factura = DatosFacturaTevla5::Ninguno;
    BancoTevla5 Banco = BancoTevla5::Blancos;
    bool TipoCarteraDeLaLinea = false;    // portfolio type from TIPOCARTERA, else "01"
    bool ClaseIvaEnCeros = false;         // position 2 of the zero VAT slots: the line's CLASEIVA
    // Progress text before the line's reference, and that reference.
    QString Progreso;
    enum class Referencia { FacturaNumero, Documento, SerieNumero, BarraDocumento } Ref =
        Referencia::Documento;
    bool OcultarAntesDeMarcar = false;
};

struct VarianteExportacion {
    TipoVentanaTraspaso Ventana = TipoVentanaTraspaso::Ventas;
    LineasLeidas Lineas = LineasLeidas::Todas;
    VarianteTevla5 Tevla5;

    // Formats the window offers besides Tevla5, Golden, Conta Plus and A3 Conta.
    bool Gextor = false;
    bool LsConta = false;
    bool Zorun = false;

    VarianteContaPlus ContaPlus;
    VarianteGolden Golden;
};

// The variant of a window. Throws std::out_of_range for a kind that is not a window.
const VarianteExportacion& Variante(TipoVentanaTraspaso Ventana);
