/*
 * Exports one sample report, prueba::DocumentoDeEjemplo, to each FormatoInforme and checks the
 * results. The checks cover each file's opening bytes and its texts, XML output parsed back in
 * print order, line-per-row text output, a QRP file reopened band by band, and the
 * ErrorInformeGuardado messages for paths that cannot be written or read. Leer and TextosXml turn
 * the written files into bytes and text lists for these comparisons.
 */
#include "InformeEjemplo.h"

#include "preview/ExportarInforme.h"
#include "preview/ExportarTexto.h"

#include "fmt/Cp1252.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

// Returns an empty array when the file cannot be opened, so the ASSERT_FALSE on emptiness also
// catches a file that was never written.
QByteArray Leer(const QString& fichero)
{
    QFile f(fichero);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every text of an XML document (element texts), in document order; empty plus the error
// when it does not parse.
QStringList TextosXml(const QByteArray& xml, QString* raiz = nullptr)
{
    // raiz is only filled while it is still empty, so it takes the first start element and callers
    // must clear it before reusing it. Whitespace-only runs are skipped, and on a parse error the
    // whole list is replaced by a single "<error: ...>" entry so a comparison fails and shows the
    // cause.
    QXmlStreamReader lector(xml);
    QStringList textos;
    while (!lector.atEnd()) {
        lector.readNext();
        if (lector.isStartElement() && raiz && raiz->isEmpty())
            *raiz = lector.name().toString();
        if (lector.isCharacters() && !lector.isWhitespace())
            textos << lector.text().toString();
    }
    if (lector.hasError())
        return {QStringLiteral("<error: %1>").arg(lector.errorString())};
    return textos;
}

} // namespace

TEST(ExportarInforme, EveryFormatWritesAFileOfItsKindWithTheListingTexts)
{
    const report::ReportDocument documento = prueba::DocumentoDeEjemplo();
    QTemporaryDir carpeta;
    struct Caso {
        FormatoInforme formato;
        QString fichero;
        QByteArray comienzo;
    };
    // TXT and CSV have no fixed opening, so an empty prefix only checks that the file is not
    // empty.
    const Caso casos[] = {
        {FormatoInforme::PDF, "a.PDF", "%PDF-"},
        {FormatoInforme::HTM, "a.HTML", "<!DOCTYPE html>"},
        {FormatoInforme::RTF, "a.RTF", "{\\rtf1"},
        {FormatoInforme::XLS, "a.XLS", "<?xml"},
        {FormatoInforme::TXT, "a.TXT", ""},
        {FormatoInforme::QRX, "a.QRX", "<?xml"},
        {FormatoInforme::CSV, "a.CSV", ""},
        {FormatoInforme::QRP, "a.QRP", "TRAVESAN-QRP\n"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.fichero.toStdString());
        const QString ruta = carpeta.filePath(caso.fichero);
        ExportarInforme(documento, caso.formato, ruta);
        const QByteArray bytes = Leer(ruta);
        ASSERT_FALSE(bytes.isEmpty());
        EXPECT_EQ(bytes.left(caso.comienzo.size()), caso.comienzo);
        // Formats of texts hold the amounts, the document number and the accented company.
        if (caso.formato == FormatoInforme::HTM) {
            const QString html = QString::fromUtf8(bytes);
            for (const char* texto : {"1.234,50", "00000123", "Ferretería Núñez", "Total Apunte ......"})
                EXPECT_TRUE(html.contains(QString::fromUtf8(texto))) << texto;
        }
        if (caso.formato == FormatoInforme::TXT || caso.formato == FormatoInforme::CSV) {
            // Text formats are written in Windows-1252, so they are decoded as such before the
            // accented company name is searched. The regex finds any LF that has a character other
            // than CR before it.
            const QString texto = fmt::fromCp1252(bytes);
            EXPECT_TRUE(texto.contains("Ferretería Núñez"));
            EXPECT_TRUE(texto.contains("00000123"));
            EXPECT_FALSE(texto.contains(QRegularExpression("[^\r]\n")));   // CRLF only
        }
    }
    // Eight differently named cases give eight files; any more would be a leftover.
    EXPECT_EQ(QDir(carpeta.path()).entryList(QDir::Files).size(), 8);   // no temporary left
}

