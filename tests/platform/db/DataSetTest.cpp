/*
 * Exercises the in-memory dataset through its public interface: cursor flags and moves, the edit,
 * insert, cancel, post and delete cycle, required fields, Locate and Lookup, bookmarks, filtering
 * and the filter's row index, calculated and lookup fields, the order of events around overridable
 * steps, and the notifications data links get through a data source. Most tests share a fixture
 * that defines three fields, opens the table, appends three rows and returns to the first. Its
 * helpers read the current ID or walk every visible row, and that walk moves the cursor. Tests
 * that need a position afterwards set it again.
 */
#include "db/DataLink.h"
#include "db/Error.h"
#include "db/MemoryData.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using db::DataSetState;
using db::FieldType;

// Three rows: (1, "Ana", 10.5) (2, "bernardo", 20) (3, "Carmen", 30).
class DataSetTest : public ::testing::Test {
protected:
    // Fields are added before Open, and rows only after it. First leaves row 1 current, which is
    // the starting point the tests assume, for example Bof being true and RecNo being 1.
    void SetUp() override
    {
        table.AddField(QStringLiteral("ID"), FieldType::Integer);
        // The third argument gives the string field a size of 20.
        table.AddField(QStringLiteral("NOMBRE"), FieldType::String, 20);
        table.AddField(QStringLiteral("IMPORTE"), FieldType::Float);
        table.Open();
        add(1, QStringLiteral("Ana"), 10.5);
        add(2, QStringLiteral("bernardo"), 20);
        add(3, QStringLiteral("Carmen"), 30);
        table.First();
    }

    // Each row goes through the full Append, set fields, Post cycle, so any events or filter
    // handlers installed at that point also run for rows added here.
    void add(int id, const QString& nombre, double importe)
    {
        table.Append();
        table.FieldByName(QStringLiteral("ID")).SetAsInteger(id);
        table.FieldByName(QStringLiteral("NOMBRE")).SetAsString(nombre);
        table.FieldByName(QStringLiteral("IMPORTE")).SetAsFloat(importe);
        table.Post();
    }

    // Reads the current row. After a move past the end, it still reports the last row, because Eof
    // does not clear the record buffer.
    int id() const { return table.FieldByName(QStringLiteral("ID")).AsInteger(); }

    // Walks from First to Eof, so only rows the filter accepts are listed, and the cursor is left
    // past the last row.
    QList<int> ids()
    {
        QList<int> list;
        for (table.First(); !table.Eof(); table.Next())
            list << id();
        return list;
    }

    db::MemoryData table{QStringLiteral("Tabla")};
};

// Moving past the last row sets Eof but keeps row 3 current. MoveBy returns the signed distance it
// actually moved: from row 2, a request of -5 stops at row 1 after one step and returns -1.
TEST_F(DataSetTest, NavigationFlags)
{
    EXPECT_EQ(table.Bof(), true);
    EXPECT_EQ(table.Eof(), false);
    EXPECT_EQ(table.RecordCount(), 3);
    EXPECT_EQ(table.RecNo(), 1);
    table.Next();
    table.Next();
    EXPECT_EQ(id(), 3);
    EXPECT_EQ(table.Eof(), false);
    table.Next();
    EXPECT_EQ(table.Eof(), true);
    EXPECT_EQ(id(), 3);
    table.Prior();
    EXPECT_EQ(id(), 2);
    EXPECT_EQ(table.Eof(), false);
    EXPECT_EQ(table.MoveBy(-5), -1);
    EXPECT_EQ(table.Bof(), true);
    table.Last();
    EXPECT_EQ(table.RecNo(), 3);
    table.SetRecNo(2);
    EXPECT_EQ(id(), 2);

    // With no rows, both Bof and Eof are true and Next changes nothing. Delete throws because
    // there is no row, and Post throws because no edit or insert is pending.
    db::MemoryData empty;
    empty.AddField(QStringLiteral("X"), FieldType::Integer);
    empty.Open();
    EXPECT_EQ(empty.Bof(), true);
    EXPECT_EQ(empty.Eof(), true);
    EXPECT_EQ(empty.IsEmpty(), true);
    empty.Next();
    EXPECT_EQ(empty.Eof(), true);
    EXPECT_THROW(empty.Delete(), db::Error);
    EXPECT_THROW(empty.Post(), db::Error);
}

