/*
 * Reads every line of one transfer from the management database, with the transfer's file name
 * from the joined header, into LineaTraspaso values, and returns them ordered by line number and
 * then by id. Most text columns are trimmed; NOMBRECONCEPTO, AMPLIACION and AMPLIACIONTOTAL keep
 * their spaces as read. SOPORTADOREPERCUTIDO and COBROSPAGOS are also upper-cased, any non-zero
 * DEBEHABER sets Haber, and ULTIMA_LINEA_APUNTE counts as true only for "S" in either case.
 */
#include "LineaTraspaso.h"

#include "ModuloDatos.h"

#include <QHash>

#include <algorithm>
#include <tuple>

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
            "WHERE (L.TRASPASOCONTABLE = :IdTraspaso)"),
        {{QStringLiteral("IdTraspaso"), idTraspaso}});
    // Each column is found by name once: a transfer holds thousands of lines.
    QHash<QString, const db::Param*> columnas;
    // Maps each column name of the result to its field; campo looks names up here and falls back
    // to FieldByName for a name the map lacks.
    for (int i = 0; i < q.FieldCount(); ++i)
        columnas.insert(q.Fields(i).Name(), &q.Fields(i));
    const auto campo = [&](const char* columna) -> const db::Param& {
        const db::Param* p = columnas.value(QString::fromLatin1(columna));
        return p ? *p : q.FieldByName(QString::fromLatin1(columna));
    };
    const auto texto = [&](const char* columna) { return campo(columna).AsString().trimmed(); };
    const auto entero = [&](const char* columna) { return campo(columna).AsInteger(); };
    // Ordered here rather than by the database, which would sort whole rows of wide text
    // columns: by NUMEROLINEA (null first, as the database orders it), then by id.
    struct Leida {
        // False for a null NUMEROLINEA; false sorts before true, which puts those lines first.
        bool conNumero;
        LineaTraspaso linea;
    };
    std::vector<Leida> leidas;
    for (; !q.Eof(); q.Next()) {
        LineaTraspaso l;
        l.IdLinea = entero("IDLINEASTRASPASOCONTABLE");
        l.NumeroLinea = entero("NUMEROLINEA");
        l.Documento = texto("DOCUMENTO");
        l.NumeroFactura = texto("NUMEROFACTURA");
        l.NumeroDiario = texto("NUMERODIARIO");
        l.Fecha = campo("FECHAFACTURA").AsDate();
        // Any non-zero value sets Haber, e.g. 1 or -1; only 0 leaves it false.
        l.Haber = entero("DEBEHABER") != 0;
        l.Cuenta = texto("CUENTACONTABLE");
        l.NombreCuenta = texto("NOMBRECUENTACONTABLE");
        l.CodigoConcepto = texto("CODIGOCONCEPTO");
        // Not trimmed, unlike most text columns: leading and trailing spaces stay in the concept
        // name and both extensions.
        l.NombreConcepto = campo("NOMBRECONCEPTO").AsString();
        l.Ampliacion = campo("AMPLIACION").AsString();
        l.Importe = campo("IMPORTEAPUNTE").AsFloat();
        l.Contrapartida = texto("CONTRAPARTIDA");
        // Trimmed, then upper-cased, so " s " becomes "S" and later comparisons need not handle
        // lower case.
        l.SoportadoRepercutido = texto("SOPORTADOREPERCUTIDO").toUpper();
        l.NumeroFacturaIva = texto("NUMEROFACTURAIVA");
        l.CobrosPagos = texto("COBROSPAGOS").toUpper();
        l.Serie = texto("CODIGOSERIEFACTURA");
        l.OrigenDatos = texto("ORIGENDATOS");
        l.IdDocumento = entero("IDDOCUMENTO");
        l.AmpliacionTotal = campo("AMPLIACIONTOTAL").AsString();
        l.RegimenCriterioCaja = entero("REGIMENCRITERIOCAJA_SN");
        l.TipoCartera = texto("TIPOCARTERA");
        l.CuentaBanco = texto("CUENTACONTABLEBANCO");
        l.NombreFichero = texto("NOMBREFICHERO");
        // True only for "S" or "s" after trimming; an empty or null value, or any other text,
        // gives false.
        l.UltimaLineaApunte = texto("ULTIMA_LINEA_APUNTE").toUpper() == u"S";
        // The null test is made on the field, since the integer read into NumeroLinea cannot tell
        // a null apart from a number.
        leidas.push_back({!campo("NUMEROLINEA").IsNull(), std::move(l)});
    }
    // Closed before sorting: every value needed is already held in leidas.
    q.Close();
    // The tuple compares conNumero, then NumeroLinea, then IdLinea: lines (null, id 7), (2, id 3),
    // (1, id 9), (1, id 4) come out as id 7, id 4, id 9, id 3.
    std::sort(leidas.begin(), leidas.end(), [](const Leida& a, const Leida& b) {
        return std::tuple(a.conNumero, a.linea.NumeroLinea, a.linea.IdLinea)
               < std::tuple(b.conNumero, b.linea.NumeroLinea, b.linea.IdLinea);
    });
    std::vector<LineaTraspaso> lineas;
    lineas.reserve(leidas.size());
    // Moves each sorted line into the result, dropping the null flag that was needed only for
    // ordering.
    for (Leida& leida : leidas)
        lineas.push_back(std::move(leida.linea));
    return lineas;
}

} // namespace Asentra
