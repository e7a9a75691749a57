/*
 * Tests the Firebird-backed datasets, queries, stored procedures and transactions against an
 * embedded database. The schema and sample rows are built once per suite. Each test copies that
 * file and points its own database and default transaction at the copy, so no test's changes reach
 * another. Components opened on the database join its default transaction and connect as needed,
 * and fromOutside reads through a separate attachment to show what has been committed.
 */
#include "TempFolder.h"
#include "TestDatabases.h"

#include "db/DataLink.h"
#include "db/Error.h"
#include "db/IBDataSet.h"
#include "db/IBDatabase.h"
#include "db/IBQuery.h"
#include "db/IBSQL.h"
#include "db/IBStoredProc.h"
#include "db/IBTransaction.h"
#include "fb/Database.h"
#include "fb/Error.h"

#include <gtest/gtest.h>

namespace {

// GEN_CLIENTES starts at 100, so the first generated key is 101; LINEAS has two rows for client 1,
// none for client 2 and one for client 3.
const char* const kSchema = R"(
CREATE TABLE CLIENTES (
  ID INTEGER NOT NULL PRIMARY KEY,
  NOMBRE VARCHAR(30),
  SALDO DOUBLE PRECISION DEFAULT 0,
  ALTA DATE
);
CREATE TABLE LINEAS (
  ID INTEGER NOT NULL PRIMARY KEY,
  CLIENTE INTEGER NOT NULL,
  IMPORTE DOUBLE PRECISION
);
CREATE GENERATOR GEN_CLIENTES;
SET GENERATOR GEN_CLIENTES TO 100;
SET TERM ^ ;
CREATE PROCEDURE SUMAR (A INTEGER, B INTEGER) RETURNS (SUMA INTEGER, TEXTO VARCHAR(20)) AS
BEGIN
  SUMA = A + B;
  TEXTO = 'Suma ' || SUMA;
END^
SET TERM ; ^
INSERT INTO CLIENTES (ID, NOMBRE, SALDO) VALUES (1, 'Ana', 10);
INSERT INTO CLIENTES (ID, NOMBRE, SALDO) VALUES (2, 'Begoña', 20);
INSERT INTO CLIENTES (ID, NOMBRE, SALDO) VALUES (3, 'Carmen', 30);
INSERT INTO LINEAS VALUES (1, 1, 1.5);
INSERT INTO LINEAS VALUES (2, 1, 2.5);
INSERT INTO LINEAS VALUES (3, 3, 7);
)";

class IBDataSetTest : public ::testing::Test {
protected:
    // The schema script runs once; detaching leaves the finished file free for each test to copy.
    static void SetUpTestSuite()
    {
        suiteFolder = new test::TempFolder;
        builtPath = suiteFolder->file(QStringLiteral("base.fdb"));
        fb::Database db = fb::Database::create(builtPath, test::embeddedParams());
        db.executeScript(QString::fromUtf8(kSchema));
        db.detach();
    }
    static void TearDownTestSuite()
    {
        delete suiteFolder;
        suiteFolder = nullptr;
    }

    // Each test works on its own copy, so the inserts and deletes of one do not change the rows
    // another expects.
    void SetUp() override
    {
        path = folder.file(QStringLiteral("prueba.fdb"));
        ASSERT_TRUE(QFile::copy(builtPath, path));
        // Only names the file and links the transaction; the first component that is opened brings
        // up the connection.
        connect(database, transaction);
    }

    void connect(db::IBDatabase& d, db::IBTransaction& t) const
    {
        d.SetDatabaseName(path);
        d.SetParams(test::embeddedParams());
        t.SetDefaultDatabase(&d);
    }

    // Reads a value through its own attachment, as another program would see it.
    QVariant fromOutside(const QString& sql) const
    {
        // A second attachment with its own transaction sees only committed rows, not those still
        // pending in the test's transaction.
        db::IBDatabase other;
        db::IBTransaction otherTransaction;
        connect(other, otherTransaction);
        db::IBQuery q;
        q.SetDatabase(&other);
        q.SQL().Add(sql);
        q.Open();
        // An empty result comes back as a null QVariant.
        return q.IsEmpty() ? QVariant() : q.Fields(0).Value();
    }

    // The insert writes only ID and NOMBRE, so SALDO takes its column default; the modify finds
    // its row by :OLD_ID, so even a changed ID reaches the old row; the refresh rereads one row by
    // its key.
    void setUpClientes(db::IBDataSet& ds)
    {
        ds.SetDatabase(&database);
        ds.SelectSQL().SetText(QStringLiteral("select ID, NOMBRE, SALDO from CLIENTES order by ID"));
        ds.InsertSQL().SetText(
            QStringLiteral("insert into CLIENTES (ID, NOMBRE) values (:ID, :NOMBRE)"));
        ds.ModifySQL().SetText(QStringLiteral(
            "update CLIENTES set ID = :ID, NOMBRE = :NOMBRE, SALDO = :SALDO where ID = :OLD_ID"));
        ds.DeleteSQL().SetText(QStringLiteral("delete from CLIENTES where ID = :OLD_ID"));
        ds.RefreshSQL().SetText(
            QStringLiteral("select ID, NOMBRE, SALDO from CLIENTES where ID = :ID"));
    }

    static test::TempFolder* suiteFolder;
    static QString builtPath;
    test::TempFolder folder;
    QString path;
    db::IBDatabase database;
    db::IBTransaction transaction;
};

test::TempFolder* IBDataSetTest::suiteFolder = nullptr;
QString IBDataSetTest::builtPath;

TEST_F(IBDataSetTest, OpensReadsAndMakesFieldsFromColumns)
{
    db::IBQuery q(QStringLiteral("qClientes"));
    q.SetDatabase(&database);
    q.SQL().Add(QStringLiteral("select ID, NOMBRE as NOM, SALDO"));
    q.SQL().Add(QStringLiteral("from CLIENTES where ID >= :DESDE order by ID"));
    // Parameter names match regardless of case.
    q.ParamByName(QStringLiteral("desde")).SetAsInteger(2);
    q.Open();
    EXPECT_EQ(database.Connected(), true);
    EXPECT_EQ(transaction.InTransaction(), true);
    EXPECT_EQ(q.FieldNames(), (QStringList{"ID", "NOM", "SALDO"}));
    EXPECT_EQ(q.FieldByName(QStringLiteral("NOM")).AsString(), QStringLiteral("Begoña"));
    // The size comes from the VARCHAR(30) column.
    EXPECT_EQ(q.FieldByName(QStringLiteral("NOM")).Size(), 30);
    // A whole double prints with no decimals.
    EXPECT_EQ(q.FieldByName(QStringLiteral("SALDO")).AsString(), QStringLiteral("20"));
    // Origin gives the source table and column.
    EXPECT_EQ(q.FieldByName(QStringLiteral("ID")).Origin(), QStringLiteral("CLIENTES.ID"));
    q.Last();
    // Only clients 2 and 3 meet ID >= 2.
    EXPECT_EQ(q.RecordCount(), 2);
    // A plain query has no write statements, so Edit throws; unknown parameters and fields each
    // throw their own type.
    EXPECT_EQ(q.CanModify(), false);
    EXPECT_THROW(q.Edit(), db::Error);
    EXPECT_THROW(q.ParamByName(QStringLiteral("HASTA")), db::Error);
    EXPECT_THROW(q.FieldByName(QStringLiteral("APELLIDO")), db::FieldNotFound);

    // The same columns on reopening keep the same field objects.
    db::Field* id = &q.FieldByName(QStringLiteral("ID"));
    q.Close();
    q.Open();
    // Reopening on the same columns reuses the field objects, so a pointer taken before Close
    // stays valid, and the cursor is back on the first row, ID 2.
    EXPECT_EQ(&q.FieldByName(QStringLiteral("ID")), id);
    EXPECT_EQ(q.FieldByName(QStringLiteral("ID")).AsInteger(), 2);

    // New text, new parameters; the query closed itself.
    q.SQL().Clear();
    // Clearing the text closes the query, and the new text brings its own parameter list, here an
    // empty one.
    EXPECT_EQ(q.Active(), false);
    q.SQL().Add(QStringLiteral("select count(*) as N from CLIENTES"));
    EXPECT_EQ(q.GetParams().Count(), 0);
    q.Open();
    EXPECT_EQ(q.FieldByName(QStringLiteral("N")).AsInteger(), 3);
}

TEST_F(IBDataSetTest, PersistentFieldWithoutColumnIsNotFound)
{
    db::IBQuery q;
    q.SetDatabase(&database);
    q.SQL().Add(QStringLiteral("select ID from CLIENTES"));
    q.Open();   // default fields first; declaring fields afterwards replaces them
    q.Close();
    q.AddField(QStringLiteral("ID"), db::FieldType::Integer);
    q.AddField(QStringLiteral("NOMBRE"), db::FieldType::String, 30);
    // NOMBRE is declared but not selected, so Open fails and the query stays closed.
    EXPECT_THROW(q.Open(), db::FieldNotFound);
    EXPECT_EQ(q.Active(), false);
}

TEST_F(IBDataSetTest, DeclaredFieldsBindByNameAndRefreshReadsAgain)
{
    // As a data module declares them: a subset of the columns, in its own order, plus a
    // calculated field.
    db::IBDataSet ds(QStringLiteral("tClientes"));
    setUpClientes(ds);
    // Declared fields set the order and which columns appear: SALDO is selected but gets no field.
    ds.AddField(QStringLiteral("NOMBRE"), db::FieldType::String, 30);
    ds.AddField(QStringLiteral("ID"), db::FieldType::Integer);
    ds.AddField(QStringLiteral("ETIQUETA"), db::FieldType::String, 40, db::FieldKind::Calculated);
    // OnCalcFields fills the calculated ETIQUETA from the current record.
    ds.OnCalcFields = [](db::DataSet& d) {
        d.FieldByName(QStringLiteral("ETIQUETA"))
            .SetAsString(d.FieldByName(QStringLiteral("ID")).AsString() + QStringLiteral(" - ")
                         + d.FieldByName(QStringLiteral("NOMBRE")).AsString());
    };
    ds.Open();
    EXPECT_EQ(ds.FieldNames(), (QStringList{"NOMBRE", "ID", "ETIQUETA"}));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("ETIQUETA")).AsString(), QStringLiteral("1 - Ana"));
    EXPECT_EQ(ds.FindField(QStringLiteral("SALDO")), nullptr);

    {
        db::IBDatabase other;
        db::IBTransaction otherTransaction;
        connect(other, otherTransaction);
        db::IBQuery update;
        update.SetDatabase(&other);
        update.SQL().Add(QStringLiteral("update CLIENTES set NOMBRE = 'Begoña Ruiz' where ID = 2"));
        // The update runs in another attachment and is committed there, so only a reread can show
        // it.
        update.ExecSQL();
        otherTransaction.Commit();
    }
    ds.Next();
    // Refresh rereads the current row, ID 2, through RefreshSQL and recalculates ETIQUETA from the
    // new name.
    ds.Refresh();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("ID")).AsInteger(), 2);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("ETIQUETA")).AsString(),
              QStringLiteral("2 - Begoña Ruiz"));
}

TEST_F(IBDataSetTest, InsertEditDeleteWithOldParametersAndRefresh)
{
    db::IBDataSet ds(QStringLiteral("tClientes"));
    setUpClientes(ds);
    ds.Open();
    ds.Append();
    ds.FieldByName(QStringLiteral("ID")).SetAsInteger(4);
    ds.FieldByName(QStringLiteral("NOMBRE")).SetAsString(QStringLiteral("Dámaso"));
    ds.Post();
    // The refresh brings the column default the insert did not write.
    EXPECT_EQ(ds.FieldByName(QStringLiteral("SALDO")).IsNull(), false);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("SALDO")).AsFloat(), 0.0);

    // Changing the key itself: the row is found by its old key.
    ASSERT_EQ(ds.Locate(QStringLiteral("ID"), QVariant(2)), true);
    ds.Edit();
    ds.FieldByName(QStringLiteral("ID")).SetAsInteger(20);
    ds.FieldByName(QStringLiteral("SALDO")).SetAsFloat(25.5);
    // ModifySQL binds OLD_ID to 2, the key before the edit, so that row becomes ID 20.
    ds.Post();
    ASSERT_EQ(ds.Locate(QStringLiteral("ID"), QVariant(3)), true);
    ds.Delete();
    // CommitRetaining makes the work visible outside while keeping the dataset open.
    transaction.CommitRetaining();

    EXPECT_EQ(fromOutside(QStringLiteral("select count(*) from CLIENTES where ID = 2")).toInt(), 0);
    EXPECT_EQ(fromOutside(QStringLiteral("select SALDO from CLIENTES where ID = 20")).toDouble(),
              25.5);
    EXPECT_EQ(fromOutside(QStringLiteral("select NOMBRE from CLIENTES where ID = 4")).toString(),
              QStringLiteral("Dámaso"));
    // Three rows remain: 1, 20 and the new 4, since 2 became 20 and 3 was deleted.
    EXPECT_EQ(fromOutside(QStringLiteral("select count(*) from CLIENTES")).toInt(), 3);
}

