// A sales run to the Tevla5 file without its window: selection of n invoices (three VAT bases
// and two due dates each), their lines stored with one commit per invoice, the file written and
// the invoices marked. Its floor, BM_SueloTraspasoVentas, inserts the same lines with bare
// fbclient statements and the same commits and writes the same bytes. Goal: the run within 3x
// of its floor; 100,000 invoices within 11x of 10,000. Peak memory: see the notes of the issue
// (measured with /usr/bin/time -v on a filtered run).

#include "GestionFixtures.h"
#include "../../core/ModuloDatos.h"
#include "TempFolder.h"
#include "TestDatabases.h"
#include "Tevla5.h"
#include "invoices/TraspasoVentas.h"

#include "fb/Database.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include "ui/GuionDialogos.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The management database of a Tevla5 company with n sales invoices, built once per size.
struct Empresa {
    test::TempFolder carpeta;
    QString ruta;
    test::EmpresaIds ids;
};

Empresa& EmpresaCon(int facturas)
{
    static std::map<int, std::unique_ptr<Empresa>> empresas;
    auto& e = empresas[facturas];
    if (e)
        return *e;
    e = std::make_unique<Empresa>();
    e->ruta = test::createManagementDatabase(e->carpeta);
    fb::Database db = fb::Database::attach(e->ruta, test::embeddedParams());
    test::GestionFixtures fx(db);
    test::EmpresaData empresa;
    empresa.programaContable = QStringLiteral("Tevla5");
    e->ids = fx.empresa(empresa);
    for (int i = 1; i <= facturas; ++i) {
        test::FacturaData f;
        f.numero = i;
        f.bases.resize(3);
        f.bases[1].baseImponible = 50;
        f.bases[1].porcentajeIva = 10;
        f.bases[2].baseImponible = 25;
        f.bases[2].porcentajeIva = 4;
        test::VencimientoData v1;
        v1.importe = 100;
        test::VencimientoData v2;
        v2.numero = 2;
        v2.importe = 102;
        f.vencimientos = {v1, v2};
        fx.facturaVenta(f);
    }
    db.detach();
    return *e;
}

// What the Tevla5 writer needs of a window, without one.
class Anfitrion : public AnfitrionTraspaso {
public:
    Anfitrion(QString enlace, TraspasoVentas& traspaso) : m_enlace(std::move(enlace)), m_traspaso(traspaso) {}
    QString DirectorioEnlace() const override { return m_enlace; }
    QString FicheroTraspaso() const override { return QStringLiteral("VENTAS.TXT"); }
    bool TraspasoDirecto() const override { return false; }
    ParTraspaso Par() const override { return ParTraspaso::Ventas; }
    int IdTraspasoContable() const override { return m_traspaso.Ejecucion()->IdCabecera(); }
    int ExtensionFichero() const override { return 1; }
    int VersionContaPlus() const override { return 3; }
    bool FicheroFijo() const override { return true; }
    QString FicheroSubcuentas() const override { return {}; }
    db::DataSet* DatosTerceros() override { return nullptr; }
    void ActualizarContabilizado(const LineasEntregadas& l) override { m_traspaso.Ejecucion()->Marcar(l); }
    void CerrarDataset() override {}
    void OcultarVentana() override {}
    void Progreso(const QString&) override {}
    void FinProgreso() override {}

private:
    QString m_enlace;
    TraspasoVentas& m_traspaso;
};

void Desmarcar(const QString& ruta)
{
    fb::Database db = fb::Database::attach(ruta, test::embeddedParams());
    fb::Transaction tr(db);
    tr.start();
    fb::Statement(db, tr, "update FACTURASVENTA set CONTABILIZADO = 0").execute(tr);
    fb::Statement(db, tr, "delete from LINEASTRASPASOCONTABLE").execute(tr);
    tr.commit();
}

