/*
 * Tests how a field of an in-memory dataset stores, converts, checks and shows its value. SetUp
 * declares one field of each kind, opens the table and appends a record, so every test begins in
 * Insert state with all six fields null. The tests set values through the typed setters, SetValue
 * or SetText, and read them back through the typed getters, Text and DisplayText. Some tests also
 * hang validate, change or text hooks on a single field.
 */
#include "db/Error.h"
#include "db/MemoryData.h"
#include "fmt/Conversion.h"

#include <gtest/gtest.h>

namespace {

using db::FieldType;

class FieldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        table.AddField(QStringLiteral("NOMBRE"), FieldType::String, 5);
        table.AddField(QStringLiteral("CANTIDAD"), FieldType::Integer);
        table.AddField(QStringLiteral("IMPORTE"), FieldType::Float);
        table.AddField(QStringLiteral("FECHA"), FieldType::Date);
        table.AddField(QStringLiteral("ACTIVO"), FieldType::Boolean);
        table.AddField(QStringLiteral("PEQUENO"), FieldType::SmallInt);
        table.Open();
        table.Append();
    }

    db::MemoryData table{QStringLiteral("Tabla")};
};

TEST_F(FieldTest, NullReadsAsEmptyOrZero)
{
    EXPECT_EQ(table.FieldByName(QStringLiteral("NOMBRE")).AsString(), QString());
    EXPECT_EQ(table.FieldByName(QStringLiteral("CANTIDAD")).AsInteger(), 0);
    EXPECT_EQ(table.FieldByName(QStringLiteral("IMPORTE")).AsFloat(), 0.0);
    // A null float reads as 0.0 through AsFloat, but as an empty string, not "0", through
    // AsString.
    EXPECT_EQ(table.FieldByName(QStringLiteral("IMPORTE")).AsString(), QString());
    EXPECT_EQ(table.FieldByName(QStringLiteral("ACTIVO")).AsBoolean(), false);
    EXPECT_EQ(table.FieldByName(QStringLiteral("FECHA")).AsDateTime().isValid(), false);
    EXPECT_EQ(table.FieldByName(QStringLiteral("FECHA")).IsNull(), true);
}

TEST_F(FieldTest, StringIsCutToItsSizeOnAssignment)
{
    // Field lookup ignores case: nombre finds NOMBRE.
    db::Field& nombre = table.FieldByName(QStringLiteral("nombre"));
    // Añadido is seven characters and NOMBRE holds five, so the value is cut on assignment, not on
    // Post.
    nombre.SetAsString(QStringLiteral("Añadido"));
    EXPECT_EQ(nombre.AsString(), QStringLiteral("Añadi"));
    // A value that is not a string is turned into text first and then cut: 123456789 keeps 12345.
    nombre.SetValue(QVariant(123456789));
    EXPECT_EQ(nombre.AsString(), QStringLiteral("12345"));
    table.Post();
    EXPECT_EQ(nombre.AsString(), QStringLiteral("12345"));
}

