#include "db/DataLink.h"
#include "db/Error.h"
#include "db/MemoryData.h"
#include "ui/DataSetModel.h"

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using db::FieldType;

class DataSetModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        table.AddField(QStringLiteral("CODIGO"), FieldType::String, 10);
        table.AddField(QStringLiteral("NOMBRE"), FieldType::String, 40);
        table.AddField(QStringLiteral("IMPORTE"), FieldType::Float);
        table.Open();
        add(QStringLiteral("430"), QStringLiteral("Clientes"), 10.5);
        add(QStringLiteral("400"), QStringLiteral("Proveedores"), 20);
        add(QStringLiteral("572"), QStringLiteral("Bancos"), 0);
        table.First();
        model.SetDataSource(&source);
    }

    void add(const QString& codigo, const QString& nombre, double importe)
    {
        table.Append();
        table.FieldByName(QStringLiteral("CODIGO")).SetAsString(codigo);
        table.FieldByName(QStringLiteral("NOMBRE")).SetAsString(nombre);
        table.FieldByName(QStringLiteral("IMPORTE")).SetAsFloat(importe);
        table.Post();
    }

    QString cell(int row, int column) const
    {
        return model.data(model.index(row, column)).toString();
    }

    db::MemoryData table{QStringLiteral("Cuentas")};
    db::DataSource source{&table};
    ui::DataSetModel model;
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(DataSetModelTest, ShowsRowsAndFieldsAndFollowsOpenCloseInsertCancelPostDelete)
{
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("NOMBRE"));
    EXPECT_EQ(cell(1, 1), QStringLiteral("Proveedores"));
    EXPECT_EQ(cell(0, 2), QStringLiteral("10,5"));

    table.Append();
    EXPECT_EQ(model.rowCount(), 4);   // the pending row, shown last
    table.FieldByName(QStringLiteral("CODIGO")).SetAsString(QStringLiteral("700"));
    EXPECT_EQ(cell(3, 0), QStringLiteral("700"));
    table.Cancel();
    EXPECT_EQ(model.rowCount(), 3);

    add(QStringLiteral("700"), QStringLiteral("Ventas"), 1);
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.currentRow(), 3);

    table.First();
    table.Delete();
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(cell(0, 0), QStringLiteral("400"));

    table.Close();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
    table.Open();   // an in-memory table opens empty
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 3);
}

TEST_F(DataSetModelTest, ColumnsTitlesAndDisplayTextThroughTheFieldsTextHook)
{
    model.SetColumns({QStringLiteral("nombre"), QStringLiteral("NOEXISTE"), QStringLiteral("CODIGO")});
    model.SetTitles({QStringLiteral("Nombre"), QString(), QString()});
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nombre"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("NOEXISTE"));
    EXPECT_EQ(cell(2, 1), QString());
    EXPECT_EQ(model.ColumnOf(QStringLiteral("Codigo")), 2);

    // The handler reads the field: it sees each row's value.
    table.FieldByName(QStringLiteral("CODIGO")).OnGetText = [](db::Field& f, QString& text, bool display) {
        text = display ? QStringLiteral("<") + f.AsString() + QStringLiteral(">") : f.AsString();
    };
    // Current row and other rows alike.
    EXPECT_EQ(cell(0, 2), QStringLiteral("<430>"));
    EXPECT_EQ(cell(2, 2), QStringLiteral("<572>"));
    EXPECT_EQ(model.data(model.index(2, 2), Qt::EditRole).toString(), QStringLiteral("572"));
}

TEST_F(DataSetModelTest, CurrentRowAndCursorStayInStepBothWays)
{
    QItemSelectionModel selection(&model);
    model.SyncSelection(&selection);
    EXPECT_EQ(selection.currentIndex().row(), 0);

    table.Last();
    EXPECT_EQ(selection.currentIndex().row(), 2);

    selection.setCurrentIndex(model.index(1, 1), QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(table.RecNo(), 2);
    EXPECT_EQ(table.FieldByName(QStringLiteral("CODIGO")).AsString(), QStringLiteral("400"));

    QSignalSpy moved(&model, &ui::DataSetModel::currentRowChanged);
    table.First();
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved.at(0).at(0).toInt(), 0);
    EXPECT_EQ(selection.currentIndex(), model.index(0, 1));   // the column stays
}

TEST_F(DataSetModelTest, SetDataEditsTheRowThroughTheDataSet)
{
    ASSERT_TRUE(model.flags(model.index(2, 1)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.setData(model.index(2, 1), QStringLiteral("Caja y bancos")));
    EXPECT_EQ(table.State(), db::DataSetState::Edit);
    EXPECT_EQ(table.RecNo(), 3);
    EXPECT_EQ(cell(2, 1), QStringLiteral("Caja y bancos"));
    table.Post();
    EXPECT_EQ(cell(2, 1), QStringLiteral("Caja y bancos"));

    // A value the field cannot take is the dataset's error; the row keeps its value.
    EXPECT_THROW(model.setData(model.index(2, 2), QStringLiteral("doce")), std::exception);
    table.Cancel();
    EXPECT_EQ(cell(2, 2), QStringLiteral("0"));

    table.FieldByName(QStringLiteral("NOMBRE")).SetReadOnly(true);
    EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.setData(model.index(0, 1), QStringLiteral("x")));
}

TEST_F(DataSetModelTest, DisabledControlsHoldBackUntilEnabled)
{
    table.DisableControls();
    add(QStringLiteral("100"), QStringLiteral("Capital"), 0);
    EXPECT_EQ(model.rowCount(), 3);
    table.EnableControls();
    EXPECT_EQ(model.rowCount(), 4);
}

} // namespace

namespace {

// A source of `total` rows read one at a time, counting the rows it was asked for.
class FuenteContada : public db::DataSet {
public:
    explicit FuenteContada(int total) : db::DataSet(QStringLiteral("Apuntes")), m_total(total) {}
    int leidas = 0;

protected:
    void InternalOpen() override { leidas = 0; }
    std::vector<db::FieldDef> InternalFieldDefs() const override
    {
        return {db::FieldDef{QStringLiteral("ID"), FieldType::Integer, 0, 0, false, {}}};
    }
    bool InternalFetch(std::vector<QVariant>& values, qint64& key) override
    {
        if (leidas >= m_total)
            return false;
        ++leidas;
        values = {leidas};
        key = leidas;
        return true;
    }

private:
    int m_total;
};

// A view is given rows as it asks for them; rows the dataset reads by itself are added, not
// reset; the dataset's own count stays exact.
TEST(DataSetModelLazy, ReadsRowsAsTheViewAsksAndAddsWhatTheDataSetReads)
{
    FuenteContada tabla(10000);
    tabla.Open();
    db::DataSource fuente{&tabla};
    // No QAbstractItemModelTester here: it asks for more rows from its own modelReset slot,
    // before its bookkeeping of the reset ends, and takes the rows added then for a fault.
    ui::DataSetModel modelo;
    modelo.SetDataSource(&fuente);
    const int primeras = modelo.rowCount();
    EXPECT_GT(primeras, 0);
    EXPECT_LT(tabla.leidas, 1000);
    EXPECT_EQ(primeras, tabla.leidas);
    EXPECT_EQ(modelo.data(modelo.index(primeras - 1, 0)).toInt(), primeras);

    ASSERT_TRUE(modelo.canFetchMore({}));
    modelo.fetchMore({});
    EXPECT_GT(modelo.rowCount(), primeras);
    EXPECT_EQ(modelo.rowCount(), tabla.leidas);

    // The dataset goes to its last row: the rows it read are added at the end.
    QSignalSpy reinicios(&modelo, &QAbstractItemModel::modelReset);
    QSignalSpy anadidas(&modelo, &QAbstractItemModel::rowsInserted);
    tabla.Last();
    EXPECT_EQ(modelo.rowCount(), 10000);
    EXPECT_FALSE(modelo.canFetchMore({}));
    EXPECT_EQ(reinicios.count(), 0);
    EXPECT_EQ(anadidas.count(), 1);
    EXPECT_EQ(modelo.currentRow(), 9999);

    // Reopened: a first batch again, and the count the dataset gives is exact.
    tabla.Close();
    tabla.Open();
    EXPECT_LT(modelo.rowCount(), 1000);
    EXPECT_EQ(tabla.RecordCount(), 10000);   // read without telling the model
    EXPECT_TRUE(modelo.canFetchMore({}));     // a view scrolling to the end still gets them
    modelo.FetchAll();
    EXPECT_EQ(modelo.rowCount(), 10000);
}

} // namespace