TEST_F(IBDataSetTest, UnknownParameterOfAWriteStopsThePost)
{
    db::IBDataSet ds;
    setUpClientes(ds);
    // CODIGO matches no field, so Post throws FieldNotFound and the record stays in Insert state.
    ds.InsertSQL().SetText(QStringLiteral("insert into CLIENTES (ID) values (:CODIGO)"));
    ds.Open();
    ds.Append();
    ds.FieldByName(QStringLiteral("ID")).SetAsInteger(9);
    EXPECT_THROW(ds.Post(), db::FieldNotFound);
    EXPECT_EQ(ds.State(), db::DataSetState::Insert);
}

TEST_F(IBDataSetTest, CommitRetainingByOneCommitsThePostOfAnother)
{
    db::IBDataSet clientes;
    setUpClientes(clientes);
    db::IBQuery lineas;
    // No transaction is set on either component; both share the database's default transaction.
    lineas.SetDatabase(&database);
    lineas.SQL().Add(QStringLiteral("select * from LINEAS"));
    clientes.Open();
    lineas.Open();
    clientes.Append();
    clientes.FieldByName(QStringLiteral("ID")).SetAsInteger(7);
    clientes.Post();
    // The post is still pending in the shared transaction, so the outside attachment sees nothing
    // yet.
    EXPECT_EQ(fromOutside(QStringLiteral("select count(*) from CLIENTES where ID = 7")).toInt(), 0);

    // The query's transaction is the dataset's: its commit-retaining commits the post.
    lineas.Transaction()->CommitRetaining();
    EXPECT_EQ(fromOutside(QStringLiteral("select count(*) from CLIENTES where ID = 7")).toInt(), 1);
    EXPECT_EQ(clientes.Active(), true);
    EXPECT_EQ(lineas.Active(), true);
    EXPECT_EQ(transaction.InTransaction(), true);

    // A hard commit ends the transaction and closes every dataset on it.
    transaction.Commit();
    EXPECT_EQ(transaction.InTransaction(), false);
    EXPECT_EQ(clientes.Active(), false);
    EXPECT_EQ(lineas.Active(), false);
    clientes.Open();
    // The committed 7 makes four clients.
    EXPECT_EQ(clientes.RecordCount(), 4);

    // Rollback-retaining forgets posted work and keeps the datasets open.
    clientes.Append();
    clientes.FieldByName(QStringLiteral("ID")).SetAsInteger(8);
    clientes.Post();
    // The rollback drops the post of 8 while the dataset stays open.
    transaction.RollbackRetaining();
    EXPECT_EQ(clientes.Active(), true);
    EXPECT_EQ(fromOutside(QStringLiteral("select count(*) from CLIENTES where ID = 8")).toInt(), 0);
}

TEST_F(IBDataSetTest, GeneratorField)
{
    struct Case {
        const char* name;
        db::GeneratorApplyEvent event;
        bool valueOnNewRecord;
    };
    const Case cases[] = {{"on new record", db::GeneratorApplyEvent::OnNewRecord, true},
                          {"on post", db::GeneratorApplyEvent::OnPost, false}};
    // GEN_CLIENTES was set to 100 and steps by 1, and each case draws one value from it, giving
    // 101 and then 102.
    qint64 expected = 101;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db::IBDataSet ds;
        setUpClientes(ds);
        // OnNewRecord fills ID at Append; OnPost leaves it null until Post.
        ds.SetGeneratorField({QStringLiteral("ID"), QStringLiteral("GEN_CLIENTES"), c.event, 1});
        ds.Open();
        ds.Append();
        EXPECT_EQ(ds.FieldByName(QStringLiteral("ID")).IsNull(), !c.valueOnNewRecord);
        ds.FieldByName(QStringLiteral("NOMBRE")).SetAsString(QStringLiteral("Nuevo"));
        ds.Post();
        EXPECT_EQ(ds.FieldByName(QStringLiteral("ID")).AsLargeInt(), expected);
        ++expected;
    }
    db::IBDataSet bad;
    // A generator name that is not a plain identifier is rejected when it is set.
    EXPECT_THROW(bad.SetGeneratorField({QStringLiteral("ID"), QStringLiteral("GEN; DROP"),
                                        db::GeneratorApplyEvent::OnPost, 1}),
                 db::Error);
}

