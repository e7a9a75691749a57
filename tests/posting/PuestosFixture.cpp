/*
 * Helpers of the several-workstation tests, used in a set order. Documents are first built with
 * identical lines in several transfers, then cerrar closes the fixture's databases and copiar
 * copies their files to a fresh folder. Optionally porServidor first chooses a Firebird server,
 * and iniciar starts posting processes on the copy. Afterwards estado, asientos and the notice
 * parsers read back what the processes left, and conservar keeps the evidence of a failed run.
 * m_empresa and m_usuario are only known after cerrar, and iniciar and abrir reach the files
 * through whatever m_servidor holds at the time.
 */
#include "PuestosFixture.h"

#include "OfficeServer.h"
#include "TestDatabases.h"

#include "fb/Database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

#include <exception>

// Settles the invoice's maturities with a new collection document and returns the document's id;
// its lines are dated 15 March 2022, like its due date, and carry the kind "CO".
int PuestosFixture::cobro(const std::vector<int>& traspasos, int numero, int documento, double importe,
                          const test::FacturaIds& factura, int criterio, int serie, const QString& codigoSerie,
                          int remesa)
{
    test::DocumentoCobroData d;
    d.numero = numero;
    d.serie = serie;
    d.importe = importe;
    d.fechaVto = QDateTime(QDate(2022, 3, 15), QTime(0, 0));
    d.remesa = remesa;
    const int id = fx->documentoCobro(d);
    // The maturities are linked to the document before any line names it, so each transfer refers
    // to a document that already settles them.
    fx->cobrarVencimientos(factura.vencimientos, id);
    // The same document's lines go into every listed transfer, so several processes given
    // different transfers find the same document to post.
    for (const int t : traspasos)
        lineasCobro(t, id, documento, importe, criterio, QDate(2022, 3, 15), QStringLiteral("CO"), true, codigoSerie);
    return id;
}

// Like cobro, for payments: the document pays `previsiones` and its lines, dated 15 March 2022, go
// into each transfer; returns the document's id.
int PuestosFixture::pago(const std::vector<int>& traspasos, int numero, int documento, double importe,
                         const std::vector<int>& previsiones, int remesa)
{
    test::DocumentoPagoData d;
    d.numero = numero;
    d.importe = importe;
    d.fecha = QDateTime(QDate(2022, 3, 15), QTime(0, 0));
    d.previsiones = previsiones;
    d.remesa = remesa;
    const int id = fx->documentoPago(d);
    for (const int t : traspasos)
        lineasPago(t, id, documento, importe, 0, QDate(2022, 3, 15), true);
    return id;
}

// Changes serieVentas and codigoSerieVentas, which later sales invoices of the fixture take their
// series from.
void PuestosFixture::usarSerieRectificativas()
{
    test::SerieData serieFR;
    serieFR.codigo = QStringLiteral("FR");
    serieFR.nombre = QStringLiteral("FACTURAS RECTIFICATIVAS");
    serieVentas = fx->serie(serieFR);
    codigoSerieVentas = serieFR.codigo;
}

test::FacturaIds PuestosFixture::facturaCajaAnterior()
{
    test::FacturaData antigua;
    antigua.numero = 9;
    antigua.fecha = QDateTime(QDate(2021, 12, 1), QTime(0, 0));
    // REGIMENCRITERIOCAJA_SN set to 1 makes it a cash-basis invoice, and its 2021 date places it
    // in the previous fiscal year.
    antigua.extra = {{QStringLiteral("REGIMENCRITERIOCAJA_SN"), 1}};
    const test::FacturaIds deAnterior = fx->facturaVenta(antigua);
    ejercicioAnteriorConFactura(deAnterior.factura);
    return deAnterior;
}

void PuestosFixture::cerrar()
{
    // The ids are read while fx still exists, since reset destroys it.
    m_empresa = fx->ids().empresa;
    m_usuario = fx->ids().usuario;
    fx.reset();
    m_conta.reset();
    m_gestion.reset();
}

QString PuestosFixture::copiar(const QString& nombre)
{
    // QFile::copy never overwrites, so each `nombre` must be a folder not used before in this
    // test, or the copies fail the expectation.
    const QString carpeta = m_carpeta.file(nombre);
    QDir().mkpath(carpeta);
    for (const QString& base : {QStringLiteral("gestion.fdb"), QStringLiteral("EMPRESA_DEMO_2022.GDB"),
                                QStringLiteral("EMPRESA_DEMO_2021.GDB")}) {
        EXPECT_TRUE(QFile::copy(m_carpeta.file(base), carpeta + QLatin1Char('/') + base)) << base.toStdString();
        // Each copy is left readable and writable by its owner, whatever the source's permissions
        // were.
        QFile::setPermissions(carpeta + QLatin1Char('/') + base, QFile::ReadOwner | QFile::WriteOwner);
    }
    return carpeta;
}

