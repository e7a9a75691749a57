/*
 * Holds SQL as a list of lines and calls OnChange after each mutation. It also finds ":Name"
 * parameters with a single left-to-right pass that skips quoted text and comments.
 */
#include "db/SqlText.h"

namespace db {

void SqlText::Clear()
{
    m_lines.clear();
    changed();
}

void SqlText::Add(const QString& line)
{
    m_lines.append(line);
    changed();
}

void SqlText::SetText(const QString& text)
{
    QString normalized = text;
    // CRLF is turned into LF first so that no line keeps a trailing carriage return.
    normalized.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    m_lines = normalized.split(QLatin1Char('\n'));
    // A final line break would leave an empty last line; dropping it makes SetText("a\n") a single
    // line, which Text() returns as "a".
    if (!m_lines.isEmpty() && m_lines.last().isEmpty())
        m_lines.removeLast();
    changed();
}

void SqlText::Assign(const QStringList& lines)
{
    m_lines = lines;
    changed();
}

bool SqlText::IsEmpty() const
{
    for (const QString& line : m_lines) {
        if (!line.trimmed().isEmpty())
            return false;
    }
    return true;
}

void SqlText::changed()
{
    // The handler may be unset; it runs after the lines change, so it sees the new text.
    if (OnChange)
        OnChange();
}

QStringList sqlParameterNames(const QString& sql)
{
    QStringList names;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    auto isNameChar = [](QChar c) {
        return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
    };
    while (i < n) {
        const QChar c = sql.at(i);
        // In 'it''s :x' the doubled quote is skipped as a pair, so :x counts as literal text, not
        // a parameter.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A doubled quote inside the literal continues it.
            ++i;
            while (i < n) {
                if (sql.at(i) == c) {
                    if (i + 1 < n && sql.at(i + 1) == c) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            // Steps past the closing quote; for an unclosed literal, i ends beyond n and the scan
            // stops.
            ++i;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            while (i < n && sql.at(i) != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            // An unclosed block comment runs to the end of the text.
            i = end < 0 ? n : end + 2;
        } else if (c == QLatin1Char(':') && i + 1 < n && isNameChar(sql.at(i + 1))) {
            qsizetype j = i + 1;
            while (j < n && isNameChar(sql.at(j)))
                ++j;
            // Names are upper-cased before the duplicate check, so :id and :ID count once.
            const QString name = sql.mid(i + 1, j - i - 1).toUpper();
            if (!names.contains(name))
                names.append(name);
            i = j;
        } else {
            ++i;
        }
    }
    return names;
}

} // namespace db
