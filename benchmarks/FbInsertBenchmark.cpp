// Single-row inserts, each followed by commitRetaining, as the transfer windows post journal
// lines: once through fb::Statement and once through a bare loop on fbclient's own interface.
// The layer should stay within 1.2x of the bare loop. The machine's noise is large against
// ~20 us per row: compare medians, with --benchmark_enable_random_interleaving=true.

#include <firebird/Interface.h>

#include "BenchDatabase.h"
#include "fb/Database.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QDate>
#include <QDateTime>
#include <QFile>

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

// Rows per repetition. Both benchmarks use this count, so their per-row times can be compared
// directly.
constexpr int kInserts = 10000;

const QStringList& params()
{
    // Built once, on the first call, and shared by both benchmarks.
    static const QStringList p{QStringLiteral("USER_NAME=SYSDBA"),
                               QStringLiteral("PASSWORD=masterkey")};
    return p;
}

// Positional placeholders for the bare loop. The fb::Statement version names its parameters (:Id
// …) instead.
const char* const kInsert =
    "INSERT INTO MOVIMIENTOS (ID, CUENTA, IMPORTE, FECHA, CONCEPTO) VALUES (?, ?, ?, ?, ?)";

void BM_InsertThroughStatement(benchmark::State& state)
{
    // Google Benchmark calls this function once per repetition, and each call makes a new file.
    // Each repetition therefore inserts ids 1 to kInserts into an empty table, and the primary key
    // never repeats.
    BenchDatabase file(params(), QStringLiteral("bench.fdb"));
    fb::Database db = fb::Database::attach(file.path(), params());
    fb::Transaction tr(db);
    tr.start();
    fb::Statement st(db, tr,
                     QStringLiteral("INSERT INTO MOVIMIENTOS (ID, CUENTA, IMPORTE, FECHA, CONCEPTO) "
                                    "VALUES (:Id, :Cuenta, :Importe, :Fecha, :Concepto)"));
    const QDateTime fecha(QDate(2024, 3, 31), QTime(0, 0));
    int id = 0;
    for (auto _ : state) {
        ++id;
        st.setParameter(QStringLiteral("Id"), id);
        st.setParameter(QStringLiteral("Cuenta"), QStringLiteral("4300%1").arg(id % 1000));
        st.setParameter(QStringLiteral("Importe"), id * 1.25);
        st.setParameter(QStringLiteral("Fecha"), fecha);
        st.setParameter(QStringLiteral("Concepto"), QStringLiteral("Factura nº %1").arg(id));
        st.execute(tr);
        // Commits each row but keeps the transaction, so the prepared statement stays usable for
        // the next row.
        tr.commitRetaining();
    }
    tr.commit();
}