TEST_F(IBDataSetTest, DetailFollowsItsMaster)
{
    db::IBQuery master;
    master.SetDatabase(&database);
    master.SQL().Add(QStringLiteral("select ID from CLIENTES order by ID"));
    // The detail's :ID parameter takes the master's current ID through this source, and the detail
    // rereads as the master moves.
    db::DataSource source(&master);
    db::IBQuery detail;
    detail.SetDatabase(&database);
    detail.SQL().Add(QStringLiteral("select IMPORTE from LINEAS where CLIENTE = :ID order by ID"));
    detail.SetMasterSource(&source);
    master.Open();
    detail.Open();

    auto importes = [&] {
        QList<double> list;
        for (detail.First(); !detail.Eof(); detail.Next())
            list << detail.FieldByName(QStringLiteral("IMPORTE")).AsFloat();
        return list;
    };
    EXPECT_EQ(importes(), (QList<double>{1.5, 2.5}));
    master.Next();
    EXPECT_EQ(detail.Active(), true);
    // Client 2 has no lines, so the detail is open but empty.
    EXPECT_EQ(importes(), QList<double>());
    master.Last();
    EXPECT_EQ(importes(), QList<double>{7.0});
}

TEST_F(IBDataSetTest, StoredProcedureKeepsItsOutputs)
{
    db::IBStoredProc proc;
    proc.SetDatabase(&database);
    proc.SetStoredProcName(QStringLiteral("sumar"));
    // The parameter list comes from the procedure's declaration, with the inputs before the
    // outputs; the lowercase name still finds SUMAR.
    EXPECT_EQ(proc.GetParams().Names(), (QStringList{"A", "B", "SUMA", "TEXTO"}));
    EXPECT_EQ(proc.ParamByName(QStringLiteral("SUMA")).Direction(), db::ParamDirection::Output);
    proc.ParamByName(QStringLiteral("A")).SetAsInteger(2);
    proc.ParamByName(QStringLiteral("b")).SetAsInteger(40);
    proc.Prepare();
    proc.ExecProc();
    // The output values stay readable after UnPrepare.
    proc.UnPrepare();
    EXPECT_EQ(proc.Prepared(), false);
    EXPECT_EQ(proc.ParamByName(QStringLiteral("SUMA")).AsInteger(), 42);
    EXPECT_EQ(proc.ParamByName(QStringLiteral("TEXTO")).AsString(), QStringLiteral("Suma 42"));
    EXPECT_THROW(proc.ParamByName(QStringLiteral("C")), db::Error);

    db::IBStoredProc missing;
    missing.SetDatabase(&database);
    missing.SetStoredProcName(QStringLiteral("NOEXISTE"));
    // A missing procedure fails only when it is run, with the server's fb::Error, while a name
    // with punctuation is refused at once.
    EXPECT_THROW(missing.ExecProc(), fb::Error);
    EXPECT_THROW(missing.SetStoredProcName(QStringLiteral("X; DROP")), db::Error);
}

// An IBSQL's count is that of its last change, read when wanted: after a later change, and
// still after its text moved on to another statement.
TEST_F(IBDataSetTest, IbSqlCountsTheRowsOfItsLastChange)
{
    db::IBSQL sql;
    sql.SetDatabase(&database);
    sql.SQL().SetText(QStringLiteral("update CLIENTES set SALDO = SALDO where ID <= :HASTA"));
    // Runs with HASTA 2 and then 1, touching two rows and then one.
    for (const int hasta : {2, 1}) {
        sql.ParamByName(QStringLiteral("HASTA")).SetAsInteger(hasta);
        sql.ExecQuery();
    }
    sql.SQL().SetText(QStringLiteral("select ID from CLIENTES"));
    // Changing the text to a select keeps the count of the last update, 1.
    EXPECT_EQ(sql.RowsAffected(), 1);
}

