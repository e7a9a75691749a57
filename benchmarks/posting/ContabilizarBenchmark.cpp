// Posting a transfer by document through Asentra.so, against the floor: the same journal rows
// (and for sales the same VAT-book and base rows), entry and VAT-book numbers and management
// marks written with fb::Statement (which stays within 1.2x of bare fbclient,
// FbInsertBenchmark) with the same commits, without any of the library's lookups and checks.
// Two kinds: sales (3,334 invoices of three lines with 21 % VAT) and collections (10,000 and
// 100,000 documents of a client and a bank line, each settling both due dates of a sales
// invoice, one in four under the cash-basis regime, as in a real year: the portfolio and cash
// book steps read them by document). Goal: 100,000 collections within 10.5x of 10,000. Run
// with scripts/bench-ratios --benchmark_filter=Contabilizar; each iteration posts into fresh
// copies of the databases (copying is not timed).

#include "AccountingDatabases.h"
#include "AsentraAbi.h"
#include "ConsultasBenchmark.h"
#include "EmpresaBenchmark.h"
#include "LiquidacionesBenchmark.h"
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

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {

// One journal line of every document: its account, side and amounts, and the VAT mark of the
// management line ("R" output VAT, empty none).
struct Apunte {
    const char* cuenta;
    const char* debeHaber;
    double debe;
    double haber;
    const char* ivaGestion;
};

// The databases of a posting: management and fiscal year, the transfer and its documents.
struct Datos {
    test::TempFolder carpeta;
    QString gestion;
    QString conta;
    int empresa = 0;
    int traspaso = 0;
    std::vector<int> documentos;
    std::vector<int> lineas;   // those of each document, in turn
};

// A kind of transfer posted: its lines of every document, the library's origin and kind codes,
// how its management database is made for n documents, and the management mark of a posted
// document (:F its id).
struct TipoContabilizacion {
    const char* codigo;
    std::vector<Apunte> apuntes;
    bool libroIva;
    void (*gestion)(Datos&, const TipoContabilizacion&, int documentos);
    const char* marcaDocumento;
};

// One transfer line of each of the kind's lines of `documento` (number `numero`).
void LineasDocumento(test::GestionFixtures& fx, const TipoContabilizacion& tipo, int traspaso, int documento,
                     int numero)
{
    const bool ventas = tipo.libroIva;
    test::LineaTraspasoData l;
    l.traspaso = traspaso;
    l.idDocumento = documento;
    l.facturaVenta = ventas ? documento : 0;
    l.documento = numero;
    l.origenDatos = QString::fromLatin1(tipo.codigo);
    if (!ventas)
        l.serie.clear();
    for (const Apunte& a : tipo.apuntes) {
        l.cuentaContable = QString::fromLatin1(a.cuenta);
        l.debeHaber = a.debeHaber[0] == 'D' ? 0 : 1;
        l.importe = a.debe + a.haber;
        l.soportadoRepercutido = QString::fromLatin1(a.ivaGestion);
        fx.lineaTraspaso(l);
    }
}

// Sales invoices one by one through the fixtures.
void GestionVentas(Datos& r, const TipoContabilizacion& tipo, int documentos)
{
    r.gestion = test::createManagementDatabase(r.carpeta);
    fb::Database g = fb::Database::attach(r.gestion, test::embeddedParams());
    test::GestionFixtures fx(g);
    r.empresa = fx.empresa().empresa;
    r.traspaso = fx.traspaso();
    for (int n = 1; n <= documentos; ++n) {
        test::FacturaData f;
        f.numero = n;
        LineasDocumento(fx, tipo, r.traspaso, fx.facturaVenta(f).factura, n);
    }
}

// Collection documents copied from one, with their transfer lines and the invoices they settle.
void GestionCobros(Datos& r, const TipoContabilizacion& tipo, int documentos)
{
    static const bench::ModeloDocumentos modelo{
        QStringLiteral("Tevla5 SQL"),
        {"DOCUMENTOSCOBRO", "IDDOCUMENTOSCOBRO", "GENIDDOCUMENTOSCOBRO", "NUMERODOCUMENTO"},
        {{"LINEASTRASPASOCONTABLE", "IDLINEASTRASPASOCONTABLE", "GENIDLINEASTRASPASOCONTABLE", "IDDOCUMENTO"}},
        [&tipo](test::GestionFixtures& fx, int) {
            const int documento = bench::DocumentoCobroLiquidador(fx, {});
            LineasDocumento(fx, tipo, fx.traspaso(), documento, 1);
            return documento;
        },
        nullptr,
        "CONTABILIZADO",
        bench::FacturasVentaCobradas()};
    const bench::Empresa& e = bench::EmpresaCon(modelo, documentos);
    r.gestion = e.ruta;
    r.empresa = e.ids.empresa;
    fb::Database g = fb::Database::attach(r.gestion, test::embeddedParams());
    r.traspaso = bench::Entero(g, QStringLiteral("select max(IDTRASPASOCONTABLE) from TRASPASOCONTABLE"));
    {
        // Each copy's lines carry its own document number and follow the lines of the document
        // before (the library reads a transfer by line number), as a window writes them.
        fb::Transaction tr(g);
        tr.start();
        fb::Statement numerar(g, tr,
                              "update LINEASTRASPASOCONTABLE L set DOCUMENTO = (select D.NUMERODOCUMENTO "
                              "from DOCUMENTOSCOBRO D where D.IDDOCUMENTOSCOBRO = L.IDDOCUMENTO), "
                              "NUMEROLINEA = NUMEROLINEA + :Lineas * ((select D.NUMERODOCUMENTO "
                              "from DOCUMENTOSCOBRO D where D.IDDOCUMENTOSCOBRO = L.IDDOCUMENTO) - 1)");
        numerar.setParameter(QStringLiteral("Lineas"), static_cast<int>(tipo.apuntes.size()));
        numerar.execute(tr);
        tr.commit();
    }
}

const TipoContabilizacion kVentas{
    "V",
    {{"4300001", "D", 121, 0, "R"}, {"7000000", "H", 0, 100, ""}, {"4770000", "H", 0, 21, ""}},
    true,
    GestionVentas,
    "UPDATE FACTURASVENTA SET CONTABILIZADO = 1 WHERE IDFACTURASVENTA = :F"};

const TipoContabilizacion kCobros{
    "CO",
    {{"4300001", "H", 0, 121, ""}, {"5720001", "D", 121, 0, ""}},
    false,
    GestionCobros,
    "UPDATE DOCUMENTOSCOBRO SET CONTABILIZADO = 1 WHERE IDDOCUMENTOSCOBRO = :F"};

// Closes every window of the library at once (the closing notice).
class SinVentanas : public ui::ModalHandler {
public:
    int run(QDialog&) override { return QDialog::Rejected; }
};

void ejecutar(fb::Database& db, fb::Transaction& tr, const QString& sql)
{
    fb::Statement s(db, tr, sql);
    s.execute(tr);
}

// The databases of a kind with n documents, built once.
const Datos& datos(const TipoContabilizacion& tipo, int documentos)
{
    static std::map<std::pair<const TipoContabilizacion*, int>, std::unique_ptr<Datos>> todos;
    auto& r = todos[{&tipo, documentos}];
    if (r)
        return *r;
    r = std::make_unique<Datos>();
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
    tipo.gestion(*r, tipo, documentos);
    fb::Database g = fb::Database::attach(r->gestion, test::embeddedParams());
    fb::Transaction tr(g);
    tr.start();
    fb::Statement q(g, tr, QStringLiteral("select IDDOCUMENTO, IDLINEASTRASPASOCONTABLE from LINEASTRASPASOCONTABLE "
                                          "where TRASPASOCONTABLE = :T order by IDDOCUMENTO, IDLINEASTRASPASOCONTABLE"));
    q.setParameter(QStringLiteral("T"), r->traspaso);
    for (q.execute(tr); q.fetch();) {
        if (r->documentos.empty() || r->documentos.back() != q.value(0).toInt())
            r->documentos.push_back(q.value(0).toInt());
        r->lineas.push_back(q.value(1).toInt());
    }
    q.closeCursor();
    tr.commit();
    return *r;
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

// Fresh copies of both databases of `d` in `carpeta`.
std::pair<QString, QString> copias(const Datos& d, const test::TempFolder& carpeta)
{
    const QString g = carpeta.file(QStringLiteral("gestion.fdb"));
    const QString c = carpeta.file(QStringLiteral("EMPRESA_DEMO_2022.GDB"));
    QFile::copy(d.gestion, g);
    QFile::copy(d.conta, c);
    QFile::setPermissions(g, QFile::ReadOwner | QFile::WriteOwner);
    QFile::setPermissions(c, QFile::ReadOwner | QFile::WriteOwner);
    return {g, c};
}

benchmark::Counter microsegundosPorLinea(const Datos& d)
{
    return benchmark::Counter(static_cast<double>(d.lineas.size()) * 1e-6,
                              benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Posts the transfer of state.range(0) documents into fresh copies of its databases, with or
// without the indexes the library relies on.
void contabilizar(benchmark::State& state, const TipoContabilizacion& tipo,
                  bench::Indices indices = bench::Indices::Todos)
{
    aplicacion();
    const Datos& d = datos(tipo, static_cast<int>(state.range(0)));
    const os::Biblioteca asentra(QStringLiteral(ASENTRA_SO));
    auto* abrir = reinterpret_cast<TAsentra*>(asentra.findSymbol(ASENTRA_NOMBRE_EXPORTACION));
    int marcadas = 0;
    for (auto _ : state) {
        state.PauseTiming();
        test::TempFolder carpeta;
        const auto [g, c] = copias(d, carpeta);
        if (indices == bench::Indices::Ninguno) {
            bench::QuitarIndices(g);
            bench::QuitarIndices(c);
        }
        const QByteArray gestion = g.toUtf8();
        const QByteArray conta = c.toUtf8();
        state.ResumeTiming();
        if (abrir(d.empresa, 1, 1, 0, d.traspaso, gestion.constData(), conta.constData(), "SYSDBA",
                  "masterkey", "SYSDBA", "masterkey", tipo.codigo, tipo.codigo) != 1)
            state.SkipWithError("Asentra no ha contabilizado el traspaso");
        state.PauseTiming();
        marcadas = bench::Entero(g, QStringLiteral("select count(*) from LINEASTRASPASOCONTABLE where STATUS = 1"));
        state.ResumeTiming();
    }
    if (marcadas != static_cast<int>(d.lineas.size()))
        state.SkipWithError("Asentra no ha marcado todas las líneas");
    state.counters["lineas_marcadas"] = marcadas;
    state.counters["us_por_linea"] = microsegundosPorLinea(d);
}

// The VAT-book rows of a sales invoice whose first journal row is `idPrimera`: its number, the
// book row, its sums, its base and the sums again, in the transaction of the invoice's entry
// (the library commits an entry's writes once).
class LibroIvaSuelo {
public:
    LibroIvaSuelo(fb::Database& c, fb::Transaction& tc)
        : m_tc(tc),
          m_numero(c, tc, QStringLiteral("EXECUTE PROCEDURE PROBTENERNUMEROLIBROIVA ('R', 1)")),
          m_id(c, tc, QStringLiteral("SELECT GEN_ID(GENIDLIBROIVA, 1) FROM RDB$DATABASE")),
          m_libro(c, tc, QStringLiteral(
              "INSERT INTO LIBROIVA (IDLIBROIVA_LIVA, CONTADOR_LIVA, ID_DIARIO_LIVA, SOPOR_REPER_LIVA, "
              "TOTALFACTURA_LIVA, SERIE_LIVA, NUMERO_LIVA, NIF_LIVA, NOMBRE_LIVA) "
              "VALUES (:ID, :N, :IDD, 'R', 121, 'FV', :NUM, 'A12345678', 'CLIENTE DEMO S.A.')")),
          m_actualizar(c, tc, QStringLiteral(
              "UPDATE LIBROIVA SET SUMBASEIMPONIBLE_LIVA = 100, SUMIMPORTEIVA_LIVA = 21, CLAVEOPERACION_LIVA = 'M' "
              "WHERE IDLIBROIVA_LIVA = :ID")),
          m_base(c, tc, QStringLiteral(
              "INSERT INTO BASESLIBROIVA (IDBASESLIBROIVA_BIVA, ID_LIBROIVA_BIVA, LINEA_BIVA, BASEIMPONIBLE_BIVA, "
              "PORCENTAJEIVA_BIVA, IMPORTEIVA_BIVA) VALUES (GEN_ID(GENIDBASESLIBROIVA, 1), :ID, 1, 100, 21, 21)"))
    {
    }

    void escribir(int numeroFactura, int idPrimera)
    {
        m_numero.execute(m_tc);
        const int contador = m_numero.value(0).toInt();
        m_id.execute(m_tc);
        m_id.fetch();
        const int idLibroIva = m_id.value(0).toInt();
        m_id.closeCursor();
        m_libro.setParameter(QStringLiteral("ID"), idLibroIva);
        m_libro.setParameter(QStringLiteral("N"), contador);
        m_libro.setParameter(QStringLiteral("IDD"), idPrimera);
        m_libro.setParameter(QStringLiteral("NUM"), QStringLiteral("%1").arg(numeroFactura, 6, 10, QLatin1Char('0')));
        m_libro.execute(m_tc);
        m_actualizar.setParameter(QStringLiteral("ID"), idLibroIva);
        m_actualizar.execute(m_tc);
        m_base.setParameter(QStringLiteral("ID"), idLibroIva);
        m_base.execute(m_tc);
        m_actualizar.execute(m_tc);
    }

private:
    fb::Transaction& m_tc;
    fb::Statement m_numero;
    fb::Statement m_id;
    fb::Statement m_libro;
    fb::Statement m_actualizar;
    fb::Statement m_base;
};

void suelo(benchmark::State& state, const TipoContabilizacion& tipo)
{
    const Datos& d = datos(tipo, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        test::TempFolder carpeta;
        const auto [rutaG, rutaC] = copias(d, carpeta);
        state.ResumeTiming();
        fb::Database g = fb::Database::attach(rutaG, test::embeddedParams());
        fb::Database c = fb::Database::attach(rutaC, test::embeddedParams());
        fb::Transaction tg(g);
        fb::Transaction tc(c);
        tg.start();
        tc.start();
        fb::Statement numero(c, tc, QStringLiteral("EXECUTE PROCEDURE PROBTENERNUMEROASIENTO (1)"));
        fb::Statement idDiario(c, tc, QStringLiteral("SELECT GEN_ID(GENIDDIARIO, 1) FROM RDB$DATABASE"));
        fb::Statement diario(c, tc, QStringLiteral(
            "INSERT INTO DIARIO (IDDIARIO_DIA, NUMASIENTOORIGINAL_DIA, NUMASIENTOREORDENADO_DIA, LINEA_DIA, "
            "LINEAORIGINAL_DIA, LINEAIVA_DIA, LINEAIVAORIGINAL_DIA, FECHAASIENTO_DIA, CUENTA_DIA, DEBEHABER_DIA, "
            "IMPORTEDEBE_DIA, IMPORTEHABER_DIA, CONCEPTONOMBRE_DIA, DOCUMENTO_DIA, IDDOCUMENTO_DIA, ORIGEN_DIA) "
            "VALUES (:ID, :A, :A, :L, :L, 1, 1, :F, :C, :DH, :D, :H, 'Venta', :DOC, :IDDOC, :O)"));
        std::unique_ptr<LibroIvaSuelo> libroIva;
        if (tipo.libroIva)
            libroIva = std::make_unique<LibroIvaSuelo>(c, tc);
        fb::Statement lineas(g, tg, QStringLiteral(
            "UPDATE LINEASTRASPASOCONTABLE SET STATUS = 1 WHERE IDLINEASTRASPASOCONTABLE = :L AND STATUS = 0"));
        fb::Statement marca(g, tg, QString::fromLatin1(tipo.marcaDocumento));
        const QDate fecha(2022, 1, 31);
        const QString origen = QString::fromLatin1(tipo.codigo);
        std::size_t linea = 0;
        for (std::size_t i = 0; i < d.documentos.size(); ++i) {
            const int documento = d.documentos[i];
            numero.execute(tc);
            const int asiento = numero.value(0).toInt();
            tc.commitRetaining();
            int idPrimera = 0;
            for (std::size_t l = 0; l < tipo.apuntes.size(); ++l) {
                const Apunte& a = tipo.apuntes[l];
                idDiario.execute(tc);
                idDiario.fetch();
                const int id = idDiario.value(0).toInt();
                idDiario.closeCursor();
                if (l == 0)
                    idPrimera = id;
                diario.setParameter(QStringLiteral("ID"), id);
                diario.setParameter(QStringLiteral("A"), asiento);
                diario.setParameter(QStringLiteral("L"), static_cast<int>(l) + 1);
                diario.setParameter(QStringLiteral("F"), fecha);
                diario.setParameter(QStringLiteral("C"), QString::fromLatin1(a.cuenta));
                diario.setParameter(QStringLiteral("DH"), QString::fromLatin1(a.debeHaber));
                diario.setParameter(QStringLiteral("D"), a.debe);
                diario.setParameter(QStringLiteral("H"), a.haber);
                diario.setParameter(QStringLiteral("DOC"), QStringLiteral("FV/%1").arg(i + 1));
                diario.setParameter(QStringLiteral("IDDOC"), documento);
                diario.setParameter(QStringLiteral("O"), origen);
                diario.execute(tc);
            }
            if (libroIva)
                libroIva->escribir(static_cast<int>(i) + 1, idPrimera);
            tc.commit();
            tc.start();
            // The marks of a document are committed together, after its entry.
            for (std::size_t l = 0; l < tipo.apuntes.size(); ++l) {
                lineas.setParameter(QStringLiteral("L"), d.lineas[linea++]);
                lineas.execute(tg);
            }
            marca.setParameter(QStringLiteral("F"), documento);
            marca.execute(tg);
            tg.commitRetaining();
        }
        tc.commit();
        tg.commit();
    }
    state.counters["us_por_linea"] = microsegundosPorLinea(d);
}

void BM_ContabilizarVentasPorDocumento(benchmark::State& state)
{
    contabilizar(state, kVentas);
}

void BM_ContabilizarVentasPorDocumentoSuelo(benchmark::State& state)
{
    suelo(state, kVentas);
}

void BM_ContabilizarCobrosPorDocumento(benchmark::State& state)
{
    contabilizar(state, kCobros);
}

void BM_ContabilizarCobrosPorDocumentoSinIndices(benchmark::State& state)
{
    contabilizar(state, kCobros, bench::Indices::Ninguno);
}

void BM_ContabilizarCobrosPorDocumentoSuelo(benchmark::State& state)
{
    suelo(state, kCobros);
}

BENCHMARK(BM_ContabilizarVentasPorDocumento)->Arg(3334)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ContabilizarVentasPorDocumentoSuelo)->Arg(3334)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ContabilizarCobrosPorDocumento)->Arg(10000)->Arg(100000)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ContabilizarCobrosPorDocumentoSinIndices)->Arg(10000)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ContabilizarCobrosPorDocumentoSuelo)->Arg(10000)->Arg(100000)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace
