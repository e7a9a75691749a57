/*
 * Tests GuardarXML on three kinds of dataset: an in-memory selection, a memory table, and a
 * database dataset and query over the fixture's LINEAS table. Each test saves a packet into its
 * test folder and reads the bytes back with leer. It checks exact fragments of the header, then
 * parses the packet with analizar to check field types and row attributes. The kinds differ in how
 * text is written: the in-memory packet drops accents but keeps ª, the memory table keeps them and
 * cuts strings at 255, and the database kinds write their own replacements. Saving must also leave
 * the current record and the enabled controls as they were.
 */
#include "BaseDePrueba.h"
#include "MensajesGrabados.h"

#include "TvxIBDataSet.h"
#include "TvxIBQuery.h"
#include "TvxMemoryTable.h"
#include "TvxRxMemoryData.h"

#include "db/DataLink.h"

#include <QFile>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

// An unreadable file gives empty bytes, so the checks that follow fail instead of the test
// stopping here.
QByteArray leer(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Each entry of campos is "attrname fieldtype"; filas keeps every ROW's attributes, one column per
// attribute.
struct Paquete {
    QStringList campos;               // attrname fieldtype
    QList<QXmlStreamAttributes> filas;
};

// Reads a packet back with an XML reader; a malformed packet fails the test.
Paquete analizar(const QByteArray& bytes)
{
    Paquete p;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("FIELD"))
            p.campos.append(xml.attributes().value(QLatin1String("attrname")).toString()
                            + QLatin1Char(' ')
                            + xml.attributes().value(QLatin1String("fieldtype")).toString());
        else if (xml.name() == QLatin1String("ROW"))
            p.filas.append(xml.attributes());
    }
    // This is EXPECT rather than ASSERT, since gtest's ASSERT macros can only be used in functions
    // returning void.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return p;
}

// Used for both memory table kinds, which share AddField, Open, Append, FieldByName and Post.
template <class Tabla>
void llenar(Tabla& tabla)
{
    tabla.AddField(QStringLiteral("NOMBRE"), db::FieldType::String, 300);
    tabla.AddField(QStringLiteral("IMPORTE"), db::FieldType::Float);
    tabla.AddField(QStringLiteral("NUMERO"), db::FieldType::Integer).SetRequired(true);
    tabla.AddField(QStringLiteral("ALTA"), db::FieldType::DateTime);
    tabla.AddField(QStringLiteral("DIA"), db::FieldType::Date);
    tabla.AddField(QStringLiteral("PAGADO"), db::FieldType::Boolean);
    tabla.Open();
    tabla.Append();
    // Holds &, <, " and Spanish letters, so escaping and each packet's character handling show in
    // the NOMBRE attribute.
    tabla.FieldByName(QStringLiteral("NOMBRE")).SetAsString(QStringLiteral("Muñoz & Cía <\"Peñón\"> 1ª"));
    tabla.FieldByName(QStringLiteral("IMPORTE")).SetAsFloat(1234.5);
    tabla.FieldByName(QStringLiteral("NUMERO")).SetAsInteger(7);
    // The 7 milliseconds appear as the last three digits: "20260102T14:05:09007".
    tabla.FieldByName(QStringLiteral("ALTA")).SetAsDateTime(QDateTime(QDate(2026, 1, 2), QTime(14, 5, 9, 7)));
    tabla.FieldByName(QStringLiteral("DIA")).SetAsDate(QDate(2026, 12, 31));
    tabla.FieldByName(QStringLiteral("PAGADO")).SetAsBoolean(true);
    tabla.Post();
    tabla.Append();
    // 300 characters: kept whole in the in-memory packet, cut to 255 in the memory table's.
    tabla.FieldByName(QStringLiteral("NOMBRE")).SetAsString(QString(300, QLatin1Char('x')));
    tabla.FieldByName(QStringLiteral("NUMERO")).SetAsInteger(8);
    // A midnight time is written as the date alone, "20260103"; IMPORTE, DIA and PAGADO stay unset
    // on this row.
    tabla.FieldByName(QStringLiteral("ALTA")).SetAsDateTime(QDateTime(QDate(2026, 1, 3), QTime(0, 0)));
    tabla.Post();
}

class GuardarXmlTest : public BaseDePrueba {
protected:
    MensajesGrabados mensajes;
};

