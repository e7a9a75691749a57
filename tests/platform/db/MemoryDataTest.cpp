/*
 * Exercises db::MemoryData, an in-memory table whose fields are added before Open. The fixture
 * defines four fields, appends rows with add and reads them back in dataset order with order(),
 * which walks First/Next and collects column N. The tests cover multi-key sorting (stability,
 * case, direction, null numbers, texts longer than eight characters), keeping the current record
 * across a sort, emptying through EmptyTable and Close/Open, and copying structure and rows from
 * another dataset.
 */
#include "db/Error.h"
#include "db/MemoryData.h"

#include <gtest/gtest.h>

namespace {

using db::FieldType;

class MemoryDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        table.AddField(QStringLiteral("N"), FieldType::Integer);
        // SERIE has size 10. CopyStructureAndLoadFromDataSet shows a longer string being cut to
        // its first ten characters.
        table.AddField(QStringLiteral("SERIE"), FieldType::String, 10);
        table.AddField(QStringLiteral("NUMERO"), FieldType::Integer);
        table.AddField(QStringLiteral("FECHA"), FieldType::Date);
        table.Open();
    }

    void add(int n, const QString& serie, QVariant numero, QDate fecha)
    {
        table.Append();
        table.FieldByName(QStringLiteral("N")).SetAsInteger(n);
        table.FieldByName(QStringLiteral("SERIE")).SetAsString(serie);
        // NUMERO takes a QVariant so a row can store a null number through SetValue, as row 5
        // does.
        table.FieldByName(QStringLiteral("NUMERO")).SetValue(numero);
        table.FieldByName(QStringLiteral("FECHA")).SetAsDate(fecha);
        table.Post();
    }

    QList<int> order()
    {
        QList<int> list;
        // order() leaves the cursor at Eof, so each caller repositions before reading fields.
        for (table.First(); !table.Eof(); table.Next())
            list << table.FieldByName(QStringLiteral("N")).AsInteger();
        return list;
    }

    db::MemoryData table{QStringLiteral("vxRxSeleccion")};
};

