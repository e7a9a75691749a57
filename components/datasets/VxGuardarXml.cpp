/*
 * Writes an open dataset as a client-dataset XML data packet. GuardarXML picks the replacement
 * table for the packet kind, opens the file through Salida, and writes the metadata with
 * escribirMetadatos. It then writes one ROW element per record, built from textoValor and escaped
 * by atributo, and closes the packet. Field names are only markup-escaped, while values get the
 * kind's replacements first; Salida throws on any failed open or write.
 */
#include "VxGuardarXml.h"

#include "db/Convert.h"
#include "db/DataSet.h"
#include "db/Field.h"

#include <QFile>
#include <QHash>

#include <stdexcept>

namespace vx {

namespace {

// Characters replaced in the values, per packet kind (markup characters are escaped apart).
const QHash<QChar, QString>& sustituciones(PaqueteXml paquete)
{
    // These are function-local statics: each table is built once, on the first call, and every
    // later call returns a reference to the same table.
    static const QHash<QChar, QString> comunes = {
        {QChar(0x00B4), QStringLiteral("'")}, {QLatin1Char('`'), QStringLiteral("'")},
        {QChar(0x00F1), QStringLiteral("n")}, {QChar(0x00D1), QStringLiteral("N")},
        {QChar(0x00E1), QStringLiteral("a")}, {QChar(0x00E9), QStringLiteral("e")},
        {QChar(0x00ED), QStringLiteral("i")}, {QChar(0x00F3), QStringLiteral("o")},
        {QChar(0x00FA), QStringLiteral("u")}, {QChar(0x00C1), QStringLiteral("A")},
        {QChar(0x00C9), QStringLiteral("E")}, {QChar(0x00CD), QStringLiteral("I")},
        {QChar(0x00D3), QStringLiteral("O")}, {QChar(0x00DA), QStringLiteral("U")},
    };
    // Starts from the common table and adds entries. Carriage return and line feed become spaces
    // here, so for these kinds atributo never reaches its character-reference case for line
    // breaks. Some entries map to numeric character references, which atributo appends as they
    // are.
    static const QHash<QChar, QString> dataSet = [] {
        QHash<QChar, QString> t = comunes;
        t.insert(QChar(0x00E4), QStringLiteral("a"));
        t.insert(QChar(0x00EB), QStringLiteral("e"));
        t.insert(QChar(0x00EF), QStringLiteral("i"));
        t.insert(QChar(0x00F6), QStringLiteral("o"));
        t.insert(QChar(0x00FC), QStringLiteral("u"));
        t.insert(QChar(0x00AA), QStringLiteral("&#170;"));
        t.insert(QChar(0x00BA), QStringLiteral("&#186;"));
        t.insert(QChar(0x00C7), QStringLiteral("&#199;"));
        t.insert(QChar(0x00E7), QStringLiteral("&#231;"));
        t.insert(QLatin1Char('\r'), QStringLiteral(" "));
        t.insert(QLatin1Char('\n'), QStringLiteral(" "));
        return t;
    }();
    // In the query kind's table the double quote becomes a single quote, so its values never carry
    // &quot;.
    static const QHash<QChar, QString> query = [] {
        QHash<QChar, QString> t = comunes;
        t.insert(QChar(0x00AA), QStringLiteral("a"));
        t.insert(QChar(0x00BA), QStringLiteral("o"));
        t.insert(QLatin1Char('"'), QStringLiteral("'"));
        t.insert(QChar(0x00C7), QStringLiteral("C"));
        t.insert(QChar(0x00E7), QStringLiteral("c"));
        return t;
    }();
    // The empty table is for MemoryTable, whose values get only the markup escaping of atributo.
    static const QHash<QChar, QString> ninguna;
    switch (paquete) {
    case PaqueteXml::IBDataSet:
    case PaqueteXml::RxMemoryData: return dataSet;
    case PaqueteXml::IBQuery: return query;
    case PaqueteXml::MemoryTable: return ninguna;
    }
    // Reached only for a value outside the enumerators, which falls back to no replacements.
    return ninguna;
}

// Text for an attribute value: the kind's replacements, then markup characters as entities.
// Line breaks that a kind keeps become character references, which an attribute keeps (a raw
// one would be read back as a space); other control characters are not allowed in XML.
QString atributo(const QString& texto, const QHash<QChar, QString>& tabla)
{
    QString salida;
    salida.reserve(texto.size() + 8);
    // The table lookup comes first and its result is appended unescaped, so a replacement wins
    // over the markup cases below. For example, with the query table a double quote gives ' rather
    // than &quot;.
    for (const QChar c : texto) {
        const auto it = tabla.constFind(c);
        if (it != tabla.constEnd()) {
            salida += *it;
            continue;
        }
        switch (c.unicode()) {
        case '&': salida += QLatin1String("&amp;"); break;
        case '<': salida += QLatin1String("&lt;"); break;
        case '>': salida += QLatin1String("&gt;"); break;
        case '"': salida += QLatin1String("&quot;"); break;
        case '\r': salida += QLatin1String("&#13;"); break;
        case '\n': salida += QLatin1String("&#10;"); break;
        case '\t': salida += QLatin1String("&#9;"); break;
        // Any other character below 0x20 is dropped; characters at or above it pass unchanged.
        default:
            if (c.unicode() >= 0x20)
                salida += c;
        }
    }
    return salida;
}

// Returns the fieldtype attribute's value with its quotes, plus any extra attributes; a string
// field of size 30 gives "string" WIDTH="30".
QString textoTipo(const db::Field& field)
{
    switch (field.DataType()) {
    case db::FieldType::String:
        return QStringLiteral("\"string\" WIDTH=\"%1\"").arg(field.Size());
    case db::FieldType::SmallInt:
    case db::FieldType::Integer:
    case db::FieldType::Word: return QStringLiteral("\"i4\"");
    case db::FieldType::Boolean: return QStringLiteral("\"boolean\"");
    case db::FieldType::Float:
    case db::FieldType::Bcd: return QStringLiteral("\"r8\"");
    case db::FieldType::Currency: return QStringLiteral("\"r8\" SUBTYPE=\"Money\"");
    case db::FieldType::Date: return QStringLiteral("\"date\"");
    case db::FieldType::Time: return QStringLiteral("\"time\"");
    case db::FieldType::DateTime: return QStringLiteral("\"datetime\"");
    // Types the packet format of the original components left untyped: given the format's
    // own types so that a reader can take them.
    case db::FieldType::LargeInt: return QStringLiteral("\"i8\"");
    case db::FieldType::Memo: return QStringLiteral("\"bin.hex\" SUBTYPE=\"Text\"");
    case db::FieldType::Blob:
    case db::FieldType::Graphic: return QStringLiteral("\"bin.hex\" SUBTYPE=\"Binary\"");
    }
    return {};
}

QString dosDigitos(int n)
{
    // Zero-pads to two digits, so 7 gives 07.
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// The value text before replacements; empty for null.
QString textoValor(const db::Field& field)
{
    // Null gives an empty string, as empty text does, and GuardarXML then leaves the field out of
    // the row.
    if (field.IsNull())
        return {};
    switch (field.DataType()) {
    case db::FieldType::Boolean: return field.Text().toUpper();
    case db::FieldType::Date: return field.AsDate().toString(QStringLiteral("yyyyMMdd"));
    case db::FieldType::Time: return field.AsTime().toString(QStringLiteral("HHmmss"));
    case db::FieldType::DateTime: {
        const QDateTime valor = field.AsDateTime();
        QString texto = valor.date().toString(QStringLiteral("yyyyMMdd"));
        const QTime hora = valor.time();
        // A time part of exactly midnight is omitted, so such a value is written as the date alone
        // in yyyyMMdd form. Any other time adds T, then hours, minutes and seconds, then the
        // milliseconds as three digits.
        if (hora.hour() != 0 || hora.minute() != 0 || hora.second() != 0 || hora.msec() != 0)
            texto += QLatin1Char('T') + dosDigitos(hora.hour()) + QLatin1Char(':')
                     + dosDigitos(hora.minute()) + QLatin1Char(':') + dosDigitos(hora.second())
                     + QStringLiteral("%1").arg(hora.msec(), 3, 10, QLatin1Char('0'));
        return texto;
    }
    // A value whose text comes out as 1234,5 is written as 1234.5.
    case db::FieldType::Float:
    case db::FieldType::Currency:
    case db::FieldType::Bcd:
        // The packet format reads r8 with a point, whatever the process separator is.
        return db::convert::floatText(field.AsFloat()).replace(QLatin1Char(','), QLatin1Char('.'));
    case db::FieldType::Blob:
    // Binary fields become hexadecimal, two characters per byte, matching the bin.hex type that
    // textoTipo gives them.
    case db::FieldType::Graphic: return QString::fromLatin1(field.AsBytes().toHex());
    default: return field.Text();
    }
}

// Owns the output file for one packet. The constructor opens it truncated and throws if it cannot,
// and each write sends its piece as UTF-8. QFile's destructor closes the file, also when an
// exception unwinds GuardarXML.
class Salida {
public:
    explicit Salida(const QString& nombre) : m_file(nombre)
    {
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw std::runtime_error(
                QStringLiteral("No se puede crear el fichero %1").arg(nombre).toStdString());
    }
    void escribir(const QString& pieza)
    {
        const QByteArray bytes = pieza.toUtf8();
        // A short write counts as a failure, just as an error return does.
        if (m_file.write(bytes) != bytes.size())
            throw std::runtime_error(QStringLiteral("Error al escribir el fichero %1")
                                         .arg(m_file.fileName())
                                         .toStdString());
    }

private:
    QFile m_file;
};

void escribirMetadatos(Salida& salida, const db::DataSet& dataSet, PaqueteXml paquete,
                       const QHash<QChar, QString>& ninguna)
{
    // The MemoryTable kind differs throughout: its header carries a comment, its FIELD elements
    // are self-closed without the ORIGIN parameter, and it has its own PARAMS element.
    const bool memoryTable = paquete == PaqueteXml::MemoryTable;
    salida.escribir(memoryTable ? QStringLiteral("<?xml version=\"1.0\" standalone=\"yes\"?>"
                                                 "<!-- Generated by SMExport -->  "
                                                 "<DATAPACKET Version=\"2.0\">")
                                : QStringLiteral("<?xml version=\"1.0\" standalone=\"yes\"?>"
                                                 "<DATAPACKET Version=\"2.0\">"));
    salida.escribir(QStringLiteral("<METADATA><FIELDS>"));
    // Writes one FIELD element per field in the dataset's field-list order, the same list
    // GuardarXML reads again for the rows.
    for (const db::Field* field : dataSet.FieldList()) {
        QString pieza = QStringLiteral("<FIELD attrname=\"") + atributo(field->FieldName(), ninguna)
                        + QStringLiteral("\" fieldtype=") + textoTipo(*field);
        if (field->Required())
            pieza += QStringLiteral(" required=\"true\"");
        if (field->ReadOnly())
            pieza += QStringLiteral(" readonly=\"true\"");
        if (memoryTable) {
            pieza += QStringLiteral("/>");
        } else {
            pieza += QStringLiteral(">") + QStringLiteral("<PARAM Name=\"ORIGIN\" Value=\"")
                     + atributo(field->Origin(), ninguna)
                     + QStringLiteral("\" Roundtrip=\"True\" />") + QStringLiteral("</FIELD>");
        }
        salida.escribir(pieza);
    }
    salida.escribir(QStringLiteral("</FIELDS>"));
    if (memoryTable) {
        salida.escribir(QStringLiteral("<PARAMS DEFAULT_ORDER=\"1\" PRIMARY_KEY=\"1\" LCID=\"1033\"/>"));
    } else {
        salida.escribir(QStringLiteral("<PARAMS PRIMARY_KEY=\"1\">"));
        salida.escribir(QStringLiteral("<PARAM Name=\"NO_RESET_CALL\" Value=\"TRUE\" Type=\"boolean\" />"));
        salida.escribir(QStringLiteral("</PARAMS>"));
    }
    salida.escribir(QStringLiteral("</METADATA><ROWDATA>"));
}

} // namespace

// The table is chosen once per call. Field names always use the empty table, so they are only
// markup-escaped, while values use the kind's table.
void GuardarXML(db::DataSet& dataSet, const QString& nombreFichero, PaqueteXml paquete)
{
    const QHash<QChar, QString>& tabla = sustituciones(paquete);
    static const QHash<QChar, QString> ninguna;
    Salida salida(nombreFichero);
    escribirMetadatos(salida, dataSet, paquete, ninguna);

    // Controls are disabled before the walk so that moving through every record does not refresh
    // bound widgets. The catch and the normal path each enable them again once.
    dataSet.DisableControls();
    // The position is taken before First moves the cursor, so it can be restored after the last
    // record.
    const db::Bookmark posicion = dataSet.GetBookmark();
    try {
        const std::vector<db::Field*> fields = dataSet.FieldList();
        dataSet.First();
        while (!dataSet.Eof()) {
            QString fila = QStringLiteral("<ROW");
            for (const db::Field* field : fields) {
                QString valor = textoValor(*field);
                // MemoryTable values are cut to 255 characters before escaping, so an escaped
                // value can come out longer. A value that is empty at this point, whether null or
                // empty text, adds no attribute at all.
                if (paquete == PaqueteXml::MemoryTable)
                    valor.truncate(255);
                if (valor.isEmpty())
                    continue;
                fila += QLatin1Char(' ') + atributo(field->FieldName(), ninguna)
                        + QStringLiteral("=\"") + atributo(valor, tabla) + QLatin1Char('"');
            }
            fila += QStringLiteral("/>");
            salida.escribir(fila);
            dataSet.Next();
        }
        // Returns to the saved record only when the bookmark exists and still points at a record;
        // otherwise the cursor stays past the last record.
        if (posicion.isValid() && dataSet.BookmarkValid(posicion))
            dataSet.GotoBookmark(posicion);
    } catch (...) {
        dataSet.EnableControls();
        throw;
    }
    dataSet.EnableControls();
    // The closing tags are written after the controls are enabled, so a failure here leaves the
    // dataset already restored.
    salida.escribir(QStringLiteral("</ROWDATA></DATAPACKET>"));
}

} // namespace vx