TEST(ExportarInforme, XmlFormatsParseBackWithTheTextsInPrintOrder)
{
    const report::ReportDocument documento = prueba::DocumentoDeEjemplo();

    QString raiz;
    // The lambda runs at once, so the temporary folder is removed as soon as its bytes have been
    // read.
    const QStringList qrx = TextosXml(
        [&] {
            QTemporaryDir carpeta;
            ExportarInforme(documento, FormatoInforme::QRX, carpeta.filePath("a.QRX"));
            return Leer(carpeta.filePath("a.QRX"));
        }(),
        &raiz);
    EXPECT_EQ(raiz, "Informe");
    // The second detail line, then the first group's totals, as printed.
    const qsizetype linea = qrx.indexOf("7000000000");
    ASSERT_GE(linea, 0) << qrx.join('|').toStdString();
    // The date comes just before the account number, so the row starts one entry earlier: date,
    // account, code, concept, document, amount.
    EXPECT_EQ(qrx.mid(linea - 1, 6),
              (QStringList{"02/03/2026", "7000000000", "01", "Fra. A/123", "00000123", "1.020,25"}));
    const qsizetype total = qrx.indexOf("Total Apunte ......");
    ASSERT_GE(total, 0);
    // The group total line is a label followed by two amounts.
    EXPECT_EQ(qrx.mid(total, 3), (QStringList{"Total Apunte ......", "1.234,50", "1.234,50"}));
    EXPECT_EQ(qrx.mid(qrx.indexOf("Total Traspaso"), 3),
              (QStringList{"Total Traspaso", "1.284,75", "1.234,50"}));

    raiz.clear();
    // The spreadsheet is checked from the returned bytes, with no file written, and must have a
    // Workbook root and the same row texts.
    const QStringList hoja = TextosXml(HojaExcelInforme(documento), &raiz);
    EXPECT_EQ(raiz, "Workbook");
    const qsizetype fila = hoja.indexOf("7000000000");
    ASSERT_GE(fila, 0) << hoja.join('|').toStdString();
    EXPECT_EQ(hoja.mid(fila - 1, 6),
              (QStringList{"02/03/2026", "7000000000", "01", "Fra. A/123", "00000123", "1.020,25"}));
}

TEST(ExportarInforme, TextFormatsKeepOneLinePerPrintedRow)
{
    const report::ReportDocument documento = prueba::DocumentoDeEjemplo();
    const QStringList csv = fmt::fromCp1252(CsvInforme(documento)).split("\r\n");
    // Amounts containing a comma are quoted, so "1.234,50" is written as one CSV field.
    EXPECT_TRUE(csv.contains("02/03/2026,4300000001,01,Fra. A/123,00000123,\"1.234,50\""))
        << csv.join('\n').toStdString();
    EXPECT_TRUE(csv.contains("Total Apunte ......,\"50,25\",\"0,00\""));

    const QStringList txt = fmt::fromCp1252(TextoPlanoInforme(documento)).split("\r\n");
    const auto linea = std::find_if(txt.begin(), txt.end(),
                                    [](const QString& l) { return l.contains("7000000000"); });
    ASSERT_NE(linea, txt.end());
    EXPECT_EQ(linea->simplified(), "02/03/2026 7000000000 01 Fra. A/123 00000123 1.020,25");
    // The credit amount stands right of where the debit amounts end.
    const auto debe = std::find_if(txt.begin(), txt.end(),
                                   [](const QString& l) { return l.contains("4300000001"); });
    ASSERT_NE(debe, txt.end());
    // "1.234,50" is 8 characters long, so the credit amount must start past the end of the debit
    // amount on the other row.
    EXPECT_GT(linea->indexOf("1.020,25"), debe->indexOf("1.234,50") + 8);

    const QString rtf = QString::fromLatin1(RtfInforme(documento));
    EXPECT_TRUE(rtf.contains("Ferreter\\u237?a N\\u250?\\u241?ez")) << rtf.toStdString();
    EXPECT_TRUE(rtf.endsWith("}\r\n"));
    // Texts at the margin take no tab (a tab stop at 0 would push them one stop right).
    EXPECT_FALSE(rtf.contains(QRegularExpression("\\\\tx0[^0-9]")));
    EXPECT_TRUE(rtf.contains("\\pard\\plain\\f0\\tx964"));
}

