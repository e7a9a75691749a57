#pragma once

#include "DocumentoTraspaso.h"

#include <QString>
#include <QVariant>

#include <iterator>
#include <optional>
#include <utility>

// A cash-side journal line (a payment's, a collection's, a remittance's) as the run stores it
// or the preview lists it. Those windows' lines name their shared members alike (CuentaContable,
// Documento, CodigoConcepto...): the columns taken from them are mapped here once; what each
// keeps its own way (the invoice number, the journal, the date, the listing's own columns)
// comes in Propias. The preview finds its columns by name in any case.
template <class Apunte>
LineaApunte LineaCaja(const Apunte& a, ColumnasFila Propias)
{
    LineaApunte l;
    l.CuentaContable = a.CuentaContable;
    l.DebeHaber = a.DebeHaber;
    l.Importe = a.ImporteApunte;
    l.Campos = {{QStringLiteral("TIPOFACTURA"), 0},
                {QStringLiteral("DOCUMENTO"), a.Documento},
                {QStringLiteral("CODIGOCONCEPTO"), a.CodigoConcepto},
                {QStringLiteral("NOMBRECONCEPTO"), a.NombreConcepto},
                {QStringLiteral("AMPLIACION"), a.Ampliacion},
                {QStringLiteral("CODIGOSERIEFACTURA"), a.CodigoSerieFactura},
                {QStringLiteral("MONEDAFACTURA"), a.MonedaFactura},
                {QStringLiteral("IDDOCUMENTO"), a.IdDocumento},
                {QStringLiteral("NOMBRECUENTACONTABLE"), a.NombreCuentaContable}};
    l.Campos.insert(l.Campos.end(), std::make_move_iterator(Propias.begin()),
                    std::make_move_iterator(Propias.end()));
    return l;
}

// The line as a run stores it: also its source and its counterpart (NULL when it has none), and
// how a refusal names an empty account (OrigenCuenta).
template <class Apunte>
LineaApunte LineaCajaTraspaso(const Apunte& a, QString OrigenCuenta, ColumnasFila Propias)
{
    Propias.insert(Propias.begin(),
                   {{QStringLiteral("ORIGENDATOS"), a.OrigenDatos},
                    {QStringLiteral("CONTRAPARTIDA"),
                     a.Contrapartida.isEmpty() ? QVariant() : QVariant(a.Contrapartida)}});
    LineaApunte l = LineaCaja(a, std::move(Propias));
    l.OrigenCuenta = std::move(OrigenCuenta);
    return l;
}

// An optional number as a column holds it: NULL when absent.
inline QVariant ValorOpcional(const std::optional<int>& Valor)
{
    return Valor ? QVariant(*Valor) : QVariant();
}