void PuestosFixture::porServidor()
{
    QString sinServidor;
    m_servidor = test::officeServer(sinServidor);
    // GTEST_SKIP marks the test skipped but only returns from this helper; the calling test goes
    // on unless it checks IsSkipped().
    if (!m_servidor)
        GTEST_SKIP() << "no Firebird server for several workstations: " << sinServidor.toStdString();
}

fb::Database PuestosFixture::abrir(const QString& carpeta, const QString& base) const
{
    const QString fichero = carpeta + QLatin1Char('/') + base;
    // Through the server, the file path is turned into one of the server's paths and opened with
    // its parameters; without one, the file is attached embedded.
    return m_servidor ? fb::Database::attach(m_servidor->path(fichero), m_servidor->params())
                      : fb::Database::attach(fichero, test::embeddedParams());
}

std::unique_ptr<PuestoContabilizacion> PuestosFixture::iniciar(const QString& carpeta, const QStringList& traspasos,
                                                               const QProcessEnvironment& entorno)
{
    return std::make_unique<PuestoContabilizacion>(carpeta, m_empresa, m_usuario, traspasos, entorno, m_servidor);
}

QStringList PuestosFixture::estado(const QString& carpeta)
{
    fb::Database conta = abrir(carpeta, QStringLiteral("EMPRESA_DEMO_2022.GDB"));
    fb::Database anterior = abrir(carpeta, QStringLiteral("EMPRESA_DEMO_2021.GDB"));
    fb::Database gestion = abrir(carpeta, QStringLiteral("gestion.fdb"));
    QStringList r;
    // Prefixes each row with its section, e.g. "cartera:" followed by the row's values, so
    // sections can be told apart in a single list.
    const auto anotar = [&](const char* que, fb::Database& db, const char* sql) {
        for (const QString& fila : filas(db, QString::fromLatin1(sql)))
            r << QString::fromLatin1(que) + QLatin1Char(':') + fila;
    };
    // Ordered by origin, document and line rather than by generated id, so two processes writing
    // in a different order give the same list.
    anotar("diario", conta,
           "SELECT ORIGEN_DIA, IDDOCUMENTO_DIA, DOCUMENTO_DIA, LINEA_DIA, CUENTA_DIA, CUENTACONTRAPARTIDA_DIA, "
           "IMPORTEDEBE_DIA, IMPORTEHABER_DIA, DOCUMENTOENLAZADO_DIA, CONCEPTONOMBRE_DIA FROM DIARIO "
           "ORDER BY ORIGEN_DIA, IDDOCUMENTO_DIA, LINEA_DIA");
    anotar("libro iva", conta,
           "SELECT IDDOCUMENTO_LIVA, SOPOR_REPER_LIVA, TOTALFACTURA_LIVA, SUMBASEIMPONIBLE_LIVA FROM LIBROIVA "
           "ORDER BY IDDOCUMENTO_LIVA");
    anotar("bases", conta,
           "SELECT L.IDDOCUMENTO_LIVA, B.BASEIMPONIBLE_BIVA, B.IMPORTEIVA_BIVA, B.IMPORTE_COBRADO_PAGADO_BIVA, "
           "B.COBRADA_PAGADASN_BIVA FROM BASESLIBROIVA B JOIN LIBROIVA L ON B.ID_LIBROIVA_BIVA = L.IDLIBROIVA_LIVA "
           "ORDER BY L.IDDOCUMENTO_LIVA");
    // The previous year's bases show whether collecting an old cash-basis invoice updated them.
    anotar("bases anteriores", anterior,
           "SELECT BASEIMPONIBLE_BIVA, IMPORTE_COBRADO_PAGADO_BIVA, COBRADA_PAGADASN_BIVA FROM BASESLIBROIVA");
    anotar("cartera", conta,
           "SELECT C.ORIGEN_CAR, C.IDDOCUMENTO_CAR, C.CUENTA_CAR, C.IMPORTEFACTURA_CAR, V.FECHAVTO_VTO, "
           "V.IMPORTEVTO_VTO, V.ESTADO_VTO FROM CARTERA C LEFT JOIN VTOSCARTERA V ON V.ID_CARTERA_VTO = C.IDCARTERA_CAR "
           "ORDER BY C.ORIGEN_CAR, C.IDDOCUMENTO_CAR, V.FECHAVTO_VTO, V.IMPORTEVTO_VTO, V.ESTADO_VTO");
    anotar("caja", conta,
           "SELECT ID_DOCUMENTO_LCAJA, SOPOR_REPER_LCAJA, FECHACOBRO_LCAJA, TOTALIMPORTE_LCAJA, "
           "BASEIMPONIBLE_LCAJA, IMPORTEIVA_LCAJA, IIF(ID_BASELIBROIVA_LCAJA IS NULL, 'anterior', 'propia'), "
           "CONCEPTOCOBRO_LCAJA FROM LIBROCAJA ORDER BY ID_DOCUMENTO_LCAJA, TOTALIMPORTE_LCAJA");
    anotar("caja anterior", anterior, "SELECT COUNT(*) FROM LIBROCAJA");
    // One row per auxiliary account with its count of data rows, so an account created twice shows
    // up twice or with a doubled count.
    anotar("cuentas", conta,
           "SELECT C.CODIGO_CTA, C.NOMBRE_CTA, COUNT(D.IDDATOSAUXILIARES_DAT) FROM CUENTASAUXILIARES C "
           "LEFT JOIN DATOSAUXILIARES D ON D.ID_CUENTASAUXILIARES_DAT = C.IDCUENTASAUXILIARES_CTA "
           "GROUP BY C.CODIGO_CTA, C.NOMBRE_CTA ORDER BY C.CODIGO_CTA");
    anotar("tipos de cartera", conta, "SELECT CODIGO_TCAR, COUNT(*) FROM TIPOCARTERA GROUP BY CODIGO_TCAR");
    // Numbers handed out: as many as the entries, the VAT records and the cash-book rows.
    anotar("asientos", conta,
           "SELECT COUNT(DISTINCT NUMASIENTOREORDENADO_DIA), MIN(NUMASIENTOREORDENADO_DIA), "
           "MAX(NUMASIENTOREORDENADO_DIA) FROM DIARIO");
    // The company's counters are compared as values, since they must match however the numbers
    // were handed out.
    anotar("contadores", conta, "SELECT NUMAPUNTE0_EMP, CONTADORIVAREPERCUTIDO_EMP FROM EMPRESAS");
    anotar("registros de caja", conta,
           "SELECT COUNT(*), MIN(NUMEROREGISTRO_LCAJA), MAX(NUMEROREGISTRO_LCAJA) FROM LIBROCAJA");
    // One row per document with its posted mark; the "LT" row holds the lowest and highest status
    // of all transfer lines, e.g. 1|1 when every line has the same status 1.
    anotar("marcas", gestion,
           "SELECT 'FV', IDFACTURASVENTA, CONTABILIZADO FROM FACTURASVENTA UNION ALL "
           "SELECT 'DC', IDDOCUMENTOSCOBRO, CONTABILIZADO FROM DOCUMENTOSCOBRO UNION ALL "
           "SELECT 'DP', IDDOCUMENTOSPAGO, CONTABILIZADO FROM DOCUMENTOSPAGO UNION ALL "
           "SELECT 'RE', IDREMESAS, TRASPASADACONTABILIDAD FROM REMESAS UNION ALL "
           "SELECT 'RP', IDREMESASPAGO, TRASPASADACONTABILIDAD FROM REMESASPAGO UNION ALL "
           "SELECT 'PC', IDPARTESDECOBRO, TRASPASADACONTABILIDAD FROM PARTESDECOBRO UNION ALL "
           "SELECT 'LT', MIN(STATUS), MAX(STATUS) FROM LINEASTRASPASOCONTABLE");
    // Each transfer: its lines, and how many of them are still pending.
    anotar("lineas", gestion,
           "SELECT TRASPASOCONTABLE, COUNT(*), SUM(IIF(STATUS = 0, 1, 0)) FROM LINEASTRASPASOCONTABLE "
           "GROUP BY TRASPASOCONTABLE ORDER BY TRASPASOCONTABLE");
    return r;
}

