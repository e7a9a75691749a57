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
    ids.reserve(Documentos.size());
    for (const DocumentoTraspasado& d : Documentos)
        if (!Procedencia || d.Procedencia == *Procedencia)
            ids.push_back(d.IdDocumento);
    return ids;
}

void MarcarEnCaja(const std::vector<DocumentosAMarcar>& Marcas, db::IBTransaction& Transaccion)
{
    MarcasTraspaso marcas;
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

FuenteReclamo LecturaPago(const DocumentoTraspasado& Documento)
{
    return {QStringLiteral("SELECT CONTABILIZADO FROM DOCUMENTOSPAGO "
                           "WHERE IDDOCUMENTOSPAGO = :Id"),
            Documento.IdDocumento};
}

FuenteReclamo LecturaCobro(const DocumentoTraspasado& Documento)
{
    if (Documento.Procedencia == 0)
        return {QStringLiteral("SELECT CONTABILIZADO FROM DOCUMENTOSCOBRO "
                               "WHERE IDDOCUMENTOSCOBRO = :Id"),
                Documento.IdDocumento};
    return {QStringLiteral("SELECT IIF(CONTABILIZADO = 'C', 1, 0) FROM MOVIMIENTOSCOBRO "
                           "WHERE IDMOVIMIENTOSCOBRO = :Id"),
            Documento.IdDocumento};
}

namespace {

FuenteReclamo ConBloqueo(FuenteReclamo Lectura)
{
    Lectura.Sql += QStringLiteral(" WITH LOCK");
    return Lectura;
}

} // namespace

FuenteReclamo ReclamoPago(const DocumentoTraspasado& Documento)
{
    return ConBloqueo(LecturaPago(Documento));
}

FuenteReclamo ReclamoCobro(const DocumentoTraspasado& Documento)
{
    return ConBloqueo(LecturaCobro(Documento));
}

} // namespace MarcadoCaja
