/*
 * Builds, for each document reference, the management data a delivery is compared with, reading
 * every table inside one read transaction on the management database. The origin code picks a row
 * of `kConsultas`: its document query gives number, party account, tax id and amount, and for
 * invoices its bases and due-date queries fill the lists in their stored order. A reference seen
 * twice is read once, and one with an unknown origin or no document row is left out of the map, so
 * the result can hold fewer entries than `refs`.
 */
#include "DocumentosGestion.h"

#include "Filas.h"

#include "fb/Database.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <algorithm>
#include <cmath>

namespace recorrido {

namespace {

// Per origin: the document with its party (number, account, tax id, amount), its bases and
// its due dates. The invoice's own copy of the party's tax id wins, as on the invoice printed.
struct Consultas {
    // Origin code as stored lines and the journal name it; the three queries below all take the
    // document id as :ID, and a null pointer means that origin has no bases or due dates.
    const char* origen;
    const char* documento;
    const char* bases;
    const char* vencimientos;
};

// Document queries return four columns in the order `documentosGestion` reads them: number,
// account, tax id, amount. Base queries return seven, the first five in `BaseGestion`'s field
// order and the last two only filled for ordinary purchase bases.
const Consultas kConsultas[] = {
    {"V",
     "SELECT F.NUMERO, C.CUENTACONTABLE, COALESCE(NULLIF(F.NIFCLIENTE, ''), C.NIF), F.TOTALFACTURA "
     "FROM FACTURASVENTA F LEFT JOIN CLIENTES C ON C.IDCLIENTES = F.CLIENTE WHERE F.IDFACTURASVENTA = :ID",
     "SELECT PORCENTAJEIVA, BASEIMPONIBLE, IMPORTEIVA, PORCENTAJERECARGO, IMPORTERECARGO, 0, 0 FROM BASESFACTURAVENTA "
     "WHERE FACTURA = :ID ORDER BY IDBASESFACTURAVENTA",
     "SELECT FECHAVTO, IMPORTEVTO FROM LINEASGIROSFACTURAVENTA WHERE FACTURAVENTA = :ID ORDER BY NUMEROVTO"},
    {"C",
     "SELECT F.NUMERO, P.CUENTACONTABLE, COALESCE(NULLIF(F.NIFPROVEEDOR, ''), P.NIF), F.TOTALFACTURA "
     "FROM FACTURASCOMPRA F LEFT JOIN PROVEEDORES P ON P.IDPROVEEDORES = F.PROVEEDOR WHERE F.IDFACTURASCOMPRA = :ID",
     // Intra-community and reverse-charge invoices are booked on their self-assessed bases; the
     // last two columns are a base's VAT class and its VAT type's rate (reverse charge).
     "SELECT PORCENTAJEIVA, BASEIMPONIBLE, IMPORTEIVA, PORCENTAJERECARGO, IMPORTERECARGO, 0, 0 FROM BASESFACTURACOMPRAINTRACOM "
     "WHERE FACTURA = :ID AND REBU_SN = 0 AND EXISTS (SELECT 1 FROM BASESFACTURACOMPRAINTRACOM I WHERE I.FACTURA = :ID) "
     "UNION ALL SELECT B.PORCENTAJEIVA, B.BASEIMPONIBLE, B.IMPORTEIVA, B.PORCENTAJERECARGO, B.IMPORTERECARGO, "
     "B.CLASEIVA, T.PORCENTAJEIVA FROM BASESFACTURACOMPRA B LEFT JOIN TABLAIVA T ON T.IDTABLAIVA = B.IVA "
     "WHERE B.FACTURA = :ID AND NOT EXISTS (SELECT 1 FROM BASESFACTURACOMPRAINTRACOM I WHERE I.FACTURA = :ID)",
     "SELECT FECHA, IMPORTEPREVISION FROM PREVISIONESPAGO WHERE FACTURA = :ID ORDER BY NUMEROVENCIMIENTO"},
    // What was collected at the counter, an excess included; a remitted document its amount.
    {"CO",
     "SELECT D.NUMERODOCUMENTO, C.CUENTACONTABLE, C.NIF, COALESCE((SELECT SUM(M.IMPORTEMOVIMIENTO) FROM MOVIMIENTOSCOBRO M "
     "WHERE M.DOCUMENTOORIGENCOBRO = D.IDDOCUMENTOSCOBRO AND M.IDPARTEDECOBRO IS NULL), D.IMPORTEDOCUMENTO) "
     "FROM DOCUMENTOSCOBRO D LEFT JOIN CLIENTES C ON C.IDCLIENTES = D.CLIENTEORIGEN WHERE D.IDDOCUMENTOSCOBRO = :ID",
     nullptr, nullptr},
    {"PA",
     "SELECT D.NUMERODOCUMENTO, P.CUENTACONTABLE, P.NIF, D.IMPORTEDOCUMENTO "
     "FROM DOCUMENTOSPAGO D LEFT JOIN PROVEEDORES P ON P.IDPROVEEDORES = D.PROVEEDOR WHERE D.IDDOCUMENTOSPAGO = :ID",
     nullptr, nullptr},
    {"AN",
     "SELECT M.NUMEROMOVIMIENTO, C.CUENTACONTABLE, C.NIF, M.IMPORTEMOVIMIENTO "
     "FROM MOVIMIENTOSCOBRO M LEFT JOIN CLIENTES C ON C.IDCLIENTES = M.CLIENTEORIGEN WHERE M.IDMOVIMIENTOSCOBRO = :ID",
     nullptr, nullptr},
};

// The amount one collection part (:P) took of a collection document; it replaces the document's
// own amount when a part is given.
const char* const kCobradoEnParte =
    "SELECT SUM(IMPORTEMOVIMIENTO) FROM MOVIMIENTOSCOBRO WHERE DOCUMENTOORIGENCOBRO = :ID AND IDPARTEDECOBRO = :P";

// VAT class of a base booked under reverse charge, as the header's `porcentajeLibro` comment names
// it.
constexpr int kClaseInversionSujetoPasivo = 5;

// Turns one base row into a `BaseGestion`; the book rate and VAT start as the base's own and
// change only for a reverse-charge base with zero VAT of its own.
BaseGestion baseGestion(const QList<QVariant>& fila)
{
    BaseGestion b{fila[0].toDouble(), fila[1].toDouble(), fila[2].toDouble(), fila[3].toDouble(), fila[4].toDouble()};
    b.porcentajeLibro = b.porcentajeIva;
    b.ivaLibro = b.iva;
    if (fila[5].toInt() == kClaseInversionSujetoPasivo && b.iva == 0) {
        b.porcentajeLibro = fila[6].toDouble() > 0 ? fila[6].toDouble() : 21.0;
        // Self-assessed VAT rounded to cents: a base of 100.05 at 21 gives round(2101.05) = 2101,
        // so 21.01.
        b.ivaLibro = std::round(b.base * b.porcentajeLibro) / 100;
    }
    return b;
}

// Runs one query for a document id; the :P parameter is bound only when `parte` is nonzero, so the
// part query must only be run with a part.
QList<QList<QVariant>> filasDe(fb::Database& db, fb::Transaction& tr, const char* sql, int id, int parte = 0)
{
    QVariantMap p{{QStringLiteral("ID"), id}};
    if (parte)
        p.insert(QStringLiteral("P"), parte);
    return filas(db, tr, QString::fromLatin1(sql), p);
}

} // namespace

QMap<DocumentoRef, DocumentoGestion> documentosGestion(fb::Database& gestion, const QList<DocumentoRef>& refs,
                                                       int parte)
{
    QMap<DocumentoRef, DocumentoGestion> documentos;
    fb::Transaction tr(gestion);
    tr.start();
    // Duplicates are skipped so each document is queried once whatever the order of `refs`.
    for (const DocumentoRef& ref : refs) {
        if (documentos.contains(ref))
            continue;
        const auto consultas = std::find_if(std::begin(kConsultas), std::end(kConsultas), [&](const Consultas& c) {
            return ref.origen == QLatin1String(c.origen);
        });
        if (consultas == std::end(kConsultas))
            continue;
        const auto fila = filasDe(gestion, tr, consultas->documento, ref.id);
        // A reference whose document row is gone yields no entry; callers must expect a missing
        // key.
        if (fila.isEmpty())
            continue;
        DocumentoGestion d;
        d.ref = ref;
        d.numero = fila[0][0].toInt();
        d.cuenta = fila[0][1].toString().trimmed();
        d.nif = fila[0][2].toString().trimmed();
        d.importe = fila[0][3].toDouble();
        // Only collection documents take the part's amount; SUM over no matching movements gives
        // null, read as 0.
        if (parte && ref.origen == QLatin1String("CO"))
            d.importe = filasDe(gestion, tr, kCobradoEnParte, ref.id, parte).value(0).value(0).toDouble();
        if (consultas->bases)
            for (const auto& b : filasDe(gestion, tr, consultas->bases, ref.id))
                d.bases << baseGestion(b);
        if (consultas->vencimientos)
            for (const auto& v : filasDe(gestion, tr, consultas->vencimientos, ref.id))
                d.vencimientos << VencimientoLeido{v[0].toDateTime().date(), v[1].toDouble()};
        documentos.insert(ref, d);
    }
    // Nothing is written; the commit only ends the read transaction.
    tr.commit();
    return documentos;
}

} // namespace recorrido