// The same work written straight against fbclient: message buffer filled by hand.
void BM_InsertBareFbclient(benchmark::State& state)
{
    using namespace Firebird;
    BenchDatabase file(params(), QStringLiteral("bench.fdb"));
    IMaster* master = fb_get_master_interface();
    ThrowStatusWrapper st(master->getStatus());
    IXpbBuilder* dpb = master->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(&st, isc_dpb_user_name, "SYSDBA");
    // The same character set the strings are encoded in below with toLatin1.
    dpb->insertString(&st, isc_dpb_lc_ctype, "ISO8859_1");
    dpb->insertInt(&st, isc_dpb_sql_dialect, 1);
    IProvider* prov = master->getDispatcher();
    const QByteArray path = file.path().toLatin1();
    IAttachment* att = prov->attachDatabase(&st, path.constData(), dpb->getBufferLength(&st),
                                            dpb->getBuffer(&st));
    const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                                 isc_tpb_rec_version, isc_tpb_nowait};
    ITransaction* tra = att->startTransaction(&st, sizeof tpb, tpb);
    // Prepared in dialect 1 with the metadata prefetched, because the layout of the input buffer
    // is read from that metadata.
    IStatement* stmt = att->prepare(&st, tra, 0, kInsert, 1, IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata* meta = stmt->getInputMetadata(&st);
    std::vector<unsigned char> buffer(meta->getMessageLength(&st));
    unsigned offset[5];
    for (unsigned i = 0; i < 5; ++i) {
        offset[i] = meta->getOffset(&st, i);
        // The null indicators are cleared once. Every parameter stays non-null for all rows, so
        // the loop only rewrites the values.
        std::memset(buffer.data() + meta->getNullOffset(&st, i), 0, sizeof(short));
    }
    // getScale is negative for a scaled column. For NUMERIC(15,2) it is -2, so importeScale is 2.
    const int importeScale = -meta->getScale(&st, 2);
    // The low bit of a Firebird type code is the nullable flag, and masking it off matches a
    // double whether or not it is nullable. Any other type takes the scaled 64-bit integer path.
    const bool importeIsDouble = (meta->getType(&st, 2) & ~1u) == SQL_DOUBLE;
    // Subtracting 2400001 turns Qt's Julian day number into ISC_DATE's day count. It is computed
    // once, just as the Statement version builds its QDateTime once.
    const ISC_DATE fecha = static_cast<ISC_DATE>(QDate(2024, 3, 31).toJulianDay() - 2400001);
    int id = 0;
    for (auto _ : state) {
        ++id;
        ISC_LONG idValue = id;
        std::memcpy(buffer.data() + offset[0], &idValue, sizeof idValue);
        const QByteArray cuenta = QStringLiteral("4300%1").arg(id % 1000).toLatin1();
        const unsigned short cuentaLen = static_cast<unsigned short>(cuenta.size());
        // A VARCHAR in the message is a two-byte length followed by the bytes.
        std::memcpy(buffer.data() + offset[1], &cuentaLen, 2);
        std::memcpy(buffer.data() + offset[1] + 2, cuenta.constData(), cuentaLen);
        if (importeIsDouble) {
            const double importe = id * 1.25;
            std::memcpy(buffer.data() + offset[2], &importe, sizeof importe);
        } else {
            // Scaled by hand. For id 3: 3.75 × 10 × 10 = 375.0, and adding 0.5 before truncating
            // rounds it to 375.
            double scaled = id * 1.25;
            for (int s = 0; s < importeScale; ++s)
                scaled *= 10;
            const ISC_INT64 importe = static_cast<ISC_INT64>(scaled + 0.5);
            std::memcpy(buffer.data() + offset[2], &importe, sizeof importe);
        }
        // FECHA is written as a timestamp with a time part of 0, which is midnight. This relies on
        // the metadata describing the column as a timestamp.
        const ISC_TIMESTAMP ts{fecha, 0};
        std::memcpy(buffer.data() + offset[3], &ts, sizeof ts);
        const QByteArray concepto = QStringLiteral("Factura nº %1").arg(id).toLatin1();
        const unsigned short conceptoLen = static_cast<unsigned short>(concepto.size());
        std::memcpy(buffer.data() + offset[4], &conceptoLen, 2);
        std::memcpy(buffer.data() + offset[4] + 2, concepto.constData(), conceptoLen);
        // Passing no output metadata or buffer is enough, because an INSERT returns nothing.
        stmt->execute(&st, tra, meta, buffer.data(), nullptr, nullptr);
        tra->commitRetaining(&st);
    }
    // Final commit, then each interface obtained above is released. The status wrapper goes last
    // because every call before it uses it.
    tra->commit(&st);
    meta->release();
    stmt->free(&st);
    att->detach(&st);
    prov->release();
    dpb->dispose();
    st.dispose();
}

} // namespace

// Both benchmarks are fixed at kInserts iterations and five repetitions, so their medians compare
// row for row.
BENCHMARK(BM_InsertBareFbclient)->Iterations(kInserts)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InsertThroughStatement)->Iterations(kInserts)->Repetitions(5)->Unit(benchmark::kMicrosecond);

