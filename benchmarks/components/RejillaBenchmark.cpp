// The grid at the sizes bookkeepers have: one screen painted at the top, middle and end of a
// table of 1,000 and 100,000 rows, with and without a column filter (goal: the cost of a screen
// does not depend on the size of the table, 100,000 rows within 2x of 1,000), and a search list
// of 100,000 rows opened and its first screen painted (goal: shown before the whole list is
// read; compare with the time the query takes to read every row).

#include "BenchDatabase.h"
#include "FiltroCampo.h"
#include "TvxDBGrid.h"
#include "TvxIBQuery.h"

#include "db/DataLink.h"
#include "db/IBDatabase.h"
#include "db/IBTransaction.h"
#include "db/MemoryData.h"
#include "fb/Database.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "ui/DataSetModel.h"

#include <QDate>
#include <QPixmap>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kAncho = 1000;
constexpr int kAlto = 600;

const QStringList& parametros()
{
    static const QStringList p{QStringLiteral("USER_NAME=SYSDBA"),
                               QStringLiteral("PASSWORD=masterkey"),
                               QStringLiteral("lc_ctype=ISO8859_1")};
    return p;
}

QString cuentaDe(int n)
{
    return QStringLiteral("4300%1").arg(n % 1000, 4, 10, QLatin1Char('0'));
}

// A journal-line table of `filas` rows in memory.
std::unique_ptr<db::MemoryData> tablaDe(int filas)
{
    auto tabla = std::make_unique<db::MemoryData>(QStringLiteral("Apuntes"));
    tabla->AddField(QStringLiteral("ID"), db::FieldType::Integer);
    tabla->AddField(QStringLiteral("CUENTA"), db::FieldType::String, 12);
    tabla->AddField(QStringLiteral("IMPORTE"), db::FieldType::Float);
    tabla->AddField(QStringLiteral("FECHA"), db::FieldType::Date);
    tabla->AddField(QStringLiteral("CONCEPTO"), db::FieldType::String, 40);
    tabla->Open();
    tabla->DisableControls();
    const QDate inicio(2024, 1, 1);
    for (int n = 1; n <= filas; ++n) {
        tabla->Append();
        tabla->Fields(0).SetAsInteger(n);
        tabla->Fields(1).SetAsString(cuentaDe(n));
        tabla->Fields(2).SetAsFloat(n * 1.25);
        tabla->Fields(3).SetAsDateTime(QDateTime(inicio.addDays(n % 365), QTime(0, 0)));
        tabla->Fields(4).SetAsString(QStringLiteral("Factura nº %1").arg(n));
        tabla->Post();
    }
    tabla->EnableControls();
    tabla->First();
    return tabla;
}

// The filter the grid sets from a column's popup: accounts that contain "5" (about a third).
void filtrarPorColumna(db::DataSet& tabla)
{
    FiltroCampo filtro;
    filtro.FieldName = QStringLiteral("CUENTA");
    filtro.MatchType = TipoCoincidencia::fdMatchAny;
    filtro.FilterValue = QStringLiteral("5");
    tabla.OnFilterRecord = [filtro](db::DataSet& d, bool& aceptar) {
        aceptar = filtro.Cumple(d.FieldByName(filtro.FieldName).Value());
    };
    tabla.SetFiltered(true);
}

void pintar(TvxDBGrid& rejilla, QPixmap& lienzo)
{
    rejilla.viewport()->render(&lienzo);
}

// Arguments: rows, position (0 top, 1 middle, 2 end), column filter (0/1).
void BM_PintarPantallaRejilla(benchmark::State& state)
{
    const int filas = static_cast<int>(state.range(0));
    const int posicion = static_cast<int>(state.range(1));
    auto tabla = tablaDe(filas);
    if (state.range(2) != 0)
        filtrarPorColumna(*tabla);
    db::DataSource fuente;
    fuente.SetDataSet(tabla.get());
    TvxDBGrid rejilla;
    rejilla.SetGuardarColumnas(false);
    rejilla.resize(kAncho, kAlto);
    rejilla.SetDataSource(&fuente);
    rejilla.show();
    ui::DataSetModel& modelo = rejilla.Modelo();
    if (posicion > 0)
        modelo.FetchAll();
    const int visibles = modelo.rowCount();
    const int fila = posicion == 0 ? 0 : posicion == 1 ? visibles / 2 : visibles - 1;
    rejilla.scrollTo(modelo.index(fila, 0), QAbstractItemView::PositionAtTop);
    QPixmap lienzo(rejilla.viewport()->size());
    for (auto _ : state)
        pintar(rejilla, lienzo);
    state.counters["filas_visibles"] = visibles;
}