TEST_F(GuardarXmlTest, InMemoryPacketIsWellFormedAndKeepsThePosition)
{
    TvxRxMemoryData tabla(QStringLiteral("TSeleccion"));
    llenar(tabla);
    tabla.First();
    db::DataSource fuente(&tabla);
    int avisos = 0;
    // Counts every refresh and every scroll the dataset reports to its controls while it is being
    // saved.
    struct Enlace : db::DataLink {
        int* avisos;
        void dataSetChanged() override { ++*avisos; }
        void dataSetScrolled(int) override { ++*avisos; }
    } enlace;
    enlace.avisos = &avisos;
    enlace.SetDataSource(&fuente);

    const QString ruta = folder.file(QStringLiteral("seleccion.xml"));
    tabla.GuardarXML(ruta);
    // First was called before saving, so RecNo 1 shows that the position was put back.
    EXPECT_EQ(tabla.RecNo(), 1);
    EXPECT_EQ(tabla.ControlsDisabled(), false);
    EXPECT_EQ(avisos, 1);   // one refresh when the controls come back, no scrolling shown

    const QByteArray bytes = leer(ruta);
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\">"
                                 "<METADATA><FIELDS><FIELD attrname=\"NOMBRE\" fieldtype=\"string\" WIDTH=\"300\">"
                                 "<PARAM Name=\"ORIGIN\" Value=\"\" Roundtrip=\"True\" /></FIELD>"))
        << bytes.left(300).toStdString();
    EXPECT_TRUE(bytes.contains("</FIELDS><PARAMS PRIMARY_KEY=\"1\"><PARAM Name=\"NO_RESET_CALL\" "
                               "Value=\"TRUE\" Type=\"boolean\" /></PARAMS></METADATA><ROWDATA><ROW "));
    EXPECT_TRUE(bytes.endsWith("/></ROWDATA></DATAPACKET>"));

    const Paquete p = analizar(bytes);
    EXPECT_EQ(p.campos, (QStringList{"NOMBRE string", "IMPORTE r8", "NUMERO i4", "ALTA datetime",
                                     "DIA date", "PAGADO boolean"}));
    // NUMERO was made required in llenar, and the packet marks that on its FIELD element.
    EXPECT_TRUE(bytes.contains("fieldtype=\"i4\" required=\"true\">"));
    ASSERT_EQ(p.filas.size(), 2);
    const QXmlStreamAttributes& fila = p.filas[0];
    EXPECT_EQ(fila.value(QLatin1String("NOMBRE")).toString(),
              QString::fromUtf8("Munoz & Cia <\"Penon\"> 1ª"));
    EXPECT_EQ(fila.value(QLatin1String("IMPORTE")).toString(), QStringLiteral("1234.5"));
    EXPECT_EQ(fila.value(QLatin1String("ALTA")).toString(), QStringLiteral("20260102T14:05:09007"));
    EXPECT_EQ(fila.value(QLatin1String("DIA")).toString(), QStringLiteral("20261231"));
    EXPECT_EQ(fila.value(QLatin1String("PAGADO")).toString(), QStringLiteral("TRUE"));
    const QXmlStreamAttributes& segunda = p.filas[1];
    EXPECT_EQ(segunda.value(QLatin1String("ALTA")).toString(), QStringLiteral("20260103"));
    EXPECT_EQ(segunda.value(QLatin1String("NOMBRE")).size(), 300);
    EXPECT_EQ(segunda.hasAttribute(QLatin1String("IMPORTE")), true);   // new floats are 0
    EXPECT_EQ(segunda.hasAttribute(QLatin1String("DIA")), false);
    EXPECT_EQ(segunda.hasAttribute(QLatin1String("PAGADO")), false);
}