void BM_TraspasoVentasTevla5(benchmark::State& state)
{
    // The closing notice is a window: an application, and a script that closes it.
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char nombre[] = "travesan_benchmarks";
        static char* argv[] = {nombre, nullptr};
        static QApplication app(argc, argv);
    }
    ui::GuionDialogos guion;
    guion.ventana(QStringLiteral("FormDialogoAviso")).pulsar(QStringLiteral("BotonAceptar")).siempre();
    Empresa& e = EmpresaCon(static_cast<int>(state.range(0)));
    test::TempFolder enlace;
    for (auto _ : state) {
        state.PauseTiming();
        Desmarcar(e.ruta);
        TDatos datos;
        datos.Iniciar(e.ids.empresa, e.ids.grupo, e.ruta, e.ids.usuario, QStringLiteral("SYSDBA"),
                      QStringLiteral("masterkey"));
        datos.Conectar();
        datos.AbrirEmpresas();
        state.ResumeTiming();
        TraspasoVentas traspaso;
        Anfitrion anfitrion(enlace.path(), traspaso);
        TraspasoVentas::Opciones o;
        o.Configuracion.Programa = QStringLiteral("Tevla5");
        o.Configuracion.PreClientes = QStringLiteral("430");
        o.Configuracion.CtaClientesVarios = QStringLiteral("4300000");
        o.Configuracion.CuentaVentasEmpresa = QStringLiteral("7000000");
        o.Configuracion.NombreConcepto = QStringLiteral("Venta");
        o.Filtro.IdEmpresa = e.ids.empresa;
        o.DirectorioEnlace = enlace.path();
        o.FicheroTraspaso = QStringLiteral("VENTAS.TXT");
        traspaso.Seleccionar(o);
        traspaso.Ejecutar(o, false, [&](bool) {
            return EntregasTraspaso{{QStringLiteral("Tevla5"), [&] {
                                         Exportacion::GenerarFicheroAscii(
                                             anfitrion, TipoVentanaTraspaso::Ventas, {});
                                     }}};
        });
        benchmark::DoNotOptimize(traspaso.Ejecucion()->Procesados().size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The floor: the lines the run stored, inserted again with a prepared statement and one commit
// per invoice, and the file's bytes written once more.
void BM_SueloTraspasoVentas(benchmark::State& state)
{
    Empresa& e = EmpresaCon(static_cast<int>(state.range(0)));
    test::TempFolder enlace;
    fb::Database db = fb::Database::attach(e.ruta, test::embeddedParams());
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::vector<QVariant>> filas;
        QByteArray bytes;
        {
            fb::Transaction tr(db);
            tr.start();
            fb::Statement q(db, tr,
                            "select FACTURAVENTA, CUENTACONTABLE, DEBEHABER, IMPORTEAPUNTE, "
                            "NOMBRECUENTACONTABLE, NOMBRECONCEPTO, AMPLIACION, MONEDAFACTURA, "
                            "TRASPASOCONTABLE, NUMEROLINEA, FECHAFACTURA from LINEASTRASPASOCONTABLE "
                            "order by IDLINEASTRASPASOCONTABLE");
            for (q.execute(tr); q.fetch();) {
                std::vector<QVariant> f;
                for (int c = 0; c < 11; ++c)
                    f.push_back(q.value(c));
                filas.push_back(std::move(f));
            }
            tr.commit();
            bytes = QByteArray(static_cast<qsizetype>(filas.size()) * 712, 'x');
        }
        state.ResumeTiming();
        fb::Transaction tr(db);
        tr.start();
        fb::Statement ins(db, tr,
                          "insert into LINEASTRASPASOCONTABLE (IDLINEASTRASPASOCONTABLE, "
                          "FACTURAVENTA, CUENTACONTABLE, DEBEHABER, IMPORTEAPUNTE, "
                          "NOMBRECUENTACONTABLE, NOMBRECONCEPTO, AMPLIACION, MONEDAFACTURA, "
                          "TRASPASOCONTABLE, NUMEROLINEA, FECHAFACTURA, STATUS) values "
                          "(gen_id(GENIDLINEASTRASPASOCONTABLE, 1), :F, :C, :D, :I, :N, :NC, :A, "
                          ":M, :T, :NL, :FF, 0)");
        const char* nombres[] = {"F", "C", "D", "I", "N", "NC", "A", "M", "T", "NL", "FF"};
        QVariant anterior;
        for (const auto& f : filas) {
            if (anterior.isValid() && f[0] != anterior)
                tr.commitRetaining();
            anterior = f[0];
            for (int c = 0; c < 11; ++c)
                ins.setParameter(QString::fromLatin1(nombres[c]), f[static_cast<std::size_t>(c)]);
            ins.execute(tr);
        }
        tr.commit();
        QFile fichero(enlace.file("SUELO.TXT"));
        fichero.open(QIODevice::WriteOnly);
        fichero.write(bytes);
        fichero.close();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_TraspasoVentasTevla5)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SueloTraspasoVentas)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
