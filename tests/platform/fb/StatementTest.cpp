/*
 * Exercises fb::Statement against the fixture's database: named-parameter parsing, typed round
 * trips of every column type, NULLs, column descriptions, procedures, cursors and engine errors.
 * Each test opens a statement on m_db inside the fixture's started transaction m_tr, binds
 * parameters by name, calls execute, then reads rows with fetch and value. The data each test
 * expects comes from the fixture's tables CLIENTES and TIPOS. The clients are codes 1 ("Año") and
 * 11 ("Once"), two rows in all.
 */
#include "FbFixture.h"

#include "fb/Error.h"
#include "fb/Timestamp.h"

#include <QDateTime>

#include <cmath>
#include <utility>
#include <vector>

namespace {

using test::FbFixture;

// Engine error code the duplicate-key test expects when an insert repeats an existing CLIENTES
// code.
constexpr long kUniqueViolation = 335544665;

// Gives every test an already started transaction, m_tr, on the fixture's database.
class StatementTest : public FbFixture {
protected:
    void SetUp() override
    {
        // Must run first: the base SetUp supplies m_db, which the transaction below is built on.
        FbFixture::SetUp();
        m_tr = fb::Transaction(m_db);
        m_tr.start();
    }
    fb::Transaction m_tr;
};

// One named-parameter case: the SQL, the values to bind, the names parameterNames() must report,
// and the single value the first row must hold.
struct ParameterCase {
    const char* name;
    const char* sql;
    std::vector<std::pair<const char*, QVariant>> params;
    QStringList expectedNames;
    QVariant expected;
};

TEST_F(StatementTest, NamedParameters)
{
    // The cases show the parser's rules: names are reported upper-cased, once each, in order of
    // first use, and matched without regard to case. A colon inside quotes or comments is not a
    // parameter. In the last case :Desde is 2 and :Hasta_1 is 20, so of codes 1 and 11 only 11
    // matches and the count is 1.
    const ParameterCase cases[] = {
        {"name case differs from setParameter", "SELECT NOMBRE FROM CLIENTES WHERE CODIGO = :codigo",
         {{"CODIGO", 1}}, {"CODIGO"}, QStringLiteral("Año")},
        {"repeated name", "SELECT CODIGO FROM CLIENTES WHERE CODIGO = :C AND CODIGO + 0 = :c",
         {{"C", 11}}, {"C"}, 11},
        {"inside single quotes",
         "SELECT 'x:Nombre' || NOMBRE FROM CLIENTES WHERE CODIGO = :Codigo", {{"codigo", 1}},
         {"CODIGO"}, QStringLiteral("x:NombreAño")},
        {"inside double quotes (a string in dialect 1)",
         "SELECT \"a :B\" || NOMBRE FROM CLIENTES WHERE CODIGO = :B", {{"b", 1}}, {"B"},
         QStringLiteral("a :BAño")},
        {"doubled quote inside text",
         "SELECT 'it''s :A' || NOMBRE FROM CLIENTES WHERE CODIGO = :A", {{"A", 1}}, {"A"},
         QStringLiteral("it's :AAño")},
        {"inside comments",
         "SELECT NOMBRE /* :X */ FROM CLIENTES -- :Y\n WHERE CODIGO = :Z", {{"Z", 11}}, {"Z"},
         QStringLiteral("Once")},
        {"several names in order", "SELECT COUNT(*) FROM CLIENTES WHERE CODIGO BETWEEN :Desde AND :Hasta_1 OR CODIGO = :desde",
         {{"desde", 2}, {"hasta_1", 20}}, {"DESDE", "HASTA_1"}, 1},
    };
    for (const ParameterCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own statement; names are checked before anything is bound.
        fb::Statement st(m_db, m_tr, QString::fromUtf8(c.sql));
        EXPECT_EQ(st.parameterNames(), c.expectedNames);
        for (const auto& [name, value] : c.params)
            st.setParameter(QString::fromLatin1(name), value);
        st.execute(m_tr);
        ASSERT_TRUE(st.fetch());
        EXPECT_EQ(st.value(0), c.expected);
    }
}

TEST_F(StatementTest, UnknownParameterIsAUsageError)
{
    fb::Statement st(m_db, m_tr, QStringLiteral("SELECT * FROM CLIENTES WHERE CODIGO = :C"));
    // Binding a name the SQL never uses throws instead of being ignored.
    EXPECT_THROW(st.setParameter(QStringLiteral("D"), 1), fb::UsageError);
}

// One table both ways: what goes into each column and what comes back out of it.
struct RoundTrip {
    const char* column;
    QVariant in;
    QVariant out;
};

// Columns may repeat when a second input type is tried for the same column. The expected value is
// what the engine hands back, not always the input.
std::vector<RoundTrip> roundTrips()
{
    QByteArray binary;
    // 300 passes over the byte values 0 to 255 make 76800 bytes, every byte value included.
    for (int i = 0; i < 300 * 256; ++i)
        binary.append(static_cast<char>(i % 256));
    // Repeated to roughly 95 000 characters, non-ASCII included, so the memo round trip is long
    // enough to matter.
    const QString memo = QStringLiteral("Año, señal, ü, º. ").repeated(5000);
    const QDateTime stamp(QDate(2024, 2, 29), QTime(13, 45, 10, 123));
    // Examples from the table: the string "42" into C_INT reads back as the int 42. -0.005 into
    // C_NUM reads back as -0.01. "ab" into C_CHAR reads back padded to the column's 10 characters.
    // A QDate into C_DATE reads back as the fb::Timestamp of that day's midnight.
    return {
        {"C_SMALL", -12345, -12345},
        {"C_INT", 2000000000, 2000000000},
        {"C_INT", QStringLiteral("42"), 42},
        {"C_FLOAT", 1.5, 1.5},
        {"C_DOUBLE", 1234567.891, 1234567.891},
        {"C_NUM", 1234567.89, 1234567.89},
        {"C_NUM", -0.005, -0.01},
        {"C_NUM4", 123.4, 123.4},
        {"C_CHAR", QStringLiteral("ab"), QStringLiteral("ab        ")},
        {"C_VARCHAR", QStringLiteral("Año, señal, ü, º"), QStringLiteral("Año, señal, ü, º")},
        {"C_VARCHAR", QString(), QString()},
        {"C_DATE", stamp, fb::Timestamp::fromDateTime(stamp).toVariant()},
        {"C_DATE", QDate(2023, 12, 31), fb::Timestamp::startOfDay(QDate(2023, 12, 31)).toVariant()},
        {"C_MEMO", memo, memo},
        {"C_BIN", binary, binary},
    };
}

TEST_F(StatementTest, ValuesRoundTripTyped)
{
    int id = 0;
    for (const RoundTrip& c : roundTrips()) {
        SCOPED_TRACE(c.column);
        // A fresh ID per case keeps every inserted row apart, since all of them stay in m_tr.
        ++id;
        const QString column = QString::fromLatin1(c.column);
        fb::Statement insert(m_db, m_tr,
                             QStringLiteral("INSERT INTO TIPOS (ID, %1) VALUES (:ID, :V)").arg(column));
        insert.setParameter(QStringLiteral("ID"), id);
        insert.setParameter(QStringLiteral("V"), c.in);
        insert.execute(m_tr);
        EXPECT_EQ(insert.affectedRows(), 1L);

        fb::Statement select(m_db, m_tr,
                             QStringLiteral("SELECT %1 FROM TIPOS WHERE ID = :ID").arg(column));
        select.setParameter(QStringLiteral("ID"), id);
        select.execute(m_tr);
        ASSERT_TRUE(select.fetch());
        const QVariant out = select.value(0);
        EXPECT_FALSE(select.isNull(0));
        // The type must match as well as the value: for example, an int must not come back as a
        // string.
        EXPECT_EQ(out.metaType(), c.out.metaType());
        // Float and double columns are compared within a few units in the last place, not bit for
        // bit.
        if (c.out.typeId() == QMetaType::Double)
            EXPECT_DOUBLE_EQ(out.toDouble(), c.out.toDouble());
        else
            EXPECT_EQ(out, c.out);
        // The ID filter leaves exactly one row, so a second fetch must find none.
        EXPECT_FALSE(select.fetch());
    }
}

TEST_F(StatementTest, NullsOfEveryType)
{
    const QStringList columns{"C_SMALL", "C_INT", "C_FLOAT", "C_DOUBLE", "C_NUM", "C_NUM4",
                              "C_CHAR", "C_VARCHAR", "C_DATE", "C_MEMO", "C_BIN"};
    QStringList markers;
    for (const QString& c : columns)
        markers << QLatin1Char(':') + c;
    // Builds one insert with a marker per column, :C_SMALL through :C_BIN, each bound to an
    // invalid QVariant to store NULL.
    fb::Statement insert(m_db, m_tr,
                         QStringLiteral("INSERT INTO TIPOS (ID, %1) VALUES (7, %2)")
                             .arg(columns.join(QLatin1Char(',')), markers.join(QLatin1Char(','))));
    for (const QString& c : columns)
        insert.setParameter(c, QVariant());
    insert.execute(m_tr);

    fb::Statement select(m_db, m_tr,
                         QStringLiteral("SELECT %1 FROM TIPOS WHERE ID = 7").arg(columns.join(QLatin1Char(','))));
    select.execute(m_tr);
    ASSERT_TRUE(select.fetch());
    ASSERT_EQ(select.columns().size(), static_cast<size_t>(columns.size()));
    for (int i = 0; i < columns.size(); ++i) {
        SCOPED_TRACE(columns[i].toStdString());
        EXPECT_TRUE(select.isNull(i));
        EXPECT_EQ(select.value(i), QVariant());
        // Lookup by name ignores case: the lower-cased column name still finds its index.
        EXPECT_EQ(select.columnIndex(columns[i].toLower()), i);
    }
}

TEST_F(StatementTest, DescribesColumns)
{
    // The alias and the computed last column check that description keeps the underlying name, the
    // alias and the relation apart.
    fb::Statement st(m_db, m_tr,
                     QStringLiteral("SELECT C_NUM AS IMPORTE, C_CHAR, C_DATE, C_MEMO, C_BIN, "
                                    "C_SMALL + 1 FROM TIPOS"));
    ASSERT_EQ(st.columns().size(), 6u);
    EXPECT_EQ(st.kind(), fb::StatementKind::Select);
    const fb::ColumnInfo& num = st.columns()[0];
    EXPECT_EQ(num.name, QStringLiteral("C_NUM"));
    EXPECT_EQ(num.alias, QStringLiteral("IMPORTE"));
    EXPECT_EQ(num.relation, QStringLiteral("TIPOS"));
    EXPECT_EQ(num.type, fb::ColumnType::Numeric);
    EXPECT_EQ(num.scale, 2);
    EXPECT_EQ(st.columns()[1].type, fb::ColumnType::Char);
    EXPECT_EQ(st.columns()[1].size, 10);
    EXPECT_EQ(st.columns()[2].type, fb::ColumnType::Timestamp);
    EXPECT_EQ(st.columns()[3].type, fb::ColumnType::TextBlob);
    EXPECT_EQ(st.columns()[4].type, fb::ColumnType::Blob);
    // Both the alias and the base column name find the column; an unknown name gives -1.
    EXPECT_EQ(st.columnIndex(QStringLiteral("importe")), 0);
    EXPECT_EQ(st.columnIndex(QStringLiteral("C_NUM")), 0);
    EXPECT_EQ(st.columnIndex(QStringLiteral("NADA")), -1);
}

TEST_F(StatementTest, ExecuteProcedureOutputsAreReadable)
{
    fb::Statement st(m_db, m_tr, QStringLiteral("EXECUTE PROCEDURE DOBLE :X"));
    EXPECT_EQ(st.kind(), fb::StatementKind::ExecProcedure);
    st.setParameter(QStringLiteral("x"), 21);
    st.execute(m_tr);
    // An EXECUTE PROCEDURE's outputs are readable straight after execute, with no fetch.
    EXPECT_EQ(st.value(0), QVariant(42));
    EXPECT_EQ(st.value(st.columnIndex(QStringLiteral("TEXTO"))),
              QVariant(QStringLiteral("doble; de 21")));
    // Code that reads every statement as rows gets the output row once.
    EXPECT_TRUE(st.fetch());
    EXPECT_EQ(st.value(0), QVariant(42));
    // The single output row is returned once; a second fetch ends it.
    EXPECT_FALSE(st.fetch());
}

TEST_F(StatementTest, PreparesBeforeTheTransactionStartsAndRunsInAnother)
{
    fb::Transaction later(m_db);
    // The statement is prepared while later has not started yet; it then runs in later and again
    // in m_tr.
    fb::Statement st(m_db, later, QStringLiteral("SELECT COUNT(*) FROM CLIENTES"));
    later.start();
    for (fb::Transaction* tr : {&later, &m_tr}) {
        st.execute(*tr);
        ASSERT_TRUE(st.fetch());
        EXPECT_EQ(st.value(0), QVariant(2));
    }
}

TEST_F(StatementTest, ByteArrayGoesIntoTextColumnsUnchanged)
{
    fb::Statement st(m_db, m_tr,
                     QStringLiteral("SELECT CAST(:B AS VARCHAR(10)) FROM RDB$DATABASE"));
    // The byte array is sent as raw bytes into the text cast and comes back as the text "Año".
    st.setParameter(QStringLiteral("B"), QByteArray("A\xf1o"));
    st.execute(m_tr);
    ASSERT_TRUE(st.fetch());
    EXPECT_EQ(st.value(0), QVariant(QStringLiteral("Año")));
}

TEST_F(StatementTest, SelectFromProcedureIsACursorAndReExecutes)
{
    fb::Statement st(m_db, m_tr, QStringLiteral("SELECT I FROM SERIE(:N)"));
    // Running 3 and then 1 shows that a re-execute starts fresh, with no rows left over from the
    // previous run.
    for (int n : {3, 1}) {
        st.setParameter(QStringLiteral("N"), n);
        st.execute(m_tr);
        EXPECT_TRUE(st.hasOpenCursor());
        QList<int> rows;
        while (st.fetch())
            rows << st.value(0).toInt();
        QList<int> expected;
        for (int i = 1; i <= n; ++i)
            expected << i;
        EXPECT_EQ(rows, expected);
        // Fetching past the last row closes the cursor by itself.
        EXPECT_FALSE(st.hasOpenCursor());
    }
}

TEST_F(StatementTest, CursorOutlivingItsTransactionClosesQuietly)
{
    fb::Statement st(m_db, m_tr, QStringLiteral("SELECT CODIGO FROM CLIENTES"));
    st.execute(m_tr);
    ASSERT_TRUE(st.fetch());
    m_tr.commit();
    // Once its transaction is committed, the open cursor can no longer fetch and throws.
    EXPECT_THROW(st.fetch(), fb::Error);
    // closeCursor must still succeed on the dead cursor, so the statement can be run again in the
    // restarted transaction.
    st.closeCursor();
    EXPECT_FALSE(st.hasOpenCursor());
    m_tr.start();
    st.execute(m_tr);
    EXPECT_TRUE(st.fetch());
}

TEST_F(StatementTest, DuplicateKeyGivesItsCode)
{
    fb::Statement st(m_db, m_tr, QStringLiteral("INSERT INTO CLIENTES (CODIGO) VALUES (:C)"));
    st.setParameter(QStringLiteral("C"), 1);
    try {
        st.execute(m_tr);
        // Reached only when execute did not throw.
        FAIL() << "no error";
    } catch (const fb::Error& e) {
        // Besides the code, the message names the table involved.
        EXPECT_EQ(e.code(), kUniqueViolation);
        EXPECT_TRUE(e.message().contains(QLatin1String("CLIENTES"))) << e.what();
    }
    // The statement and the transaction stay usable after the failure.
    st.setParameter(QStringLiteral("C"), 50);
    st.execute(m_tr);
    EXPECT_EQ(st.affectedRows(), 1L);
}

TEST_F(StatementTest, ValueTooLongForTheColumnIsAnError)
{
    fb::Statement st(m_db, m_tr, QStringLiteral("UPDATE CLIENTES SET TIPO = :T WHERE CODIGO = 1"));
    // "ABCD" is too long for the TIPO column; the engine code expected below is the same one as in
    // the integer test that follows.
    st.setParameter(QStringLiteral("T"), QStringLiteral("ABCD"));
    try {
        st.execute(m_tr);
        FAIL() << "no error";
    } catch (const fb::Error& e) {
        EXPECT_EQ(e.code(), 335544321L);
    }
}

TEST_F(StatementTest, AnIntegerTooBigForItsColumnIsAnErrorWhateverItsType)
{
    // 40000 does not fit C_SMALL. It fails whether it is bound as an int, a negative qint64 or a
    // double, so the value is not narrowed silently on the client.
    for (const QVariant& v : {QVariant(40000), QVariant(qint64(-40000)), QVariant(40000.0)}) {
        SCOPED_TRACE(v.toString().toStdString());
        // Every try reuses ID 1, which works because each insert fails.
        fb::Statement st(m_db, m_tr, QStringLiteral("INSERT INTO TIPOS (ID, C_SMALL) VALUES (1, :V)"));
        st.setParameter(QStringLiteral("V"), v);
        try {
            st.execute(m_tr);
            FAIL() << "no error";
        } catch (const fb::Error& e) {
            EXPECT_EQ(e.code(), 335544321L);
        }
    }
}

TEST_F(StatementTest, UpdateCountsAffectedRows)
{
    fb::Statement st(m_db, m_tr, QStringLiteral("UPDATE CLIENTES SET TIPO = 'Z'"));
    st.execute(m_tr);
    EXPECT_EQ(st.kind(), fb::StatementKind::Update);
    // The update without a WHERE clause touches both clients.
    EXPECT_EQ(st.affectedRows(), 2L);
}

} // namespace
