/*
 * Parses RTF into a QTextDocument in a single left-to-right pass. Lector keeps the current group's
 * formatting in an Estado, pushes a copy at each "{" and restores it at the matching "}", so
 * formatting set inside a group ends with that group. Control words either change that state,
 * switch the group's destination (font table, colour table or skipped) or emit characters.
 * Characters go into the tables or, for text, are inserted one by one through a QTextCursor with a
 * format built from the state. A paragraph mark only sets a pending flag, so a new block is
 * inserted only when text follows it.
 */
#include "LectorRtf.h"

#include "fmt/Cp1252.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <optional>

namespace {

// Says where a group's characters go. It is part of Estado, so a destination ends when its group
// closes.
enum class Destino { Texto, TablaFuentes, TablaColores, Omitir };

struct Estado {
    Destino destino = Destino::Texto;
    // -1 matches no font-table entry, so runs before any \deff or \f take the document's default
    // family.
    int fuente = -1;
    double puntos = 12;     // RTF default: \fs24
    // Colour-table indices. 0 is the automatic colour and leaves the run without an explicit
    // foreground or background.
    int color = 0;
    int resaltado = 0;
    bool negrita = false;
    bool cursiva = false;
    bool subrayado = false;
    Qt::Alignment alineacion = Qt::AlignLeft;
    int ucSaltar = 1;       // characters that stand in for a \u character
};

class Lector {
public:
    Lector(const QString& rtf, QTextDocument& documento)
        : m_rtf(rtf)
        , m_cursor(&documento)
    {
    }

