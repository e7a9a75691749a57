/*
 * Checks TvxTable writing to a dBase file made fresh for each test. Rows appended without
 * transaction control go straight to the file. A table with control asks a counting engine
 * database to start, commit and roll back around each post. A lookup field whose dataset cannot
 * open is reported without stopping the table from opening. SetUp builds a template table in a
 * temporary folder and copies it, and the written file is read back with shapelib's DBF functions.
 */
#include "MensajesGrabados.h"
#include "TempFolder.h"

#include "TvxTable.h"

#include "db/DbfTable.h"
#include "db/MemoryData.h"

#include <QFile>

#include <gtest/gtest.h>
#include <shapefil.h>

namespace {

// The engine database of a session that offers transactions: records what the table asks.
class BaseDatosContada : public TvxBaseDatosTabla {
public:
    // Reports a transaction only between StartTransaction and Commit or Rollback, and counts each
    // call so the tests can compare them with what the table asked for.
    bool InTransaction() const override { return activa; }
    void StartTransaction() override
    {
        activa = true;
        ++iniciadas;
    }
    void Commit() override
    {
        activa = false;
        ++confirmadas;
    }
    void Rollback() override
    {
        activa = false;
        ++deshechas;
    }
    bool activa = false;
    int iniciadas = 0;
    int confirmadas = 0;
    int deshechas = 0;
};

class TvxTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The delivery copies a template table and fills the copy.
        db::DbfTable plantilla;
        plantilla.SetDatabaseName(folder.path());
        plantilla.SetTableName(QStringLiteral("PlantillaDiario"));
        plantilla.AddField(QStringLiteral("ASIEN"), db::FieldType::Integer, 6);
        plantilla.AddField(QStringLiteral("FECHA"), db::FieldType::Date);
        plantilla.AddField(QStringLiteral("SUBCTA"), db::FieldType::String, 12);
        plantilla.AddField(QStringLiteral("CONCEPTO"), db::FieldType::String, 25);
        db::Field& importe = plantilla.AddField(QStringLiteral("EURODEBE"), db::FieldType::Float, 16);
        importe.SetDecimals(2);
        plantilla.CreateTable();
        // If the copy fails, ASSERT stops SetUp, since diario would otherwise point at a file that
        // does not exist.
        ASSERT_TRUE(QFile::copy(folder.file(QStringLiteral("PlantillaDiario.dbf")),
                                folder.file(QStringLiteral("Diario.dbf"))));
        diario.SetDatabaseName(folder.path());
        diario.SetTableName(QStringLiteral("Diario"));
    }

    // Appends and posts one full row with a fixed date and account, so any commit or question tied
    // to posting happens inside this call.
    void anadir(int asiento, const QString& concepto, double importe)
    {
        diario.Append();
        diario.FieldByName(QStringLiteral("ASIEN")).SetAsInteger(asiento);
        diario.FieldByName(QStringLiteral("FECHA")).SetAsDate(QDate(2026, 3, 31));
        diario.FieldByName(QStringLiteral("SUBCTA")).SetAsString(QStringLiteral("4300000001"));
        diario.FieldByName(QStringLiteral("CONCEPTO")).SetAsString(concepto);
        diario.FieldByName(QStringLiteral("EURODEBE")).SetAsFloat(importe);
        diario.Post();
    }

    test::TempFolder folder;
    MensajesGrabados mensajes;
    BaseDatosContada base;
    // Declared last, so it is destroyed first, before the engine database it points to and before
    // the folder holding its file is removed.
    TvxTable diario{QStringLiteral("TDiario")};
};

