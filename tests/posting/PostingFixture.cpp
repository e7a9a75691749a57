/*
 * Builds a management database with a company and a fiscal-year database with 7-digit accounts and
 * VAT types, once for the whole suite. Each test then copies both into its own folder and attaches
 * to the copies. On top of those attachments, each test keeps management fixtures and a dialog
 * script that cancels every notice and records its text. The helpers post through the library's
 * exported entry point, read query results as pipe-joined text and run statements on the
 * accounting copy. Others build transfer lines for a sales invoice and an intra-community
 * purchase, or connect the library's data module to both copies.
 */
#include "PostingFixture.h"

#include "AccountingDatabases.h"
#include "AsentraAbi.h"
#include "Conexion.h"
#include "ModuloDatos.h"
#include "TestDatabases.h"

#include "fb/Statement.h"
#include "fb/Timestamp.h"
#include "fb/Transaction.h"
#include "os/Biblioteca.h"

#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QTextEdit>

namespace {

// Shared by every test in the suite: the folder that owns both template files, and the paths that
// SetUp copies from.
std::unique_ptr<test::TempFolder> g_suite;
QString g_gestion;
QString g_conta;

// Turns a column value into comparable text. Null gives empty text, dates and timestamps give
// yyyy-MM-dd, and doubles give two decimals (121.1 gives "121.10"). Anything else is its text with
// surrounding blanks trimmed.
QString texto(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    // Tested before `typeId`, since a `fb::Timestamp` is not one of the standard meta types the
    // switch handles.
    if (fb::Timestamp::holds(v))
        return v.value<fb::Timestamp>().date().toString(QStringLiteral("yyyy-MM-dd"));
    switch (v.typeId()) {
    case QMetaType::Double:
        return QString::number(v.toDouble(), 'f', 2);
    case QMetaType::QDateTime:
        return v.toDateTime().date().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    default:
        return v.toString().trimmed();
    }
}

} // namespace

void PostingFixture::SetUpTestSuite()
{
    g_suite = std::make_unique<test::TempFolder>();
    g_gestion = test::createManagementDatabase(*g_suite);
    {
        fb::Database db = fb::Database::attach(g_gestion, test::embeddedParams());
        test::GestionFixtures f(db);
        f.empresa();
    }
    test::FiscalYearOptions opciones;
    opciones.accountDigits = 7;
    g_conta = test::createFiscalYearDatabase(*g_suite, opciones);
    fb::Database db = fb::Database::attach(g_conta, test::embeddedParams());
    fb::Transaction tr(db);
    tr.start();
    // The accounting VAT types the management types map to ("01" general, "02" reduced,
    // "03" exempt; charged and supported).
    for (const char* sr : {"R", "S"}) {
        for (const auto& [codigo, porcentaje, clase] :
             {std::tuple{"01", 21.0, 1}, std::tuple{"02", 10.0, 1}, std::tuple{"03", 0.0, 7}}) {
            fb::Statement s(db, tr,
                            QStringLiteral("INSERT INTO TABLAIVA (CODIGO_IVA, NOMBRE_IVA, SOPOR_REPER_IVA, "
                                           "PORCENTAJEIVA_IVA, CLASEIVA_IVA, CUENTAIVA_IVA, BIEN_O_SERVICIO_IVA) "
                                           "VALUES (:C, :N, :SR, :P, :CL, :CU, 'B')"));
            s.setParameter(QStringLiteral("C"), QString::fromLatin1(codigo));
            s.setParameter(QStringLiteral("N"), QStringLiteral("IVA ") + QString::fromLatin1(codigo));
            s.setParameter(QStringLiteral("SR"), QString::fromLatin1(sr));
            s.setParameter(QStringLiteral("P"), porcentaje);
            s.setParameter(QStringLiteral("CL"), clase);
            s.setParameter(QStringLiteral("CU"), QString::fromLatin1(*sr == 'R' ? "4770000" : "4720000"));
            s.execute(tr);
        }
    }
    tr.commit();
}

void PostingFixture::TearDownTestSuite() { g_suite.reset(); }

