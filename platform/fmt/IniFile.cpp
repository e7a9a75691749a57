/*
 * Reads and writes an INI file held in memory as a list of sections, each a list of lines that are
 * either key/value entries or raw text kept as read. load fills that list from disk and the read
 * methods search it. Each write method calls refresh, edits the list, then calls changed. Under
 * Saving::Immediate those two reread and rewrite the whole file; otherwise only UpdateFile writes
 * it. Names match without regard to case, and lookups stop at the first matching section.
 */
#include "fmt/IniFile.h"

#include "fmt/Conversion.h"
#include "fmt/Cp1252.h"
#include "fmt/Numbers.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>

namespace fmt {

// The message joins file and reason as "name: reason"; the name is also kept on its own for
// callers that need it.
IniFileError::IniFileError(const QString& fileName, const QString& reason)
    : std::runtime_error((fileName + QStringLiteral(": ") + reason).toStdString()),
      m_fileName(fileName)
{
}

namespace {

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString oneLine(QString text)
{
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

} // namespace

IniFile::IniFile(const QString& fileName, Saving saving) : m_fileName(fileName), m_saving(saving)
{
    load();
}

void IniFile::load()
{
    m_sections.clear();
    // The headerless first section holds the lines before any "[...]" header and is always
    // present, so every line has a section to go into; a missing file leaves just this one.
    m_sections.append(Section{});
    QFile file(m_fileName);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly))
        throw IniFileError(m_fileName, file.errorString());
    QString text = fromCp1252(file.readAll());
    // CRLF must become LF before lone CRs are replaced; otherwise each CRLF would turn into two
    // line breaks and an empty line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    QStringList lines = text.split(u'\n');
    // A final line end yields one empty trailing piece; dropping it stops each load and save from
    // adding a blank line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();

    for (const QString& rawLine : lines) {
        const QString line = rawLine.trimmed();
        if (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            Section section;
            section.hasHeader = true;
            // "[Main] x" gives "Main"; with no "]" the rest of the line is taken; text after "]"
            // is lost.
            section.name = line.mid(1, close < 0 ? -1 : close - 1).trimmed();
            m_sections.append(section);
            continue;
        }
        Line entry;
        const qsizetype equals = line.indexOf(u'=');
        // equals > 0 keeps a line that starts with "=" as raw text, since it has no key. Raw lines
        // keep their untrimmed text, so they are written back unchanged.
        if (!line.startsWith(u';') && equals > 0) {
            entry.entry = true;
            entry.key = line.left(equals).trimmed();
            entry.value = line.mid(equals + 1).trimmed();
        } else {
            entry.raw = rawLine;
        }
        m_sections.last().lines.append(entry);
    }
}

const IniFile::Section* IniFile::findSection(const QString& name) const
{
    for (const Section& section : m_sections) {
        if (section.hasHeader && sameName(section.name, name))
            return &section;
    }
    return nullptr;
}

IniFile::Section* IniFile::findSection(const QString& name)
{
    // Reuses the const search; the object is non-const here, so the section returned may be
    // edited.
    return const_cast<Section*>(std::as_const(*this).findSection(name));
}

const IniFile::Line* IniFile::findEntry(const Section& section, const QString& key)
{
    for (const Line& line : section.lines) {
        if (line.entry && sameName(line.key, key))
            return &line;
    }
    return nullptr;
}

QString IniFile::ReadString(const QString& section, const QString& key,
                            const QString& defaultValue) const
{
    const Section* s = findSection(section);
    const Line* line = s ? findEntry(*s, key) : nullptr;
    return line ? line->value : defaultValue;
}

int IniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const
{
    // The default is applied after parsing, so a value that is present but does not parse also
    // gives defaultValue.
    return TryStrToInt(ReadString(section, key, QString())).value_or(defaultValue);
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const
{
    // The default is passed as 1 or 0, so a missing or bad value returns defaultValue itself.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

double IniFile::ReadFloat(const QString& section, const QString& key, double defaultValue) const
{
    return TryStrToFloat(ReadString(section, key, QString())).value_or(defaultValue);
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    // The reload has to come before findSection: it rebuilds m_sections, and a pointer into the
    // old list would dangle.
    refresh();
    Section* s = findSection(section);
    if (!s) {
        Section added;
        added.hasHeader = true;
        added.name = oneLine(section);
        m_sections.append(added);
        // Points into m_sections and stays valid only until the list is changed again.
        s = &m_sections.last();
    }
    auto existing = std::find_if(s->lines.begin(), s->lines.end(), [&](const Line& line) {
        return line.entry && sameName(line.key, key);
    });
    if (existing != s->lines.end()) {
        existing->value = oneLine(value);
    } else {
        // After the section's last line that is not blank, so the blank line that parts it
        // from the next section stays below.
        qsizetype at = s->lines.size();
        // Steps back over trailing blank raw lines: for lines "a=1", "", "" the new entry is
        // inserted at index 1, right after "a=1".
        while (at > 0 && !s->lines[at - 1].entry && s->lines[at - 1].raw.trimmed().isEmpty())
            --at;
        Line line;
        line.entry = true;
        line.key = oneLine(key);
        line.value = oneLine(value);
        s->lines.insert(at, line);
    }
    changed();
}

void IniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    WriteString(section, key, IntToStr(value));
}

void IniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::WriteFloat(const QString& section, const QString& key, double value)
{
    WriteString(section, key, FloatToStr(value));
}

QStringList IniFile::ReadSections() const
{
    QStringList names;
    for (const Section& section : m_sections) {
        if (section.hasHeader)
            names << section.name;
    }
    return names;
}

QStringList IniFile::ReadSection(const QString& section) const
{
    QStringList keys;
    if (const Section* s = findSection(section)) {
        for (const Line& line : s->lines) {
            if (line.entry)
                keys << line.key;
        }
    }
    return keys;
}

QStringList IniFile::ReadSectionValues(const QString& section) const
{
    QStringList values;
    if (const Section* s = findSection(section)) {
        for (const Line& line : s->lines) {
            if (line.entry)
                values << line.key + u'=' + line.value;
        }
    }
    return values;
}

bool IniFile::SectionExists(const QString& section) const
{
    return findSection(section) != nullptr;
}

bool IniFile::ValueExists(const QString& section, const QString& key) const
{
    const Section* s = findSection(section);
    return s && findEntry(*s, key);
}

void IniFile::EraseSection(const QString& section)
{
    refresh();
    const qsizetype before = m_sections.size();
    // Removes every section with that name, not only the first one that lookups use; the
    // headerless part is never removed.
    m_sections.removeIf([&](const Section& s) { return s.hasHeader && sameName(s.name, section); });
    if (m_sections.size() != before)
        changed();
}

void IniFile::DeleteKey(const QString& section, const QString& key)
{
    refresh();
    Section* s = findSection(section);
    if (!s)
        return;
    const qsizetype removed =
        s->lines.removeIf([&](const Line& line) { return line.entry && sameName(line.key, key); });
    if (removed > 0)
        changed();
}

void IniFile::refresh()
{
    // Another object (another window) may have written the file since it was read; a write
    // starts from the file as it is now, so it keeps what others wrote.
    if (m_saving == Saving::Immediate)
        load();
}

void IniFile::changed()
{
    // In Immediate mode each edit reaches the file before the call returns; in OnUpdateFile mode
    // it waits for UpdateFile.
    if (m_saving == Saving::Immediate)
        UpdateFile();
}

void IniFile::UpdateFile() const
{
    QString text;
    const QString lineEnd = QStringLiteral("\r\n");
    // The headerless section writes only its lines, so text before the first header is kept; every
    // line ends in CRLF, whatever ending it was read with.
    for (const Section& section : m_sections) {
        if (section.hasHeader)
            text += u'[' + section.name + u']' + lineEnd;
        for (const Line& line : section.lines)
            text += (line.entry ? line.key + u'=' + line.value : line.raw) + lineEnd;
    }

    // Written through a temporary file and renamed, so a failure leaves the old file whole;
    // where the folder allows no new file but the file itself is writable, it is written
    // in place, as Windows would.
    QSaveFile file(m_fileName);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        throw IniFileError(m_fileName, file.errorString());
    const QByteArray bytes = toCp1252(text);
    // A short write or a failed commit throws with the save file's error text.
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw IniFileError(m_fileName, file.errorString());
}

} // namespace fmt
