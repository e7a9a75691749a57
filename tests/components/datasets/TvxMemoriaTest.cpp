/*
 * Runs the same checks on the two in-memory tables, TvxRxMemoryData and TvxMemoryTable, through a
 * typed test suite. It then checks what only TvxRxMemoryData does: it reports a failing BeforeOpen
 * and opens anyway, and it sorts on several keys. Every table gets its fields from declarar before
 * Open, and the recorder catches the texts shown. The sort tests walk the rows in cursor order and
 * compare them with the order expected from the inputs.
 */
#include "MensajesGrabados.h"

#include "TvxMemoryTable.h"
#include "TvxRxMemoryData.h"

#include "db/Error.h"

#include <gtest/gtest.h>

namespace {

// Adds four fields, one of each type the default-value checks need: a ten-character text, a float,
// a small integer and an integer.
template <class Tabla>
void declarar(Tabla& tabla)
{
    tabla.AddField(QStringLiteral("NOMBRE"), db::FieldType::String, 10);
    tabla.AddField(QStringLiteral("IMPORTE"), db::FieldType::Float);
    tabla.AddField(QStringLiteral("TIPO"), db::FieldType::SmallInt);
    tabla.AddField(QStringLiteral("NUMERO"), db::FieldType::Integer);
}

template <class Tabla>
class TvxMemoriaTest : public ::testing::Test {
protected:
    MensajesGrabados mensajes;
};

using Tablas = ::testing::Types<TvxRxMemoryData, TvxMemoryTable>;
// Each TYPED_TEST below runs once for each of the two table types.
TYPED_TEST_SUITE(TvxMemoriaTest, Tablas);

TYPED_TEST(TvxMemoriaTest, NewRecordsHaveFloatsAndSmallIntegersAtZeroWhateverTheEventSets)
{
    TypeParam tabla(QStringLiteral("TSeleccion"));
    declarar(tabla);
    // The event sets all three numbers, yet after Append the float and the small integer read 0
    // while the integer keeps 3, so those two types are zeroed after OnNewRecord.
    tabla.OnNewRecord = [](db::DataSet& ds) {
        ds.FieldByName(QStringLiteral("IMPORTE")).SetAsFloat(9.5);
        ds.FieldByName(QStringLiteral("TIPO")).SetAsInteger(3);
        ds.FieldByName(QStringLiteral("NUMERO")).SetAsInteger(3);
    };
    tabla.Open();
    tabla.Append();
    EXPECT_EQ(tabla.FieldByName(QStringLiteral("IMPORTE")).Value(), QVariant(0.0));
    EXPECT_EQ(tabla.FieldByName(QStringLiteral("TIPO")).Value(), QVariant(0));
    EXPECT_EQ(tabla.FieldByName(QStringLiteral("NUMERO")).Value(), QVariant(3));
    EXPECT_EQ(tabla.FieldByName(QStringLiteral("NOMBRE")).IsNull(), true);
    tabla.Post();
    // Field names match ignoring case.
    EXPECT_EQ(tabla.EsCampoValido(QStringLiteral("importe")), true);
    EXPECT_EQ(tabla.EsCampoValido(QStringLiteral("FECHA")), false);
}

TYPED_TEST(TvxMemoriaTest, DeletingCancelsAnEditAndAnEmptyTableRaisesNoBeforeDelete)
{
    TypeParam tabla(QStringLiteral("TSeleccion"));
    declarar(tabla);
    int avisos = 0;
    tabla.BeforeDelete = [&avisos](db::DataSet&) { ++avisos; };
    tabla.Open();
    // Deleting from an empty table throws db::Error before BeforeDelete runs.
    EXPECT_THROW(tabla.Delete(), db::Error);
    EXPECT_EQ(avisos, 0);

    for (const char* nombre : {"Uno", "Dos"}) {
        tabla.Append();
        tabla.FieldByName(QStringLiteral("NOMBRE")).SetAsString(QString::fromUtf8(nombre));
        tabla.Post();
    }
    tabla.First();
    tabla.Edit();
    tabla.FieldByName(QStringLiteral("NOMBRE")).SetAsString(QStringLiteral("Cambiado"));
    // Delete cancels the pending edit of Uno and removes that row, so BeforeDelete runs once and
    // Dos is the only row left.
    tabla.Delete();
    EXPECT_EQ(avisos, 1);
    EXPECT_EQ(tabla.RecordCount(), 1);
    EXPECT_EQ(tabla.FieldByName(QStringLiteral("NOMBRE")).AsString(), QStringLiteral("Dos"));
}

TEST(TvxRxMemoryDataTest, ErrorsBeforeOpeningAreShownAndTheOpeningGoesOn)
{
    MensajesGrabados mensajes;
    TvxRxMemoryData tabla(QStringLiteral("TSeleccion"));
    declarar(tabla);
    tabla.BeforeOpen = [](db::DataSet&) { throw db::Error(QStringLiteral("sin datos")); };
    // TvxRxMemoryData catches the BeforeOpen error, shows it prefixed with the event's name and
    // goes on opening.
    tabla.Open();
    EXPECT_EQ(tabla.Active(), true);
    EXPECT_EQ(mensajes.textos, QStringList{QStringLiteral("Error en DoBeforeOpen: sin datos")});

    TvxMemoryTable otra(QStringLiteral("TLineasAlbaran"));
    declarar(otra);
    // The same handler on TvxMemoryTable propagates the error, and the table stays closed.
    otra.BeforeOpen = tabla.BeforeOpen;
    EXPECT_THROW(otra.Open(), db::Error);
    EXPECT_EQ(otra.Active(), false);
}

TEST(TvxRxMemoryDataTest, SortsOnSeveralKeys)
{
    TvxRxMemoryData tabla(QStringLiteral("TSeleccion"));
    declarar(tabla);
    tabla.Open();
    const struct {
        const char* nombre;
        int tipo;
        double importe;
    } filas[] = {{"b", 1, 3}, {"A", 2, 1}, {"a", 1, 2}, {"B", 1, 1}, {"a", 1, 1}};
    for (const auto& f : filas) {
        tabla.Append();
        tabla.FieldByName(QStringLiteral("NOMBRE")).SetAsString(QString::fromUtf8(f.nombre));
        tabla.FieldByName(QStringLiteral("TIPO")).SetAsInteger(f.tipo);
        tabla.FieldByName(QStringLiteral("IMPORTE")).SetAsFloat(f.importe);
        tabla.Post();
    }
    // As the expected orders here and below show, the second argument true compares texts ignoring
    // case and the third false sorts ascending. Tied names such as a and A fall back to TIPO and
    // then IMPORTE, giving a11, a12, A21.
    tabla.SortOnFields(QStringLiteral("nombre;TIPO;Importe"), true, false);
    QStringList orden;
    for (tabla.First(); !tabla.Eof(); tabla.Next())
        orden.append(tabla.FieldByName(QStringLiteral("NOMBRE")).AsString()
                     + tabla.FieldByName(QStringLiteral("TIPO")).AsString()
                     + tabla.FieldByName(QStringLiteral("IMPORTE")).AsString());
    EXPECT_EQ(orden, (QStringList{"a11", "a12", "A21", "B11", "b13"}));
}

// Texts sharing their first eight characters, empty and null texts, negative amounts and zero:
// the order is the one of comparing the whole values.
TEST(TvxRxMemoryDataTest, SortsLongTextsNullsAndSignedNumbersByTheirWholeValue)
{
    TvxRxMemoryData tabla(QStringLiteral("TSeleccion"));
    tabla.AddField(QStringLiteral("NOMBRE"), db::FieldType::String, 30);
    tabla.AddField(QStringLiteral("IMPORTE"), db::FieldType::Float);
    tabla.Open();
    const struct {
        const char* nombre;   // nullptr: null
        double importe;
    } filas[] = {{"Proveedor B", 1},   {"proveedor a2", -0.5}, {"PROVEEDOR A1", 2},
                 {"proveedor a1", -3}, {nullptr, 7},           {"", 0},
                 {"Proveedor", -0.0},  {"proveedor a10", 5},   {"Proveedor A1", -1e300}};
    for (const auto& f : filas) {
        tabla.Append();
        // A null name leaves NOMBRE unset, so that row keeps a null text.
        if (f.nombre)
            tabla.FieldByName(QStringLiteral("NOMBRE")).SetAsString(QString::fromUtf8(f.nombre));
        tabla.FieldByName(QStringLiteral("IMPORTE")).SetAsFloat(f.importe);
        tabla.Post();
    }
    auto orden = [&tabla] {
        QStringList texto;
        for (tabla.First(); !tabla.Eof(); tabla.Next())
            texto.append(tabla.FieldByName(QStringLiteral("NOMBRE")).AsString() + QLatin1Char('|')
                         + tabla.FieldByName(QStringLiteral("IMPORTE")).AsString());
        return texto;
    };
    // Sorting ascending and ignoring case, the three A1 names tie and are ordered by IMPORTE
    // (-1E300, -3, 2). proveedor a10 falls between a1 and a2 because whole texts are compared, and
    // -0.0 reads as 0.
    tabla.SortOnFields(QStringLiteral("NOMBRE;IMPORTE"), true, false);
    // Null and empty texts both read as ""; the null one sorts first.
    EXPECT_EQ(orden(), (QStringList{"|7", "|0", "Proveedor|0", "Proveedor A1|-1E300", "proveedor a1|-3",
                                    "PROVEEDOR A1|2", "proveedor a10|5", "proveedor a2|-0,5",
                                    "Proveedor B|1"}));
    // Sorting descending on IMPORTE puts 7 first and -1E300 last.
    tabla.SortOnFields(QStringLiteral("IMPORTE"), true, true);
    EXPECT_EQ(orden().first(), QStringLiteral("|7"));
    EXPECT_EQ(orden().last(), QStringLiteral("Proveedor A1|-1E300"));
    // Sorting ascending with case, uppercase sorts before lowercase after the null and empty
    // names. So PROVEEDOR A1 precedes Proveedor, which precedes Proveedor A1 and Proveedor B.
    tabla.SortOnFields(QStringLiteral("NOMBRE"), false, false);
    EXPECT_EQ(orden().mid(2, 4), (QStringList{"PROVEEDOR A1|2", "Proveedor|0", "Proveedor A1|-1E300",
                                              "Proveedor B|1"}));
}

} // namespace
