#pragma once

#include "AsientoFactura.h"

#include <QDate>
#include <QString>

#include <optional>

struct FacturaCompraTraspaso;

namespace db {
class DataSet;
}

// The settings of a purchases run as the window holds them (their defaults come from the
// company row): accounts, journal, concept, same-date option and the target program.
struct AjustesTraspasoCompras {
    QString ProgramaContable;
    QString CodigoEmpresaContable;
    QString PreProveedores;       // supplier account prefix
    QString CtaProveedoresVarios; // for suppliers without a valid account
    QString RetencionIRPF;
    QString CtadppCompras;        // early-payment discount
    QString CtaAumentoFinan;      // financing increase
    QString CtaCompras;
    bool AplicarCuentaCompras = false; // every base line to CtaCompras
    QString CtaPortesC;           // freight and expenses
    QString PreBancos;
    QString DiarioTraspaso;
    QString CodigoConceptoCompras;
    QString NombreConceptoCompras;
    std::optional<QDate> MismaFecha; // every line on this date
    QString NombreFichero;        // shown by the preview
};

// The settings as the company row (EMPRESAS) gives them.
AjustesTraspasoCompras AjustesComprasDeEmpresa(const db::DataSet& Empresa);

// The entry of one purchase invoice: the supplier on the credit side with the total; the
// withholding and the early-payment discount as credits; financing, expenses, freight, input
// VAT with its surcharge and the purchase bases as debits; intra-community and reverse-charge
// VAT self-assessed (input debit, output credit). Zero lines are left out (for the run, an
// ordinary VAT line of 0 stays but for "Tevla5 SQL"). The entry is balanced (CuadrarAsiento).
// A non-zero amount whose account setting is empty, or a supplier without a valid account and
// no account for various suppliers, refuses the invoice with a notice naming the setting.
AsientoFactura ApuntesFacturaCompra(const FacturaCompraTraspaso& Factura,
                                    const AjustesTraspasoCompras& Ajustes,
                                    DestinoApuntes Destino);

// The extension text of an invoice's lines and the concept it completes: when the concept
// is shorter than 20 characters, the start of the extension moves behind it (no blank) and
// the concept is cut to 20; Ampliacion is the first 20 characters of what is left.
struct TextosConcepto {
    QString NombreConcepto;
    QString Ampliacion;
};
TextosConcepto CompletarConcepto(const QString& NombreConcepto, QString Extension);

// The extension of a line for "Golden": the supplier's invoice number filled or cut to 10
// characters, a blank and the first 12 characters of the supplier's name, cut to 20.
QString AmpliacionGolden(QString NumeroFacturaProveedor, const QString& NombreProveedor);

// An account text is valid when it reads as a 64-bit whole number.
bool CuentaValida(const QString& Cuenta);