void PostingFixture::SetUp()
{
    // Each test works on fresh copies, so changes made by one test never reach the next.
    m_rutaGestion = m_carpeta.file(QStringLiteral("gestion.fdb"));
    m_rutaConta = m_carpeta.file(QStringLiteral("EMPRESA_DEMO_2022.GDB"));
    ASSERT_TRUE(QFile::copy(g_gestion, m_rutaGestion));
    ASSERT_TRUE(QFile::copy(g_conta, m_rutaConta));
    // Owner read and write are set on the copies so the tests and the library can write to them.
    QFile::setPermissions(m_rutaGestion, QFile::ReadOwner | QFile::WriteOwner);
    QFile::setPermissions(m_rutaConta, QFile::ReadOwner | QFile::WriteOwner);
    m_gestion = std::make_unique<fb::Database>(fb::Database::attach(m_rutaGestion, test::embeddedParams()));
    m_conta = std::make_unique<fb::Database>(fb::Database::attach(m_rutaConta, test::embeddedParams()));
    fx = std::make_unique<test::GestionFixtures>(*m_gestion);
    // Run again on the copy, so `fx` has the company and user ids that `contabilizar` reads
    // through `fx->ids()`.
    fx->empresa();
    m_guion = std::make_unique<ui::GuionDialogos>();
    // Cancel, not "Aceptar": the notice's setting would go to the user's documents folder.
    m_guion->ventana(QStringLiteral("FormDialogoAviso"))
        .alMostrar([this](QDialog& d) {
            // Every notice is kept for `avisosCon`. `m_alAvisar`, when a test sets it, sees the
            // dialog before it is cancelled.
            m_avisos << d.findChild<QTextEdit*>(QStringLiteral("MemoMensaje"))->toPlainText();
            if (m_alAvisar)
                m_alAvisar(d);
        })
        .pulsar(QStringLiteral("BotonCancelar"))
        .siempre();
}

void PostingFixture::TearDown()
{
    // The script goes first, then the fixtures that use `m_gestion`, then the two attachments.
    m_guion.reset();
    fx.reset();
    m_conta.reset();
    m_gestion.reset();
}

int PostingFixture::contabilizar(int idTraspaso, const QString& origen, const QString& tipo,
                                 int variosAsientos, const QString& passwordConta,
                                 const QString& rutaConta)
{
    // An empty `rutaConta` means the test's own accounting copy.
    return contabilizarEn(m_rutaGestion, rutaConta.isEmpty() ? m_rutaConta : rutaConta, fx->ids().empresa,
                          fx->ids().usuario, idTraspaso, origen, tipo, variosAsientos, passwordConta);
}

int PostingFixture::contabilizarEn(const QString& rutaGestion, const QString& rutaConta, int empresa, int usuario,
                                   int idTraspaso, const QString& origen, const QString& tipo, int variosAsientos,
                                   const QString& passwordConta)
{
    // The library is loaded for each call and released on return. A missing export gives -1, which
    // the library's own results never use here.
    const os::Biblioteca biblioteca(QStringLiteral(ASENTRA_SO));
    auto* abrir = reinterpret_cast<TAsentra*>(biblioteca.findSymbol(ASENTRA_NOMBRE_EXPORTACION));
    if (!abrir)
        return -1;
    const QByteArray g = rutaGestion.toUtf8();
    const QByteArray c = rutaConta.toUtf8();
    const QByteArray pc = passwordConta.toUtf8();
    const QByteArray o = origen.toUtf8();
    const QByteArray t = tipo.toUtf8();
    // The management password is fixed, and only the accounting password comes from the caller, so
    // tests can post with a wrong one.
    return abrir(empresa, usuario, 1, variosAsientos, idTraspaso, g.constData(), c.constData(), "SYSDBA",
                 "masterkey", "SYSDBA", pc.constData(), o.constData(), t.constData());
}

// Each fetched row becomes its column values joined by '|', with null columns empty. A query with
// no rows gives an empty list.
QStringList PostingFixture::filas(fb::Database& db, const QString& sql)
{
    fb::Transaction tr(db);
    tr.start();
    fb::Statement s(db, tr, sql);
    s.execute(tr);
    QStringList r;
    while (s.fetch()) {
        QStringList valores;
        for (int i = 0; i < static_cast<int>(s.columns().size()); ++i)
            valores << (s.isNull(i) ? QString() : texto(s.value(i)));
        r << valores.join(QLatin1Char('|'));
    }
    tr.commit();
    return r;
}

// Each statement runs and commits in its own transaction, so later reads and library calls see it.
void PostingFixture::ejecutarConta(const QString& sql)
{
    fb::Transaction tr(*m_conta);
    tr.start();
    fb::Statement s(*m_conta, tr, sql);
    s.execute(tr);
    tr.commit();
}

QStringList PostingFixture::avisosCon(const QString& fragmento) const
{
    QStringList r;
    for (const QString& a : m_avisos) {
        if (a.contains(fragmento))
            r << a;
    }
    return r;
}