TEST_F(IBDataSetTest, ExecSqlAndIbSql)
{
    db::IBQuery update;
    update.SetDatabase(&database);
    update.SQL().Add(QStringLiteral("update CLIENTES set SALDO = SALDO + :MAS"));
    update.SQL().Add(QStringLiteral("where ID <= :HASTA"));
    update.ParamByName(QStringLiteral("MAS")).SetAsFloat(0.5);
    update.ParamByName(QStringLiteral("HASTA")).SetAsInteger(2);
    update.ExecSQL();
    // IDs 1 and 2 are updated.
    EXPECT_EQ(update.RowsAffected(), 2);

    db::IBSQL sql;
    sql.SetDatabase(&database);
    sql.SQL().Add(QStringLiteral("select ID, SALDO from CLIENTES where SALDO > :M order by ID"));
    sql.ParamByName(QStringLiteral("M")).SetAsFloat(15);
    sql.ExecQuery();
    QList<double> saldos;
    while (!sql.Eof()) {
        saldos << sql.FieldByName(QStringLiteral("SALDO")).AsFloat();
        sql.Next();
    }
    // After the +0.5 the balances are 10.5, 20.5 and 30, and the two above 15 remain.
    EXPECT_EQ(saldos, (QList<double>{20.5, 30.0}));
    EXPECT_THROW(sql.FieldByName(QStringLiteral("NADA")), db::FieldNotFound);
    sql.Close();
}

// A select read forward and cut off by a hard end of its transaction with rows still to come
// fails to read on, rather than look as if its last row was read; a retaining end keeps it,
// a select read to its end loses nothing, and running it again reads every row.
TEST_F(IBDataSetTest, IbSqlCutOffByItsTransactionFailsToReadOn)
{
    db::IBSQL sql;
    sql.SetDatabase(&database);
    sql.SQL().SetText(QStringLiteral("select ID from CLIENTES\norder by ID"));
    const auto leerTodo = [&sql] {
        QList<int> ids;
        for (sql.ExecQuery(); !sql.Eof(); sql.Next())
            ids << sql.Fields(0).AsInteger();
        return ids;
    };
    // Each case pairs a way of ending the transaction with whether that end cuts off an unfinished
    // select.
    const struct {
        const char* fin;
        void (db::IBTransaction::*terminar)();
        bool corta;
    } casos[] = {{"Commit", &db::IBTransaction::Commit, true},
                 {"Rollback", &db::IBTransaction::Rollback, true},
                 {"CommitRetaining", &db::IBTransaction::CommitRetaining, false},
                 {"RollbackRetaining", &db::IBTransaction::RollbackRetaining, false}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.fin);
        // ExecQuery lands on the first row, ID 1, leaving two rows unread.
        sql.ExecQuery();
        ASSERT_EQ(sql.Fields(0).AsInteger(), 1);
        (transaction.*caso.terminar)();
        if (caso.corta) {
            try {
                sql.Next();
                ADD_FAILURE() << "Next read on after the cut";
            } catch (const db::ReadCutOff& e) {
                // The message quotes only the first line of the select's text.
                EXPECT_EQ(e.message(),
                          QStringLiteral("The select 'select ID from CLIENTES' was closed while it was being read"));
            }
            // Eof also throws, so a loop on Eof cannot end quietly as if it had read every row.
            EXPECT_THROW(sql.Eof(), db::ReadCutOff);
        } else {
            // A retaining end keeps the cursor, which reads on to ID 2.
            ASSERT_TRUE(sql.Next());
            EXPECT_EQ(sql.Fields(0).AsInteger(), 2);
        }
        // Running the select again after any kind of end reads every row.
        EXPECT_EQ(leerTodo(), (QList<int>{1, 2, 3}));
    }
    transaction.Commit();
    // leerTodo in the last case read the select to its end, so the hard commit cuts nothing off
    // and Eof is simply true.
    EXPECT_TRUE(sql.Eof());
}

TEST_F(IBDataSetTest, ClosingTheConnectionRollsBackAndClosesDatasets)
{
    db::IBDataSet ds;
    setUpClientes(ds);
    ds.Open();
    ds.Append();
    ds.FieldByName(QStringLiteral("ID")).SetAsInteger(50);
    ds.Post();
    // Closing the connection rolls back the uncommitted post of 50, ends the transaction and
    // closes the dataset.
    database.Close();
    EXPECT_EQ(ds.Active(), false);
    EXPECT_EQ(transaction.InTransaction(), false);
    EXPECT_EQ(fromOutside(QStringLiteral("select count(*) from CLIENTES where ID = 50")).toInt(), 0);
    // Open reconnects and finds the original three clients.
    ds.Open();
    EXPECT_EQ(ds.RecordCount(), 3);
}

} // namespace
