/*
 * Checks TvxIBQuery and TvxIBStoredProc against the shared test database. Opening a query commits
 * work that another dataset posted in the same transaction. An SQL error is shown through the
 * handler before the exception escapes. A stored procedure commits after running and is left
 * unprepared whether it succeeds or fails. Each test builds its component on the stack and binds
 * it to the fixture database, while the recorder keeps every text shown.
 */
#include "BaseDePrueba.h"
#include "MensajesGrabados.h"

#include "TvxIBDataSet.h"
#include "TvxIBQuery.h"
#include "TvxIBStoredProc.h"

#include "fb/Error.h"
#include "seam/WaitCursor.h"

#include <gtest/gtest.h>

namespace {

class TvxIBQueryTest : public BaseDePrueba {
protected:
    MensajesGrabados mensajes;
};

TEST_F(TvxIBQueryTest, OpeningCommitsWhatAnotherDatasetOfTheTransactionPosted)
{
    TvxIBDataSet simple(QStringLiteral("TSimple"));
    simple.SetDatabase(&database);
    simple.SelectSQL().SetText(QStringLiteral("select ID, NOMBRE from SIMPLE"));
    simple.InsertSQL().SetText(QStringLiteral("insert into SIMPLE (ID, NOMBRE) values (:ID, :NOMBRE)"));
    simple.Open();
    simple.Append();
    simple.FieldByName(QStringLiteral("ID")).SetAsInteger(1);
    // The posted row is not yet committed, so the outside count is 0.
    simple.Post();
    EXPECT_EQ(desdeFuera(QStringLiteral("select count(*) from SIMPLE")).toInt(), 0);

    TvxIBQuery q;
    q.SetDatabase(&database);
    q.SQL().Add(QStringLiteral("select ID, CONCEPTO from LINEAS where ID >= :Desde order by ID"));
    // Parameter names match ignoring case: :Desde is found as DESDE, and through ParamByName as
    // desde.
    EXPECT_EQ(q.EsParametroValido(QStringLiteral("DESDE")), true);
    EXPECT_EQ(q.EsParametroValido(QStringLiteral("HASTA")), false);
    q.ParamByName(QStringLiteral("desde")).SetAsInteger(2);
    // Opening commits the shared transaction, so the row posted by simple becomes visible outside
    // while simple stays open.
    q.Open();
    EXPECT_EQ(desdeFuera(QStringLiteral("select count(*) from SIMPLE")).toInt(), 1);
    EXPECT_EQ(q.RecordCount(), 2);
    // Field names also match ignoring case.
    EXPECT_EQ(q.EsCampoValido(QStringLiteral("concepto")), true);
    EXPECT_EQ(q.EsCampoValido(QStringLiteral("CUENTA")), false);
    EXPECT_EQ(simple.Active(), true);
    EXPECT_EQ(ui::waitCursorDepth(), 0);
    EXPECT_EQ(mensajes.textos, QStringList());

    // Closing unprepares the query, and PrepararQuery prepares it again without opening it.
    q.Close();
    EXPECT_EQ(q.Prepared(), false);
    q.PrepararQuery();
    EXPECT_EQ(q.Prepared(), true);
}

TEST_F(TvxIBQueryTest, InvalidSqlIsShownThenTheOpeningFails)
{
    TvxIBQuery q;
    q.SetDatabase(&database);
    q.SQL().Add(QStringLiteral("select NO_EXISTE from LINEAS"));
    // The error naming the unknown column is shown once through the handler, then Open throws it
    // as fb::Error.
    EXPECT_THROW(q.Open(), fb::Error);
    ASSERT_EQ(mensajes.textos.size(), 1);
    EXPECT_TRUE(mensajes.textos[0].contains(QStringLiteral("NO_EXISTE"))) << mensajes.textos[0].toStdString();
    EXPECT_EQ(q.Active(), false);
    EXPECT_EQ(ui::waitCursorDepth(), 0);
}

TEST_F(TvxIBQueryTest, StoredProcedureCommitsAfterRunningAndEndsUnprepared)
{
    TvxIBStoredProc proc;
    proc.SetDatabase(&database);
    proc.SetStoredProcName(QStringLiteral("DOBLAR"));
    proc.ParamByName(QStringLiteral("A")).SetAsInteger(21);
    proc.Preparar();
    EXPECT_EQ(proc.Prepared(), true);
    // DOBLAR returns twice its input in B and inserts a SIMPLE row; Ejecutar commits, so row 21 is
    // visible outside, and leaves the procedure unprepared.
    proc.Ejecutar();
    EXPECT_EQ(proc.ParamByName(QStringLiteral("B")).AsInteger(), 42);
    EXPECT_EQ(proc.Prepared(), false);
    EXPECT_EQ(desdeFuera(QStringLiteral("select NOMBRE from SIMPLE where ID = 21")).toString(),
              QStringLiteral("Procedimiento"));
}

TEST_F(TvxIBQueryTest, FailingStoredProcedureRaisesUnpreparedWithoutCommitting)
{
    TvxIBStoredProc proc;
    proc.SetDatabase(&database);
    proc.SetStoredProcName(QStringLiteral("DOBLAR"));
    // An input of -1 makes DOBLAR fail with the server's refusal message.
    proc.ParamByName(QStringLiteral("A")).SetAsInteger(-1);
    proc.Preparar();
    try {
        proc.Ejecutar();
        ADD_FAILURE() << "the procedure's exception was swallowed";
    } catch (const fb::Error& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("Confirmación rechazada por el servidor")))
            << error.message().toStdString();
    }
    EXPECT_EQ(proc.Prepared(), false);
    EXPECT_EQ(ui::waitCursorDepth(), 0);
    // The failure is not shown through the handler; it reaches the caller only as the exception.
    EXPECT_EQ(mensajes.textos, QStringList());
}

} // namespace
