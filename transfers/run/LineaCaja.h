#pragma once

#include "DocumentoTraspaso.h"

#include <QString>
#include <QVariant>

#include <iterator>
#include <optional>
#include <utility>

// A cash-side journal line (a payment's, a collection's, a remittance's) as the run stores it.
// Those windows' lines name their shared members alike (CuentaContable, Documento,
// CodigoConcepto...); what each keeps its own way (the invoice number, the journal, the date,
// the cash-basis mark, columns of one value) comes in Propias, and how an empty account is
// named in OrigenCuenta.
template <class Apunte>
LineaApunte LineaCaja(const Apunte& a, QString OrigenCuenta, ColumnasFila Propias)
{
    LineaApunte l;
    l.CuentaContable = a.CuentaContable;
    l.DebeHaber = a.DebeHaber;
    l.Importe = a.ImporteApunte;
    l.OrigenCuenta = std::move(OrigenCuenta);
    l.Campos = {
        {QStringLiteral("TIPOFACTURA"), 0},
        {QStringLiteral("DOCUMENTO"), a.Documento},
        {QStringLiteral("CODIGOCONCEPTO"), a.CodigoConcepto},
        {QStringLiteral("NOMBRECONCEPTO"), a.NombreConcepto},
        {QStringLiteral("AMPLIACION"), a.Ampliacion},
        {QStringLiteral("CODIGOSERIEFACTURA"), a.CodigoSerieFactura},
        {QStringLiteral("MONEDAFACTURA"), a.MonedaFactura},
        {QStringLiteral("ORIGENDATOS"), a.OrigenDatos},
        {QStringLiteral("IDDOCUMENTO"), a.IdDocumento},
        {QStringLiteral("NOMBRECUENTACONTABLE"), a.NombreCuentaContable},
        {QStringLiteral("CONTRAPARTIDA"), a.Contrapartida.isEmpty() ? QVariant() : QVariant(a.Contrapartida)}};
    l.Campos.insert(l.Campos.end(), std::make_move_iterator(Propias.begin()),
                    std::make_move_iterator(Propias.end()));
    return l;
}

// An optional number as a column stores it: NULL when absent.
inline QVariant ValorOpcional(const std::optional<int>& Valor)
{
    return Valor ? QVariant(*Valor) : QVariant();
}