TEST_F(MemoryDataTest, SortOnFieldsIsStableAndHonoursCaseAndDirection)
{
    // Rows 2 and 6 are equal in every key, and rows 1 and 5 differ only in row 5's null NUMERO.
    // Their relative order in the results shows whether the sort is stable and where nulls go.
    add(1, QStringLiteral("b"), 2, QDate(2024, 1, 2));
    add(2, QStringLiteral("A"), 5, QDate(2024, 1, 1));
    add(3, QStringLiteral("B"), 1, QDate(2024, 1, 3));
    add(4, QStringLiteral("a"), 5, QDate(2023, 12, 31));
    add(5, QStringLiteral("b"), QVariant(), QDate(2024, 1, 2));
    add(6, QStringLiteral("A"), 5, QDate(2024, 1, 1));

    struct Case {
        const char* name;
        QString fields;
        bool caseInsensitive;
        bool descending;
        QList<int> expected;
    };
    const Case cases[] = {
        {"one key ignoring case keeps entry order of equals", QStringLiteral("SERIE"), true, false,
         {2, 4, 6, 1, 3, 5}},
        {"one key with case: capitals first", QStringLiteral("SERIE"), false, false,
         {2, 6, 3, 4, 1, 5}},
        {"two keys, null numbers first", QStringLiteral("SERIE;NUMERO"), true, false,
         {2, 4, 6, 5, 3, 1}},
        {"three keys", QStringLiteral("SERIE;NUMERO;FECHA"), true, false, {4, 2, 6, 5, 3, 1}},
        {"descending keeps equals in entry order", QStringLiteral("SERIE;NUMERO"), true, true,
         {1, 3, 5, 2, 4, 6}},
        {"date key", QStringLiteral("FECHA"), true, false, {4, 2, 6, 1, 5, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the entry order, so stability is measured against it.
        table.SortOnFields(QStringLiteral("N"), true, false);
        // Worked trace for the descending two-key case: the "b" group comes first, ordered by
        // NUMERO descending as 1 (2), 3 (1), 5 (null). The equal "A"/"a" rows follow as 2, 4, 6 in
        // entry order.
        table.SortOnFields(c.fields, c.caseInsensitive, c.descending);
        EXPECT_EQ(order(), c.expected);
    }
    // An unknown field name makes SortOnFields throw db::FieldNotFound.
    EXPECT_THROW(table.SortOnFields(QStringLiteral("NADA")), db::FieldNotFound);
}

// Texts that agree in their first eight characters are ordered by the rest of them, with and
// without a second key, case ignored or not.
TEST_F(MemoryDataTest, SortOrdersTextsPastTheirFirstEightCharacters)
{
    add(1, QStringLiteral("ABCDEFGHJ"), 1, {});
    add(2, QStringLiteral("ABCDEFGHI"), 1, {});
    add(3, QStringLiteral("ABCDEFGH"), 1, {});
    add(4, QStringLiteral("abcdefghia"), 1, {});
    add(5, QStringLiteral("ABCDEFGHI"), 0, {});
    table.SortOnFields(QStringLiteral("SERIE"), true, false);
    // With case ignored, the shorter "ABCDEFGH" (3) comes first. It is followed by "ABCDEFGHI" as
    // rows 2 and 5 in entry order, then "abcdefghia" (4), then "ABCDEFGHJ" (1).
    EXPECT_EQ(order(), (QList<int>{3, 2, 5, 4, 1}));
    table.SortOnFields(QStringLiteral("N"));
    table.SortOnFields(QStringLiteral("SERIE;NUMERO"), false, false);
    // With case honoured, capitals come first. NUMERO splits the two "ABCDEFGHI" rows as 5 (0)
    // before 2 (1), and the lower-case row 4 comes last.
    EXPECT_EQ(order(), (QList<int>{3, 5, 2, 1, 4}));
}

TEST_F(MemoryDataTest, SortKeepsTheCurrentRecord)
{
    add(1, QStringLiteral("c"), 1, {});
    add(2, QStringLiteral("a"), 1, {});
    add(3, QStringLiteral("b"), 1, {});
    table.First();
    // Before the sort the current record is N=1 ("c"). After the sort that row is third, so the
    // cursor has followed the record and RecNo counts from 1.
    table.SortOnFields(QStringLiteral("SERIE"));
    EXPECT_EQ(table.FieldByName(QStringLiteral("N")).AsInteger(), 1);
    EXPECT_EQ(table.RecNo(), 3);
}

TEST_F(MemoryDataTest, CloseOpenAndEmptyTableEmptyIt)
{
    add(1, QStringLiteral("a"), 1, {});
    add(2, QStringLiteral("b"), 1, {});
    // EmptyTable removes the rows but leaves the table active. Close followed by Open also drops
    // the row added since, yet keeps all four fields.
    table.EmptyTable();
    EXPECT_EQ(table.RecordCount(), 0);
    EXPECT_EQ(table.Active(), true);
    add(3, QStringLiteral("c"), 1, {});
    table.Close();
    table.Open();
    EXPECT_EQ(table.RecordCount(), 0);
    EXPECT_EQ(table.FieldCount(), 4);
}

TEST_F(MemoryDataTest, CopyStructureAndLoadFromDataSet)
{
    add(1, QStringLiteral("Serie A, muy larga"), 7, QDate(2024, 5, 6));
    add(2, QStringLiteral("B"), 8, {});
    // The source is left on its second row so the final check can show that LoadFromDataSet does
    // not move it.
    table.First();
    table.Next();

    db::MemoryData copy(QStringLiteral("Copia"));
    copy.CopyStructure(table);
    EXPECT_EQ(copy.FieldNames(), (QStringList{"N", "SERIE", "NUMERO", "FECHA"}));
    EXPECT_EQ(copy.FieldByName(QStringLiteral("SERIE")).Size(), 10);
    // LoadFromDataSet returns the number of rows copied. Afterwards the copy's current record is
    // the first row, its SERIE cut to ten characters.
    EXPECT_EQ(copy.LoadFromDataSet(table), 2);
    EXPECT_EQ(copy.RecordCount(), 2);
    EXPECT_EQ(copy.FieldByName(QStringLiteral("SERIE")).AsString(), QStringLiteral("Serie A, m"));
    EXPECT_EQ(copy.FieldByName(QStringLiteral("FECHA")).AsDate(), QDate(2024, 5, 6));
    // The source keeps its position.
    EXPECT_EQ(table.FieldByName(QStringLiteral("N")).AsInteger(), 2);
}

} // namespace
