/*
 * Replaces each `:Name` outside quoted text and comments with '?' in one left-to-right scan,
 * copying everything else unchanged. Each name is recorded upper-cased in marker order, so a
 * caller can map markers back to names and let repeated names share one value.
 */
#include "fb/ParameterParser.h"

namespace fb::detail {

namespace {

bool isNameStart(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
        || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || c == QLatin1Char('_');
}

bool isNameChar(QChar c)
{
    return isNameStart(c) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        || c == QLatin1Char('$');
}

} // namespace

ParsedSql parseParameters(const QString& sql)
{
    ParsedSql out;
    out.sql.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A doubled quote stays inside the text: the scan simply re-enters it.
            const qsizetype end = sql.indexOf(c, i + 1);
            // An unclosed quote copies the rest of the text as it is, and the loop then ends.
            const qsizetype stop = end < 0 ? n : end + 1;
            out.sql.append(QStringView(sql).mid(i, stop - i));
            i = stop;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            // The newline itself is not consumed here; the last branch copies it.
            qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
            const qsizetype stop = end < 0 ? n : end;
            out.sql.append(QStringView(sql).mid(i, stop - i));
            i = stop;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            out.sql.append(QStringView(sql).mid(i, stop - i));
            i = stop;
        } else if (c == QLatin1Char(':') && i + 1 < n && isNameStart(sql.at(i + 1))) {
            qsizetype j = i + 1;
            while (j < n && isNameChar(sql.at(j)))
                ++j;
            // For example "a = :Id or b = :id" becomes "a = ? or b = ?" with positions ID, ID.
            out.positions.append(sql.mid(i + 1, j - i - 1).toUpper());
            out.sql.append(QLatin1Char('?'));
            i = j;
        } else {
            out.sql.append(c);
            ++i;
        }
    }
    return out;
}

} // namespace fb::detail