TEST_F(GuardarXmlTest, MemoryTablePacketCutsValuesAndClosesFieldElements)
{
    TvxMemoryTable tabla(QStringLiteral("TLineasAlbaran"));
    llenar(tabla);
    const QString ruta = folder.file(QStringLiteral("albaran.xml"));
    tabla.GuardarXML(ruta);
    const QByteArray bytes = leer(ruta);
    // The memory table writes a different header: a generator comment, and FIELD elements closed
    // without an ORIGIN PARAM.
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" standalone=\"yes\"?><!-- Generated by SMExport -->  "
                                 "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                                 "<FIELD attrname=\"NOMBRE\" fieldtype=\"string\" WIDTH=\"300\"/>"));
    EXPECT_TRUE(bytes.contains("</FIELDS><PARAMS DEFAULT_ORDER=\"1\" PRIMARY_KEY=\"1\" LCID=\"1033\"/>"
                               "</METADATA><ROWDATA>"));
    const Paquete p = analizar(bytes);
    ASSERT_EQ(p.filas.size(), 2);
    EXPECT_EQ(p.filas[0].value(QLatin1String("NOMBRE")).toString(),
              QString::fromUtf8("Muñoz & Cía <\"Peñón\"> 1ª"));
    EXPECT_EQ(p.filas[1].value(QLatin1String("NOMBRE")).size(), 255);
}

TEST_F(GuardarXmlTest, DatabasePacketsCarryOriginsAndTheirOwnReplacements)
{
    TvxIBDataSet lineas(QStringLiteral("TLineas"));
    lineas.SetDatabase(&database);
    lineas.SelectSQL().SetText(QStringLiteral("select ID, CONCEPTO, IMPORTE from LINEAS order by ID"));
    lineas.ModifySQL().SetText(QStringLiteral("update LINEAS set CONCEPTO = :CONCEPTO where ID = :OLD_ID"));
    lineas.Open();
    // Edit works on the first row, ID 1, which is the row the edited CONCEPTO later shows on.
    lineas.Edit();
    // In the dataset's packet this becomes "Cobro n&#186; 3  &quot;&#199;e&quot;": º and Ç as
    // character references, and CR LF as two blanks.
    lineas.FieldByName(QStringLiteral("CONCEPTO")).SetAsString(QStringLiteral("Cobro nº 3\r\n\"Çe\""));
    lineas.Post();
    lineas.Last();
    const QString rutaDataSet = folder.file(QStringLiteral("lineas.xml"));
    lineas.GuardarXML(rutaDataSet);
    // Last was called before saving, so RecNo 3 shows that the position was kept.
    EXPECT_EQ(lineas.RecNo(), 3);
    const QByteArray bytes = leer(rutaDataSet);
    EXPECT_TRUE(bytes.contains("<FIELD attrname=\"ID\" fieldtype=\"i4\"><PARAM Name=\"ORIGIN\" "
                               "Value=\"LINEAS.ID\" Roundtrip=\"True\" /></FIELD>"));
    EXPECT_TRUE(bytes.contains("<ROW ID=\"1\" CONCEPTO=\"Cobro n&#186; 3  &quot;&#199;e&quot;\" IMPORTE=\"121\"/>"))
        << bytes.toStdString();
    EXPECT_EQ(analizar(bytes).filas.size(), 3);

    TvxIBQuery q;
    q.SetDatabase(&database);
    q.SQL().Add(QStringLiteral("select ID, CONCEPTO from LINEAS where ID = 1"));
    q.Open();
    const QString rutaQuery = folder.file(QStringLiteral("consulta.xml"));
    q.GuardarXML(rutaQuery);
    const Paquete p = analizar(leer(rutaQuery));
    ASSERT_EQ(p.filas.size(), 1);
    // The query writes its own replacements for the edited row: º becomes "o", the double quotes
    // become apostrophes and Ç becomes plain C, while CR LF is kept.
    EXPECT_EQ(p.filas[0].value(QLatin1String("CONCEPTO")).toString(), QStringLiteral("Cobro no 3\r\n'Ce'"));

    q.Close();
    q.SQL().Clear();
    q.SQL().Add(QStringLiteral("select ID from LINEAS where ID < 0"));
    q.Open();
    // A query with no rows still writes a complete packet, with an empty ROWDATA.
    q.GuardarXML(rutaQuery);
    EXPECT_TRUE(leer(rutaQuery).endsWith("</METADATA><ROWDATA></ROWDATA></DATAPACKET>"));
    // A path in a missing folder throws std::runtime_error, and the controls are enabled again
    // afterwards.
    EXPECT_THROW(q.GuardarXML(folder.file(QStringLiteral("no/existe/consulta.xml"))), std::runtime_error);
    EXPECT_EQ(q.ControlsDisabled(), false);
}

} // namespace
