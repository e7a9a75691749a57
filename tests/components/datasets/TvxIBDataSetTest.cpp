/*
 * Drives TvxIBDataSet over the LINEAS table of the shared test database. It checks the commit and
 * rollback switches, the confirmation questions, the audit columns, the default field values and
 * the wait cursor. Each test changes the fixture's switches and then opens, posts or moves through
 * the dataset. It compares what the dataset shows with what desdeFuera reads; the expected counts
 * show that desdeFuera sees only committed rows and that the table starts with three.
 * MensajesGrabados records every text shown and answers questions from its script, returning the
 * message's default when the script is empty.
 */
#include "BaseDePrueba.h"
#include "MensajesGrabados.h"

#include "TvxIBDataSet.h"

#include "db/Error.h"
#include "seam/WaitCursor.h"

#include <gtest/gtest.h>

namespace {

// Every test starts with lineas bound to the fixture database, with select, insert, update and
// delete statements, and with all four commit switches on; tests turn off what they must not
// trigger before calling Open.
class TvxIBDataSetTest : public BaseDePrueba {
protected:
    void SetUp() override
    {
        BaseDePrueba::SetUp();
        lineas.SetDatabase(&database);
        lineas.SelectSQL().SetText(QStringLiteral(
            "select ID, CONCEPTO, CUENTA, IMPORTE, DEBEHABER, USUARIOALTA, FECHAALTA, "
            "USUARIOMODIFICACION, FECHAMODIFICACION from LINEAS order by ID"));
        lineas.InsertSQL().SetText(QStringLiteral(
            "insert into LINEAS (ID, CONCEPTO, CUENTA, IMPORTE, DEBEHABER, USUARIOALTA, "
            "FECHAALTA, USUARIOMODIFICACION, FECHAMODIFICACION) values (:ID, :CONCEPTO, "
            ":CUENTA, :IMPORTE, :DEBEHABER, :USUARIOALTA, :FECHAALTA, :USUARIOMODIFICACION, "
            ":FECHAMODIFICACION)"));
        // The update statement leaves out USUARIOALTA, FECHAALTA and DEBEHABER, so an edit never
        // rewrites the creation audit columns, which the audit test relies on.
        lineas.ModifySQL().SetText(QStringLiteral(
            "update LINEAS set CONCEPTO = :CONCEPTO, CUENTA = :CUENTA, IMPORTE = :IMPORTE, "
            "USUARIOMODIFICACION = :USUARIOMODIFICACION, FECHAMODIFICACION = :FECHAMODIFICACION "
            "where ID = :OLD_ID"));
        lineas.DeleteSQL().SetText(QStringLiteral("delete from LINEAS where ID = :OLD_ID"));
        lineas.ControlTransacciones = true;
        lineas.CommitOnPost = true;
        lineas.CommitOnDelete = true;
        lineas.CommitOnScroll = true;
    }

    // Appends one row with only ID and CONCEPTO set and posts it, so any commit, question or
    // rollback tied to posting happens inside this call.
    void insertar(int id, const QString& concepto)
    {
        lineas.Append();
        lineas.FieldByName(QStringLiteral("ID")).SetAsInteger(id);
        lineas.FieldByName(QStringLiteral("CONCEPTO")).SetAsString(concepto);
        lineas.Post();
    }

    // Counts LINEAS as stored; a row posted but not yet committed is not included.
    int filasFuera() const
    {
        return desdeFuera(QStringLiteral("select count(*) from LINEAS")).toInt();
    }