// An empty code presses `vxButton2`. Any other code is typed into the window and confirmed with
// `vxButton1`. Either answer is repeated `veces` times.
void PostingFixture::responderCuenta(const QString& codigo, int veces)
{
    auto& paso = m_guion->ventana(QStringLiteral("FormVentanaAviso"));
    if (codigo.isEmpty()) {
        paso.pulsar(QStringLiteral("vxButton2")).veces(veces);
        return;
    }
    paso.alMostrar([codigo](QDialog& d) {
            d.findChild<QLineEdit*>(QStringLiteral("vxDBEdittTexto"))->setText(codigo);
        })
        .pulsar(QStringLiteral("vxButton1"))
        .veces(veces);
}

// Adds three transfer lines for the new sales invoice. The first is the party line marked "R" with
// the record's default amount and account. Then come 100 on 7000000 and 21 on 4770000, both with
// `debeHaber` 1. The record is reused, so only the first line keeps the mark.
int PostingFixture::ventaConLineas(int traspaso, int numero, const QDate& fecha)
{
    test::FacturaData f;
    f.numero = numero;
    f.fecha = QDateTime(fecha, QTime(0, 0));
    const int factura = fx->facturaVenta(f).factura;
    test::LineaTraspasoData l;
    l.traspaso = traspaso;
    l.idDocumento = factura;
    l.facturaVenta = factura;
    l.documento = numero;
    l.fecha = QDateTime(fecha, QTime(0, 0));
    l.soportadoRepercutido = QStringLiteral("R");
    fx->lineaTraspaso(l);
    l.soportadoRepercutido.clear();
    l.cuentaContable = QStringLiteral("7000000");
    l.nombreCuentaContable = QStringLiteral("VENTAS DE MERCADERIAS");
    l.debeHaber = 1;
    l.importe = 100.0;
    fx->lineaTraspaso(l);
    l.cuentaContable = QStringLiteral("4770000");
    l.nombreCuentaContable = QStringLiteral("IVA REPERCUTIDO");
    l.importe = 21.0;
    fx->lineaTraspaso(l);
    return factura;
}

// Creates accounting VAT type I21 (supported, 21 %, class 6) and a management type IN mapped to
// it. It then adds a purchase invoice with no ordinary bases and one intra-community base of 100 +
// 21. Finally it writes a transfer with 100 on 4000001 marked "S" and 100 on 6000000. Returns the
// transfer, and the invoice through `Factura` when given.
int PostingFixture::compraIntracomunitariaConLineas(int* Factura)
{
    ejecutarConta("INSERT INTO TABLAIVA (CODIGO_IVA, SOPOR_REPER_IVA, PORCENTAJEIVA_IVA, CLASEIVA_IVA) "
                  "VALUES ('I21', 'S', 21, 6)");
    test::TipoIvaData tipo;
    tipo.codigo = "IN";
    tipo.claseIva = 6;
    tipo.extra = {{"CODIGO_IVA_CONTA_INTRA", "I21"}};
    const int tipoIntra = fx->tipoIva(tipo);
    test::FacturaData datos;
    datos.bases = {};
    const int factura = fx->facturaCompra(datos).factura;
    fx->insertar("BASESFACTURACOMPRAINTRACOM", "IDBASESFACTURACOMPRAINTRA", "GENIDBASESFACTURACOMPRAINTRACOM",
                 {{"FACTURA", factura}, {"IVA", tipoIntra}, {"CLASEIVA", 6}, {"BASEIMPONIBLE", 100.0},
                  {"PORCENTAJEIVA", 21.0}, {"IMPORTEIVA", 21.0}});
    const int t = fx->traspaso();
    test::LineaTraspasoData l;
    l.traspaso = t;
    l.origenDatos = "C";
    l.idDocumento = factura;
    l.cuentaContable = "4000001";
    l.debeHaber = 1;
    l.importe = 100.0;
    l.soportadoRepercutido = "S";
    fx->lineaTraspaso(l);
    l.cuentaContable = "6000000";
    l.debeHaber = 0;
    l.soportadoRepercutido.clear();
    fx->lineaTraspaso(l);
    if (Factura)
        *Factura = factura;
    return t;
}

// The library's data module is connected to both of the test's copies and has read this test's
// company.
std::unique_ptr<Asentra::TDatos> PostingFixture::conectar()
{
    auto datos = std::make_unique<Asentra::TDatos>();
    Asentra::Conectar(datos->IBDGestion, datos->IBTGestion, m_rutaGestion, QStringLiteral("SYSDBA"),
                      QStringLiteral("masterkey"));
    Asentra::Conectar(datos->IBDContabilidad, datos->IBTContabilidad, m_rutaConta, QStringLiteral("SYSDBA"),
                      QStringLiteral("masterkey"));
    datos->LeerEmpresas(fx->ids().empresa);
    return datos;
}
