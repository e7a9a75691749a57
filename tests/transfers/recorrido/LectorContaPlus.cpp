/*
 * Reads a Conta Plus delivery from its two dBase tables: the journal gives the records and, from
 * them, the VAT lines; the subaccount table gives accounts and tax ids. Faults of both files go
 * into the same error list.
 */
#include "LectorDbf.h"
#include "Lectores.h"

namespace recorrido {

// The journal's VAT lines are those on "477" (output) and "472" (input) accounts; their IVA and
// BASEEURO name the base they belong to.
EntregaLeida leerContaPlus(const QString& diario, const QString& subcuentas)
{
    EntregaLeida e;
    const TablaDbf d = leerDbf(diario, e.errores);
    for (const auto& r : d.registros) {
        ApunteLeido a;
        a.asiento = r.value(QStringLiteral("ASIEN")).toInt();
        a.cuenta = r.value(QStringLiteral("SUBCTA"));
        const double debe = r.value(QStringLiteral("EURODEBE")).toDouble();
        const double haber = r.value(QStringLiteral("EUROHABER")).toDouble();
        // A record is a credit only when its debit is zero and its credit is not; a record with
        // both zero counts as a debit of 0.
        a.haber = debe == 0 && haber != 0;
        a.importe = a.haber ? haber : debe;
        a.numero = r.value(QStringLiteral("FACTURA")).toInt();
        e.apuntes << a;
        // VAT lines keep a signed amount, a credit negative: a credit of 21.00 on a 477 account is
        // stored as -21.00.
        if (a.cuenta.startsWith(QLatin1String("477")) || a.cuenta.startsWith(QLatin1String("472")))
            e.lineasIva << LineaIvaLeida{a.cuenta, r.value(QStringLiteral("FACTURA")).toInt(),
                                         a.haber ? -a.importe : a.importe,
                                         r.value(QStringLiteral("IVA")).toDouble(),
                                         r.value(QStringLiteral("BASEEURO")).toDouble()};
    }
    const TablaDbf s = leerDbf(subcuentas, e.errores);
    for (const auto& r : s.registros)
        e.cuentas << CuentaLeida{r.value(QStringLiteral("COD")), r.value(QStringLiteral("NIF"))};
    return e;
}

} // namespace recorrido
