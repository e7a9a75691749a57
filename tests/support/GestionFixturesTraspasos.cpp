/*
 * Builds rows of the accounting-transfer tables: a transfer header and its numbered lines. Both
 * builders hold a Lote and call asegurarEmpresa first. They derive a default counter or line
 * number from the rows already stored, merge the caller's extra columns over the defaults and
 * insert through insertar.
 */
#include "GestionFixtures.h"

#include "GestionFixturesDetalle.h"

namespace test {

using detalle::idONulo;
using detalle::mezclar;
using detalle::textoONulo;

int GestionFixtures::traspaso(const TraspasoData& data)
{
    Lote lote(*this);
    // Its returned key is discarded; the columns below read the company through m_empresa.
    asegurarEmpresa();
    // Without an explicit counter, uses one more than the highest stored. On an empty table MAX
    // yields NULL, toInt gives 0 and the counter becomes 1.
    const int contador =
        data.contador
            ? *data.contador
            : valor(QStringLiteral("SELECT MAX(CONTADOR) FROM TRASPASOCONTABLE")).toInt() + 1;
    // An empty programaEnlace is replaced by the PROGRAMACONTABLE of the fixture's company row.
    const QString programa =
        data.programaEnlace.isEmpty()
            ? valor(QStringLiteral("SELECT PROGRAMACONTABLE FROM EMPRESAS WHERE IDEMPRESAS = :ID"),
                    {{QStringLiteral("ID"), m_empresa.empresa}})
                  .toString()
            : data.programaEnlace;
    Columnas values{
        {QStringLiteral("TIPOTRASPASO"), data.tipoTraspaso},
        {QStringLiteral("FECHATRASPASO"), data.fecha},
        {QStringLiteral("NOMBREFICHERO"), data.nombreFichero},
        {QStringLiteral("PROGRAMAENLACE"), programa},
        {QStringLiteral("NOTAS"), data.notas},
        {QStringLiteral("TRASPASOCOMPROBADO"), 0},
        {QStringLiteral("CONTADOR"), contador},
        {QStringLiteral("REPETICIONTRASPASO"), 0},
        {QStringLiteral("REMESAINICIO"), idONulo(data.remesaInicio)},
        {QStringLiteral("REMESAFIN"), idONulo(data.remesaInicio)},
        {QStringLiteral("GRUPOEMPRESAS"), m_empresa.grupo},
        {QStringLiteral("USUARIOALTA"), m_empresa.usuario},
        {QStringLiteral("FECHAALTA"), data.fecha},
    };
    // Extra columns replace the defaults above by case-insensitive name.
    mezclar(values, data.extra);
    const int id =
        insertar(QStringLiteral("TRASPASOCONTABLE"), QStringLiteral("IDTRASPASOCONTABLE"),
                 QStringLiteral("GENIDTRASPASOCONTABLE"), values);
    lote.terminar();
    return id;
}

int GestionFixtures::lineaTraspaso(const LineaTraspasoData& data)
{
    Lote lote(*this);
    asegurarEmpresa();
    // Without an explicit number, uses one more than the count of lines already on the same
    // transfer: with two lines present, the new one is 3.
    const int numeroLinea =
        data.numeroLinea ? *data.numeroLinea
                         : valor(QStringLiteral("SELECT COUNT(*) FROM LINEASTRASPASOCONTABLE "
                                                "WHERE TRASPASOCONTABLE = :T"),
                                 {{QStringLiteral("T"), data.traspaso}})
                                   .toInt() +
                               1;
    // The document text fills both DOCUMENTO and NUMEROFACTURA. Both currencies are the company's,
    // with rate 1.0. Empty optional texts and zero keys are stored as NULL.
    Columnas values{
        {QStringLiteral("TRASPASOCONTABLE"), data.traspaso},
        {QStringLiteral("NUMEROLINEA"), numeroLinea},
        {QStringLiteral("CUENTACONTABLE"), data.cuentaContable},
        {QStringLiteral("NOMBRECUENTACONTABLE"), data.nombreCuentaContable},
        {QStringLiteral("DEBEHABER"), data.debeHaber},
        {QStringLiteral("IMPORTEAPUNTE"), data.importe},
        {QStringLiteral("ORIGENDATOS"), data.origenDatos},
        {QStringLiteral("IDDOCUMENTO"), idONulo(data.idDocumento)},
        {QStringLiteral("FACTURAVENTA"), idONulo(data.facturaVenta)},
        {QStringLiteral("FACTURACOMPRA"), idONulo(data.facturaCompra)},
        {QStringLiteral("DOCUMENTO"), data.documento},
        {QStringLiteral("NUMEROFACTURA"), data.documento},
        {QStringLiteral("NUMERODIARIO"), QStringLiteral("1")},
        {QStringLiteral("FECHAFACTURA"), data.fecha},
        {QStringLiteral("CODIGOSERIEFACTURA"), data.serie},
        {QStringLiteral("CODIGOCONCEPTO"), data.codigoConcepto},
        {QStringLiteral("NOMBRECONCEPTO"), data.nombreConcepto},
        {QStringLiteral("AMPLIACION"), textoONulo(data.ampliacion)},
        {QStringLiteral("CONTRAPARTIDA"), textoONulo(data.contrapartida)},
        {QStringLiteral("SOPORTADOREPERCUTIDO"), textoONulo(data.soportadoRepercutido)},
        {QStringLiteral("MONEDAEMPRESA"), m_empresa.moneda},
        {QStringLiteral("MONEDAFACTURA"), m_empresa.moneda},
        {QStringLiteral("CAMBIODIVISA"), 1.0},
        {QStringLiteral("RETENCION"), 0},
        {QStringLiteral("TIPOFACTURA"), 0},
        {QStringLiteral("REGISTROIVA"), 0},
        {QStringLiteral("REGISTROCARTERA"), 0},
        {QStringLiteral("NUMEROFACTURAIVA"), 0},
        {QStringLiteral("APLICARIVASN"), 0},
        {QStringLiteral("APLICARRECARGOSN"), 0},
        {QStringLiteral("COMUNITARIA"), 0},
        {QStringLiteral("CLASEIVA"), 1},
        {QStringLiteral("ANALITICASN"), 0},
        {QStringLiteral("STATUS"), data.status},
        {QStringLiteral("USUARIOALTA"), m_empresa.usuario},
    };
    // Extra columns replace any default above by case-insensitive name.
    mezclar(values, data.extra);
    const int id = insertar(QStringLiteral("LINEASTRASPASOCONTABLE"),
                            QStringLiteral("IDLINEASTRASPASOCONTABLE"),
                            QStringLiteral("GENIDLINEASTRASPASOCONTABLE"), values);
    lote.terminar();
    return id;
}

} // namespace test