// OldValue keeps the value from before Edit, and Cancel brings it back. Insert places a row with
// null fields ahead of the current one, and cancelling it leaves no trace.
TEST_F(DataSetTest, EditInsertCancelPostDelete)
{
    table.Next();
    table.Edit();
    EXPECT_EQ(table.State(), DataSetState::Edit);
    table.FieldByName(QStringLiteral("NOMBRE")).SetAsString(QStringLiteral("Beatriz"));
    EXPECT_EQ(table.Modified(), true);
    EXPECT_EQ(table.FieldByName(QStringLiteral("NOMBRE")).OldValue().toString(),
              QStringLiteral("bernardo"));
    table.Cancel();
    EXPECT_EQ(table.State(), DataSetState::Browse);
    EXPECT_EQ(table.FieldByName(QStringLiteral("NOMBRE")).AsString(), QStringLiteral("bernardo"));

    table.Insert();   // before the current row (2)
    EXPECT_EQ(table.State(), DataSetState::Insert);
    EXPECT_EQ(table.FieldByName(QStringLiteral("ID")).IsNull(), true);
    table.FieldByName(QStringLiteral("ID")).SetAsInteger(9);
    table.Cancel();
    EXPECT_EQ(id(), 2);
    EXPECT_EQ(ids(), (QList<int>{1, 2, 3}));

    // ids() left the cursor at the end, so row 2 is selected again. The posted insert takes RecNo
    // 2 and pushes the old row 2 down to position 3.
    table.SetRecNo(2);
    table.Insert();
    table.FieldByName(QStringLiteral("ID")).SetAsInteger(9);
    table.Post();
    EXPECT_EQ(id(), 9);
    EXPECT_EQ(table.RecNo(), 2);
    EXPECT_EQ(ids(), (QList<int>{1, 9, 2, 3}));

    // Moving with a modified edit posts it.
    table.First();
    // This edit is never posted explicitly. Next posts it because a field was modified, and First
    // then shows the stored 11.
    table.Edit();
    table.FieldByName(QStringLiteral("IMPORTE")).SetAsFloat(11);
    table.Next();
    table.First();
    EXPECT_EQ(table.FieldByName(QStringLiteral("IMPORTE")).AsFloat(), 11.0);

    // With the rows 1, 9, 2, 3, RecNo 2 is ID 9. Deleting it makes ID 2 current. Deleting the last
    // row, ID 3, falls back to the row before it, which again is ID 2.
    table.SetRecNo(2);
    table.Delete();   // the following row becomes current
    EXPECT_EQ(id(), 2);
    table.Last();
    table.Delete();   // no following row: the previous one
    EXPECT_EQ(id(), 2);
    EXPECT_EQ(ids(), (QList<int>{1, 2}));
}

// A required field left null makes Post throw. The dataset stays in Insert, so the caller can fill
// the field or, as here, cancel; the row count then stays at 3.
TEST_F(DataSetTest, RequiredFieldStopsThePost)
{
    table.FieldByName(QStringLiteral("NOMBRE")).SetRequired(true);
    table.Append();
    table.FieldByName(QStringLiteral("ID")).SetAsInteger(4);
    EXPECT_THROW(table.Post(), db::Error);
    EXPECT_EQ(table.State(), DataSetState::Insert);
    table.Cancel();
    EXPECT_EQ(table.RecordCount(), 3);
}

