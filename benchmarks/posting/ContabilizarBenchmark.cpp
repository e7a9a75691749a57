// Posting a transfer of about 10,000 journal lines by document through Asentra.so, against the
// floor: the same journal rows (and for sales the same VAT-book and base rows), entry and
// VAT-book numbers and management marks written with fb::Statement (which stays within 1.2x of
// bare fbclient, FbInsertBenchmark) with the same commits, without any of the library's lookups
// and checks. Two kinds: sales (3,334 invoices of three lines with 21 % VAT) and collections
// (5,000 documents of a client and a bank line). Run with scripts/bench-ratios
// --benchmark_filter=Contabilizar; each iteration posts into fresh copies of the databases
// (copying is not timed).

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

// A kind of transfer posted: its documents, the lines of each, the library's origin and kind
// codes and the management mark of a posted document (:F its id).
struct TipoContabilizacion {
    int documentos;
    const char* codigo;
    std::vector<Apunte> apuntes;
    bool libroIva;
    std::function<int(test::GestionFixtures&, int numero)> documento;
    const char* marcaDocumento;
};

const TipoContabilizacion kVentas{
    3334, "V",
    {{"4300001", "D", 121, 0, "R"}, {"7000000", "H", 0, 100, ""}, {"4770000", "H", 0, 21, ""}},
    true,
    [](test::GestionFixtures& fx, int numero) {
        test::FacturaData f;
        f.numero = numero;
        return fx.facturaVenta(f).factura;
    },
    "UPDATE FACTURASVENTA SET CONTABILIZADO = 1 WHERE IDFACTURASVENTA = :F"};

const TipoContabilizacion kCobros{
    5000, "CO",
    {{"4300001", "H", 0, 121, ""}, {"5720001", "D", 121, 0, ""}},
    false,
    [](test::GestionFixtures& fx, int numero) {
        test::DocumentoCobroData d;
        d.numero = numero;
        return fx.documentoCobro(d);
    },
    "UPDATE DOCUMENTOSCOBRO SET CONTABILIZADO = 1 WHERE IDDOCUMENTOSCOBRO = :F"};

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
    std::vector<int> documentos;
    std::vector<int> lineas;   // those of each document, in turn
};

void ejecutar(fb::Database& db, fb::Transaction& tr, const QString& sql)
{
    fb::Statement s(db, tr, sql);
    s.execute(tr);
}

// The databases of a kind, built once.
const Datos& datos(const TipoContabilizacion& tipo)
{
    static std::map<const TipoContabilizacion*, std::unique_ptr<Datos>> todos;
    auto& r = todos[&tipo];
    if (r)
        return *r;
    r = std::make_unique<Datos>();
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
    const bool ventas = tipo.libroIva;
    for (int n = 1; n <= tipo.documentos; ++n) {
        const int documento = tipo.documento(fx, n);
        r->documentos.push_back(documento);
        test::LineaTraspasoData l;
        l.traspaso = r->traspaso;
        l.idDocumento = documento;
        l.facturaVenta = ventas ? documento : 0;
        l.documento = n;
        l.origenDatos = QString::fromLatin1(tipo.codigo);
        if (!ventas)
            l.serie.clear();
        for (const Apunte& a : tipo.apuntes) {
            l.cuentaContable = QString::fromLatin1(a.cuenta);
            l.debeHaber = a.debeHaber[0] == 'D' ? 0 : 1;
            l.importe = a.debe + a.haber;
            l.soportadoRepercutido = QString::fromLatin1(a.ivaGestion);
            r->lineas.push_back(fx.lineaTraspaso(l));
        }
    }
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

benchmark::Counter microsegundosPorLinea(const TipoContabilizacion& tipo)
{
    return benchmark::Counter(static_cast<double>(tipo.apuntes.size()) * tipo.documentos * 1e-6,
                              benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void contabilizar(benchmark::State& state, const TipoContabilizacion& tipo)
{
    aplicacion();
    const Datos& d = datos(tipo);
    const os::Biblioteca asentra(QStringLiteral(ASENTRA_SO));
    auto* abrir = reinterpret_cast<TAsentra*>(asentra.findSymbol(ASENTRA_NOMBRE_EXPORTACION));
    for (auto _ : state) {
        state.PauseTiming();
        test::TempFolder carpeta;
        const auto [g, c] = copias(d, carpeta);
        const QByteArray gestion = g.toUtf8();
        const QByteArray conta = c.toUtf8();
        state.ResumeTiming();
        if (abrir(d.empresa, 1, 1, 0, d.traspaso, gestion.constData(), conta.constData(), "SYSDBA",
                  "masterkey", "SYSDBA", "masterkey", tipo.codigo, tipo.codigo) != 1)
            state.SkipWithError("Asentra no ha contabilizado el traspaso");
    }
    state.counters["us_por_linea"] = microsegundosPorLinea(tipo);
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
    const Datos& d = datos(tipo);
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
        for (int i = 0; i < tipo.documentos; ++i) {
            const int documento = d.documentos[static_cast<std::size_t>(i)];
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
                libroIva->escribir(i + 1, idPrimera);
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
    state.counters["us_por_linea"] = microsegundosPorLinea(tipo);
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

void BM_ContabilizarCobrosPorDocumentoSuelo(benchmark::State& state)
{
    suelo(state, kCobros);
}

BENCHMARK(BM_ContabilizarVentasPorDocumento)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ContabilizarVentasPorDocumentoSuelo)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ContabilizarCobrosPorDocumento)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ContabilizarCobrosPorDocumentoSuelo)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace
