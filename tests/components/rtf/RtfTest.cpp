/*
 * Checks that RTF written from a QTextDocument reads back with the same visible formatting, that a
 * hand-written RTF sample is read as expected, and that text that is not RTF is kept as plain
 * text. Both documents are flattened by tramos into a list of runs with the default font filled
 * in, so two documents match when they look the same even if one stores a value and the other
 * leaves it to the default. formato builds the character formats that the round-trip document is
 * made from.
 */
#include "EscritorRtf.h"
#include "LectorRtf.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// One run of text with the formatting the editor keeps, as shown (defaults resolved).
struct Tramo {
    // Block index counted from 0 in document order, so empty paragraphs still take a number.
    int parrafo;
    Qt::Alignment alineacion;
    QString texto;
    QString fuente;
    double puntos;
    // Holds QColor::name(), which is "#rrggbb" in lowercase, so red is "#ff0000".
    QString color;       // "" automatic
    QString resaltado;   // "" none
    bool negrita, cursiva, subrayado;
    // The defaulted comparison checks every field, so EXPECT_EQ on two lists fails on the first
    // run that differs in text, alignment or any format.
    bool operator==(const Tramo&) const = default;
};

// Google Test finds this through argument-dependent lookup and uses it in failure messages; N, K
// and S mark bold, italic and underline.
void PrintTo(const Tramo& t, std::ostream* os)
{
    *os << t.parrafo << " [" << static_cast<int>(t.alineacion) << "] \"" << t.texto.toStdString()
        << "\" " << t.fuente.toStdString() << " " << t.puntos << " " << t.color.toStdString() << "/"
        << t.resaltado.toStdString() << (t.negrita ? " N" : "") << (t.cursiva ? " K" : "")
        << (t.subrayado ? " S" : "");
}

// Each fragment of each block becomes one Tramo. A family or point size that the fragment does not
// set is replaced by the document's default font, so a run left unset and a run set to Segoe UI 9
// compare equal.
QList<Tramo> tramos(const QTextDocument& doc)
{
    QList<Tramo> r;
    int n = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next(), ++n) {
        // The mask keeps only the horizontal part of the alignment, so vertical flags cannot make
        // two equal paragraphs differ.
        const Qt::Alignment a = b.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        // An empty block has no fragments, so it adds one empty run with size 0; without it, empty
        // paragraphs would not appear in the list.
        if (b.text().isEmpty())
            r << Tramo{n, a, {}, {}, 0, {}, {}, false, false, false};
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            const QStringList familias = f.fontFamilies().toStringList();
            r << Tramo{n, a, it.fragment().text(),
                       familias.isEmpty() ? doc.defaultFont().family() : familias.first(),
                       f.fontPointSize() > 0 ? f.fontPointSize() : doc.defaultFont().pointSizeF(),
                       f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color().name() : QString(),
                       f.hasProperty(QTextFormat::BackgroundBrush) ? f.background().color().name() : QString(),
                       f.fontWeight() >= QFont::Bold, f.fontItalic(), f.fontUnderline()};
        }
    }
    return r;
}

QTextCharFormat formato(const QString& fuente, double puntos, bool negrita = false,
                        bool cursiva = false, bool subrayado = false)
{
    QTextCharFormat f;
    f.setFontFamilies({fuente});
    f.setFontPointSize(puntos);
    // The weight is always set, to Normal when not bold, so the run never takes its weight from
    // the surrounding text.
    f.setFontWeight(negrita ? QFont::Bold : QFont::Normal);
    f.setFontItalic(cursiva);
    f.setFontUnderline(subrayado);
    return f;
}