TEST(ExportarInforme, QrpOpensAgainAsTheSameReport)
{
    const report::ReportDocument documento = prueba::DocumentoDeEjemplo();
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath("informe.QRP");
    ExportarInforme(documento, FormatoInforme::QRP, ruta);
    // The reopened file must match the source in page count and, band by band, in kind, name, top
    // and texts, and item by item in rect, font and color.
    const report::ReportDocument abierto = AbrirInformeQRP(ruta);
    ASSERT_EQ(abierto.pageCount(), documento.pageCount());
    const auto antes = documento.bands();
    const auto despues = abierto.bands();
    ASSERT_EQ(despues.size(), antes.size());
    for (std::size_t i = 0; i < antes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(despues[i].kind, antes[i].kind);
        EXPECT_EQ(despues[i].name, antes[i].name);
        EXPECT_EQ(despues[i].top, antes[i].top);
        EXPECT_EQ(despues[i].texts(), antes[i].texts());
        ASSERT_EQ(despues[i].items.size(), antes[i].items.size());
        for (std::size_t j = 0; j < antes[i].items.size(); ++j) {
            EXPECT_EQ(despues[i].items[j].rect, antes[i].items[j].rect);
            EXPECT_EQ(despues[i].items[j].font, antes[i].items[j].font);
            EXPECT_EQ(despues[i].items[j].color, antes[i].items[j].color);
        }
    }

    // A file that is not a saved report, or is cut short, is refused.
    const QByteArray bytes = Leer(ruta);
    // One input is another format's header and the other is the valid file cut in half; both must
    // be refused with ErrorInformeGuardado.
    for (const QByteArray& malo : {QByteArray("%PDF-1.4"), bytes.left(bytes.size() / 2)}) {
        QFile f(carpeta.filePath("malo.QRP"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(malo);
        f.close();
        EXPECT_THROW(AbrirInformeQRP(f.fileName()), ErrorInformeGuardado);
    }
}

// A folder that cannot hold the file, or a file that cannot be read, is told with its cause in
// Spanish, whatever the format; nothing is left behind.
TEST(ExportarInforme, UnwritableFolderThrowsAndLeavesNothing)
{
    const report::ReportDocument documento = prueba::DocumentoDeEjemplo();
    QTemporaryDir carpeta;
    // The subfolders do not exist, so PDF, CSV and QRP must each throw the same Spanish message
    // with the path; ADD_FAILURE marks a missing throw.
    const QString ruta = carpeta.filePath("no/existe/a.PDF");
    for (FormatoInforme formato : {FormatoInforme::PDF, FormatoInforme::CSV, FormatoInforme::QRP}) {
        SCOPED_TRACE(static_cast<int>(formato));
        try {
            ExportarInforme(documento, formato, ruta);
            ADD_FAILURE() << "sin error";
        } catch (const ErrorInformeGuardado& e) {
            EXPECT_EQ(QString::fromStdString(e.what()),
                      "No se ha podido escribir el fichero " + ruta + ": No existe la carpeta o el fichero.");
        }
    }
    EXPECT_FALSE(QFile::exists(ruta));
    // Reading the same missing path must fail with the matching "leer" message.
    try {
        AbrirInformeQRP(ruta);
        ADD_FAILURE() << "sin error";
    } catch (const ErrorInformeGuardado& e) {
        EXPECT_EQ(QString::fromStdString(e.what()),
                  "No se ha podido leer el fichero " + ruta + ": No existe la carpeta o el fichero.");
    }
}