TEST_F(DataSetTest, LocateAndLookup)
{
    // The options are used as {ignore case, partial key}. The field list is separated by ';', with
    // spaces allowed after it, and the values are given in the same order.
    struct Case {
        const char* name;
        QString fields;
        QVariantList values;
        db::LocateOptions options;
        int expectedId;   // 0: not found
    };
    const Case cases[] = {
        {"one integer", QStringLiteral("ID"), {3}, {}, 3},
        {"integer as text", QStringLiteral("ID"), {QStringLiteral("2")}, {}, 2},
        {"exact text, case counts", QStringLiteral("NOMBRE"), {QStringLiteral("Bernardo")}, {}, 0},
        {"ignoring case", QStringLiteral("NOMBRE"), {QStringLiteral("BERNARDO")}, {true, false}, 2},
        {"partial", QStringLiteral("NOMBRE"), {QStringLiteral("Car")}, {false, true}, 3},
        {"partial is not exact", QStringLiteral("NOMBRE"), {QStringLiteral("Car")}, {}, 0},
        {"two fields", QStringLiteral("ID;NOMBRE"), {1, QStringLiteral("Ana")}, {}, 1},
        {"two fields, one differs", QStringLiteral("ID; NOMBRE"), {1, QStringLiteral("Carmen")}, {}, 0},
        {"float", QStringLiteral("IMPORTE"), {10.5}, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts on row 2, so a failed Locate can be seen to leave the cursor where it
        // was. A successful Locate moves the cursor to the match.
        table.SetRecNo(2);
        const bool found = table.Locate(c.fields, c.values, c.options);
        EXPECT_EQ(found, c.expectedId != 0);
        EXPECT_EQ(id(), c.expectedId != 0 ? c.expectedId : 2);
    }
    // An unknown field name throws FieldNotFound. It does not simply count as not found.
    EXPECT_THROW(table.Locate(QStringLiteral("NADA"), QVariant(1)), db::FieldNotFound);

    // Lookup returns one value for one result field, and a list for a ';' list of result fields.
    // If no row matches, it returns an invalid QVariant. Unlike Locate, it leaves the cursor on
    // row 1.
    table.First();
    EXPECT_EQ(table.Lookup(QStringLiteral("ID"), {3}, QStringLiteral("NOMBRE")).toString(),
              QStringLiteral("Carmen"));
    EXPECT_EQ(table.Lookup(QStringLiteral("ID"), {3}, QStringLiteral("NOMBRE;IMPORTE")).toList(),
              (QVariantList{QStringLiteral("Carmen"), 30.0}));
    EXPECT_EQ(table.Lookup(QStringLiteral("ID"), {7}, QStringLiteral("NOMBRE")).isValid(), false);
    EXPECT_EQ(id(), 1);
}

TEST_F(DataSetTest, BookmarksSurviveMovesButNotDeletion)
{
    // The bookmark still finds its row after the cursor moves. Once that row is deleted, the
    // bookmark is reported invalid and GotoBookmark throws.
    table.SetRecNo(2);
    const db::Bookmark mark = table.GetBookmark();
    table.Last();
    table.GotoBookmark(mark);
    EXPECT_EQ(id(), 2);
    table.Delete();
    EXPECT_EQ(table.BookmarkValid(mark), false);
    EXPECT_THROW(table.GotoBookmark(mark), db::Error);
}

TEST_F(DataSetTest, FilterHidesRows)
{
    // Only IMPORTE above 15 passes, so row 1 (10.5) is hidden. Turning the filter on moves the
    // cursor off it to row 2. RecordCount counts only accepted rows, and Locate does not find
    // hidden ones.
    table.OnFilterRecord = [](db::DataSet& ds, bool& accept) {
        accept = ds.FieldByName(QStringLiteral("IMPORTE")).AsFloat() > 15;
    };
    table.SetFiltered(true);
    EXPECT_EQ(id(), 2);
    EXPECT_EQ(table.RecordCount(), 2);
    EXPECT_EQ(ids(), (QList<int>{2, 3}));
    EXPECT_EQ(table.Locate(QStringLiteral("ID"), QVariant(1)), false);
    table.SetFiltered(false);
    EXPECT_EQ(table.RecordCount(), 3);
}

// The rows the filter accepts, as rows are reached by position (ValueAt), by RecNo and by
// moving, after each change that can add a row to the filter or take one out of it. Rows are
// checked without moving first, so that nothing rebuilds what is already known.
TEST_F(DataSetTest, FilterIndexFollowsInsertsDeletesEditsAndFilterChanges)
{
    // Rows 4 to 12 get IMPORTE n*10, from 40 to 120. Against the first threshold of 15, every row
    // except row 1 passes.
    for (int n = 4; n <= 12; ++n)
        add(n, QStringLiteral("Fila %1").arg(n), n * 10);   // importe 40..120
    int umbral = 15;
    // The threshold is captured by reference, but changing it has no effect until the filter is
    // set again or Refresh runs.
    table.OnFilterRecord = [&umbral](db::DataSet& ds, bool& accept) {
        accept = ds.FieldByName(QStringLiteral("IMPORTE")).AsFloat() > umbral;
    };
    table.SetFiltered(true);
    const db::Field& campoId = table.FieldByName(QStringLiteral("ID"));
    // Reads each row by its 0-based position without moving the cursor, up to the count of rows
    // already fetched.
    const auto visibles = [&] {
        QList<int> lista;
        for (int fila = 0; fila < table.FetchedRecordCount(); ++fila)
            lista << table.ValueAt(fila, campoId).toInt();
        return lista;
    };
    const auto comprobar = [&](const QList<int>& esperados, const char* paso) {
        SCOPED_TRACE(paso);
        EXPECT_EQ(visibles(), esperados);
        EXPECT_EQ(table.RecordCount(), esperados.size());
        // Asking one position past the last accepted row returns an invalid QVariant. It does not
        // return another row.
        EXPECT_EQ(table.ValueAt(static_cast<int>(esperados.size()), campoId), QVariant());
        for (int fila = 0; fila < esperados.size(); ++fila) {
            // SetRecNo counts from 1, while ValueAt counts from 0.
            table.SetRecNo(fila + 1);
            EXPECT_EQ(id(), esperados[fila]);
            EXPECT_EQ(table.RecNo(), fila + 1);
        }
        EXPECT_EQ(ids(), esperados);
    };
    comprobar({2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, "filtered");

    // Inserted before row 6: one the filter takes, then one it does not.
    table.Locate(QStringLiteral("ID"), QVariant(6));
    table.Insert();
    table.FieldByName(QStringLiteral("ID")).SetAsInteger(50);
    table.FieldByName(QStringLiteral("IMPORTE")).SetAsFloat(500);
    table.Post();
    table.Locate(QStringLiteral("ID"), QVariant(6));
    table.Insert();
    table.FieldByName(QStringLiteral("ID")).SetAsInteger(51);
    table.FieldByName(QStringLiteral("IMPORTE")).SetAsFloat(1);
    table.Post();
    comprobar({2, 3, 4, 5, 50, 6, 7, 8, 9, 10, 11, 12}, "insert");

    // Deleting a visible row takes it out of the index, and the rows that follow it close the gap.
    table.Locate(QStringLiteral("ID"), QVariant(4));
    table.Delete();
    comprobar({2, 3, 5, 50, 6, 7, 8, 9, 10, 11, 12}, "delete");

    // An edit takes row 8 out of the filter; another brings row 1 in.
    table.Locate(QStringLiteral("ID"), QVariant(8));
    table.Edit();
    table.FieldByName(QStringLiteral("IMPORTE")).SetAsFloat(5);
    table.Post();
    EXPECT_EQ(visibles(), (QList<int>{2, 3, 5, 50, 6, 7, 9, 10, 11, 12}));
    table.SetFiltered(false);
    table.Locate(QStringLiteral("ID"), QVariant(1));
    table.Edit();
    table.FieldByName(QStringLiteral("IMPORTE")).SetAsFloat(99);
    table.Post();
    table.SetFiltered(true);
    comprobar({1, 2, 3, 5, 50, 6, 7, 9, 10, 11, 12}, "edits");

    // New criteria take effect when the filter is set again, and on Refresh.
    umbral = 95;
    table.SetFiltered(false);
    table.SetFiltered(true);
    comprobar({1, 50, 10, 11, 12}, "filter changed");
    umbral = 105;
    table.Refresh();
    comprobar({50, 11, 12}, "refresh");
}

// Uses two tables, where each invoice looks up its client's name by code and computes TOTAL as
// BASE times 1.21.
TEST(DataSetFields, CalculatedAndLookupFields)
{
    db::MemoryData clientes(QStringLiteral("Clientes"));
    clientes.AddField(QStringLiteral("CODIGO"), FieldType::Integer);
    clientes.AddField(QStringLiteral("NOMBRE"), FieldType::String, 30);
    clientes.Open();
    // The names contain accented letters, so they are converted from UTF-8.
    for (const auto& [codigo, nombre] : {std::pair{1, "Ferretería Ruiz"}, std::pair{2, "Óptica Sol"}}) {
        clientes.Append();
        clientes.FieldByName(QStringLiteral("CODIGO")).SetAsInteger(codigo);
        clientes.FieldByName(QStringLiteral("NOMBRE")).SetAsString(QString::fromUtf8(nombre));
        clientes.Post();
    }

    db::MemoryData facturas(QStringLiteral("Facturas"));
    facturas.AddField(QStringLiteral("CLIENTE"), FieldType::Integer);
    facturas.AddField(QStringLiteral("BASE"), FieldType::Float);
    // A calculated field gets size 0. Its value comes only from OnCalcFields, and assigning it
    // anywhere else throws.
    facturas.AddField(QStringLiteral("TOTAL"), FieldType::Float, 0, db::FieldKind::Calculated);
    // The lookup field matches CLIENTE against CODIGO in clientes and shows that row's NOMBRE.
    db::Field& nombre = facturas.AddField(QStringLiteral("NOMBRECLIENTE"), FieldType::String, 30,
                                          db::FieldKind::Lookup);
    nombre.SetLookupDataSet(&clientes);
    nombre.SetKeyFields(QStringLiteral("CLIENTE"));
    nombre.SetLookupKeyFields(QStringLiteral("CODIGO"));
    nombre.SetLookupResultField(QStringLiteral("NOMBRE"));
    facturas.OnCalcFields = [](db::DataSet& ds) {
        ds.FieldByName(QStringLiteral("TOTAL"))
            .SetAsFloat(ds.FieldByName(QStringLiteral("BASE")).AsFloat() * 1.21);
    };
    facturas.Open();
    facturas.Append();
    facturas.FieldByName(QStringLiteral("CLIENTE")).SetAsInteger(2);
    facturas.FieldByName(QStringLiteral("BASE")).SetAsFloat(100);
    // OnCalcFields has already run while the row is still being appended: 100 * 1.21 = 121.
    EXPECT_DOUBLE_EQ(facturas.FieldByName(QStringLiteral("TOTAL")).AsFloat(), 121.0);
    facturas.Post();
    facturas.Append();
    facturas.FieldByName(QStringLiteral("CLIENTE")).SetAsInteger(5);
    // Client 5 does not exist, so this row's lookup is null when read by cursor and invalid when
    // read through ValueAt.
    facturas.Post();

    facturas.First();
    EXPECT_EQ(facturas.FieldByName(QStringLiteral("NOMBRECLIENTE")).AsString(),
              QStringLiteral("Óptica Sol"));
    EXPECT_DOUBLE_EQ(facturas.FieldByName(QStringLiteral("TOTAL")).AsFloat(), 121.0);
    EXPECT_EQ(facturas.ValueAt(0, nombre).toString(), QStringLiteral("Óptica Sol"));
    EXPECT_EQ(facturas.ValueAt(1, nombre).isValid(), false);
    facturas.Next();
    EXPECT_EQ(facturas.FieldByName(QStringLiteral("NOMBRECLIENTE")).IsNull(), true);
    EXPECT_THROW(facturas.FieldByName(QStringLiteral("TOTAL")).SetAsFloat(1), db::Error);

    // A lookup dataset that is closed gives null until it is reopened.
    clientes.Close();
    facturas.First();
    EXPECT_EQ(facturas.FieldByName(QStringLiteral("NOMBRECLIENTE")).IsNull(), true);
    EXPECT_EQ(clientes.RecordCount(), 0);
}

// A subclass as the component library writes them: its own work around the inherited step.
class ZeroingTable : public db::MemoryData {
public:
    // DoBeforePost writes through this pointer, so the test sets it before any Post.
    QStringList* log = nullptr;

protected:
    // The inherited step runs OnNewRecord, which sets 5. Setting 0 afterwards makes this override
    // win. Values set during the new-record step leave Modified false.
    void DoOnNewRecord() override
    {
        MemoryData::DoOnNewRecord();
        FieldByName(QStringLiteral("IMPORTE")).SetAsFloat(0);
    }
    // The log is written before the inherited call, so this entry comes before the BeforePost
    // event.
    void DoBeforePost() override
    {
        *log << QStringLiteral("own before post");
        MemoryData::DoBeforePost();
    }
};

// Open raises no scroll events. Append raises BeforeInsert, BeforeScroll, OnNewRecord,
// AfterInsert, AfterScroll; Post raises its own step, then BeforePost, AfterPost; Delete raises
// BeforeDelete, BeforeScroll, AfterDelete, AfterScroll.
TEST(DataSetSteps, OverridesRunAroundTheEvents)
{
    QStringList log;
    ZeroingTable table;
    table.log = &log;
    table.AddField(QStringLiteral("IMPORTE"), FieldType::Float);
    // Each handler captures the log by reference and the literal's pointer by value.
    auto record = [&](const char* what) { return [&log, what](db::DataSet&) { log << QString::fromLatin1(what); }; };
    table.BeforeOpen = record("BeforeOpen");
    table.AfterOpen = record("AfterOpen");
    table.BeforeInsert = record("BeforeInsert");
    table.AfterInsert = record("AfterInsert");
    table.BeforeScroll = record("BeforeScroll");
    table.AfterScroll = record("AfterScroll");
    table.BeforePost = record("BeforePost");
    table.AfterPost = record("AfterPost");
    table.BeforeDelete = record("BeforeDelete");
    table.AfterDelete = record("AfterDelete");
    table.BeforeClose = record("BeforeClose");
    table.AfterClose = record("AfterClose");
    table.OnNewRecord = [&log](db::DataSet& ds) {
        log << QStringLiteral("OnNewRecord");
        ds.FieldByName(QStringLiteral("IMPORTE")).SetAsFloat(5);
    };
    table.Open();
    table.Append();
    EXPECT_EQ(table.FieldByName(QStringLiteral("IMPORTE")).AsFloat(), 0.0);
    EXPECT_EQ(table.Modified(), false);
    table.Post();
    table.Delete();
    table.Close();
    EXPECT_EQ(log, (QStringList{"BeforeOpen", "AfterOpen", "BeforeInsert", "BeforeScroll",
                                "OnNewRecord", "AfterInsert", "AfterScroll", "own before post",
                                "BeforePost", "AfterPost", "BeforeDelete", "BeforeScroll",
                                "AfterDelete", "AfterScroll", "BeforeClose", "AfterClose"}));
}

// Records the name of each notification in order, so a test can compare the whole sequence.
class RecordingLink : public db::DataLink {
public:
    QStringList events;

protected:
    void activeChanged() override { events << QStringLiteral("active"); }
    void stateChanged() override { events << QStringLiteral("state"); }
    void dataSetChanged() override { events << QStringLiteral("dataSet"); }
    void dataSetScrolled(int distance) override { events << QStringLiteral("scrolled %1").arg(distance); }
    void recordChanged() override { events << QStringLiteral("record"); }
    void fieldChanged(db::Field& f) override { events << QStringLiteral("field ") + f.FieldName(); }
    void updateRecord() override { events << QStringLiteral("update"); }
};

// The link may be notified while it is attached, so the list is cleared first. Edit reports state
// and then the record; Post asks the links for pending edits with update before BeforePost runs,
// then reports state and dataSet; Next reports scrolled with a distance of 1.
TEST_F(DataSetTest, DataLinkNotificationsForAPost)
{
    db::DataSource source(&table);
    RecordingLink link;
    link.SetDataSource(&source);
    table.BeforePost = [&](db::DataSet&) { link.events << QStringLiteral("BeforePost"); };
    table.AfterPost = [&](db::DataSet&) { link.events << QStringLiteral("AfterPost"); };
    link.events.clear();

    table.Edit();
    table.FieldByName(QStringLiteral("NOMBRE")).SetAsString(QStringLiteral("Ángela"));
    table.Post();
    table.Next();
    EXPECT_EQ(link.events,
              (QStringList{"state", "record", "field NOMBRE", "update", "BeforePost", "state",
                           "dataSet", "AfterPost", "scrolled 1"}));
    EXPECT_EQ(link.Active(), true);
}

// A control that holds typed text until the dataset asks for it.
class EditLink : public db::DataLink {
public:
    QString pending;

protected:
    void updateRecord() override
    {
        if (!pending.isEmpty())
            GetDataSet()->FieldByName(QStringLiteral("NOMBRE")).SetAsString(pending);
        pending.clear();
    }
};

// The row was not modified by code, but Post still calls updateRecord. The link writes its text in
// that call, so it is stored.
TEST_F(DataSetTest, PendingTextOfAControlIsPostedAndLinksLeaveSafely)
{
    auto source = std::make_unique<db::DataSource>(&table);
    EditLink edit;
    edit.SetDataSource(source.get());
    table.Edit();
    edit.pending = QStringLiteral("Escrito");
    table.Next();   // leaving the row posts it, with what the control held
    table.Prior();
    EXPECT_EQ(table.FieldByName(QStringLiteral("NOMBRE")).AsString(), QStringLiteral("Escrito"));

    // A source that goes first leaves neither its links nor a detail pointing at it.
    db::MemoryData detail;
    detail.AddField(QStringLiteral("X"), FieldType::Integer);
    detail.SetMasterSource(source.get());
    // Destroying the source detaches the edit link and clears the detail's master. Opening the
    // detail and moving the table afterwards still work.
    source.reset();
    EXPECT_EQ(edit.GetDataSource(), nullptr);
    EXPECT_EQ(detail.MasterSource(), nullptr);
    detail.Open();
    table.Next();
    EXPECT_EQ(detail.Active(), true);
}

// DisableControls nests, and controls stay disabled until as many EnableControls calls have been
// made. Moves made meanwhile produce no link events. The final enable sends a single dataSet, and
// Close then reports active, leaving the link inactive.
TEST_F(DataSetTest, DisabledControlsHearOnlyTheFinalChange)
{
    db::DataSource source(&table);
    RecordingLink link;
    link.SetDataSource(&source);
    link.events.clear();
    table.DisableControls();
    table.DisableControls();
    EXPECT_EQ(table.ControlsDisabled(), true);
    table.Next();
    table.Last();
    table.EnableControls();
    EXPECT_EQ(link.events, QStringList());
    table.EnableControls();
    EXPECT_EQ(table.ControlsDisabled(), false);
    EXPECT_EQ(link.events, QStringList{"dataSet"});
    table.Close();
    EXPECT_EQ(link.events, (QStringList{"dataSet", "active"}));
    EXPECT_EQ(link.Active(), false);
}

} // namespace