    // Declared before lineas, so it is built first and destroyed last, and every text lineas shows
    // during its life reaches this recorder.
    MensajesGrabados mensajes;
    TvxIBDataSet lineas{QStringLiteral("TLineasTraspasoContable")};
};

TEST_F(TvxIBDataSetTest, WithoutTransactionControlNothingIsCommittedOrRolledBack)
{
    lineas.ControlTransacciones = false;
    lineas.Open();
    insertar(10, QStringLiteral("Sin control"));
    // The dataset still tracks the pending change even though it controls no transaction.
    EXPECT_EQ(lineas.GetEstadoModificado(), true);
    // With control off, Commit reports success, yet the count stays at three and the state stays
    // modified, so nothing was sent.
    EXPECT_EQ(lineas.Commit(false), true);
    // Rollback returns false under the same switch, and the fixture's transaction is left running.
    EXPECT_EQ(lineas.Rollback(false), false);
    EXPECT_EQ(transaction.InTransaction(), true);
    EXPECT_EQ(filasFuera(), 3);
    EXPECT_EQ(lineas.GetEstadoModificado(), true);
}

TEST_F(TvxIBDataSetTest, EachPostIsCommittedAndTheQuestionIsAskedOnlyWhenItHasAText)
{
    lineas.CommitOnScroll = false;
    // AvisoCommit alone does not ask: with TextoAvisoCommit empty, the post commits silently and
    // the count goes from 3 to 4.
    lineas.AvisoCommit = true;
    lineas.Open();
    insertar(10, QStringLiteral("Sin texto de aviso"));
    EXPECT_EQ(filasFuera(), 4);
    EXPECT_EQ(mensajes.textos, QStringList());
    EXPECT_EQ(lineas.GetEstadoModificado(), false);

    // With a text, the question is shown; the script is empty, so the recorder returns the
    // message's default, and the row is committed (count 4 to 5).
    lineas.TextoAvisoCommit = QStringLiteral("¿ Desea Confirmar los Cambios ?");
    insertar(11, QStringLiteral("Confirmada"));
    EXPECT_EQ(filasFuera(), 5);
    EXPECT_EQ(mensajes.textos, QStringList{QStringLiteral("¿ Desea Confirmar los Cambios ?")});
}

TEST_F(TvxIBDataSetTest, AnsweringNoRollsTheInsertionBackAndDropsTheRow)
{
    lineas.CommitOnScroll = false;
    lineas.AvisoCommit = true;
    lineas.TextoAvisoCommit = QStringLiteral("¿ Desea Confirmar los Cambios ?");
    lineas.Open();
    // One scripted No for the post's question rolls the insertion back, and the row leaves the
    // dataset too, which keeps its three rows.
    mensajes.respuestas = {ui::Boton::No};
    insertar(10, QStringLiteral("Rechazada"));
    EXPECT_EQ(lineas.RecordCount(), 3);
    EXPECT_EQ(lineas.Locate(QStringLiteral("ID"), 10), false);
    EXPECT_EQ(lineas.GetEstadoModificado(), false);
    EXPECT_EQ(filasFuera(), 3);
    EXPECT_EQ(mensajes.textos.size(), 1);

    // A modification answered No is rolled back, and the dataset shows the stored value again.
    ASSERT_EQ(lineas.Locate(QStringLiteral("ID"), 2), true);
    // Row 2 holds Factura 1 in the fixture data; answering No to the edit's commit restores that
    // value in both the dataset and the table.
    mensajes.respuestas = {ui::Boton::No};
    lineas.Edit();
    lineas.FieldByName(QStringLiteral("CONCEPTO")).SetAsString(QStringLiteral("Cambiada"));
    lineas.Post();
    EXPECT_EQ(lineas.FieldByName(QStringLiteral("ID")).AsInteger(), 2);
    EXPECT_EQ(lineas.FieldByName(QStringLiteral("CONCEPTO")).AsString(), QStringLiteral("Factura 1"));
    EXPECT_EQ(desdeFuera(QStringLiteral("select CONCEPTO from LINEAS where ID = 2")).toString(),
              QStringLiteral("Factura 1"));
}

// An insertion start counts as a change, so the scroll it makes asks the question; a No there
// must not take back the previous insertion, which is already committed.
TEST_F(TvxIBDataSetTest, NoBeforeANewRecordKeepsTheCommittedInsertion)
{
    lineas.AvisoCommit = true;
    lineas.TextoAvisoCommit = QStringLiteral("¿ Desea Confirmar los Cambios ?");
    lineas.Open();
    // insertar raises two questions here, both answered Si, and the row is stored.
    mensajes.respuestas = {ui::Boton::Si, ui::Boton::Si};
    insertar(10, QStringLiteral("Confirmada"));
    EXPECT_EQ(filasFuera(), 4);
    mensajes.respuestas = {ui::Boton::No};
    lineas.Append();
    // Two texts come from insertar, and the third is this Append's question, answered No.
    EXPECT_EQ(mensajes.textos.size(), 3);
    lineas.Cancel();
    // The No affected only work begun after the last commit, so row 10 is still stored.
    EXPECT_EQ(filasFuera(), 4);
    EXPECT_EQ(lineas.Locate(QStringLiteral("ID"), 10), true);
}

TEST_F(TvxIBDataSetTest, RollbackAsksItsTextAndNoKeepsThePendingWork)
{
    // Without commit on post, the inserted row stays pending for the rollback calls below.
    lineas.CommitOnPost = false;
    lineas.TextoAvisoRollback = QStringLiteral("¿ Desea Cancelar los Cambios ?");
    lineas.Open();
    insertar(10, QStringLiteral("Pendiente"));
    mensajes.respuestas = {ui::Boton::No};
    // Rollback(true) shows TextoAvisoRollback; a No makes it return false and keep the change.
    EXPECT_EQ(lineas.Rollback(true), false);
    EXPECT_EQ(lineas.GetEstadoModificado(), true);
    // Rollback(false) asks nothing and succeeds, dropping row 10 from the dataset.
    EXPECT_EQ(lineas.Rollback(false), true);
    EXPECT_EQ(lineas.Locate(QStringLiteral("ID"), 10), false);
    EXPECT_EQ(mensajes.textos, QStringList{QStringLiteral("¿ Desea Cancelar los Cambios ?")});
    // Committing after the rollback stores nothing, so the outside count stays at three.
    EXPECT_EQ(lineas.Commit(false), true);
    EXPECT_EQ(filasFuera(), 3);
}

TEST_F(TvxIBDataSetTest, FailedCommitIsReportedAndTheChangesStayPending)
{
    lineas.Open();
    // A concept of FALLO makes the server refuse the commit in this database; Post does not throw,
    // and the refusal arrives as a shown text.
    insertar(10, QStringLiteral("FALLO"));
    ASSERT_EQ(mensajes.textos.size(), 1);
    EXPECT_TRUE(mensajes.textos[0].contains(QStringLiteral("Confirmación rechazada por el servidor")))
        << mensajes.textos[0].toStdString();
    // After the refusal, the row stays pending, the transaction stays open and nothing is visible
    // outside.
    EXPECT_EQ(lineas.GetEstadoModificado(), true);
    EXPECT_EQ(transaction.InTransaction(), true);
    EXPECT_EQ(filasFuera(), 3);

    // Once the row is corrected the next commit stores it.
    lineas.CommitOnPost = false;
    // The edit applies to row 10, still current after the failed commit; with CommitOnPost off,
    // the explicit Commit below is what stores it.
    lineas.Edit();
    lineas.FieldByName(QStringLiteral("CONCEPTO")).SetAsString(QStringLiteral("Corregida"));
    lineas.Post();
    EXPECT_EQ(lineas.Commit(false), true);
    EXPECT_EQ(desdeFuera(QStringLiteral("select CONCEPTO from LINEAS where ID = 10")).toString(),
              QStringLiteral("Corregida"));
}

TEST_F(TvxIBDataSetTest, EmptyTextsAreStoredAsNullAndFloatsStartAtZero)
{
    // Runs during Append; finding IMPORTE already non-null shows float fields get their zero
    // before this event.
    lineas.OnNewRecord = [](db::DataSet& ds) {
        EXPECT_EQ(ds.FieldByName(QStringLiteral("IMPORTE")).IsNull(), false);
    };
    lineas.Open();
    lineas.Append();
    EXPECT_EQ(lineas.FieldByName(QStringLiteral("IMPORTE")).Value(), QVariant(0.0));
    // DEBEHABER gets no default and stays null.
    EXPECT_EQ(lineas.FieldByName(QStringLiteral("DEBEHABER")).IsNull(), true);
    lineas.FieldByName(QStringLiteral("ID")).SetAsInteger(10);
    // An empty text is posted as null, which the count below checks with CONCEPTO is null.
    lineas.FieldByName(QStringLiteral("CONCEPTO")).SetAsString(QString());
    lineas.FieldByName(QStringLiteral("CUENTA")).SetAsString(QStringLiteral("430"));
    lineas.Post();
    EXPECT_EQ(desdeFuera(QStringLiteral("select count(*) from LINEAS where ID = 10 and CONCEPTO is null "
                                        "and CUENTA = '430' and IMPORTE = 0")).toInt(),
              1);

    // The new-record event still has the last word.
    lineas.OnNewRecord = [](db::DataSet& ds) {
        // A value set by the event overrides the zero default.
        ds.FieldByName(QStringLiteral("IMPORTE")).SetAsFloat(5.5);
    };
    lineas.Append();
    EXPECT_EQ(lineas.FieldByName(QStringLiteral("IMPORTE")).AsFloat(), 5.5);
    lineas.Cancel();
}

TEST_F(TvxIBDataSetTest, AuditColumnsTakeTheActiveUserAndTheTime)
{
    lineas.ControlAuditoria = true;
    lineas.Open();
    EXPECT_EQ(lineas.ExistenCamposAuditoria(), true);
    // The bounds are widened by one millisecond on each side, so a creation time equal to either
    // clock reading still passes.
    const QDateTime antes = QDateTime::currentDateTime().addMSecs(-1);
    insertar(10, QStringLiteral("Alta"));
    const QDateTime despues = QDateTime::currentDateTime().addMSecs(1);
    // With no active user set, the creation user is stamped as -1.
    EXPECT_EQ(desdeFuera(QStringLiteral("select USUARIOALTA from LINEAS where ID = 10")).toInt(), -1);
    const QDateTime alta = desdeFuera(QStringLiteral("select FECHAALTA from LINEAS where ID = 10")).toDateTime();
    EXPECT_LE(antes, alta);
    EXPECT_LE(alta, despues);
    // An insert leaves the modification columns null.
    EXPECT_EQ(desdeFuera(QStringLiteral("select USUARIOMODIFICACION from LINEAS where ID = 10")), QVariant());

    // For the edit, the modification columns take the current IdUsuarioActivo, while the creation
    // user stays -1 because the update statement never writes it.
    lineas.IdUsuarioActivo = 7;
    lineas.Edit();
    lineas.FieldByName(QStringLiteral("CONCEPTO")).SetAsString(QStringLiteral("Modificada"));
    lineas.Post();
    EXPECT_EQ(desdeFuera(QStringLiteral("select USUARIOMODIFICACION from LINEAS where ID = 10")).toInt(), 7);
    EXPECT_EQ(desdeFuera(QStringLiteral("select USUARIOALTA from LINEAS where ID = 10")).toInt(), -1);
}

TEST_F(TvxIBDataSetTest, AuditedDatasetWithoutTheColumnsOfTheStateRefusesThePost)
{
    // SIMPLE selects only USUARIOALTA of the audit columns, so the audited post looks for a column
    // it does not have.
    TvxIBDataSet simple(QStringLiteral("TSimple"));
    simple.SetDatabase(&database);
    simple.SelectSQL().SetText(QStringLiteral("select ID, NOMBRE, USUARIOALTA from SIMPLE"));
    simple.InsertSQL().SetText(QStringLiteral("insert into SIMPLE (ID, NOMBRE) values (:ID, :NOMBRE)"));
    simple.ControlAuditoria = true;
    simple.Open();
    simple.Append();
    simple.FieldByName(QStringLiteral("ID")).SetAsInteger(1);
    EXPECT_THROW(simple.Post(), db::FieldNotFound);
    // The failed post leaves the record in Insert state, so Cancel is still needed, and nothing
    // reaches the table.
    EXPECT_EQ(simple.State(), db::DataSetState::Insert);
    simple.Cancel();
    EXPECT_EQ(desdeFuera(QStringLiteral("select count(*) from SIMPLE")).toInt(), 0);
}

TEST_F(TvxIBDataSetTest, DeletionCommitsWithoutAskingAndDoesNotCommitOnItsOwnScroll)
{
    lineas.CommitOnPost = false;
    lineas.AvisoCommit = true;
    lineas.TextoAvisoCommit = QStringLiteral("¿ Desea Confirmar los Cambios ?");
    lineas.Open();
    lineas.Edit();
    lineas.FieldByName(QStringLiteral("CONCEPTO")).SetAsString(QStringLiteral("Editada"));
    lineas.Delete();   // cancels the edit first, then commits without a question
    EXPECT_EQ(mensajes.textos, QStringList());
    // The first row was deleted and committed, leaving two rows outside.
    EXPECT_EQ(filasFuera(), 2);
    // The cancelled edit never reached the table.
    EXPECT_EQ(desdeFuera(QStringLiteral("select count(*) from LINEAS where CONCEPTO = 'Editada'")).toInt(), 0);

    // An ordinary move with pending work asks.
    lineas.First();
    // Marks the dataset modified by hand, so the Next below has pending work and asks its
    // question.
    lineas.EstadoModificado();
    lineas.Next();
    EXPECT_EQ(mensajes.textos, QStringList{QStringLiteral("¿ Desea Confirmar los Cambios ?")});
}

TEST_F(TvxIBDataSetTest, ClosingCommitsWithoutAQuestion)
{
    lineas.CommitOnPost = false;
    lineas.CommitOnScroll = false;
    lineas.AvisoCommit = true;
    lineas.TextoAvisoCommit = QStringLiteral("¿ Desea Confirmar los Cambios ?");
    lineas.Open();
    insertar(10, QStringLiteral("Al cerrar"));
    EXPECT_EQ(filasFuera(), 3);
    // Close commits the pending insertion without showing the question and unprepares the
    // statements; the fixture still reports a transaction in progress afterwards.
    lineas.Close();
    EXPECT_EQ(filasFuera(), 4);
    EXPECT_EQ(mensajes.textos, QStringList());
    EXPECT_EQ(lineas.Prepared(), false);
    EXPECT_EQ(transaction.InTransaction(), true);
}

TEST_F(TvxIBDataSetTest, WaitCursorEndsWithTheOpeningAlsoWhenItFails)
{
    lineas.Open();
    // After Open, whether it succeeds or fails, the wait cursor depth must be back at zero.
    EXPECT_EQ(ui::waitCursorDepth(), 0);
    lineas.Close();
    lineas.SelectSQL().SetText(QStringLiteral("select NO_EXISTE from LINEAS"));
    // A select naming an unknown column makes Open throw, and the dataset stays inactive.
    EXPECT_ANY_THROW(lineas.Open());
    EXPECT_EQ(ui::waitCursorDepth(), 0);
    EXPECT_EQ(lineas.Active(), false);

    // A throwing BeforeOpen is a second failing path, and its db::Error escapes Open unchanged.
    lineas.BeforeOpen = [](db::DataSet&) { throw db::Error(QStringLiteral("sin permiso")); };
    EXPECT_THROW(lineas.Open(), db::Error);
    EXPECT_EQ(ui::waitCursorDepth(), 0);
}

} // namespace
