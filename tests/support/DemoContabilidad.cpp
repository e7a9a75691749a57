// The demo's accounting installation: this fiscal year, which the direct posting fills, and the
// previous one, whose VAT book holds last year's invoice of the cash-basis client.

#include "DemoContabilidad.h"

#include "TestDatabases.h"

#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QDir>

namespace test::demo {

namespace {

void ejecutar(fb::Database& db, fb::Transaction& tr, const QString& sql, const Columnas& parametros = {})
{
    fb::Statement s(db, tr, sql);
    for (const auto& [nombre, valor] : parametros)
        s.setParameter(nombre, valor);
    s.execute(tr);
}

// The accounting VAT types the management types map to, by code, charged ("R") or supported
// ("S"), rate and class: the class decides the operation and special-regime keys and the
// exemption cause of the VAT book.
void tiposIva(fb::Database& db, fb::Transaction& tr)
{
    struct Tipo {
        const char* codigo;
        const char* soportadoRepercutido;
        double porcentaje;
        int clase;
        const char* nombre;
    };
    const Tipo tipos[] = {{"01", "R", 21.0, 1, "IVA GENERAL"},
                          {"01", "S", 21.0, 1, "IVA GENERAL"},
                          {"02", "R", 10.0, 1, "IVA REDUCIDO"},
                          {"02", "S", 10.0, 1, "IVA REDUCIDO"},
                          {"03", "S", 21.0, 6, "ADQUISICION INTRACOMUNITARIA"},
                          {"04", "S", 21.0, 5, "INVERSION SUJETO PASIVO"},
                          {"05", "R", 0.0, 7, "EXPORTACION EXENTA"},
                          {"05", "S", 0.0, 7, "TRANSPORTE INTERNACIONAL EXENTO"},
                          {"06", "R", 0.0, 5, "ENTREGA INTRACOMUNITARIA EXENTA"}};
    for (const Tipo& t : tipos) {
        const bool repercutido = *t.soportadoRepercutido == 'R';
        ejecutar(db, tr,
                 QStringLiteral("INSERT INTO TABLAIVA (CODIGO_IVA, NOMBRE_IVA, SOPOR_REPER_IVA, "
                                "PORCENTAJEIVA_IVA, CLASEIVA_IVA, CUENTAIVA_IVA, BIEN_O_SERVICIO_IVA) "
                                "VALUES (:C, :N, :SR, :P, :CL, :CU, 'B')"),
                 {{QStringLiteral("C"), QString::fromLatin1(t.codigo)},
                  {QStringLiteral("N"), QString::fromLatin1(t.nombre)},
                  {QStringLiteral("SR"), QString::fromLatin1(t.soportadoRepercutido)},
                  {QStringLiteral("P"), t.porcentaje},
                  {QStringLiteral("CL"), t.clase},
                  {QStringLiteral("CU"), repercutido ? QStringLiteral("4770000") : QStringLiteral("4720000")}});
    }
}

// A fiscal year whose company keeps both portfolios, so that posting fills them.
void prepararEjercicio(const QString& ruta)
{
    fb::Database db = fb::Database::attach(ruta, test::embeddedParams());
    fb::Transaction tr(db);
    tr.start();
    ejecutar(db, tr, QStringLiteral("UPDATE EMPRESAS SET GESTIONARCARTERA_EMP = 1, GESTIONARCARTERAPAGOS_EMP = 1"));
    tiposIva(db, tr);
    tr.commit();
}

} // namespace

ContabilidadDemo crearContabilidad(const QString& carpetaAdministrador, const QString& empresa, int anio)
{
    FiscalYearOptions opciones;
    opciones.companyName = empresa;
    opciones.year = anio;
    // The management accounts of the demo (4300001, 5720001…) have seven digits.
    opciones.accountDigits = 7;
    ContabilidadDemo c;
    c.instalacion = createAccountingInstallation(carpetaAdministrador, opciones);
    prepararEjercicio(c.instalacion.fiscalYear);
    // The previous year beside it, named as the posting library looks for it (the year before
    // the extension one less).
    opciones.year = anio - 1;
    c.ejercicioAnterior = createFiscalYearDatabase(carpetaAdministrador, opciones);
    prepararEjercicio(c.ejercicioAnterior);
    return c;
}

void anotarFacturaAnterior(const ContabilidadDemo& contabilidad, const FacturaAnterior& f,
                           const QString& cuentaCliente, const QString& nombreCliente)
{
    fb::Database db = fb::Database::attach(contabilidad.ejercicioAnterior, test::embeddedParams());
    const int cuenta = addAuxiliaryAccount(db, cuentaCliente, nombreCliente);
    fb::Transaction tr(db);
    tr.start();
    // Posted last year and not collected: the VAT of its whole base is still pending.
    ejecutar(db, tr,
             QStringLiteral("INSERT INTO LIBROIVA (IDLIBROIVA_LIVA, ID_CUENTAAUXILIAR_LIVA, IDDOCUMENTO_LIVA, "
                            "SOPOR_REPER_LIVA, CONTADOR_LIVA, FECHAFACTURA_LIVA, FECHAOPERACION_LIVA, SERIE_LIVA, "
                            "NUMERO_LIVA, NOMBRECUENTA_LIVA, NOMBRE_LIVA, SUMBASEIMPONIBLE_LIVA, SUMIMPORTEIVA_LIVA, "
                            "TOTALFACTURA_LIVA, ESCRITERIOCAJASN_LIVA, CLAVEOPERACION_LIVA, "
                            "CLAVE_REG_ESPECIAL_TRANSC_LIVA, TIPOFACTURA_LIVA) "
                            "VALUES (GEN_ID(GENIDLIBROIVA, 1), :CUENTA, :FACTURA, 'R', 1, :FECHA, :FECHA, 'FV', "
                            ":NUMERO, :NOMBRE, :NOMBRE, :BASE, :IVA, :TOTAL, 1, 'M', '07', 'F1')"),
             {{QStringLiteral("CUENTA"), cuenta},
              {QStringLiteral("FACTURA"), f.factura},
              {QStringLiteral("FECHA"), f.fecha},
              {QStringLiteral("NUMERO"), QString::number(f.numero)},
              {QStringLiteral("NOMBRE"), nombreCliente},
              {QStringLiteral("BASE"), f.base},
              {QStringLiteral("IVA"), f.iva},
              {QStringLiteral("TOTAL"), f.total}});
    ejecutar(db, tr,
             QStringLiteral("INSERT INTO BASESLIBROIVA (IDBASESLIBROIVA_BIVA, ID_LIBROIVA_BIVA, LINEA_BIVA, "
                            "ID_TABLAIVA_BIVA, BASEIMPONIBLE_BIVA, PORCENTAJEIVA_BIVA, IMPORTEIVA_BIVA, "
                            "CLASEIVA_BIVA, CUENTAIVABASE_BIVA, CONTRAPARTIDA_BIVA, ESCRITERIOCAJASN_BIVA, "
                            "IMPORTE_COBRADO_PAGADO_BIVA, COBRADA_PAGADASN_BIVA) "
                            "SELECT GEN_ID(GENIDBASESLIBROIVA, 1), L.IDLIBROIVA_LIVA, 1, T.IDTABLAIVA_IVA, :BASE, "
                            "21, :IVA, 1, '4770000', :CUENTA, 1, 0, 0 FROM LIBROIVA L, TABLAIVA T "
                            "WHERE L.IDDOCUMENTO_LIVA = :FACTURA AND T.CODIGO_IVA = '01' AND T.SOPOR_REPER_IVA = 'R'"),
             {{QStringLiteral("BASE"), f.base},
              {QStringLiteral("IVA"), f.iva},
              {QStringLiteral("CUENTA"), cuentaCliente},
              {QStringLiteral("FACTURA"), f.factura}});
    tr.commit();
}

} // namespace test::demo
