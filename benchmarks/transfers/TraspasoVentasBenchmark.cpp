// A sales run to the Tevla5 file without its window: selection of n invoices (three VAT bases
// and two due dates each), their lines stored with one commit per invoice, the file written and
// the invoices marked. Its floor, BM_TraspasoVentasTevla5Suelo, inserts the same lines with bare
// fbclient statements and the same commits and writes the same bytes. Goals: the run within 2x
// of its floor (scripts/bench-ratios gives the ratio of medians); 100,000 invoices within 10.5x
// of 10,000; at most 200 MB of peak memory at 100,000 (/usr/bin/time -v on a filtered run).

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

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The columns of `tabla` a copy carries over: all but the computed ones and those in `sin`.
QStringList ColumnasCopiadas(fb::Database& db, fb::Transaction& tr, const QString& tabla,
                             const QStringList& sin)
{
    fb::Statement q(db, tr,
                    "select trim(RF.RDB$FIELD_NAME) from RDB$RELATION_FIELDS RF\n"
                    "join RDB$FIELDS F on F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE\n"
                    "where RF.RDB$RELATION_NAME = :Tabla and F.RDB$COMPUTED_BLR is null\n"
                    "order by RF.RDB$FIELD_POSITION");
    q.setParameter(QStringLiteral("Tabla"), tabla);
    QStringList columnas;
    for (q.execute(tr); q.fetch();)
        if (!sin.contains(q.value(0).toString()))
            columnas << q.value(0).toString();
    return columnas;
}

QString Prefijadas(const QStringList& columnas, const QString& alias)
{
    QStringList r;
    for (const QString& c : columnas)
        r << alias + QLatin1Char('.') + c;
    return r.join(QStringLiteral(", "));
}

// Copies invoice `plantilla` (built by the fixtures) as invoices 2..n: the same rows with the
// invoice number and keys changed, the side rows of each copy in the template's order. One
// prepared statement per table, run per invoice (the invoices) or per template row over a
// block of invoices (bases, revenue bases, due dates), committing every block.
void CopiarFactura(fb::Database& db, int plantilla, int facturas)
{
    constexpr int Bloque = 10000;
    fb::Transaction tr(db);
    tr.start();
    const QStringList columnasFactura = ColumnasCopiadas(
        db, tr, QStringLiteral("FACTURASVENTA"),
        {QStringLiteral("IDFACTURASVENTA"), QStringLiteral("NUMERO")});
    fb::Statement reservar(db, tr,
                           "select gen_id(GENIDFACTURASVENTA, cast(:Cuantas as integer)) "
                           "from RDB$DATABASE");
    reservar.setParameter(QStringLiteral("Cuantas"), facturas - 1);
    reservar.execute(tr);
    reservar.fetch();
    const int primera = reservar.value(0).toInt() - (facturas - 1) + 1;
    reservar.closeCursor();
    fb::Statement factura(db, tr,
                          QStringLiteral("insert into FACTURASVENTA (IDFACTURASVENTA, NUMERO, %1)\n"
                                         "select :Id, :Numero, %1 from FACTURASVENTA\n"
                                         "where IDFACTURASVENTA = :Plantilla")
                              .arg(columnasFactura.join(QStringLiteral(", "))));
    factura.setParameter(QStringLiteral("Plantilla"), plantilla);
    for (int numero = 2; numero <= facturas; ++numero) {
        factura.setParameter(QStringLiteral("Id"), primera + numero - 2);
        factura.setParameter(QStringLiteral("Numero"), numero);
        factura.execute(tr);
        if (numero % Bloque == 0)
            tr.commitRetaining();
    }
    tr.commitRetaining();

    const struct {
        const char* tabla;
        const char* clave;
        const char* generador;
        const char* factura;
    } laterales[] = {
        {"BASESFACTURAVENTA", "IDBASESFACTURAVENTA", "GENIDBASESFACTURAVENTA", "FACTURA"},
        {"BASESIMPONIBLESTRASPASO", "IDBASESIMPONIBLESTRASPASO", "GENIDBASESIMPONIBLESTRASPASO",
         "FACTURAVENTA"},
        {"LINEASGIROSFACTURAVENTA", "IDLINEASGIROSFACTURAVENTA", "GENIDLINEASGIROSFACTURAVENTA",
         "FACTURAVENTA"}};
    for (const auto& l : laterales) {
        const QString tabla = QLatin1String(l.tabla);
        const QString clave = QLatin1String(l.clave);
        const QString columnaFactura = QLatin1String(l.factura);
        const QStringList columnas = ColumnasCopiadas(db, tr, tabla, {clave, columnaFactura});
        std::vector<int> filas;
        {
            fb::Statement q(db, tr,
                            QStringLiteral("select %1 from %2 where %3 = :Plantilla order by %1")
                                .arg(clave, tabla, columnaFactura));
            q.setParameter(QStringLiteral("Plantilla"), plantilla);
            for (q.execute(tr); q.fetch();)
                filas.push_back(q.value(0).toInt());
        }
        // Each run of the statement gives every invoice of the block one row: the ids of an
        // invoice's rows follow the template's order.
        fb::Statement copia(
            db, tr,
            QStringLiteral("insert into %1 (%2, %3, %4)\n"
                           "select gen_id(%5, 1), F.IDFACTURASVENTA, %6\n"
                           "from FACTURASVENTA F cross join %1 T\n"
                           "where T.%2 = :Fila and F.IDFACTURASVENTA between :Desde and :Hasta")
                .arg(tabla, clave, columnaFactura, columnas.join(QStringLiteral(", ")),
                     QLatin1String(l.generador), Prefijadas(columnas, QStringLiteral("T"))));
        for (int desde = primera; desde < primera + facturas - 1; desde += Bloque) {
            copia.setParameter(QStringLiteral("Desde"), desde);
            copia.setParameter(QStringLiteral("Hasta"),
                               std::min(desde + Bloque, primera + facturas - 1) - 1);
            for (const int fila : filas) {
                copia.setParameter(QStringLiteral("Fila"), fila);
                copia.execute(tr);
            }
            tr.commitRetaining();
        }
    }
    tr.commit();
}