    void leer()
    {
        Estado estado;
        QList<Estado> pila;
        // Counts down over both plain characters and \'hh escapes.
        int saltar = 0;   // replacement characters still to skip after \uN
        for (m_pos = 0; m_pos < m_rtf.size();) {
            const QChar c = m_rtf[m_pos];
            if (c == QLatin1Char('{')) {
                // Pushes a copy, so changes inside the group stay in `estado` until the "}"
                // restores the saved one.
                pila << estado;
                ++m_pos;
            } else if (c == QLatin1Char('}')) {
                // Runs before the pop, while the group's destination still applies, so a font name
                // closed by "}" instead of ";" is still stored. An unmatched "}" keeps the current
                // state.
                terminarEntrada(estado);
                if (!pila.isEmpty())
                    estado = pila.takeLast();
                ++m_pos;
            } else if (c == QLatin1Char('\\')) {
                controlar(estado, saltar);
            } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
                // Raw line breaks in RTF are not text; paragraph breaks come only from \par or an
                // escaped line break.
                ++m_pos;
            } else {
                ++m_pos;
                if (saltar > 0) {
                    --saltar;
                    continue;
                }
                caracter(estado, c);
            }
        }
        // Stores a font-table entry left open by input that ends early.
        terminarEntrada(estado);
        // With no text at all, the single empty block still takes the final alignment.
        if (!m_empezado)
            m_cursor.setBlockFormat(formatoBloque(estado));
    }

private:
    void controlar(Estado& e, int& saltar)
    {
        ++m_pos;   // the backslash
        if (m_pos >= m_rtf.size())
            return;
        const QChar c = m_rtf[m_pos];
        // A control symbol: a backslash followed by one character that is not a letter.
        if (!c.isLetter()) {
            ++m_pos;
            if (c == QLatin1Char('\'')) {
                // \'hh always consumes two characters. "\'e1" is the byte 0xE1 decoded through
                // code page 1252; a pair that is not hex inserts nothing.
                const QByteArray hex = m_rtf.mid(m_pos, 2).toLatin1();
                m_pos += 2;
                if (saltar > 0) {
                    --saltar;
                    return;
                }
                bool ok = false;
                const int byte = hex.toInt(&ok, 16);
                if (ok)
                    caracter(e, fmt::fromCp1252(QByteArray(1, static_cast<char>(byte)))[0]);
            } else if (c == QLatin1Char('*')) {
                // Only this group is skipped, since the state is restored at its "}".
                e.destino = Destino::Omitir;
            } else if (c == QLatin1Char('~')) {
                caracter(e, QChar::Nbsp);
            } else if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}')) {
                caracter(e, c);
            } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
                // A backslash before a raw line break is a paragraph mark.
                parrafo(e);
            }
            return;
        }
        // A control word: letters, then an optional signed number, then one optional space that
        // belongs to the word and is not text.
        const qsizetype inicio = m_pos;
        while (m_pos < m_rtf.size() && m_rtf[m_pos].isLetter())
            ++m_pos;
        const QString palabra = m_rtf.mid(inicio, m_pos - inicio);
        std::optional<int> parametro;
        const qsizetype inicioNumero = m_pos;
        if (m_pos < m_rtf.size() && m_rtf[m_pos] == QLatin1Char('-'))
            ++m_pos;
        while (m_pos < m_rtf.size() && m_rtf[m_pos].isDigit())
            ++m_pos;
        if (m_pos > inicioNumero)
            parametro = m_rtf.mid(inicioNumero, m_pos - inicioNumero).toInt();
        if (m_pos < m_rtf.size() && m_rtf[m_pos] == QLatin1Char(' '))
            ++m_pos;
        palabraDeControl(e, palabra, parametro, saltar);
    }

    void palabraDeControl(Estado& e, const QString& w, std::optional<int> p, int& saltar)
    {
        // No parameter, or a non-zero one, turns a toggle on: "\b" and "\b1" set bold, and "\b0"
        // clears it.
        const bool activo = !p || *p != 0;
        if (w == QLatin1String("fonttbl")) {
            e.destino = Destino::TablaFuentes;
        } else if (w == QLatin1String("colortbl")) {
            e.destino = Destino::TablaColores;
            // The entries as listed; an empty first entry (";" alone) is the automatic colour.
            m_colorNuevo = QColor();
            // Clearing also drops the initial placeholder, so the table supplies entry 0 as well.
            // "\colortbl ;\red255\green0\blue0;" gives an invalid entry 0 and red as entry 1.
            m_colores.clear();
        } else if (w == QLatin1String("stylesheet") || w == QLatin1String("info") ||
                   w == QLatin1String("pict") || w == QLatin1String("header") ||
                   w == QLatin1String("footer") || w == QLatin1String("object") ||
                   w == QLatin1String("listtable") || w == QLatin1String("listoverridetable") ||
                   w == QLatin1String("fldinst")) {
            // Tested before the colour-table branch, so these words start skipped groups even
            // inside a table.
            e.destino = Destino::Omitir;
        } else if (e.destino == Destino::TablaColores) {
            // Any control word in the table starts a colour at black, so "\red255;" alone gives
            // (255,0,0). An entry with no word stays invalid and reads as automatic.
            if (!m_colorNuevo.isValid())
                m_colorNuevo = QColor(0, 0, 0);
            if (w == QLatin1String("red"))
                m_colorNuevo.setRed(p.value_or(0));
            else if (w == QLatin1String("green"))
                m_colorNuevo.setGreen(p.value_or(0));
            else if (w == QLatin1String("blue"))
                m_colorNuevo.setBlue(p.value_or(0));
        } else if (w == QLatin1String("f")) {
            // Inside the font table \fN chooses which entry the following name belongs to;
            // elsewhere it picks the run's font.
            if (e.destino == Destino::TablaFuentes)
                m_fuenteEnTabla = p.value_or(0);
            else
                e.fuente = p.value_or(0);
        } else if (w == QLatin1String("fs")) {
            // Half points: \fs21 is 10.5 pt. Without a number the value is 24, which is 12 pt.
            e.puntos = p.value_or(24) / 2.0;
        } else if (w == QLatin1String("cf")) {
            e.color = p.value_or(0);
        } else if (w == QLatin1String("highlight") || w == QLatin1String("cb")) {
            e.resaltado = p.value_or(0);
        } else if (w == QLatin1String("b")) {
            e.negrita = activo;
        } else if (w == QLatin1String("i")) {
            e.cursiva = activo;
        } else if (w == QLatin1String("ul")) {
            e.subrayado = activo;
        } else if (w == QLatin1String("ulnone")) {
            e.subrayado = false;
        } else if (w == QLatin1String("plain")) {
            // Returns to the default font, 12 pt, automatic colour, no highlight and no toggles;
            // the alignment is left as it is.
            e.fuente = m_fuentePorDefecto;
            e.puntos = 12;
            e.color = 0;
            e.resaltado = 0;
            e.negrita = e.cursiva = e.subrayado = false;
        } else if (w == QLatin1String("deff")) {
            m_fuentePorDefecto = p.value_or(0);
            e.fuente = m_fuentePorDefecto;
        } else if (w == QLatin1String("pard")) {
            // \pard resets only the alignment, the one paragraph property this reader keeps.
            e.alineacion = Qt::AlignLeft;
        } else if (w == QLatin1String("ql")) {
            e.alineacion = Qt::AlignLeft;
        } else if (w == QLatin1String("qc")) {
            e.alineacion = Qt::AlignHCenter;
        } else if (w == QLatin1String("qr")) {
            e.alineacion = Qt::AlignRight;
        } else if (w == QLatin1String("qj")) {
            e.alineacion = Qt::AlignJustify;
        } else if (w == QLatin1String("par")) {
            parrafo(e);
        } else if (w == QLatin1String("line")) {
            caracter(e, QChar::LineSeparator);
        } else if (w == QLatin1String("tab")) {
            caracter(e, QLatin1Char('\t'));
        } else if (w == QLatin1String("uc")) {
            e.ucSaltar = p.value_or(1);
        } else if (w == QLatin1String("u") && p) {
            caracter(e, QChar(static_cast<char16_t>(*p < 0 ? *p + 65536 : *p)));
            // Set after the insertion, so the replacement characters that follow (one by default)
            // are dropped.
            saltar = e.ucSaltar;
        } else if (w == QLatin1String("emdash")) {
            caracter(e, QChar(0x2014));
        } else if (w == QLatin1String("endash")) {
            caracter(e, QChar(0x2013));
        } else if (w == QLatin1String("bullet")) {
            caracter(e, QChar(0x2022));
        } else if (w == QLatin1String("lquote")) {
            caracter(e, QChar(0x2018));
        } else if (w == QLatin1String("rquote")) {
            caracter(e, QChar(0x2019));
        } else if (w == QLatin1String("ldblquote")) {
            caracter(e, QChar(0x201C));
        } else if (w == QLatin1String("rdblquote")) {
            caracter(e, QChar(0x201D));
        }
    }

    // Ends a font-table or colour-table entry at ";" or at the end of its group.
    void terminarEntrada(const Estado& e)
    {
        // Names are keyed by the number of the last \f seen in the table, so a later entry with
        // the same number replaces the earlier one. Blank names are not stored.
        if (e.destino == Destino::TablaFuentes && !m_nombreFuente.trimmed().isEmpty()) {
            m_fuentes[m_fuenteEnTabla] = m_nombreFuente.trimmed();
            m_nombreFuente.clear();
        }
    }

    void caracter(const Estado& e, QChar c)
    {
        switch (e.destino) {
        case Destino::Omitir:
            return;
        case Destino::TablaFuentes:
            // In the font table ";" ends an entry. Other characters, spaces included, accumulate
            // and are trimmed when stored.
            if (c == QLatin1Char(';'))
                terminarEntrada(e);
            else
                m_nombreFuente += c;
            return;
        case Destino::TablaColores:
            // Only ";" matters in the colour table: it appends the colour being built, which is
            // invalid if no component word came before it.
            if (c == QLatin1Char(';')) {
                m_colores << m_colorNuevo;
                m_colorNuevo = QColor();
            }
            return;
        case Destino::Texto:
            break;
        }
        empezarTexto(e);
        // One insertion per character, each with the full format of the state at that point.
        m_cursor.insertText(QString(c), formatoLetra(e));
    }

    // A paragraph mark ends the current paragraph; the next one starts only when something
    // follows, so the mark that closes the last paragraph adds no empty one.
    void parrafo(const Estado& e)
    {
        // Marks inside tables or skipped groups are ignored.
        if (e.destino != Destino::Texto)
            return;
        empezarTexto(e);
        // The alignment in force at the mark belongs to the paragraph the mark ends.
        m_cursor.setBlockFormat(formatoBloque(e));
        m_parrafoPendiente = true;
    }

    void empezarTexto(const Estado& e)
    {
        if (m_parrafoPendiente) {
            // For "\qc A\par B", the \par sets the first block centred and leaves a break pending.
            // "B" then inserts a second block, still centred because no \pard came between.
            m_cursor.insertBlock(formatoBloque(e));
            m_parrafoPendiente = false;
        } else {
            // With no break pending, the current block takes the alignment in force, so an
            // alignment word later in the same paragraph still applies to it.
            m_cursor.setBlockFormat(formatoBloque(e));
        }
        m_empezado = true;
    }

    static QTextBlockFormat formatoBloque(const Estado& e)
    {
        QTextBlockFormat f;
        f.setAlignment(e.alineacion);
        return f;
    }

    QTextCharFormat formatoLetra(const Estado& e) const
    {
        QTextCharFormat f;
        // A font number missing from the table leaves the family unset, so the document default is
        // used.
        const auto fuente = m_fuentes.find(e.fuente);
        if (fuente != m_fuentes.end())
            f.setFontFamilies({*fuente});
        // The size is always set; it is 12 pt when the text never gave one.
        f.setFontPointSize(e.puntos);
        // Index 0, indices past the table and entries left invalid give no explicit colour.
        if (e.color > 0 && e.color < m_colores.size() && m_colores[e.color].isValid())
            f.setForeground(m_colores[e.color]);
        if (e.resaltado > 0 && e.resaltado < m_colores.size() && m_colores[e.resaltado].isValid())
            f.setBackground(m_colores[e.resaltado]);
        // Toggles are always written, so turning bold off gives normal weight rather than an unset
        // one.
        f.setFontWeight(e.negrita ? QFont::Bold : QFont::Normal);
        f.setFontItalic(e.cursiva);
        f.setFontUnderline(e.subrayado);
        return f;
    }

    // Holds a reference, so the string must outlive the Lector, as it does in Leer.
    const QString& m_rtf;
    qsizetype m_pos = 0;
    QTextCursor m_cursor;
    QMap<int, QString> m_fuentes;
    int m_fuenteEnTabla = 0;
    int m_fuentePorDefecto = 0;
    QString m_nombreFuente;
    // Starts with one automatic entry, so \cf0 stays valid in RTF that has no colour table.
    QList<QColor> m_colores{QColor()};
    QColor m_colorNuevo;
    // Set by a paragraph mark and consumed by the next text, so a final \par adds no empty
    // paragraph.
    bool m_parrafoPendiente = false;
    // Whether any text or paragraph mark has reached the document; leer reads it at the end.
    bool m_empezado = false;
};

} // namespace

void LectorRtf::Leer(const QString& rtf, QTextDocument& documento)
{
    // Cleared first, so both the plain-text path and the RTF path replace any previous content.
    documento.clear();
    // Blanks are allowed before "{\rtf". Any other text is shown as typed, control words included.
    if (!rtf.trimmed().startsWith(QLatin1String("{\\rtf"))) {
        documento.setPlainText(rtf);
        return;
    }
    Lector(rtf, documento).leer();
}
