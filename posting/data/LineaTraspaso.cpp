/*
 * Reads a stored transfer's lines from the management database into LineaTraspaso values and names
 * their documents for display. LeerLineasTraspaso runs one query joined to the transfer header,
 * copies each row and sorts the lines in memory. EtiquetaDocumento builds the series/number label,
 * and NombreDocumento uses it except for remittance transfers, whose collection or payment
 * documents are read again to get their own series and number.
 */
#include "LineaTraspaso.h"

#include "ModuloDatos.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <tuple>
#include <utility>

namespace Asentra {

std::vector<LineaTraspaso> LeerLineasTraspaso(TDatos& datos, int idTraspaso)
{
    // The join gives every line its header's NOMBREFICHERO. A transfer without lines yields an
    // empty vector.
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
            "WHERE (L.TRASPASOCONTABLE = :IdTraspaso)"),
        {{QStringLiteral("IdTraspaso"), idTraspaso}});
    // Each column is found by name once: a transfer holds thousands of lines.
    const auto columna = [&](const char* nombre) -> const db::Param& {
        return q.FieldByName(QString::fromLatin1(nombre));
    };
    // These references stay bound to the query's columns, so the loop reads each row's values
    // through them after every Next.
    const db::Param& id = columna("IDLINEASTRASPASOCONTABLE");
    const db::Param& numeroLinea = columna("NUMEROLINEA");
    const db::Param& documento = columna("DOCUMENTO");
    const db::Param& numeroFactura = columna("NUMEROFACTURA");
    const db::Param& numeroDiario = columna("NUMERODIARIO");
    const db::Param& fecha = columna("FECHAFACTURA");
    const db::Param& debeHaber = columna("DEBEHABER");
    const db::Param& cuenta = columna("CUENTACONTABLE");
    const db::Param& nombreCuenta = columna("NOMBRECUENTACONTABLE");
    const db::Param& codigoConcepto = columna("CODIGOCONCEPTO");
    const db::Param& nombreConcepto = columna("NOMBRECONCEPTO");
    const db::Param& ampliacion = columna("AMPLIACION");
    const db::Param& importe = columna("IMPORTEAPUNTE");
    const db::Param& contrapartida = columna("CONTRAPARTIDA");
    const db::Param& soportadoRepercutido = columna("SOPORTADOREPERCUTIDO");
    const db::Param& numeroFacturaIva = columna("NUMEROFACTURAIVA");
    const db::Param& cobrosPagos = columna("COBROSPAGOS");
    const db::Param& serie = columna("CODIGOSERIEFACTURA");
    const db::Param& origen = columna("ORIGENDATOS");
    const db::Param& idDocumento = columna("IDDOCUMENTO");
    const db::Param& ampliacionTotal = columna("AMPLIACIONTOTAL");
    const db::Param& criterioCaja = columna("REGIMENCRITERIOCAJA_SN");
    const db::Param& tipoCartera = columna("TIPOCARTERA");
    const db::Param& cuentaBanco = columna("CUENTACONTABLEBANCO");
    const db::Param& fichero = columna("NOMBREFICHERO");
    const db::Param& ultimaLinea = columna("ULTIMA_LINEA_APUNTE");
    // Most text columns are trimmed. NombreConcepto, Ampliacion and AmpliacionTotal keep their
    // spaces.
    const auto texto = [](const db::Param& p) { return p.AsString().trimmed(); };

    // Ordered here rather than by the database, which would sort whole rows of wide text
    // columns: by NUMEROLINEA (null first, as the database orders it), then by id. The lines
    // wait in a deque, which never moves them, and are moved once into their place.
    std::deque<LineaTraspaso> leidas;
    std::vector<std::pair<std::tuple<bool, int, int>, LineaTraspaso*>> orden;
    for (; !q.Eof(); q.Next()) {
        LineaTraspaso& l = leidas.emplace_back();
        l.IdLinea = id.AsInteger();
        l.NumeroLinea = numeroLinea.AsInteger();
        l.Documento = texto(documento);
        l.NumeroFactura = texto(numeroFactura);
        l.NumeroDiario = texto(numeroDiario);
        l.Fecha = fecha.AsDate();
        // Any non-zero DEBEHABER counts as a credit line.
        l.Haber = debeHaber.AsInteger() != 0;
        l.Cuenta = texto(cuenta);
        l.NombreCuenta = texto(nombreCuenta);
        l.CodigoConcepto = texto(codigoConcepto);
        l.NombreConcepto = nombreConcepto.AsString();
        l.Ampliacion = ampliacion.AsString();
        l.Importe = importe.AsFloat();
        l.Contrapartida = texto(contrapartida);
        // Upper-casing lets llevaIva compare against "S" and "R" only.
        l.SoportadoRepercutido = texto(soportadoRepercutido).toUpper();
        l.NumeroFacturaIva = texto(numeroFacturaIva);
        l.CobrosPagos = texto(cobrosPagos).toUpper();
        l.Serie = texto(serie);
        l.OrigenDatos = texto(origen);
        l.IdDocumento = idDocumento.AsInteger();
        l.AmpliacionTotal = ampliacionTotal.AsString();
        l.RegimenCriterioCaja = criterioCaja.AsInteger();
        l.TipoCartera = texto(tipoCartera);
        l.CuentaBanco = texto(cuentaBanco);
        l.NombreFichero = texto(fichero);
        // Only "S", in either case, marks the last line of an entry.
        l.UltimaLineaApunte = texto(ultimaLinea).toUpper() == u"S";
        // The key is (has a line number, line number, id), and false sorts first, so lines with a
        // null NUMEROLINEA lead. For keys (true,2,10), (false,0,7) and (true,1,12), the order is
        // id 7, then 12, then 10.
        orden.push_back({{!numeroLinea.IsNull(), l.NumeroLinea, l.IdLinea}, &l});
    }
    q.Close();
    // Equal line numbers are ordered by id, which is the key's last element.
    std::sort(orden.begin(), orden.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<LineaTraspaso> lineas;
    lineas.reserve(orden.size());
    // Appending at the deque's end never invalidates references to its elements, so the pointers
    // stored above are still valid here. Each line is moved once, and the moved-from copies die
    // with the deque.
    for (const auto& [clave, linea] : orden)
        lineas.push_back(std::move(*linea));
    return lineas;
}

