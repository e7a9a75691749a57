/*
 * Checks the link between one field of a dataset and a control, using a Control reduced to its
 * text. The link calls OnDataChange to show the field, OnEditingChange when editing starts or
 * stops, and OnUpdateData to write the text back. The fixture fills a two-row in-memory table. The
 * tests follow cursor moves, writes made by others, close and reopen, typed text going through
 * Edit and Post, read-only and auto-edit, and a link that outlives its data source.
 */
#include "db/DataLink.h"
#include "db/MemoryData.h"
#include "ui/FieldDataLink.h"

#include <gtest/gtest.h>

namespace {

using db::FieldType;

// A control reduced to its text: shows the field, writes the text back when asked.
struct Control {
    explicit Control(db::DataSource& source, const QString& field)
    {
        link.OnDataChange = [this] {
            // A null field, as after Close, is shown as "-".
            shown.append(link.GetField() ? link.GetField()->Text() : QStringLiteral("-"));
            text = shown.last();
        };
        link.OnEditingChange = [this] { editing.append(link.Editing()); };
        // The link calls this when its pending text must reach the field; Post triggers it, as the
        // second test shows.
        link.OnUpdateData = [this] { link.GetField()->SetText(text); };
        link.SetDataSource(&source);
        link.SetFieldName(field);
    }

    // Acts like a keystroke: the text is taken and the link marked modified only when Edit()
    // accepts, which it refuses for a read-only link or with auto-edit off in Browse.
    void type(const QString& t)
    {
        if (link.Edit()) {
            text = t;
            link.Modified();
        }
    }

    ui::FieldDataLink link;
    QString text;
    QStringList shown;
    QList<bool> editing;
};

class FieldDataLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        table.AddField(QStringLiteral("CODIGO"), FieldType::String, 10);
        table.AddField(QStringLiteral("IMPORTE"), FieldType::Float);
        table.Open();
        for (const char* c : {"A", "B"}) {
            table.Append();
            table.FieldByName(QStringLiteral("CODIGO")).SetAsString(QString::fromLatin1(c));
            table.Post();
        }
        table.First();
    }

    db::MemoryData table{QStringLiteral("T")};
    db::DataSource source{&table};
};

TEST_F(FieldDataLinkTest, FollowsTheCursorTheFieldAndTheState)
{
    // The field name is given in lower case, and the link still finds CODIGO.
    Control c(source, QStringLiteral("codigo"));
    EXPECT_EQ(c.text, QStringLiteral("A"));
    table.Next();
    EXPECT_EQ(c.text, QStringLiteral("B"));

    // Another writer of the field is shown at once.
    table.Edit();
    EXPECT_EQ(c.editing, (QList<bool>{true}));
    // A write straight to the field, not through the control, still fires OnDataChange.
    table.FieldByName(QStringLiteral("CODIGO")).SetAsString(QStringLiteral("B2"));
    EXPECT_EQ(c.text, QStringLiteral("B2"));
    table.Cancel();
    // Cancel ends the edit: OnEditingChange fires again with false, and the stored B is shown
    // again.
    EXPECT_EQ(c.editing, (QList<bool>{true, false}));
    EXPECT_EQ(c.text, QStringLiteral("B"));

    // Closing drops the field and shows "-"; reopening finds the field by its name again.
    table.Close();
    EXPECT_EQ(c.link.GetField(), nullptr);
    EXPECT_EQ(c.text, QStringLiteral("-"));
    table.Open();
    EXPECT_NE(c.link.GetField(), nullptr);
}

TEST_F(FieldDataLinkTest, TypedTextPostsThroughTheDataSetAndRespectsReadOnly)
{
    Control c(source, QStringLiteral("IMPORTE"));
    // Written with a decimal comma, which the field's text conversion reads as 12.5.
    c.type(QStringLiteral("12,5"));
    EXPECT_EQ(table.State(), db::DataSetState::Edit);
    EXPECT_TRUE(c.link.IsModified());
    table.Post();   // the pending text is written before the post
    EXPECT_EQ(table.FieldByName(QStringLiteral("IMPORTE")).AsFloat(), 12.5);
    EXPECT_FALSE(c.link.IsModified());

    c.link.SetReadOnly(true);
    c.type(QStringLiteral("1"));
    // The read-only link's Edit refuses, so the dataset is still in Browse.
    EXPECT_EQ(table.State(), db::DataSetState::Browse);

    c.link.SetReadOnly(false);
    // With auto-edit off, typing in Browse starts no edit, so IMPORTE keeps 12.5.
    source.SetAutoEdit(false);
    c.type(QStringLiteral("1"));
    EXPECT_EQ(table.State(), db::DataSetState::Browse);
    EXPECT_EQ(table.FieldByName(QStringLiteral("IMPORTE")).AsFloat(), 12.5);
}

} // namespace

namespace {

TEST(FieldDataLinkLifetime, FieldIsGoneWithTheSource)
{
    db::MemoryData table(QStringLiteral("T"));
    table.AddField(QStringLiteral("CODIGO"), db::FieldType::String, 10);
    table.Open();
    ui::FieldDataLink link;
    {
        // The source is destroyed at the end of this block while the link lives on, and the link
        // must then let go of both the source and the field.
        db::DataSource source(&table);
        link.SetDataSource(&source);
        link.SetFieldName(QStringLiteral("CODIGO"));
        EXPECT_NE(link.GetField(), nullptr);
    }
    EXPECT_EQ(link.GetDataSource(), nullptr);
    EXPECT_EQ(link.GetField(), nullptr);
    EXPECT_FALSE(link.CanModify());
}

} // namespace
