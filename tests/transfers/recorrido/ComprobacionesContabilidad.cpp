/*
 * Checks a fiscal year's accounting database after a delivery against the management documents the
 * context holds. comprobarContabilidad walks the delivered documents and reports, for each, the
 * journal records it already had before this run. An invoice is then checked against its one
 * VAT-book record and its maturities in the portfolio. A collection or payment is checked by
 * finding, in the management database, the maturities it settled and confirming their status in
 * the portfolio. Every query runs in one transaction per database, and the findings are returned
 * as categorised failures.
 */
#include "ComprobacionesEntrega.h"

#include "Filas.h"

#include "fb/Database.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <algorithm>
#include <cmath>

namespace recorrido {

namespace {

// The document's label in failure messages: origin, id and management number.
QString texto(const DocumentoGestion& d)
{
    return QStringLiteral("%1 %2 (nº %3)").arg(d.ref.origen).arg(d.ref.id).arg(d.numero);
}

// The invoice's VAT-book record: one, with the invoice's bases (rate, base, VAT, self-assessed
// where the invoice is) in any order.
void comprobarLibroIva(fb::Database& ejercicio, fb::Transaction& tr, const DocumentoGestion& d, QList<Fallo>& fallos)
{
    // A sales document ("V") has its record on the "R" side; every other origin looks on the "S"
    // side.
    const auto libro = filas(ejercicio, tr, QStringLiteral("SELECT IDLIBROIVA_LIVA FROM LIBROIVA WHERE IDDOCUMENTO_LIVA = :ID "
                                                       "AND SOPOR_REPER_LIVA = :SR"),
                             {{"ID", d.ref.id}, {"SR", d.ref.origen == QLatin1String("V") ? "R" : "S"}});
    // Zero or several records are reported with their count, and the bases are not compared.
    if (libro.size() != 1) {
        fallos << Fallo{QStringLiteral("libroiva"), QStringLiteral("%1: %2 registros del libro de IVA").arg(texto(d)).arg(libro.size())};
        return;
    }
    QStringList leidas, esperadas;
    // Amounts are absolute with two decimals, so a credit note's signs do not matter: rate 21,
    // base -100, VAT -21 reads "21 % 100.00 21.00".
    for (const auto& b : filas(ejercicio, tr, QStringLiteral("SELECT PORCENTAJEIVA_BIVA, BASEIMPONIBLE_BIVA, IMPORTEIVA_BIVA "
                                                         "FROM BASESLIBROIVA WHERE ID_LIBROIVA_BIVA = :L"),
                               {{"L", libro[0][0]}}))
        leidas << QStringLiteral("%1 % %2 %3").arg(b[0].toDouble()).arg(std::abs(b[1].toDouble()), 0, 'f', 2).arg(std::abs(b[2].toDouble()), 0, 'f', 2);
    for (const BaseGestion& b : d.bases)
        esperadas << QStringLiteral("%1 % %2 %3").arg(b.porcentajeLibro).arg(std::abs(b.base), 0, 'f', 2).arg(std::abs(b.ivaLibro), 0, 'f', 2);
    // Sorting both lists makes the comparison ignore the order of the bases.
    leidas.sort();
    esperadas.sort();
    if (leidas != esperadas)
        fallos << Fallo{QStringLiteral("libroiva"), QStringLiteral("%1: bases [%2], en gestión [%3]")
                                                        .arg(texto(d), leidas.join(QLatin1String("; ")), esperadas.join(QLatin1String("; ")))};
}

// The invoice's maturities in the portfolio: those of the management invoice.
void comprobarCarteraFactura(fb::Database& ejercicio, fb::Transaction& tr, const DocumentoGestion& d, QList<Fallo>& fallos)
{
    QStringList leidos, esperados;
    // The portfolio rows come ordered by maturity number and are compared to the management
    // maturities in their own order, as "2020-03-05 121.00" strings. No maturities on either side
    // gives no failure.
    for (const auto& v : filas(ejercicio, tr, QStringLiteral("SELECT V.FECHAVTO_VTO, V.IMPORTEVTO_VTO FROM CARTERA C "
                                                         "JOIN VTOSCARTERA V ON V.ID_CARTERA_VTO = C.IDCARTERA_CAR "
                                                         "WHERE C.IDDOCUMENTO_CAR = :ID AND C.ORIGEN_CAR = :O ORDER BY V.PAGARENUMERO_VTO"),
                               {{"ID", d.ref.id}, {"O", d.ref.origen}}))
        leidos << v[0].toDateTime().date().toString(Qt::ISODate) + QLatin1Char(' ') + QString::number(v[1].toDouble(), 'f', 2);
    for (const VencimientoLeido& v : d.vencimientos)
        esperados << v.fecha.toString(Qt::ISODate) + QLatin1Char(' ') + QString::number(v.importe, 'f', 2);
    if (leidos != esperados)
        fallos << Fallo{QStringLiteral("cartera"), QStringLiteral("%1: vencimientos en cartera [%2], en gestión [%3]")
                                                       .arg(texto(d), leidos.join(QLatin1String("; ")), esperados.join(QLatin1String("; ")))};
}

// The maturities a collection or payment settled in the management database are settled in the
// portfolio too ("C" collected, "P" paid), where their invoice is in the portfolio.
void comprobarCarteraLiquidada(fb::Database& ejercicio, fb::Transaction& tr, fb::Database& gestion,
                               fb::Transaction& trGestion, const DocumentoGestion& d, QList<Fallo>& fallos)
{
    const bool cobro = d.ref.origen == QLatin1String("CO");
    // Collections name the invoice maturities they settled in LINEASGIROSFACTURAVENTA; payments
    // name theirs in PREVISIONESPAGO. Both give (invoice, maturity number) rows.
    const auto liquidados = filas(gestion, trGestion, cobro ? QStringLiteral("SELECT FACTURAVENTA, NUMEROVTO FROM LINEASGIROSFACTURAVENTA "
                                                                  "WHERE DOCUMENTOCOBRO = :ID")
                                                 : QStringLiteral("SELECT FACTURA, NUMEROVENCIMIENTO FROM PREVISIONESPAGO "
                                                                  "WHERE DOCUMENTOPAGO = :ID"),
                                  {{"ID", d.ref.id}});
    for (const auto& l : liquidados) {
        // A collected maturity is looked up under the sales origin "V", and a paid one under "C".
        const auto estado = filas(ejercicio, tr, QStringLiteral("SELECT V.ESTADO_VTO FROM CARTERA C "
                                                            "JOIN VTOSCARTERA V ON V.ID_CARTERA_VTO = C.IDCARTERA_CAR "
                                                            "WHERE C.IDDOCUMENTO_CAR = :F AND C.ORIGEN_CAR = :O AND V.PAGARENUMERO_VTO = :N"),
                                  {{"F", l[0]}, {"O", cobro ? "V" : "C"}, {"N", l[1]}});
        // An invoice with no portfolio entry is skipped rather than reported.
        if (estado.isEmpty())
            continue;
        const QString esperado = cobro ? QStringLiteral("C") : QStringLiteral("P");
        // The status is trimmed, so padding around the letter does not count.
        if (estado[0][0].toString().trimmed() != esperado)
            fallos << Fallo{QStringLiteral("cartera"), QStringLiteral("%1: el vencimiento %2 de la factura %3 sigue \"%4\"")
                                                           .arg(texto(d), l[1].toString(), l[0].toString(), estado[0][0].toString())};
    }
}

} // namespace

QList<Fallo> comprobarContabilidad(fb::Database& ejercicio, fb::Database& gestion, const Contexto& c,
                                   const QList<DocumentoRef>& entregados, int desdeApunte)
{
    QList<Fallo> fallos;
    // Both transactions stay open for every document's queries and are committed after the last
    // one.
    fb::Transaction tr(ejercicio);
    tr.start();
    fb::Transaction trGestion(gestion);
    trGestion.start();
    for (const DocumentoRef& ref : entregados) {
        const auto d = c.documentos.constFind(ref);
        if (d == c.documentos.constEnd())
            continue;
        // A document is posted once: none of this run's documents was in the journal before.
        const int antes = filas(ejercicio, tr, QStringLiteral("SELECT COUNT(*) FROM DIARIO WHERE IDDIARIO_DIA <= :D "
                                                          "AND IDDOCUMENTO_DIA = :ID AND ORIGEN_DIA = :O"),
                                {{"D", desdeApunte}, {"ID", ref.id}, {"O", ref.origen}})
                              .value(0).value(0).toInt();
        // Without a matching row, value(0).value(0) yields an empty variant and antes is 0. Any
        // earlier record with the same origin and id, up to desdeApunte, is a duplicate.
        if (antes)
            fallos << Fallo{QStringLiteral("duplicados"), QStringLiteral("%1 ya tenía %2 apuntes en el diario").arg(texto(*d)).arg(antes)};
        // Invoices get the VAT-book and portfolio checks, and only "CO" and "PA" get the
        // settled-maturity check. Any other origin gets only the duplicate count.
        if (d->factura()) {
            comprobarLibroIva(ejercicio, tr, *d, fallos);
            comprobarCarteraFactura(ejercicio, tr, *d, fallos);
        } else if (ref.origen == QLatin1String("CO") || ref.origen == QLatin1String("PA")) {
            comprobarCarteraLiquidada(ejercicio, tr, gestion, trGestion, *d, fallos);
        }
    }
    tr.commit();
    trGestion.commit();
    return fallos;
}

} // namespace recorrido
