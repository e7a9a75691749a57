// Posting a sales transfer of 10,000 journal lines (3,334 invoices with 21 % VAT) by document
// through Asentra.so, against the floor: the same journal, VAT-book and base rows, entry and
// VAT-book numbers and management marks written with fb::Statement (which stays within 1.2x of
// bare fbclient, FbInsertBenchmark) with the same commits, without any of the library's
// lookups and checks. Run with --benchmark_filter=Contabilizar; each iteration posts into
// fresh copies of the databases (copying is not timed).

#include "AccountingDatabases.h"
#include "AsentraAbi.h"
#include "GestionFixtures.h"
#include "TempFolder.h"
#include "TestDatabases.h"

#include "fb/Database.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "os/Biblioteca.h"
#include "ui/Modal.h"

#include <QApplication>
#include <QDialog>
#include <QFile>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kFacturas = 3334;   // three lines each: 10,002 lines

// Closes every window of the library at once (the closing notice).
class SinVentanas : public ui::ModalHandler {
public:
    int run(QDialog&) override { return QDialog::Rejected; }
};

struct Datos {
    test::TempFolder carpeta;
    QString gestion;
    QString conta;
    int empresa = 0;
    int traspaso = 0;
    std::vector<int> facturas;
    std::vector<int> lineas;   // three per invoice
};

void ejecutar(fb::Database& db, fb::Transaction& tr, const QString& sql)
{
    fb::Statement s(db, tr, sql);
    s.execute(tr);
}

const Datos& datos()
{
    static const std::unique_ptr<Datos> d = [] {
        auto r = std::make_unique<Datos>();
        r->gestion = test::createManagementDatabase(r->carpeta);
        test::FiscalYearOptions opciones;
        opciones.accountDigits = 7;
        r->conta = test::createFiscalYearDatabase(r->carpeta, opciones);
        {
            fb::Database c = fb::Database::attach(r->conta, test::embeddedParams());
            fb::Transaction tr(c);
            tr.start();
            ejecutar(c, tr, QStringLiteral("INSERT INTO TABLAIVA (CODIGO_IVA, SOPOR_REPER_IVA, PORCENTAJEIVA_IVA, "
                                           "CLASEIVA_IVA, CUENTAIVA_IVA) VALUES ('01', 'R', 21, 1, '4770000')"));
            tr.commit();
        }
        fb::Database g = fb::Database::attach(r->gestion, test::embeddedParams());
        test::GestionFixtures fx(g);
        r->empresa = fx.empresa().empresa;
        r->traspaso = fx.traspaso();
        for (int n = 1; n <= kFacturas; ++n) {
            test::FacturaData f;
            f.numero = n;
            const int factura = fx.facturaVenta(f).factura;
            r->facturas.push_back(factura);
            test::LineaTraspasoData l;
            l.traspaso = r->traspaso;
            l.idDocumento = factura;
            l.facturaVenta = factura;
            l.documento = n;
            l.soportadoRepercutido = QStringLiteral("R");
            r->lineas.push_back(fx.lineaTraspaso(l));
            l.soportadoRepercutido.clear();
            l.cuentaContable = QStringLiteral("7000000");
            l.debeHaber = 1;
            l.importe = 100.0;
            r->lineas.push_back(fx.lineaTraspaso(l));
            l.cuentaContable = QStringLiteral("4770000");
            l.importe = 21.0;
            r->lineas.push_back(fx.lineaTraspaso(l));
        }
        return r;
    }();
    return *d;
}

void aplicacion()
{
    static int argc = 1;
    static char nombre[] = "travesan_benchmarks";
    static char* argv[] = {nombre, nullptr};
    if (!QCoreApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static QApplication app(argc, argv);
    }
    static SinVentanas sinVentanas;
    ui::setModalHandler(&sinVentanas);
}

// Fresh copies of both databases in `carpeta`.
std::pair<QString, QString> copias(const test::TempFolder& carpeta)
{
    const QString g = carpeta.file(QStringLiteral("gestion.fdb"));
    const QString c = carpeta.file(QStringLiteral("EMPRESA_DEMO_2022.GDB"));
    QFile::copy(datos().gestion, g);
    QFile::copy(datos().conta, c);
    QFile::setPermissions(g, QFile::ReadOwner | QFile::WriteOwner);
    QFile::setPermissions(c, QFile::ReadOwner | QFile::WriteOwner);
    return {g, c};
}