QString EtiquetaDocumento(const LineaTraspaso& linea)
{
    // Serie "A" and Documento "125" give "A/125", and an empty series gives just "125".
    return (linea.Serie.isEmpty() ? QString() : linea.Serie + QLatin1Char('/')) + linea.Documento;
}

QString NombreDocumento(TDatos& datos, const LineaTraspaso& origen)
{
    const QString& tipo = datos.Tipo_Traspaso;
    const bool remesa = tipo == u"RC" || tipo == u"PC" || tipo == u"RP";
    const bool pago = origen.OrigenDatos == u"PA";
    // Only the transfer types RC, PC and RP with a document id and origin PA or CO are looked up
    // again. Every other line keeps its own label.
    if (!remesa || origen.IdDocumento == 0 || !(pago || origen.OrigenDatos == u"CO"))
        return EtiquetaDocumento(origen);
    // PA reads DOCUMENTOSPAGO and CO reads DOCUMENTOSCOBRO. The outer join keeps a document that
    // has no series.
    db::IBSQL& q = datos.gestion(
        pago ? QStringLiteral("SELECT S.CODIGO, D.NUMERODOCUMENTO FROM DOCUMENTOSPAGO D "
                              "LEFT OUTER JOIN SERIESFACTURAS S ON (D.SERIE = S.IDSERIESFACTURAS) "
                              "WHERE (D.IDDOCUMENTOSPAGO = :ParIdDocumento)")
             : QStringLiteral("SELECT S.CODIGO, D.NUMERODOCUMENTO FROM DOCUMENTOSCOBRO D "
                              "LEFT OUTER JOIN SERIESFACTURAS S ON (D.SERIEFACTURA = S.IDSERIESFACTURAS) "
                              "WHERE (D.IDDOCUMENTOSCOBRO = :ParIdDocumento)"),
        {{QStringLiteral("ParIdDocumento"), origen.IdDocumento}});
    QString nombre = EtiquetaDocumento(origen);
    // When the document row is gone, the line's own label stands.
    if (!q.Eof()) {
        const QString serie = q.FieldByName(QStringLiteral("CODIGO")).AsString().trimmed();
        // NUMERODOCUMENTO is read as a float and rounded to the nearest integer, so 125.0 gives
        // "125".
        nombre = (serie.isEmpty() ? QString() : serie + QLatin1Char('/'))
                 + QString::number(std::llround(q.FieldByName(QStringLiteral("NUMERODOCUMENTO")).AsFloat()));
    }
    q.Close();
    return nombre;
}

} // namespace Asentra
