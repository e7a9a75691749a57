#include "LineaTraspaso.h"

#include "ModuloDatos.h"

namespace Asentra {

std::vector<LineaTraspaso> LeerLineasTraspaso(TDatos& datos, int idTraspaso)
{
    db::IBSQL& q = datos.gestion(
        QStringLiteral(
            "SELECT L.IDLINEASTRASPASOCONTABLE, L.NUMEROLINEA, L.DOCUMENTO, L.NUMEROFACTURA, "
            "L.NUMERODIARIO, L.FECHAFACTURA, L.DEBEHABER, L.CUENTACONTABLE, "
            "L.NOMBRECUENTACONTABLE, L.CODIGOCONCEPTO, L.NOMBRECONCEPTO, L.AMPLIACION, "
            "L.IMPORTEAPUNTE, L.CONTRAPARTIDA, L.SOPORTADOREPERCUTIDO, L.NUMEROFACTURAIVA, "
            "L.COBROSPAGOS, L.CODIGOSERIEFACTURA, L.ORIGENDATOS, L.IDDOCUMENTO, "
            "L.AMPLIACIONTOTAL, L.REGIMENCRITERIOCAJA_SN, L.TIPOCARTERA, L.CUENTACONTABLEBANCO, "
            "L.ULTIMA_LINEA_APUNTE, "
            "T.NOMBREFICHERO "
            "FROM LINEASTRASPASOCONTABLE L "
            "INNER JOIN TRASPASOCONTABLE T ON (L.TRASPASOCONTABLE = T.IDTRASPASOCONTABLE) "
            "WHERE (L.TRASPASOCONTABLE = :IdTraspaso) "
            "ORDER BY L.NUMEROLINEA, L.IDLINEASTRASPASOCONTABLE"),
        {{QStringLiteral("IdTraspaso"), idTraspaso}});
    std::vector<LineaTraspaso> lineas;
    const auto texto = [&](const char* columna) {
        return q.FieldByName(QString::fromLatin1(columna)).AsString().trimmed();
    };
    const auto entero = [&](const char* columna) {
        return q.FieldByName(QString::fromLatin1(columna)).AsInteger();
    };
    for (; !q.Eof(); q.Next()) {
        LineaTraspaso l;
        l.IdLinea = entero("IDLINEASTRASPASOCONTABLE");
        l.NumeroLinea = entero("NUMEROLINEA");
        l.Documento = texto("DOCUMENTO");
        l.NumeroFactura = texto("NUMEROFACTURA");
        l.NumeroDiario = texto("NUMERODIARIO");
        l.Fecha = q.FieldByName(QStringLiteral("FECHAFACTURA")).AsDate();
        l.Haber = entero("DEBEHABER") != 0;
        l.Cuenta = texto("CUENTACONTABLE");
        l.NombreCuenta = texto("NOMBRECUENTACONTABLE");
        l.CodigoConcepto = texto("CODIGOCONCEPTO");
        l.NombreConcepto = q.FieldByName(QStringLiteral("NOMBRECONCEPTO")).AsString();
        l.Ampliacion = q.FieldByName(QStringLiteral("AMPLIACION")).AsString();
        l.Importe = q.FieldByName(QStringLiteral("IMPORTEAPUNTE")).AsFloat();
        l.Contrapartida = texto("CONTRAPARTIDA");
        l.SoportadoRepercutido = texto("SOPORTADOREPERCUTIDO").toUpper();
        l.NumeroFacturaIva = texto("NUMEROFACTURAIVA");
        l.CobrosPagos = texto("COBROSPAGOS").toUpper();
        l.Serie = texto("CODIGOSERIEFACTURA");
        l.OrigenDatos = texto("ORIGENDATOS");
        l.IdDocumento = entero("IDDOCUMENTO");
        l.AmpliacionTotal = q.FieldByName(QStringLiteral("AMPLIACIONTOTAL")).AsString();
        l.RegimenCriterioCaja = entero("REGIMENCRITERIOCAJA_SN");
        l.TipoCartera = texto("TIPOCARTERA");
        l.CuentaBanco = texto("CUENTACONTABLEBANCO");
        l.NombreFichero = texto("NOMBREFICHERO");
        l.UltimaLineaApunte = texto("ULTIMA_LINEA_APUNTE").toUpper() == u"S";
        lineas.push_back(std::move(l));
    }
    q.Close();
    return lineas;
}

} // namespace Asentra