// The management database of a Tevla5 company with n sales invoices (three VAT bases and two
// due dates each), built once per size: the first by the fixtures, the others copied from it.
struct Empresa {
    test::TempFolder carpeta;
    QString ruta;
    test::EmpresaIds ids;
    bool transferida = false;  // the lines of a run are stored (the floor reads them)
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
    test::FacturaData f;
    f.numero = 1;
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
    const int plantilla = fx.facturaVenta(f).factura;
    if (facturas > 1)
        CopiarFactura(db, plantilla, facturas);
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

// The run of the company's invoices to the Tevla5 file, from the selection to the marking.
// The data module is connected first (not part of the run).
class Traspaso {
public:
    explicit Traspaso(const Empresa& e)
    {
        // The closing notice is a window: an application, and a script that closes it.
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char nombre[] = "travesan_benchmarks";
            static char* argv[] = {nombre, nullptr};
            static QApplication app(argc, argv);
        }
        m_guion.ventana(QStringLiteral("FormDialogoAviso")).pulsar(QStringLiteral("BotonAceptar")).siempre();
        Desmarcar(e.ruta);
        m_datos.Iniciar(e.ids.empresa, e.ids.grupo, e.ruta, e.ids.usuario, QStringLiteral("SYSDBA"),
                        QStringLiteral("masterkey"));
        m_datos.Conectar();
        m_datos.AbrirEmpresas();
        m_opciones.Configuracion.Programa = QStringLiteral("Tevla5");
        m_opciones.Configuracion.PreClientes = QStringLiteral("430");
        m_opciones.Configuracion.CtaClientesVarios = QStringLiteral("4300000");
        m_opciones.Configuracion.CuentaVentasEmpresa = QStringLiteral("7000000");
        m_opciones.Configuracion.NombreConcepto = QStringLiteral("Venta");
        m_opciones.Filtro.IdEmpresa = e.ids.empresa;
        m_opciones.DirectorioEnlace = m_enlace.path();
        m_opciones.FicheroTraspaso = QStringLiteral("VENTAS.TXT");
    }

    // The invoices transferred.
    std::size_t Ejecutar()
    {
        TraspasoVentas traspaso;
        Anfitrion anfitrion(m_enlace.path(), traspaso);
        traspaso.Seleccionar(m_opciones);
        traspaso.Ejecutar(m_opciones, false, [&](bool) {
            return EntregasTraspaso{{QStringLiteral("Tevla5"), [&] {
                                         Exportacion::GenerarFicheroAscii(
                                             anfitrion, TipoVentanaTraspaso::Ventas, {});
                                     }}};
        });
        return traspaso.Ejecucion()->Procesados().size();
    }

private:
    ui::GuionDialogos m_guion;
    TDatos m_datos;
    test::TempFolder m_enlace;
    TraspasoVentas::Opciones m_opciones;
};

