/*
 * Splits a script in one character-by-character pass. A Splitter collects the current statement's
 * text, skipping comments and copying quoted text whole, and hands it to finish() at each current
 * terminator and once more at the end. finish() sorts the text: SET TERM changes the terminator
 * and isql session settings are dropped. COMMIT and ROLLBACK become steps of their own kind.
 * Anything else becomes a SQL step carrying the line of its first non-blank character.
 */
#include "fb/ScriptSplitter.h"

#include <QRegularExpression>
#include <QStringList>

namespace fb::detail {

namespace {

// isql commands that only set up the session isql runs in.
bool isSessionSetting(const QString& normalized)
{
    static const QStringList settings = {
        QStringLiteral("SET SQL DIALECT"), QStringLiteral("SET NAMES"),
        QStringLiteral("SET AUTODDL"), QStringLiteral("SET ECHO"), QStringLiteral("SET BAIL"),
        QStringLiteral("SET LIST"), QStringLiteral("SET WARNINGS"), QStringLiteral("SET HEADING"),
        QStringLiteral("SET STATS"), QStringLiteral("SET PLAN"), QStringLiteral("SET PLANONLY"),
        QStringLiteral("SET COUNT"), QStringLiteral("SET TIME"), QStringLiteral("SET BLOB"),
        QStringLiteral("SET BLOBDISPLAY"), QStringLiteral("SET WIDTH"),
        QStringLiteral("SET ROWCOUNT"), QStringLiteral("SET SQLDA_DISPLAY"),
        QStringLiteral("SET MAXROWS"), QStringLiteral("SET PER_TABLE_STATS"),
        QStringLiteral("SET EXPLAIN"), QStringLiteral("SET KEEP_TRAN_PARAMS")};
    for (const QString& s : settings) {
        // A setting matches alone or followed by a space and its value, so "SET NAMES UTF8" is
        // dropped while "SET NAMESX" is not; "SET PLANONLY ON" matches its own entry, not "SET
        // PLAN".
        if (normalized == s || normalized.startsWith(s + QLatin1Char(' ')))
            return true;
    }
    return false;
}

QString normalize(const QString& sql)
{
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    // Upper-cased with line breaks and runs of whitespace made single spaces, so "commit\n  work"
    // compares equal to "COMMIT WORK".
    return sql.simplified().replace(spaces, QStringLiteral(" ")).toUpper();
}

class Splitter {
public:
    explicit Splitter(const QString& script) : m_s(script) {}

    std::vector<ScriptStep> run()
    {
        const qsizetype n = m_s.size();
        qsizetype i = 0;
        while (i < n) {
            const QChar c = m_s.at(i);
            if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                i = copyQuoted(i, c);
            } else if (c == QLatin1Char('-') && i + 1 < n && m_s.at(i + 1) == QLatin1Char('-')) {
                // Stops at the newline without consuming it, so the last branch counts the line
                // and keeps the break.
                while (i < n && m_s.at(i) != QLatin1Char('\n'))
                    ++i;
            } else if (c == QLatin1Char('/') && i + 1 < n && m_s.at(i + 1) == QLatin1Char('*')) {
                const qsizetype end = m_s.indexOf(QLatin1String("*/"), i + 2);
                const qsizetype stop = end < 0 ? n : end + 2;
                // Newlines inside a block comment still count and are kept, so later statements
                // get their right start line.
                for (; i < stop; ++i) {
                    if (m_s.at(i) == QLatin1Char('\n'))
                        newline();
                }
            } else if (QStringView(m_s).mid(i).startsWith(m_terminator)) {
                i += m_terminator.size();   // before finish(): SET TERM replaces it
                finish();
            } else {
                if (c == QLatin1Char('\n')) {
                    newline();
                } else {
                    // The first non-blank character of a statement sets its start line, so blank
                    // lines and comments before it do not count.
                    if (m_current.trimmed().isEmpty() && !c.isSpace())
                        m_startLine = m_line;
                    m_current.append(c);
                }
                ++i;
            }
        }
        finish();
        return std::move(m_steps);
    }

private:
    qsizetype copyQuoted(qsizetype i, QChar quote)
    {
        if (m_current.trimmed().isEmpty())
            m_startLine = m_line;
        const qsizetype n = m_s.size();
        m_current.append(quote);
        ++i;
        while (i < n) {
            const QChar c = m_s.at(i);
            m_current.append(c);
            ++i;
            // Line breaks inside quoted text are counted here, as that text is copied through to
            // its closing quote as it stands.
            if (c == QLatin1Char('\n'))
                ++m_line;
            if (c == quote) {
                if (i < n && m_s.at(i) == quote) {   // doubled quote inside the text
                    m_current.append(quote);
                    ++i;
                } else {
                    break;
                }
            }
        }
        return i;
    }

    void newline()
    {
        ++m_line;
        m_current.append(QLatin1Char('\n'));
    }

    void finish()
    {
        const QString sql = m_current.trimmed();
        m_current.clear();
        if (sql.isEmpty())
            return;
        const QString norm = normalize(sql);
        if (norm.startsWith(QLatin1String("SET TERM "))) {
            // With ";" as terminator, "SET TERM ^ ;" arrives as "SET TERM ^" and sets "^"; later
            // "SET TERM ; ^" arrives as "SET TERM ;" and restores ";". The word is taken before
            // upper-casing, so its case is kept.
            m_terminator = sql.simplified().section(QLatin1Char(' '), 2, 2);
            return;
        }
        if (isSessionSetting(norm))
            return;
        ScriptStep step;
        step.line = m_startLine;
        if (norm == QLatin1String("COMMIT") || norm == QLatin1String("COMMIT WORK")) {
            step.kind = ScriptStep::Kind::Commit;
        } else if (norm == QLatin1String("ROLLBACK") || norm == QLatin1String("ROLLBACK WORK")) {
            step.kind = ScriptStep::Kind::Rollback;
        } else {
            step.sql = sql;
        }
        m_steps.push_back(std::move(step));
    }

    // A reference to the script passed in, which must outlive the Splitter; splitScript() uses
    // both within one call.
    const QString& m_s;
    QString m_terminator = QStringLiteral(";");
    QString m_current;
    int m_line = 1;
    int m_startLine = 1;
    std::vector<ScriptStep> m_steps;
};

} // namespace

std::vector<ScriptStep> splitScript(const QString& script)
{
    return Splitter(script).run();
}

} // namespace fb::detail
