/*
 * Marks as posted the sources of delivered cash-side lines, and gives the statements that read or
 * claim each source row. MarcasPagos and MarcasCobros group document ids by kind into
 * DocumentosAMarcar lists. MarcarPagos and MarcarCobros hand those lists to
 * MarcasTraspaso::Aplicar on Datos->IBDatabase in the caller's transaction. The Lectura and
 * Reclamo functions pair a source id with a statement text built once per kind; the claim is the
 * read followed by WITH LOCK.
 */
#include "MarcadoCaja.h"

#include "LineasEntregadas.h"
#include "ModuloDatos.h"

#include "db/IBTransaction.h"

#include <optional>

namespace MarcadoCaja {

namespace {

// The ids of the sources of one origin, or of all of them.
std::vector<int> Ids(const std::vector<DocumentoTraspasado>& Documentos,
                     std::optional<int> Procedencia = std::nullopt)
{
    std::vector<int> ids;
    // Reserves room for every document even when only one origin is kept; the result keeps the
    // input order.
    ids.reserve(Documentos.size());
    for (const DocumentoTraspasado& d : Documentos)
        if (!Procedencia || d.Procedencia == *Procedencia)
            ids.push_back(d.IdDocumento);
    return ids;
}

void MarcarEnCaja(const std::vector<DocumentosAMarcar>& Marcas, db::IBTransaction& Transaccion)
{
    MarcasTraspaso marcas;
    // Only Siempre is filled; the other members of MarcasTraspaso keep their defaults.
    marcas.Siempre = Marcas;
    marcas.Aplicar(Datos->IBDatabase, Transaccion);
}

} // namespace

std::vector<DocumentosAMarcar> MarcasPagos(const std::vector<DocumentoTraspasado>& Documentos)
{
    return {{MarcaDocumentos::DocumentosPago, Ids(Documentos)}};
}

std::vector<DocumentosAMarcar> MarcasCobros(const std::vector<DocumentoTraspasado>& Documentos)
{
    // Example: ids 5 (Procedencia 0), 9 (1) and 6 (0) give {5, 6} for the documents and their
    // movements, and {9} for MovimientosCobro. An id with any other Procedencia is in no list.
    const std::vector<int> documentos = Ids(Documentos, 0);
    return {{MarcaDocumentos::DocumentosCobro, documentos},
            {MarcaDocumentos::MovimientosDeDocumentosCobro, documentos},
            {MarcaDocumentos::MovimientosCobro, Ids(Documentos, 1)}};
}

void MarcarPagos(const std::vector<DocumentoTraspasado>& Documentos, db::IBTransaction& Transaccion)
{
    MarcarEnCaja(MarcasPagos(Documentos), Transaccion);
}

void MarcarCobros(const std::vector<DocumentoTraspasado>& Documentos, db::IBTransaction& Transaccion)
{
    MarcarEnCaja(MarcasCobros(Documentos), Transaccion);
}

namespace {

// How a kind of source is read, as it is and claimed. Each text is made once and shared by
// every source of its kind: a run claims as many as 100,000 of them.
struct LecturasFuente {
    // The claim adds the row-lock clause of the InterBase/Firebird select, so the same read also
    // locks the row in the reading transaction.
    explicit LecturasFuente(const QString& Sql) : Lectura(Sql), Reclamo(Sql + QStringLiteral(" WITH LOCK")) {}
    QString Lectura;
    QString Reclamo;
};

const LecturasFuente& Pago()
{
    // A function-local static, built on the first call and reused by every later one.
    static const LecturasFuente l(QStringLiteral("SELECT CONTABILIZADO FROM DOCUMENTOSPAGO "
                                                 "WHERE IDDOCUMENTOSPAGO = :Id"));
    return l;
}

const LecturasFuente& Cobro(const DocumentoTraspasado& Documento)
{
    static const LecturasFuente documento(QStringLiteral("SELECT CONTABILIZADO FROM DOCUMENTOSCOBRO "
                                                         "WHERE IDDOCUMENTOSCOBRO = :Id"));
    // IIF turns 'C' into 1 and any other value, NULL included, into 0, so a movement reads like a
    // document's CONTABILIZADO.
    static const LecturasFuente movimiento(QStringLiteral("SELECT IIF(CONTABILIZADO = 'C', 1, 0) FROM "
                                                          "MOVIMIENTOSCOBRO WHERE IDMOVIMIENTOSCOBRO = :Id"));
    // Procedencia 0 reads the collection document; any other value reads the movement.
    return Documento.Procedencia == 0 ? documento : movimiento;
}

} // namespace

FuenteReclamo LecturaPago(const DocumentoTraspasado& Documento)
{
    return {Pago().Lectura, Documento.IdDocumento};
}

FuenteReclamo LecturaCobro(const DocumentoTraspasado& Documento)
{
    return {Cobro(Documento).Lectura, Documento.IdDocumento};
}

FuenteReclamo ReclamoPago(const DocumentoTraspasado& Documento)
{
    return {Pago().Reclamo, Documento.IdDocumento};
}

FuenteReclamo ReclamoCobro(const DocumentoTraspasado& Documento)
{
    return {Cobro(Documento).Reclamo, Documento.IdDocumento};
}

} // namespace MarcadoCaja