TEST_F(FieldTest, ConversionsBetweenTypes)
{
    struct Case {
        const char* field;
        QVariant assigned;
        QString asString;
        double asFloat;
    };
    // Floats print with a decimal comma and no trailing zeros; the integer field trims the spaces
    // around 42 and turns an assigned 2.5 into 3; a boolean prints True and reads as 1; -32768 is
    // accepted by the SmallInt.
    const Case cases[] = {
        {"IMPORTE", 1234.5, QStringLiteral("1234,5"), 1234.5},
        {"IMPORTE", QStringLiteral("0,25"), QStringLiteral("0,25"), 0.25},
        {"IMPORTE", -0.1, QStringLiteral("-0,1"), -0.1},
        {"IMPORTE", 0.0, QStringLiteral("0"), 0.0},
        {"CANTIDAD", QStringLiteral(" 42 "), QStringLiteral("42"), 42.0},
        {"CANTIDAD", 2.5, QStringLiteral("3"), 3.0},
        {"ACTIVO", true, QStringLiteral("True"), 1.0},
        {"PEQUENO", -32768, QStringLiteral("-32768"), -32768.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // Both traces name the failing case, since field names repeat across the rows.
        SCOPED_TRACE(c.assigned.toString().toStdString());
        db::Field& f = table.FieldByName(QString::fromLatin1(c.field));
        f.SetValue(c.assigned);
        EXPECT_EQ(f.AsString(), c.asString);
        EXPECT_EQ(f.AsFloat(), c.asFloat);
    }
    db::Field& fecha = table.FieldByName(QStringLiteral("FECHA"));
    // Dates are read and printed as day/month/year: 05/03/2024 is 5 March.
    fecha.SetAsString(QStringLiteral("05/03/2024"));
    EXPECT_EQ(fecha.AsDate(), QDate(2024, 3, 5));
    EXPECT_EQ(fecha.AsString(), QStringLiteral("05/03/2024"));
}

TEST_F(FieldTest, BadValuesAreRejectedAndKeepTheOldValue)
{
    db::Field& cantidad = table.FieldByName(QStringLiteral("CANTIDAD"));
    cantidad.SetAsInteger(7);
    // A trailing letter is rejected by the conversion, and so is a dot used as a thousands
    // separator.
    EXPECT_THROW(cantidad.SetAsString(QStringLiteral("7a")), fmt::ConversionError);
    EXPECT_THROW(table.FieldByName(QStringLiteral("IMPORTE")).SetAsString(QStringLiteral("1.234,5")),
                 fmt::ConversionError);
    // 40000 is outside the SmallInt range, which throws a db::Error rather than a conversion
    // error.
    EXPECT_THROW(table.FieldByName(QStringLiteral("PEQUENO")).SetAsInteger(40000), db::Error);
    // None of the rejected assignments touched CANTIDAD's earlier 7.
    EXPECT_EQ(cantidad.AsInteger(), 7);
    // An empty string clears the field to null instead of failing to convert.
    cantidad.SetAsString(QString());
    EXPECT_EQ(cantidad.IsNull(), true);
}

TEST_F(FieldTest, UnknownFieldThrowsItsOwnType)
{
    try {
        // FieldByName throws db::FieldNotFound carrying the name asked for, while FindField
        // returns nullptr for that name and matches other names without regard to case.
        table.FieldByName(QStringLiteral("NOEXISTE"));
        FAIL() << "no exception";
    } catch (const db::FieldNotFound& e) {
        EXPECT_EQ(e.fieldName(), QStringLiteral("NOEXISTE"));
        EXPECT_EQ(e.message(), QStringLiteral("Field 'NOEXISTE' not found"));
    }
    EXPECT_EQ(table.FindField(QStringLiteral("NOEXISTE")), nullptr);
    EXPECT_EQ(table.FindField(QStringLiteral("cantidad")),
              &table.FieldByName(QStringLiteral("CANTIDAD")));
}

TEST_F(FieldTest, SettingOutsideEditOrReadOnlyThrows)
{
    table.FieldByName(QStringLiteral("CANTIDAD")).SetAsInteger(1);
    table.Post();
    // After Post the dataset is no longer inserting or editing, and assignment throws until Edit.
    EXPECT_THROW(table.FieldByName(QStringLiteral("CANTIDAD")).SetAsInteger(2), db::Error);
    table.Edit();
    // A read-only field refuses assignment even in Edit state.
    table.FieldByName(QStringLiteral("NOMBRE")).SetReadOnly(true);
    EXPECT_THROW(table.FieldByName(QStringLiteral("NOMBRE")).SetAsString(QStringLiteral("x")),
                 db::Error);
}

TEST_F(FieldTest, ValidateRejectsAndChangeFollows)
{
    db::Field& cantidad = table.FieldByName(QStringLiteral("CANTIDAD"));
    QStringList seen;
    // OnValidate already sees the new value in the field and rejects it by throwing; the field
    // then reverts to 3 and OnChange is not called, so the log stops at validate -1.
    cantidad.OnValidate = [&](db::Field& f) {
        seen << QStringLiteral("validate %1").arg(f.AsInteger());
        if (f.AsInteger() < 0)
            throw db::Error(QStringLiteral("negative"));
    };
    cantidad.OnChange = [&](db::Field& f) { seen << QStringLiteral("change %1").arg(f.AsInteger()); };
    cantidad.SetAsInteger(3);
    EXPECT_THROW(cantidad.SetAsInteger(-1), db::Error);
    EXPECT_EQ(cantidad.AsInteger(), 3);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("validate 3"), QStringLiteral("change 3"),
                                 QStringLiteral("validate -1")}));
}

TEST_F(FieldTest, DisplayFormat)
{
    db::Field& importe = table.FieldByName(QStringLiteral("IMPORTE"));
    // DisplayText applies the format with dot thousands and comma decimals, while Text keeps the
    // plain conversion; a cleared field displays as empty.
    importe.SetDisplayFormat(QStringLiteral("#,##0.00"));
    importe.SetAsFloat(1234.5);
    EXPECT_EQ(importe.DisplayText(), QStringLiteral("1.234,50"));
    EXPECT_EQ(importe.Text(), QStringLiteral("1234,5"));
    importe.Clear();
    EXPECT_EQ(importe.DisplayText(), QString());
    db::Field& fecha = table.FieldByName(QStringLiteral("FECHA"));
    fecha.SetDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    fecha.SetAsDate(QDate(2024, 3, 5));
    EXPECT_EQ(fecha.DisplayText(), QStringLiteral("05/03/2024"));
}

TEST_F(FieldTest, TextHooks)
{
    db::Field& nombre = table.FieldByName(QStringLiteral("NOMBRE"));
    // OnSetText takes over SetText's own conversion and here stores the text upper-cased;
    // OnGetText serves both Text and DisplayText, which the display flag tells apart.
    nombre.OnSetText = [](db::Field& f, const QString& text) { f.SetAsString(text.toUpper()); };
    nombre.OnGetText = [](db::Field& f, QString& text, bool display) {
        text = display ? QLatin1Char('<') + f.AsString() + QLatin1Char('>') : f.AsString();
    };
    nombre.SetText(QStringLiteral("abc"));
    EXPECT_EQ(nombre.AsString(), QStringLiteral("ABC"));
    EXPECT_EQ(nombre.Text(), QStringLiteral("ABC"));
    EXPECT_EQ(nombre.DisplayText(), QStringLiteral("<ABC>"));
}

} // namespace