void BM_TraspasoVentasTevla5(benchmark::State& state)
{
    Empresa& e = EmpresaCon(static_cast<int>(state.range(0)));
    std::size_t traspasadas = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto traspaso = std::make_unique<Traspaso>(e);
        state.ResumeTiming();
        traspasadas = traspaso->Ejecutar();
        e.transferida = true;
        state.PauseTiming();
        traspaso.reset();
        state.ResumeTiming();
    }
    state.counters["facturas"] = static_cast<double>(traspasadas);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The rows a floor inserted again (every key above the run's last line), removed between
// iterations so that each one starts from the table the run left.
void BorrarLineasDesde(fb::Database& db, int ultima)
{
    fb::Transaction tr(db);
    tr.start();
    fb::Statement borrar(db, tr,
                         "delete from LINEASTRASPASOCONTABLE where IDLINEASTRASPASOCONTABLE > :Ultima");
    borrar.setParameter(QStringLiteral("Ultima"), ultima);
    borrar.execute(tr);
    tr.commit();
}

// The floor: the lines a run stored (every column but the key), inserted again with one
// prepared statement and one commit per invoice, and the bytes of its file (a 710-character
// record and CR LF per line) written once more. The lines are read in blocks outside the
// timing, so that 100,000 invoices do not need them all in memory; the run's last line is read
// once, before the first iteration.
void BM_TraspasoVentasTevla5Suelo(benchmark::State& state)
{
    Empresa& e = EmpresaCon(static_cast<int>(state.range(0)));
    if (!e.transferida)
        Traspaso(e).Ejecutar();
    test::TempFolder enlace;
    fb::Database db = fb::Database::attach(e.ruta, test::embeddedParams());
    QStringList columnas;
    int ultima = 0;
    {
        fb::Transaction tr(db);
        tr.start();
        columnas = ColumnasCopiadas(db, tr, QStringLiteral("LINEASTRASPASOCONTABLE"),
                                    {QStringLiteral("IDLINEASTRASPASOCONTABLE")});
        fb::Statement q(db, tr, "select max(IDLINEASTRASPASOCONTABLE) from LINEASTRASPASOCONTABLE");
        q.execute(tr);
        q.fetch();
        ultima = q.value(0).toInt();
        q.closeCursor();
        tr.commit();
    }
    const auto facturaVenta = static_cast<std::size_t>(columnas.indexOf(QStringLiteral("FACTURAVENTA")));
    QStringList marcas;
    for (qsizetype c = 0; c < columnas.size(); ++c)
        marcas << QStringLiteral(":P%1").arg(c);
    std::size_t lineas = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fb::Transaction tr(db);
        tr.start();
        fb::Statement leer(db, tr,
                           QStringLiteral("select first 5000 IDLINEASTRASPASOCONTABLE, %1\n"
                                          "from LINEASTRASPASOCONTABLE\n"
                                          "where IDLINEASTRASPASOCONTABLE > :Desde and "
                                          "IDLINEASTRASPASOCONTABLE <= :Ultima\n"
                                          "order by IDLINEASTRASPASOCONTABLE")
                               .arg(columnas.join(QStringLiteral(", "))));
        leer.setParameter(QStringLiteral("Ultima"), ultima);
        fb::Statement insertar(
            db, tr,
            QStringLiteral("insert into LINEASTRASPASOCONTABLE (IDLINEASTRASPASOCONTABLE, %1)\n"
                           "values (gen_id(GENIDLINEASTRASPASOCONTABLE, 1), %2)")
                .arg(columnas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))));
        std::vector<std::vector<QVariant>> filas;
        int desde = 0;
        QVariant anterior;
        lineas = 0;
        for (;;) {
            filas.clear();
            leer.setParameter(QStringLiteral("Desde"), desde);
            for (leer.execute(tr); leer.fetch();) {
                desde = leer.value(0).toInt();
                std::vector<QVariant> fila;
                for (int c = 1; c <= columnas.size(); ++c)
                    fila.push_back(leer.isNull(c) ? QVariant() : leer.value(c));
                filas.push_back(std::move(fila));
            }
            if (filas.empty())
                break;
            lineas += filas.size();
            state.ResumeTiming();
            for (const auto& f : filas) {
                if (anterior.isValid() && f[facturaVenta] != anterior)
                    tr.commitRetaining();
                anterior = f[facturaVenta];
                for (std::size_t c = 0; c < f.size(); ++c)
                    insertar.setParameter(static_cast<int>(c), f[c]);
                insertar.execute(tr);
            }
            state.PauseTiming();
        }
        state.ResumeTiming();
        tr.commit();
        QFile fichero(enlace.file("SUELO.TXT"));
        fichero.open(QIODevice::WriteOnly);
        const QByteArray registro(712, 'x');
        for (std::size_t i = 0; i < lineas; ++i)
            fichero.write(registro);
        fichero.close();
        state.PauseTiming();
        BorrarLineasDesde(db, ultima);
        state.ResumeTiming();
    }
    state.counters["lineas"] = static_cast<double>(lineas);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_TraspasoVentasTevla5)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TraspasoVentasTevla5Suelo)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
