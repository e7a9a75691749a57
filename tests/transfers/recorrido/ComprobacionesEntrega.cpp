/*
 * Compares a delivery, as read back from the target's files, with the management documents in the
 * context, and returns each mismatch as a failure tagged with a category. comprobarEntrega sets
 * the order of checks. It records the reader's format errors, compares the record count and checks
 * that the entries balance. documentosEntregados then finds which documents the delivery carries,
 * writing them into the records by position where needed. That list drives the checks against the
 * marked documents, the party records, subaccounts, invoice records, VAT lines and maturities.
 * Amounts match within half a cent, and most comparisons use absolute values, so credit notes
 * compare by size.
 */
#include "ComprobacionesEntrega.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <map>

namespace recorrido {

namespace {

// Half a cent of tolerance: 10.004 equals 10.00, and 10.005 does not.
bool igual(double a, double b)
{
    return std::abs(a - b) < 0.005;
}

// A rate as each layout writes it: whole (Tevla5), its digits without separator (Golden, 10,5
// as 105) or as it is.
bool mismoPorcentaje(double leido, double esperado)
{
    // For an expected 10.5, the digits are "105". So 10.5, 10 (whole) and 105 (digits) all match,
    // and 21 matches only 21.
    const QString digitos = QString::number(esperado, 'g', 15).remove(QLatin1Char('.'));
    return std::abs(leido - esperado) < 0.001 || std::abs(leido - std::trunc(esperado)) < 0.001
           || std::abs(leido - digitos.toDouble()) < 0.001;
}

QString texto(const DocumentoGestion& d)
{
    return QStringLiteral("%1 %2 (nº %3)").arg(d.ref.origen).arg(d.ref.id).arg(d.numero);
}

QString texto(double v)
{
    return QString::number(v, 'f', 2);
}

// The first three bases of the invoice, in order (the layouts have three slots).
bool basesIguales(const QList<BaseLeida>& leidas, const DocumentoGestion& d)
{
    // The delivery must hold exactly min(bases, 3) bases, so an invoice with four bases expects
    // three. They are compared slot by slot: the same rate under mismoPorcentaje and the same
    // absolute base.
    const qsizetype n = std::min<qsizetype>(d.bases.size(), 3);
    bool bien = leidas.size() == n;
    for (qsizetype i = 0; bien && i < n; ++i)
        bien = mismoPorcentaje(leidas[i].porcentajeIva, d.bases[i].porcentajeIva)
               && igual(std::abs(leidas[i].base), std::abs(d.bases[i].base));
    return bien;
}

// A mismatch lists every read base and every management base, not only the first three, under the
// place named by donde.
void comprobarBases(const QList<BaseLeida>& leidas, const DocumentoGestion& d, const QString& donde,
                    QList<Fallo>& fallos)
{
    if (basesIguales(leidas, d))
        return;
    QStringList l, g;
    for (const BaseLeida& b : leidas)
        l << QStringLiteral("%1 %").arg(b.porcentajeIva) + QLatin1Char(' ') + texto(b.base);
    for (const BaseGestion& b : d.bases)
        g << QStringLiteral("%1 %").arg(b.porcentajeIva) + QLatin1Char(' ') + texto(b.base);
    fallos << Fallo{QStringLiteral("iva"), QStringLiteral("%1, %2: bases [%3], en gestión [%4]")
                                               .arg(texto(d), donde, l.join(QLatin1String("; ")), g.join(QLatin1String("; ")))};
}

void comprobarCuadre(const EntregaLeida& e, QList<Fallo>& fallos)
{
    // When every record has an entry number above 0, each entry must balance on its own. Otherwise
    // the whole delivery is balanced under key 0. Debits add and credits subtract, so a debit of
    // 121 against credits of 100 and 21 leaves 0. No records means nothing to report.
    const bool porAsiento = !e.apuntes.isEmpty()
                            && std::all_of(e.apuntes.begin(), e.apuntes.end(), [](const ApunteLeido& a) { return a.asiento > 0; });
    std::map<int, double> saldo;
    for (const ApunteLeido& a : e.apuntes)
        saldo[porAsiento ? a.asiento : 0] += a.haber ? -a.importe : a.importe;
    for (const auto& [asiento, s] : saldo)
        if (!igual(s, 0))
            fallos << Fallo{QStringLiteral("cuadre"), porAsiento ? QStringLiteral("asiento %1 descuadrado en %2").arg(asiento).arg(texto(s))
                                                                 : QStringLiteral("descuadre de %1").arg(texto(s))};
}

void comprobarEntregados(const QList<DocumentoRef>& entregados, const Contexto& c, QList<Fallo>& fallos)
{
    // Without a list of marked documents there is nothing to compare.
    if (!c.marcados)
        return;
    // Documents are compared as "origin id" strings, and both differences are sorted so the
    // messages come out in a stable order.
    const QSet<QString> e = [&] {
        QSet<QString> s;
        for (const DocumentoRef& d : entregados)
            s << d.origen + QLatin1Char(' ') + QString::number(d.id);
        return s;
    }();
    QSet<QString> m;
    for (const DocumentoRef& d : *c.marcados)
        m << d.origen + QLatin1Char(' ') + QString::number(d.id);
    QStringList noMarcados, noEntregados;
    for (const QString& d : e)
        if (!m.contains(d))
            noMarcados << d;
    for (const QString& d : m)
        if (!e.contains(d))
            noEntregados << d;
    noMarcados.sort();
    noEntregados.sort();
    if (!noMarcados.isEmpty())
        fallos << Fallo{QStringLiteral("entregados"), QStringLiteral("entregados sin marcar: ") + noMarcados.join(QLatin1Char(','))};
    if (!noEntregados.isEmpty())
        fallos << Fallo{QStringLiteral("entregados"), QStringLiteral("marcados sin entregar: ") + noEntregados.join(QLatin1Char(','))};
}

// The records of each document: those on the party's account add up to the amount the party is
// charged or paid; the party's tax id, the bases and the due dates, where a record carries them,
// are the document's.
void comprobarApuntesDeTercero(const EntregaLeida& e, const Contexto& c, const QList<DocumentoRef>& entregados,
                               QList<Fallo>& fallos)
{
    for (const DocumentoRef& ref : entregados) {
        const auto d = c.documentos.constFind(ref);
        // Documents the context does not know, or that have no party account, get none of these
        // checks.
        if (d == c.documentos.constEnd() || d->cuenta.isEmpty())
            continue;
        double suma = 0;
        bool tercero = false;
        bool conBases = false;
        for (const ApunteLeido& a : e.apuntes) {
            if (a.documento != ref)
                continue;
            // Tevla5 keeps six digits of the number.
            if (a.numero && d->factura() && *a.numero % 1000000 != d->numero % 1000000)
                fallos << Fallo{QStringLiteral("numero"), QStringLiteral("%1, apunte en %2: factura nº %3")
                                                              .arg(texto(*d), a.cuenta).arg(*a.numero)};
            // A document without a tax id in management is expected to carry "Z" followed by the
            // record's account.
            if (a.nif && *a.nif != (d->nif.isEmpty() ? QStringLiteral("Z") + a.cuenta : d->nif))
                fallos << Fallo{QStringLiteral("nif"), QStringLiteral("%1, apunte en %2: NIF \"%3\", en gestión \"%4\"")
                                                           .arg(texto(*d), a.cuenta, *a.nif, d->nif)};
            if (!a.bases.isEmpty()) {
                conBases = true;
                comprobarBases(a.bases, *d, QStringLiteral("apunte en ") + a.cuenta, fallos);
            }
            // Maturities are compared by position with the management ones. Any position past the
            // management list, or any different date or amount, is a failure.
            for (qsizetype i = 0; i < a.vencimientos.size(); ++i) {
                const VencimientoLeido& v = a.vencimientos[i];
                // A due-date group left empty (Gextor) is right only for an invoice without
                // due dates, or for a purchase, whose debit lines never carry them.
                if (!v.fecha.isValid() && (d->vencimientos.isEmpty() || ref.origen != QLatin1String("V")))
                    continue;
                if (i >= d->vencimientos.size() || v.fecha != d->vencimientos[i].fecha
                    || !igual(v.importe, d->vencimientos[i].importe))
                    fallos << Fallo{QStringLiteral("vencimientos"),
                                    QStringLiteral("%1, apunte en %2: vencimiento %3 %4 %5, en gestión %6 %7")
                                        .arg(texto(*d), a.cuenta).arg(i + 1).arg(v.fecha.toString(Qt::ISODate), texto(v.importe),
                                             d->vencimientos.value(i).fecha.toString(Qt::ISODate),
                                             texto(d->vencimientos.value(i).importe))};
            }
            // Only records on the party's account count towards the amount, each with its sign.
            if (a.cuenta == d->cuenta) {
                suma += a.haber ? -a.importe : a.importe;
                tercero = true;
            }
        }
        // A document with no record on its party's account gets this one failure, and its amount
        // is not compared.
        if (!tercero) {
            fallos << Fallo{QStringLiteral("importe"), QStringLiteral("%1: ningún apunte en la cuenta %2 del tercero").arg(texto(*d), d->cuenta)};
            continue;
        }
        // The signed sum is compared in size only, so a credit note's -121 matches a management
        // amount of 121.
        if (!igual(std::abs(suma), std::abs(d->importe)))
            fallos << Fallo{QStringLiteral("importe"), QStringLiteral("%1: %2 en la cuenta %3, en gestión %4")
                                                           .arg(texto(*d), texto(suma), d->cuenta, texto(d->importe))};
        // When the context expects bases on records, an invoice with bases needs at least one
        // record that carries them.
        if (c.basesEnApuntes && d->factura() && !d->bases.isEmpty() && !conBases)
            fallos << Fallo{QStringLiteral("iva"), QStringLiteral("%1: ningún apunte lleva sus bases").arg(texto(*d))};
    }
}

// Subaccount, .CUE and IC records: a party's account carries that party's tax id.
void comprobarCuentas(const EntregaLeida& e, const QList<DocumentoGestion>& docs, QList<Fallo>& fallos)
{
    // Maps each party account to its document's tax id. When documents share an account, the last
    // one's tax id is kept.
    QMap<QString, QString> nifs;
    for (const DocumentoGestion& d : docs)
        if (!d.cuenta.isEmpty())
            nifs.insert(d.cuenta, d.nif);
    QSet<QString> vistas;
    for (const CuentaLeida& cl : e.cuentas) {
        const auto n = nifs.constFind(cl.cuenta);
        if (n == nifs.constEnd())
            continue;
        // A wrong tax id is reported only the first time its account appears. Accounts of no
        // delivered party are ignored.
        if (cl.nif != *n && !vistas.contains(cl.cuenta))
            fallos << Fallo{QStringLiteral("nif"), QStringLiteral("subcuenta %1: NIF \"%2\", en gestión \"%3\"").arg(cl.cuenta, cl.nif, *n)};
        vistas << cl.cuenta;
    }
    // A delivery without account records is not asked for one per party.
    if (e.cuentas.isEmpty())
        return;
    for (auto it = nifs.constBegin(); it != nifs.constEnd(); ++it)
        if (!vistas.contains(it.key()))
            fallos << Fallo{QStringLiteral("nif"), QStringLiteral("la cuenta %1 del tercero no tiene registro de subcuenta").arg(it.key())};
}

// Invoice records (.FAC, CR): each belongs to an invoice delivered, found by the party's tax id
// and bases (Golden writes one per debit line, on that line's account) or by the party's account
// and the invoice's total; each invoice delivered has one.
void comprobarFacturas(const EntregaLeida& e, const Contexto& c, const QList<DocumentoGestion>& docs, QList<Fallo>& fallos)
{
    QSet<DocumentoRef> conRegistro;
    for (const FacturaLeida& f : e.facturas) {
        // With facturasEnCuentaDelTercero set, this first search never matches and only the
        // account-and-total search runs.
        auto d = std::find_if(docs.begin(), docs.end(), [&](const DocumentoGestion& d) {
            return d.factura() && f.nif && *f.nif == d.nif && !conRegistro.contains(d.ref) && basesIguales(f.bases, d)
                   && !c.facturasEnCuentaDelTercero;
        });
        if (d == docs.end())
            d = std::find_if(docs.begin(), docs.end(), [&](const DocumentoGestion& d) {
                // Invoices that already have a record are passed over. So two records with the
                // same account and total go to two different invoices, in list order.
                return d.factura() && d.cuenta == f.cuenta && igual(std::abs(d.importe), std::abs(f.importe))
                       && !conRegistro.contains(d.ref);
            });
        if (d == docs.end()) {
            fallos << Fallo{QStringLiteral("facturas"), QStringLiteral("registro de factura en %1 de %2 (NIF \"%3\") sin factura de gestión")
                                                            .arg(f.cuenta, texto(f.importe), f.nif.value_or(QString()))};
            continue;
        }
        conRegistro << d->ref;
        // Reached when the invoice was found by account and total, whose tax id may differ.
        if (f.nif && *f.nif != d->nif)
            fallos << Fallo{QStringLiteral("nif"), QStringLiteral("%1, registro de factura: NIF \"%2\", en gestión \"%3\"").arg(texto(*d), *f.nif, d->nif)};
        comprobarBases(f.bases, *d, QStringLiteral("registro de factura"), fallos);
    }
    // Only where the layout writes one invoice record per document is a missing record a failure.
    if (!c.facturasPorDocumento)
        return;
    for (const DocumentoGestion& d : docs)
        if (d.factura() && !conRegistro.contains(d.ref))
            fallos << Fallo{QStringLiteral("facturas"), QStringLiteral("%1 sin registro de factura").arg(texto(d))};
}

// Conta Plus VAT lines: the rate and base of the base the line's amount is the VAT (or the
// surcharge) of, a self-assessed purchase's output VAT twin included.
void comprobarLineasIva(const EntregaLeida& e, const Contexto& c, const QList<DocumentoGestion>& docs, QList<Fallo>& fallos)
{
    for (const LineaIvaLeida& l : e.lineasIva) {
        // Series may share numbers: any invoice of that number whose base the line is.
        const auto suyo = [&](const DocumentoGestion& d) {
            return std::any_of(d.bases.begin(), d.bases.end(), [&](const BaseGestion& b) {
                // With recargoSinDatosIva, a line with rate and base both 0 belongs to any base
                // whose surcharge equals its amount.
                if (c.recargoSinDatosIva && l.iva == 0 && l.base == 0 && igual(std::abs(l.importe), std::abs(b.recargo)))
                    return true;
                // Otherwise the rate must be the book rate within 0.001, the base the same, and
                // the amount either the VAT or the surcharge.
                return std::abs(l.iva - b.porcentajeLibro) < 0.001 && igual(std::abs(l.base), std::abs(b.base))
                       && (igual(std::abs(l.importe), std::abs(b.ivaLibro)) || igual(std::abs(l.importe), std::abs(b.recargo)));
            });
        };
        // The first invoice with the line's number is only used to label the failure. A number no
        // delivered invoice has is skipped.
        const auto d = std::find_if(docs.begin(), docs.end(), [&](const DocumentoGestion& d) {
            return d.factura() && d.numero == l.factura;
        });
        if (d == docs.end())
            continue;
        // The line fails only when no invoice with that number has a base it fits.
        if (std::none_of(docs.begin(), docs.end(), [&](const DocumentoGestion& x) { return x.factura() && x.numero == l.factura && suyo(x); }))
            fallos << Fallo{QStringLiteral("iva"), QStringLiteral("%1, línea de IVA en %2 de %3: IVA %4 % sobre %5")
                                                       .arg(texto(*d), l.cuenta, texto(l.importe)).arg(l.iva).arg(texto(l.base))};
    }
}

// .VEN and PC records: exactly the due dates of the invoices delivered, on their party's
// account or on an account of no party (Golden's purchases write them on the debit line's).
void comprobarVencimientos(const EntregaLeida& e, const Contexto& c, const QList<DocumentoGestion>& docs,
                           QList<Fallo>& fallos)
{
    // A delivery without maturity records is not checked, because the layout may carry none.
    if (e.vencimientos.isEmpty())
        return;
    // Each maturity found is removed from this copy, so two identical management maturities need
    // two read ones. What is left is reported as belonging to no invoice.
    auto pendientes = e.vencimientos;
    QSet<QString> deTerceros;
    for (const DocumentoGestion& d : docs)
        deTerceros << d.cuenta;
    for (const DocumentoGestion& d : docs) {
        if (!d.factura())
            continue;
        for (const VencimientoLeido& v : d.vencimientos) {
            const auto p = std::find_if(pendientes.begin(), pendientes.end(), [&](const auto& x) {
                // Besides the invoice's own account, a maturity may sit on an account that no
                // delivered document uses. This does not apply when facturasEnCuentaDelTercero is
                // set.
                return (x.first == d.cuenta || (!c.facturasEnCuentaDelTercero && !deTerceros.contains(x.first)))
                       && x.second.fecha == v.fecha
                       && igual(x.second.importe, v.importe);
            });
            if (p == pendientes.end())
                fallos << Fallo{QStringLiteral("vencimientos"), QStringLiteral("%1: falta el vencimiento %2 de %3")
                                                                    .arg(texto(d), v.fecha.toString(Qt::ISODate), texto(v.importe))};
            else
                pendientes.erase(p);
        }
    }
    for (const auto& p : pendientes)
        fallos << Fallo{QStringLiteral("vencimientos"), QStringLiteral("vencimiento %1 %2 de %3 sin factura")
                                                            .arg(p.first, p.second.fecha.toString(Qt::ISODate), texto(p.second.importe))};
}

} // namespace

QList<DocumentoRef> documentosEntregados(EntregaLeida& e, const Contexto& c)
{
    // Outside a journal read, when the counts match, record i gets the document of line i and any
    // reader-assigned document is overwritten. With a count mismatch, the documents stay as read.
    if (!c.diario && e.apuntes.size() == c.lineas.size())
        for (qsizetype i = 0; i < e.apuntes.size(); ++i)
            e.apuntes[i].documento = c.lineas[i];
    QList<DocumentoRef> docs;
    // Each document appears once, and the list is sorted so callers get a stable order.
    for (const ApunteLeido& a : e.apuntes)
        if (a.documento && !docs.contains(*a.documento))
            docs << *a.documento;
    std::sort(docs.begin(), docs.end());
    return docs;
}

// The delivery is taken by copy because documentosEntregados writes documents into its records.
QList<Fallo> comprobarEntrega(EntregaLeida e, const Contexto& c)
{
    QList<Fallo> fallos;
    for (const QString& error : e.errores)
        fallos << Fallo{QStringLiteral("formato"), error};
    // A journal read expects one record per line with an amount; any other read expects one record
    // per line.
    const int esperados = c.diario ? c.lineasConImporte : int(c.lineas.size());
    if (e.apuntes.size() != esperados)
        fallos << Fallo{QStringLiteral("registros"), QStringLiteral("%1 apuntes, %2 líneas").arg(e.apuntes.size()).arg(esperados)};
    comprobarCuadre(e, fallos);
    const QList<DocumentoRef> entregados = documentosEntregados(e, c);
    comprobarEntregados(entregados, c, fallos);
    QList<DocumentoGestion> docs;
    // Documents missing from the context are left out of the per-document checks that take this
    // list.
    for (const DocumentoRef& r : entregados)
        if (c.documentos.contains(r))
            docs << c.documentos.value(r);
    comprobarApuntesDeTercero(e, c, entregados, fallos);
    comprobarCuentas(e, docs, fallos);
    comprobarFacturas(e, c, docs, fallos);
    comprobarLineasIva(e, c, docs, fallos);
    comprobarVencimientos(e, c, docs, fallos);
    return fallos;
}

} // namespace recorrido