// A management database with 100,000 journal lines, made once.
class BaseCienMil {
public:
    static BaseCienMil& instancia()
    {
        static BaseCienMil base;
        return base;
    }
    const QString& ruta() const { return m_fichero.path(); }

private:
    BaseCienMil() : m_fichero(parametros(), QStringLiteral("lista.fdb"))
    {
        fb::Database db = fb::Database::attach(m_fichero.path(), parametros());
        fb::Transaction t(db);
        t.start();
        fb::Statement insertar(db, t, QStringLiteral(
            "insert into MOVIMIENTOS (ID, CUENTA, IMPORTE, FECHA, CONCEPTO) "
            "values (:ID, :CUENTA, :IMPORTE, :FECHA, :CONCEPTO)"));
        const QDateTime dia(QDate(2024, 3, 31), QTime(0, 0));
        for (int n = 1; n <= 100000; ++n) {
            insertar.setParameter(QStringLiteral("ID"), n);
            insertar.setParameter(QStringLiteral("CUENTA"), cuentaDe(n));
            insertar.setParameter(QStringLiteral("IMPORTE"), n * 1.25);
            insertar.setParameter(QStringLiteral("FECHA"), dia);
            insertar.setParameter(QStringLiteral("CONCEPTO"), QStringLiteral("Factura nº %1").arg(n));
            insertar.execute(t);
        }
        t.commit();
        db.detach();
    }
    BenchDatabase m_fichero;
};

// The search window's list: its query opened over 100,000 rows and the first screen painted.
void BM_AbrirListaBusqueda(benchmark::State& state)
{
    db::IBDatabase database;
    database.SetDatabaseName(BaseCienMil::instancia().ruta());
    database.SetParams(parametros());
    db::IBTransaction transaction(&database);
    database.Open();
    TvxIBQuery consulta(QStringLiteral("vxQueryScan"));
    consulta.SetDatabase(&database);
    consulta.SQL().SetText(QStringLiteral(
        "select ID, CUENTA, IMPORTE, FECHA, CONCEPTO from MOVIMIENTOS order by ID"));
    db::DataSource fuente;
    fuente.SetDataSet(&consulta);
    TvxDBGrid rejilla;
    rejilla.SetGuardarColumnas(false);
    rejilla.resize(kAncho, kAlto);
    rejilla.SetDataSource(&fuente);
    rejilla.show();
    QPixmap lienzo(rejilla.viewport()->size());
    int leidas = 0;
    for (auto _ : state) {
        consulta.Open();
        pintar(rejilla, lienzo);
        state.PauseTiming();
        leidas = rejilla.Modelo().rowCount();
        consulta.Close();
        state.ResumeTiming();
    }
    state.counters["filas_leidas"] = leidas;
}

// The yardstick: the same query read to its last row, as the list did before it read rows as
// they are shown.
void BM_LeerListaEntera(benchmark::State& state)
{
    db::IBDatabase database;
    database.SetDatabaseName(BaseCienMil::instancia().ruta());
    database.SetParams(parametros());
    db::IBTransaction transaction(&database);
    database.Open();
    TvxIBQuery consulta(QStringLiteral("vxQueryScan"));
    consulta.SetDatabase(&database);
    consulta.SQL().SetText(QStringLiteral(
        "select ID, CUENTA, IMPORTE, FECHA, CONCEPTO from MOVIMIENTOS order by ID"));
    for (auto _ : state) {
        consulta.Open();
        benchmark::DoNotOptimize(consulta.RecordCount());
        state.PauseTiming();
        consulta.Close();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_PintarPantallaRejilla)
    ->ArgsProduct({{1000, 100000}, {0, 1, 2}, {0, 1}})
    ->ArgNames({"filas", "posicion", "filtro"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AbrirListaBusqueda)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LeerListaEntera)->Unit(benchmark::kMillisecond)->Iterations(3);
