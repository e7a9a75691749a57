// The vx datasets where the transfer windows lean on them hardest: journal lines posted one by
// one through TvxIBDataSet with a commit after each post (goal: within 1.5x of the bare
// fbclient loop BM_InsertBareFbclient of FbInsertBenchmark.cpp, same table and data), and the
// selection tables of the listings, filled and sorted on three keys (goal: the sort grows as
// n log n). Run with --benchmark_enable_random_interleaving=true and compare medians.

#include "BenchDatabase.h"
#include "TvxIBDataSet.h"
#include "TvxRxMemoryData.h"

#include "db/IBDatabase.h"
#include "db/IBTransaction.h"

#include <QDate>

#include <benchmark/benchmark.h>

#include <random>

namespace {

const QStringList& parametros()
{
    static const QStringList p{QStringLiteral("USER_NAME=SYSDBA"),
                               QStringLiteral("PASSWORD=masterkey"),
                               QStringLiteral("lc_ctype=ISO8859_1")};
    return p;
}

void BM_InsertTvxIBDataSetCommitOnPost(benchmark::State& state)
{
    BenchDatabase fichero(parametros(), QStringLiteral("vx.fdb"));
    db::IBDatabase database;
    database.SetDatabaseName(fichero.path());
    database.SetParams(parametros());
    db::IBTransaction transaction(&database);
    TvxIBDataSet movimientos(QStringLiteral("TMovimientos"));
    movimientos.SetDatabase(&database);
    movimientos.SelectSQL().SetText(
        QStringLiteral("select ID, CUENTA, IMPORTE, FECHA, CONCEPTO from MOVIMIENTOS"));
    movimientos.InsertSQL().SetText(QStringLiteral(
        "insert into MOVIMIENTOS (ID, CUENTA, IMPORTE, FECHA, CONCEPTO) "
        "values (:ID, :CUENTA, :IMPORTE, :FECHA, :CONCEPTO)"));
    movimientos.ControlTransacciones = true;
    movimientos.CommitOnPost = true;
    movimientos.Open();
    db::Field& id = movimientos.FieldByName(QStringLiteral("ID"));
    db::Field& cuenta = movimientos.FieldByName(QStringLiteral("CUENTA"));
    db::Field& importe = movimientos.FieldByName(QStringLiteral("IMPORTE"));
    db::Field& fecha = movimientos.FieldByName(QStringLiteral("FECHA"));
    db::Field& concepto = movimientos.FieldByName(QStringLiteral("CONCEPTO"));
    // Dialect 1: DATE is a timestamp. Built once, as the bare loop builds its date once.
    const QDateTime dia(QDate(2024, 3, 31), QTime(0, 0));
    int n = 0;
    for (auto _ : state) {
        ++n;
        movimientos.Append();
        id.SetAsInteger(n);
        cuenta.SetAsString(QStringLiteral("4300%1").arg(n % 1000));
        importe.SetAsFloat(n * 1.25);
        fecha.SetAsDateTime(dia);
        concepto.SetAsString(QStringLiteral("Factura nº %1").arg(n));
        movimientos.Post();
    }
    movimientos.Close();
    transaction.Commit();
}

// A selection table as the listings fill it: account text (mixed case), number, amount.
void llenar(TvxRxMemoryData& tabla, int filas)
{
    std::mt19937 azar(20240101);
    db::Field& cuenta = tabla.FieldByName(QStringLiteral("CUENTA"));
    db::Field& numero = tabla.FieldByName(QStringLiteral("NUMERO"));
    db::Field& importe = tabla.FieldByName(QStringLiteral("IMPORTE"));
    for (int i = 0; i < filas; ++i) {
        tabla.Append();
        cuenta.SetAsString(QStringLiteral("43%1%2").arg(azar() % 300).arg(azar() % 2 ? "a" : "A"));
        numero.SetAsInteger(static_cast<int>(azar() % 1000));
        importe.SetAsFloat(static_cast<double>(azar() % 100000) / 100);
        tabla.Post();
    }
}

void declarar(TvxRxMemoryData& tabla)
{
    tabla.AddField(QStringLiteral("CUENTA"), db::FieldType::String, 12);
    tabla.AddField(QStringLiteral("NUMERO"), db::FieldType::Integer);
    tabla.AddField(QStringLiteral("IMPORTE"), db::FieldType::Float);
    tabla.AddField(QStringLiteral("TIPO"), db::FieldType::SmallInt);
}

void BM_AppendTvxRxMemoryData(benchmark::State& state)
{
    const int filas = static_cast<int>(state.range(0));
    for (auto _ : state) {
        TvxRxMemoryData tabla(QStringLiteral("TSeleccion"));
        declarar(tabla);
        tabla.Open();
        llenar(tabla, filas);
        benchmark::DoNotOptimize(tabla.RecordCount());
    }
    state.SetComplexityN(state.range(0));
}

void BM_SortTvxRxMemoryDataOnThreeKeys(benchmark::State& state)
{
    TvxRxMemoryData tabla(QStringLiteral("TSeleccion"));
    declarar(tabla);
    tabla.Open();
    llenar(tabla, static_cast<int>(state.range(0)));
    bool descendente = false;
    for (auto _ : state) {
        // Alternating directions: every pass sorts a table out of its order.
        tabla.SortOnFields(QStringLiteral("CUENTA;NUMERO;IMPORTE"), true, descendente);
        descendente = !descendente;
    }
    state.SetComplexityN(state.range(0));
}


} // namespace

BENCHMARK(BM_InsertTvxIBDataSetCommitOnPost)->Iterations(10000)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AppendTvxRxMemoryData)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_SortTvxRxMemoryDataOnThreeKeys)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);