PuestosFixture::RegistrosDelMotor PuestosFixture::registrosDelMotor()
{
    RegistrosDelMotor r;
    for (const QString& fichero : qEnvironmentVariable("TRAVESAN_FIREBIRD_LOGS").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        r.emplace_back(fichero, QFileInfo(fichero).size());  // 0 for a log not yet written
    return r;
}

namespace {

// Writes nothing, and reports nothing, when the file cannot be opened.
void escribirFichero(const QString& ruta, const QString& texto)
{
    QFile f(ruta);
    if (f.open(QIODevice::WriteOnly))
        f.write(texto.toUtf8());
}

// What `registro` got after its first `desde` bytes (all of it when it is shorter now: rotated).
QByteArray parteNueva(const QString& registro, qint64 desde)
{
    QFile f(registro);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // A log taken at 5000 bytes that now holds 1200 is read from its start, all 1200 bytes.
    f.seek(f.size() < desde ? 0 : desde);
    return f.readAll();
}

} // namespace

QString PuestosFixture::conservar(const QString& carpeta, const std::vector<QStringList>& avisos,
                                  const RegistrosDelMotor& registros)
{
    const QString donde = qEnvironmentVariable("TRAVESAN_WORKSTATION_KEEP", QDir::tempPath());
    // The folder is named after the copy's folder and this process's pid, e.g. folder "ronda" in
    // process 4321 gives "travesan-puestos-ronda-4321".
    const QString destino = QDir(donde).filePath(QStringLiteral("travesan-puestos-%1-%2")
                                                     .arg(QFileInfo(carpeta).fileName())
                                                     .arg(QCoreApplication::applicationPid()));
    QDir().mkpath(destino);
    for (const QString& base : QDir(carpeta).entryList({QStringLiteral("*.fdb"), QStringLiteral("*.GDB")}, QDir::Files))
        QFile::copy(carpeta + QLatin1Char('/') + base, destino + QLatin1Char('/') + base);
    QString diario;
    // A journal that cannot be read is replaced by the error's text, so the databases, notices and
    // logs are still kept.
    try {
        fb::Database conta = abrir(carpeta, QStringLiteral("EMPRESA_DEMO_2022.GDB"));
        // FECHAALTA_DIA is cast to text because filas would cut a timestamp to its day, losing the
        // time of writing.
        diario = filas(conta, QStringLiteral("SELECT IDDIARIO_DIA, NUMASIENTOREORDENADO_DIA, "
                                             "CAST(FECHAALTA_DIA AS VARCHAR(24)), ORIGEN_DIA, IDDOCUMENTO_DIA, "
                                             "DOCUMENTO_DIA, LINEA_DIA FROM DIARIO ORDER BY IDDIARIO_DIA"))
                     .join(QLatin1Char('\n'));
    } catch (const std::exception& e) {
        diario = QString::fromUtf8(e.what());
    }
    escribirFichero(destino + QStringLiteral("/diario.txt"), diario + QLatin1Char('\n'));
    QString texto = QStringLiteral("Bases conservadas en ") + destino + QStringLiteral("\nDiario por orden de escritura:\n")
                    + diario;
    for (std::size_t i = 0; i < avisos.size(); ++i) {
        // Joined with the same separator the processes use between notices on their output.
        const QString suyos = avisos[i].join(QStringLiteral("\n--\n"));
        escribirFichero(destino + QStringLiteral("/avisos-%1.txt").arg(i + 1), suyos + QLatin1Char('\n'));
        texto += QStringLiteral("\nAvisos del proceso %1:\n").arg(i + 1) + suyos;
    }
    for (const auto& [registro, tamano] : registros) {
        const QFileInfo donde(registro);
        // Named after the log's folder and file, e.g. /var/fb1/firebird.log gives
        // motor-fb1-firebird.log, so same-named logs of two engines do not clash.
        QFile parte(destino + QStringLiteral("/motor-%1-%2").arg(donde.dir().dirName(), donde.fileName()));
        if (parte.open(QIODevice::WriteOnly))
            parte.write(parteNueva(registro, tamano));
    }
    return texto;
}

QStringList PuestosFixture::recuperados(const QStringList& avisos)
{
    QStringList r;
    for (const QString& aviso : avisos) {
        // Keeps the text before " ya estaba": the line "Factura 12 ya estaba contabilizado" gives
        // "Factura 12".
        for (const QString& linea : aviso.split(QLatin1Char('\n'))) {
            if (linea.contains(QStringLiteral("ya estaba contabilizado")))
                r << linea.section(QStringLiteral(" ya estaba"), 0, 0).trimmed();
        }
    }
    return r;
}

QList<int> PuestosFixture::asientos(const QString& carpeta)
{
    fb::Database conta = abrir(carpeta, QStringLiteral("EMPRESA_DEMO_2022.GDB"));
    QList<int> r;
    // DISTINCT collapses the lines of one entry into one number, and the numbers come back
    // ascending.
    for (const QString& numero : filas(conta, QStringLiteral("SELECT DISTINCT NUMASIENTOREORDENADO_DIA FROM DIARIO "
                                                             "ORDER BY NUMASIENTOREORDENADO_DIA")))
        r << numero.toInt();
    return r;
}

QList<int> PuestosFixture::asientosNombrados(const QStringList& avisos)
{
    // Compiled once and shared by every call.
    static const QRegularExpression tramo(QStringLiteral("desde el Asiento nº\\.\\s+(\\d+)\\s+al Asiento nº\\.\\s+(\\d+)"));
    QList<int> r;
    for (const QString& aviso : avisos) {
        for (auto t = tramo.globalMatch(aviso); t.hasNext();) {
            const QRegularExpressionMatch m = t.next();
            // Each range is expanded inclusively: "2 al 4" gives 2, 3 and 4, and a range whose
            // start is above its end gives nothing.
            for (int numero = m.captured(1).toInt(); numero <= m.captured(2).toInt(); ++numero)
                r << numero;
        }
    }
    // Sorted without removing duplicates, so a number named in two notices appears twice and can
    // be compared with asientos().
    std::sort(r.begin(), r.end());
    return r;
}