void BM_ContabilizarVentasPorDocumento(benchmark::State& state)
{
    aplicacion();
    const Datos& d = datos();
    const os::Biblioteca asentra(QStringLiteral(ASENTRA_SO));
    auto* abrir = reinterpret_cast<TAsentra*>(asentra.findSymbol(ASENTRA_NOMBRE_EXPORTACION));
    for (auto _ : state) {
        state.PauseTiming();
        test::TempFolder carpeta;
        const auto [g, c] = copias(carpeta);
        const QByteArray gestion = g.toUtf8();
        const QByteArray conta = c.toUtf8();
        state.ResumeTiming();
        if (abrir(d.empresa, 1, 1, 0, d.traspaso, gestion.constData(), conta.constData(), "SYSDBA",
                  "masterkey", "SYSDBA", "masterkey", "V", "V") != 1)
            state.SkipWithError("Asentra no ha contabilizado el traspaso");
    }
    state.counters["us_por_linea"] = benchmark::Counter(3.0 * kFacturas * 1e-6,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ContabilizarVentasPorDocumentoSuelo(benchmark::State& state)
{
    const Datos& d = datos();
    for (auto _ : state) {
        state.PauseTiming();
        test::TempFolder carpeta;
        const auto [rutaG, rutaC] = copias(carpeta);
        state.ResumeTiming();
        fb::Database g = fb::Database::attach(rutaG, test::embeddedParams());
        fb::Database c = fb::Database::attach(rutaC, test::embeddedParams());
        fb::Transaction tg(g);
        fb::Transaction tc(c);
        tg.start();
        tc.start();
        fb::Statement numero(c, tc, QStringLiteral("EXECUTE PROCEDURE PROBTENERNUMEROASIENTO (1)"));
        fb::Statement numeroIva(c, tc, QStringLiteral("EXECUTE PROCEDURE PROBTENERNUMEROLIBROIVA ('R', 1)"));
        fb::Statement idDiario(c, tc, QStringLiteral("SELECT GEN_ID(GENIDDIARIO, 1) FROM RDB$DATABASE"));
        fb::Statement diario(c, tc, QStringLiteral(
            "INSERT INTO DIARIO (IDDIARIO_DIA, NUMASIENTOORIGINAL_DIA, NUMASIENTOREORDENADO_DIA, LINEA_DIA, "
            "LINEAORIGINAL_DIA, LINEAIVA_DIA, LINEAIVAORIGINAL_DIA, FECHAASIENTO_DIA, CUENTA_DIA, DEBEHABER_DIA, "
            "IMPORTEDEBE_DIA, IMPORTEHABER_DIA, CONCEPTONOMBRE_DIA, DOCUMENTO_DIA, IDDOCUMENTO_DIA, ORIGEN_DIA) "
            "VALUES (:ID, :A, :A, :L, :L, 1, 1, :F, :C, :DH, :D, :H, 'Venta', :DOC, :IDDOC, 'V')"));
        fb::Statement idLibro(c, tc, QStringLiteral("SELECT GEN_ID(GENIDLIBROIVA, 1) FROM RDB$DATABASE"));
        fb::Statement libro(c, tc, QStringLiteral(
            "INSERT INTO LIBROIVA (IDLIBROIVA_LIVA, CONTADOR_LIVA, ID_DIARIO_LIVA, SOPOR_REPER_LIVA, "
            "TOTALFACTURA_LIVA, SERIE_LIVA, NUMERO_LIVA, NIF_LIVA, NOMBRE_LIVA) "
            "VALUES (:ID, :N, :IDD, 'R', 121, 'FV', :NUM, 'A12345678', 'CLIENTE DEMO S.A.')"));
        fb::Statement actualizar(c, tc, QStringLiteral(
            "UPDATE LIBROIVA SET SUMBASEIMPONIBLE_LIVA = 100, SUMIMPORTEIVA_LIVA = 21, CLAVEOPERACION_LIVA = 'M' "
            "WHERE IDLIBROIVA_LIVA = :ID"));
        fb::Statement base(c, tc, QStringLiteral(
            "INSERT INTO BASESLIBROIVA (IDBASESLIBROIVA_BIVA, ID_LIBROIVA_BIVA, LINEA_BIVA, BASEIMPONIBLE_BIVA, "
            "PORCENTAJEIVA_BIVA, IMPORTEIVA_BIVA) VALUES (GEN_ID(GENIDBASESLIBROIVA, 1), :ID, 1, 100, 21, 21)"));
        fb::Statement lineas(g, tg, QStringLiteral(
            "UPDATE LINEASTRASPASOCONTABLE SET STATUS = 1 WHERE IDLINEASTRASPASOCONTABLE = :L AND STATUS = 0"));
        fb::Statement factura(g, tg, QStringLiteral(
            "UPDATE FACTURASVENTA SET CONTABILIZADO = 1 WHERE IDFACTURASVENTA = :F"));
        const QDate fecha(2022, 1, 31);
        for (int i = 0; i < kFacturas; ++i) {
            numero.execute(tc);
            const int asiento = numero.value(0).toInt();
            tc.commitRetaining();
            int idPrimera = 0;
            const struct { const char* cuenta; const char* dh; double debe; double haber; } filas[] = {
                {"4300001", "D", 121, 0}, {"7000000", "H", 0, 100}, {"4770000", "H", 0, 21}};
            for (int l = 0; l < 3; ++l) {
                idDiario.execute(tc);
                idDiario.fetch();
                const int id = idDiario.value(0).toInt();
                idDiario.closeCursor();
                if (l == 0)
                    idPrimera = id;
                diario.setParameter(QStringLiteral("ID"), id);
                diario.setParameter(QStringLiteral("A"), asiento);
                diario.setParameter(QStringLiteral("L"), l + 1);
                diario.setParameter(QStringLiteral("F"), fecha);
                diario.setParameter(QStringLiteral("C"), QString::fromLatin1(filas[l].cuenta));
                diario.setParameter(QStringLiteral("DH"), QString::fromLatin1(filas[l].dh));
                diario.setParameter(QStringLiteral("D"), filas[l].debe);
                diario.setParameter(QStringLiteral("H"), filas[l].haber);
                diario.setParameter(QStringLiteral("DOC"), QStringLiteral("FV/%1").arg(i + 1));
                diario.setParameter(QStringLiteral("IDDOC"), d.facturas[static_cast<std::size_t>(i)]);
                diario.execute(tc);
            }
            tc.commit();
            tc.start();
            numeroIva.execute(tc);
            const int contador = numeroIva.value(0).toInt();
            tc.commitRetaining();
            idLibro.execute(tc);
            idLibro.fetch();
            const int idLibroIva = idLibro.value(0).toInt();
            idLibro.closeCursor();
            libro.setParameter(QStringLiteral("ID"), idLibroIva);
            libro.setParameter(QStringLiteral("N"), contador);
            libro.setParameter(QStringLiteral("IDD"), idPrimera);
            libro.setParameter(QStringLiteral("NUM"), QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0')));
            libro.execute(tc);
            tc.commitRetaining();
            actualizar.setParameter(QStringLiteral("ID"), idLibroIva);
            actualizar.execute(tc);
            tc.commitRetaining();
            base.setParameter(QStringLiteral("ID"), idLibroIva);
            base.execute(tc);
            tc.commitRetaining();
            actualizar.execute(tc);
            tc.commitRetaining();
            for (std::size_t l = 0; l < 3; ++l) {
                lineas.setParameter(QStringLiteral("L"), d.lineas[3 * static_cast<std::size_t>(i) + l]);
                lineas.execute(tg);
                tg.commitRetaining();
            }
            factura.setParameter(QStringLiteral("F"), d.facturas[static_cast<std::size_t>(i)]);
            factura.execute(tg);
            tg.commitRetaining();
        }
        tc.commit();
        tg.commit();
    }
    state.counters["us_por_linea"] = benchmark::Counter(3.0 * kFacturas * 1e-6,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_ContabilizarVentasPorDocumento)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ContabilizarVentasPorDocumentoSuelo)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace
