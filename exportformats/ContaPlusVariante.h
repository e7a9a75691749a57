#pragma once

#include "ContaPlusCampos.h"

#include <QString>
#include <QStringList>

// What the Conta Plus writer does differently for each window, as data.

// How the entry number ASIEN is made. The two of the cash windows follow the entries the window
// marked on its lines (NumeracionAsientos) and fall back to the lines' own numbers in a
// transfer stored without marks.
enum class AsientoContaPlus {
    ContadorPorFactura,       // 1, 2, 3 … at each change of FACTURAVENTA
    NumeroFacturaModulo,      // NUMEROFACTURA modulo 1 000 000
    DocumentoModulo,          // DOCUMENTO (of the entry's first line) modulo 1 000 000
    ContadorOPrimeraFactura,  // while there is one counterpart per document, 1, 2, 3 … at each
                              // entry (without marks: each change of NUMEROFACTURA); else the
                              // first line's NUMEROFACTURA
    NumeroRemesa,             // the remittance's number: one entry for the whole remittance
    NumeroFactura             // NUMEROFACTURA
};

// Which VAT data the VAT lines take from their invoice's bases.
enum class IvaContaPlus { Ninguno, Ventas, Compras };

// What the 2017 layout adds: the SII fields of sales or purchases, or nothing (the 2007 content
// written into the 2017 tables).
enum class SiiContaPlus { Ninguno, Ventas, Compras };

// Where the party data of a subaccount record come from: the query gives NIF, DOMICILIO,
// POBLACION, PROVINCIA and CODPOSTAL; each of the line's columns `Columnas` is its parameter of
// the same name. Only accounts beginning with one of `Prefijos` look their party up.
struct TerceroContaPlus {
    QStringList Columnas;
    const char* Consulta = nullptr;
    QStringList Prefijos;
};

struct VarianteContaPlus {
    AsientoContaPlus Asiento = AsientoContaPlus::ContadorPorFactura;
    bool MonedaEmpresa = true;        // MONEDAUSO from MONEDAEMPRESA, else from MONEDAFACTURA
    bool Divisas = true;              // CAMBIO, DEBEME and HABERME of foreign-currency lines
    IvaContaPlus Iva = IvaContaPlus::Ninguno;
    bool Serie = false;               // SERIE from CODIGOSERIEFACTURA
    QString SeparadorConcepto;        // between NOMBRECONCEPTO and AMPLIACION
    bool DocumentoEsNumeroFactura = false;
    QString TipoIva = QStringLiteral("G");   // subaccount TIPOIVA
    bool Proye = false;               // subaccount PROYE " " in the 2007 and later layouts
    TerceroContaPlus Tercero;
    SiiContaPlus Sii = SiiContaPlus::Ninguno;
    // The layout written for each index of the window's version choice.
    VersionContaPlus Versiones[4] = {VersionContaPlus::Anterior2007, VersionContaPlus::V2007,
                                     VersionContaPlus::V2008, VersionContaPlus::V2017};
    // The progress text after the line break, before the line's reference.
    enum class Referencia { FacturaVenta, FacturaCompra, Documento, BarraDocumento } Ref =
        Referencia::Documento;
};

// Where the windows find the party of a line (the rows of the per-window variants use these):
// the sales or purchase invoice of the line, or, in the cash windows, the document the line
// was made from (IDDOCUMENTO read by its origin ORIGENDATOS: a collection document, an
// advance or a payment document).
TerceroContaPlus TerceroFacturaVenta(const QStringList& prefijos);
TerceroContaPlus TerceroFacturaCompra(const QStringList& prefijos);
TerceroContaPlus TerceroDocumento(const QStringList& prefijos);