TEST_F(TvxTableTest, AppendedRowsAreInTheFileWithoutAnyTransaction)
{
    diario.SetDatabase(&base);
    diario.Open();
    // Opening builds one descriptor per field of the file: five.
    ASSERT_NE(diario.ListaCampos(), nullptr);
    EXPECT_EQ(diario.ListaCampos()->Count(), 5);
    anadir(1, QStringLiteral("Fra. 1/2026 Begoña"), 1210.5);
    anadir(1, QStringLiteral("Fra. 1/2026 Begoña"), 0);
    // Without transaction control, Commit reports success and Rollback failure, and neither
    // reaches the engine database, as the zero counts confirm.
    EXPECT_EQ(diario.Commit(true), true);
    EXPECT_EQ(diario.Rollback(true), false);
    diario.Close();
    EXPECT_EQ(base.iniciadas, 0);
    EXPECT_EQ(base.confirmadas + base.deshechas, 0);

    const QByteArray ruta = QFile::encodeName(folder.file(QStringLiteral("Diario.dbf")));
    // Reads the file directly to prove the rows were written out in dBase format.
    DBFHandle dbf = DBFOpen(ruta.constData(), "rb");
    ASSERT_NE(dbf, nullptr);
    EXPECT_EQ(DBFGetRecordCount(dbf), 2);
    EXPECT_EQ(DBFReadIntegerAttribute(dbf, 0, DBFGetFieldIndex(dbf, "ASIEN")), 1);
    // The date field is stored as its eight-digit year-month-day text.
    EXPECT_EQ(QByteArray(DBFReadStringAttribute(dbf, 0, DBFGetFieldIndex(dbf, "FECHA"))),
              QByteArray("20260331"));
    EXPECT_EQ(QByteArray(DBFReadStringAttribute(dbf, 0, DBFGetFieldIndex(dbf, "CONCEPTO"))),
              QByteArray("Fra. 1/2026 Bego\xf1" "a"));
    EXPECT_EQ(DBFReadDoubleAttribute(dbf, 0, DBFGetFieldIndex(dbf, "EURODEBE")), 1210.5);
    EXPECT_EQ(DBFReadDoubleAttribute(dbf, 1, DBFGetFieldIndex(dbf, "EURODEBE")), 0.0);
    DBFClose(dbf);
}

TEST_F(TvxTableTest, ControlledTableCommitsEachPostAndStartsTheNextTransaction)
{
    diario.SetDatabase(&base);
    diario.ControlTransacciones = true;
    diario.CommitOnPost = true;
    diario.Open();
    // Open starts the first transaction.
    EXPECT_EQ(base.iniciadas, 1);
    anadir(1, QStringLiteral("Primera"), 10);
    anadir(2, QStringLiteral("Segunda"), 20);
    EXPECT_EQ(base.confirmadas, 2);
    // Each commit is followed by a new start: one at Open plus two after the posts makes three,
    // and a transaction is running.
    EXPECT_EQ(base.iniciadas, 3);
    EXPECT_EQ(base.activa, true);
    EXPECT_EQ(diario.GetEstadoModificado(), false);
    EXPECT_EQ(diario.RecordCount(), 2);

    // Asked and refused: rolled back, and the next transaction begins.
    diario.AvisoCommit = true;
    diario.TextoAvisoCommit = QStringLiteral("¿ Desea Confirmar los Cambios ?");
    // The No rolls the third post back, and a fourth transaction starts straight after.
    mensajes.respuestas = {ui::Boton::No};
    anadir(3, QStringLiteral("Tercera"), 30);
    EXPECT_EQ(base.deshechas, 1);
    EXPECT_EQ(base.iniciadas, 4);
    EXPECT_EQ(mensajes.textos, QStringList{QStringLiteral("¿ Desea Confirmar los Cambios ?")});
}

TEST_F(TvxTableTest, LookupThatCannotOpenIsReportedAndTheTableStillOpens)
{
    db::MemoryData cuentas(QStringLiteral("TCuentas"));   // no fields: it cannot open
    diario.AddField(QStringLiteral("ASIEN"), db::FieldType::Integer, 6);
    diario.AddField(QStringLiteral("FECHA"), db::FieldType::Date);
    diario.AddField(QStringLiteral("SUBCTA"), db::FieldType::String, 12);
    diario.AddField(QStringLiteral("CONCEPTO"), db::FieldType::String, 25);
    diario.AddField(QStringLiteral("EURODEBE"), db::FieldType::Float, 16);
    // The lookup field is added to diario's own field list, next to five fields declared to match
    // the file.
    db::Field& titulo = diario.AddField(QStringLiteral("TITULO"), db::FieldType::String, 30,
                                        db::FieldKind::Lookup);
    titulo.SetLookupDataSet(&cuentas);
    titulo.SetKeyFields(QStringLiteral("SUBCTA"));
    titulo.SetLookupKeyFields(QStringLiteral("CODIGO"));
    titulo.SetLookupResultField(QStringLiteral("TITULO"));
    diario.Open();
    EXPECT_EQ(diario.Active(), true);
    ASSERT_EQ(mensajes.textos.size(), 1);
    // The reported text ends by naming the lookup's table.
    EXPECT_TRUE(mensajes.textos[0].endsWith(QStringLiteral(" Table: TCuentas")))
        << mensajes.textos[0].toStdString();
    // Six descriptors: the five data fields plus the lookup.
    EXPECT_EQ(diario.ListaCampos()->Count(), 6);
}

} // namespace
