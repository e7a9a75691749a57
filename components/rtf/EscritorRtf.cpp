/*
 * Serializes a QTextDocument to RTF in one pass. Escribir walks each block and fragment, writing
 * paragraph and run control words into a body, while Tablas assigns font and colour numbers the
 * first time each is used. The header is built from those tables only after the body is complete,
 * because the tables grow during the walk.
 */
#include "EscritorRtf.h"

#include "fmt/Cp1252.h"

#include <QColor>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

namespace {

// Font and colour tables, filled as the runs are written; colour 0 is the automatic colour.
class Tablas {
public:
    // Returns the position of a family, appending it the first time it is seen, so the same name
    // always gets the same \f number.
    int fuente(const QString& nombre)
    {
        qsizetype i = m_fuentes.indexOf(nombre);
        if (i < 0) {
            m_fuentes << nombre;
            i = m_fuentes.size() - 1;
        }
        return static_cast<int>(i);
    }
    // Indices are shifted by one because the colour table starts with an empty automatic entry, so
    // the first colour used is \cf1.
    int color(const QColor& c)
    {
        const QRgb rgb = c.rgb();
        qsizetype i = m_colores.indexOf(rgb);
        if (i < 0) {
            m_colores << rgb;
            i = m_colores.size() - 1;
        }
        return static_cast<int>(i) + 1;
    }
    // Font names go through texto, so braces or backslashes in a name cannot break the group.
    QString cabecera() const
    {
        QString r = QStringLiteral("{\\fonttbl");
        for (int i = 0; i < m_fuentes.size(); ++i)
            r += QStringLiteral("{\\f%1\\fnil\\fcharset0 %2;}").arg(i).arg(texto(m_fuentes[i]));
        // The lone ";" is entry 0, the automatic colour that \cf0 refers to.
        r += QStringLiteral("}\r\n{\\colortbl ;");
        for (const QRgb c : m_colores)
            r += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
        r += QStringLiteral("}\r\n");
        return r;
    }

    static QString texto(const QString& s)
    {
        QString r;
        for (const QChar c : s) {
            if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}')) {
                r += QLatin1Char('\\');
                r += c;
            } else if (c == QLatin1Char('\t')) {
                r += QStringLiteral("\\tab ");
            } else if (c == QChar::LineSeparator) {
                r += QStringLiteral("\\line ");
            } else if (c == QChar::Nbsp) {
                r += QStringLiteral("\\~");
            } else if (c.unicode() >= 0x20 && c.unicode() < 0x80) {
                r += c;
            } else {
                const QByteArray b = fmt::toCp1252(QString(c));
                if (b.size() == 1 && b[0] != '?')
                    r += QStringLiteral("\\'%1").arg(static_cast<uchar>(b[0]), 2, 16, QLatin1Char('0'));
                else
                    r += QStringLiteral("\\u%1?").arg(static_cast<qint16>(c.unicode()));
            }
        }
        return r;
    }

private:
    QStringList m_fuentes;
    QList<QRgb> m_colores;
};

// HCenter is tested first, so Qt::AlignCenter also writes \qc; with no horizontal flag the result
// is \ql.
QString alineacion(Qt::Alignment a)
{
    if (a & Qt::AlignHCenter)
        return QStringLiteral("\\qc");
    if (a & Qt::AlignJustify)
        return QStringLiteral("\\qj");
    if (a & Qt::AlignRight)
        return QStringLiteral("\\qr");
    return QStringLiteral("\\ql");
}

} // namespace

QString EscritorRtf::Escribir(const QTextDocument& documento)
{
    Tablas tablas;
    const QFont base = documento.defaultFont();
    // Registered first so the base family is \f0, which matches \deff0 in the header.
    tablas.fuente(base.family());
    QString cuerpo;
    for (QTextBlock bloque = documento.begin(); bloque.isValid(); bloque = bloque.next()) {
        cuerpo += QStringLiteral("\\pard") + alineacion(bloque.blockFormat().alignment());
        for (auto it = bloque.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragmento = it.fragment();
            if (!fragmento.isValid())
                continue;
            const QTextCharFormat f = fragmento.charFormat();
            const QFont letra = f.font();
            const bool conFamilia = f.hasProperty(QTextFormat::FontFamilies) ||
                                    f.hasProperty(QTextFormat::FontFamily);
            const QString familia = conFamilia ? letra.family() : base.family();
            // Fragments without their own family or size take the document's base font.
            const double puntos = f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize()
                                                                             : base.pointSizeF();
            // \plain resets each run, so every run states its full format. Sizes are in half
            // points: 10.5 pt gives \fs21.
            cuerpo += QStringLiteral("\\plain\\f%1\\fs%2").arg(tablas.fuente(familia)).arg(qRound(puntos * 2));
            if (f.hasProperty(QTextFormat::ForegroundBrush))
                cuerpo += QStringLiteral("\\cf%1").arg(tablas.color(f.foreground().color()));
            // A NoBrush background is not a highlight. Highlights share the colour table with
            // foreground colours, so one colour gets one number.
            if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
                cuerpo += QStringLiteral("\\highlight%1").arg(tablas.color(f.background().color()));
            if (letra.bold())
                cuerpo += QStringLiteral("\\b");
            if (letra.italic())
                cuerpo += QStringLiteral("\\i");
            if (letra.underline())
                cuerpo += QStringLiteral("\\ul");
            // The space ends the last control word and is not part of the text.
            cuerpo += QLatin1Char(' ') + Tablas::texto(fragmento.text());
        }
        // Blocks are separated here and the final \par is added after the loop, so every
        // paragraph, the last one included, ends with exactly one mark.
        if (bloque.next().isValid())
            cuerpo += QStringLiteral("\\par\r\n");
    }
    return QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0") + tablas.cabecera() +
           QStringLiteral("\\viewkind4\\uc1") + cuerpo + QStringLiteral("\\par\r\n}\r\n");
}