// Builds four paragraphs: centred, right-aligned, empty, and justified. It then writes them, reads
// them into a new document and compares the runs. The text includes characters that RTF must
// escape: non-ASCII letters, braces, a backslash, a tab and a line separator.
TEST(RtfTest, LoQueSeEscribeSeLeeConElMismoFormato)
{
    QTextDocument doc;
    doc.setDefaultFont(QFont("Segoe UI", 9));
    QTextCursor c(&doc);
    QTextBlockFormat centrado;
    centrado.setAlignment(Qt::AlignHCenter);
    c.setBlockFormat(centrado);
    QTextCharFormat rojo = formato("Arial", 12, true);
    rojo.setForeground(QColor(200, 0, 0));
    c.insertText("Factura ", rojo);
    QTextCharFormat resaltado = formato("Times New Roman", 10.5, false, true, true);
    resaltado.setForeground(QColor(0, 0, 255));
    resaltado.setBackground(QColor(Qt::yellow));
    c.insertText("nº 43", resaltado);
    QTextBlockFormat derecha;
    derecha.setAlignment(Qt::AlignRight);
    c.insertBlock(derecha);
    c.insertText("Ñandú € {llaves} \\ barra", formato("Courier New", 8));
    // An empty format leaves family and size unset; tramos resolves them to Segoe UI 9, and the
    // reader must give the same result.
    c.insertText(QStringLiteral("Ω\tfin") + QChar(QChar::LineSeparator) + "otra", QTextCharFormat());
    // The first insertBlock ends the right-aligned paragraph and the second ends the empty one,
    // giving 4 blocks in all.
    c.insertBlock(QTextBlockFormat());
    c.insertBlock(QTextBlockFormat());
    QTextBlockFormat justificado;
    justificado.setAlignment(Qt::AlignJustify);
    c.setBlockFormat(justificado);
    c.insertText("último", formato("Arial", 72, true, true, true));

    const QString rtf = EscritorRtf::Escribir(doc);
    QTextDocument leido;
    // The reader's document gets the same default font, so runs resolved to the default compare
    // equal.
    leido.setDefaultFont(QFont("Segoe UI", 9));
    LectorRtf::Leer(rtf, leido);
    EXPECT_EQ(tramos(leido), tramos(doc)) << rtf.toStdString();
    EXPECT_EQ(leido.blockCount(), 4);
    EXPECT_EQ(doc.blockCount(), 4);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
    // Non-ASCII characters appear as \'hh escapes in code page 1252, and braces and the backslash
    // are escaped with a backslash.
    EXPECT_TRUE(rtf.contains("\\'d1and\\'fa \\'80 \\{llaves\\} \\\\ barra")) << rtf.toStdString();
}

TEST(RtfTest, LeeUnaMuestraEscritaAMano)
{
    const QString rtf = QStringLiteral(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
        "{\\f1\\froman\\fprq2 Times New Roman;}{\\f2\\fnil Caf\\'e9 Sans;}}\r\n"
        "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\r\n"
        "{\\stylesheet{ Normal;}}{\\info{\\author Nadie}}"
        "{\\*\\generator Travesan;}\\viewkind4\\uc1\\pard\\qc\\f0\\fs24 Caf\\'e9 {\\b con} leche\\par\r\n"
        "\\pard\\f1\\fs20\\cf1 Rojo \\cf2\\i azul\\i0  \\u8364? euro\\line{\\*\\bkmkstart x}"
        "{\\f2\\ul subrayado\\ulnone  no}\\par\r\n"
        "\\pard\\qr\\plain\\fs18 fin\\par\r\n}");
    QTextDocument doc;
    doc.setDefaultFont(QFont("Segoe UI", 9));
    LectorRtf::Leer(rtf, doc);
    const QString rojo = "#ff0000";
    const QString azul = "#0000ff";
    const Qt::Alignment izq = Qt::AlignLeft;
    // "con" is bold only inside its group. Blue carries over into the {\f2 ...} group because that
    // group does not change the colour. \pard makes paragraph 1 left-aligned.
    const QList<Tramo> esperados = {
        {0, Qt::AlignHCenter, "Café ", "Arial", 12, {}, {}, false, false, false},
        {0, Qt::AlignHCenter, "con", "Arial", 12, {}, {}, true, false, false},
        {0, Qt::AlignHCenter, " leche", "Arial", 12, {}, {}, false, false, false},
        {1, izq, "Rojo ", "Times New Roman", 10, rojo, {}, false, false, false},
        {1, izq, "azul", "Times New Roman", 10, azul, {}, false, true, false},
        {1, izq, QStringLiteral(" € euro") + QChar(QChar::LineSeparator), "Times New Roman", 10, azul,
         {}, false, false, false},
        {1, izq, "subrayado", "Café Sans", 10, azul, {}, false, false, true},
        {1, izq, " no", "Café Sans", 10, azul, {}, false, false, false},
        {2, Qt::AlignRight, "fin", "Arial", 9, {}, {}, false, false, false},
    };
    EXPECT_EQ(tramos(doc), esperados);
}

// Text that is not RTF is kept exactly, with its newline and braces unchanged.
TEST(RtfTest, UnTextoQueNoEsRtfSeLeeComoTextoPlano)
{
    QTextDocument doc;
    LectorRtf::Leer("Hola\n{mundo}", doc);
    EXPECT_EQ(doc.toPlainText(), "Hola\n{mundo}");
}

} // namespace
