#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace fmt {

// The INI file could not be read or written; what() names the file and the system's reason.
class IniFileError : public std::runtime_error {
public:
    IniFileError(const QString& fileName, const QString& reason);
    const QString& fileName() const { return m_fileName; }

private:
    QString m_fileName;
};

// A Windows INI file: "[Section]" lines and "Key=Value" lines, section and key names compared
// without regard to case, values kept verbatim (only the blanks around "=" and at the ends of
// the line are dropped; quotes stay), no escaping. On disk it is cp1252 with CRLF line ends;
// LF or CR alone are read too. Comments, blank lines and lines that are not entries are kept
// where they are, and writes keep the order of the sections and keys already there: a new key
// goes after the last entry of its section, a new section at the end of the file.
//
// The file is read when the object is built (a missing file is an empty one). With
// Saving::Immediate every write or erase reads the file again, changes it and is on disk when
// the call returns, as with the Windows profile functions, so two objects on one file keep each
// other's writes; with Saving::OnUpdateFile the object works on its copy and UpdateFile writes it. Either
// way a file that cannot be read or written throws IniFileError: a write never fails silently.
// A line break inside a value or a name would end the line in the file and make the text after
// it a line of its own, so writes replace each CR and LF by a blank.
class IniFile {
public:
    enum class Saving { Immediate, OnUpdateFile };

    explicit IniFile(const QString& fileName, Saving saving = Saving::Immediate);

    const QString& fileName() const { return m_fileName; }

    // The first matching key of the first matching section wins, as in Windows.
    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    // Decimal, or hexadecimal after "$" or "0x"; any other text gives the default.
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    // An integer other than 0 is true; a missing or non-integer value gives the default.
    bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;
    // A number with the settings' decimal separator; any other text gives the default.
    double ReadFloat(const QString& section, const QString& key, double defaultValue) const;

    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    // Written as "1" or "0".
    void WriteBool(const QString& section, const QString& key, bool value);
    // Written as FloatToStr gives it ("1234,5").
    void WriteFloat(const QString& section, const QString& key, double value);

    QStringList ReadSections() const;
    // The keys of the section, in file order.
    QStringList ReadSection(const QString& section) const;
    // "Key=Value" for every entry of the section, in file order.
    QStringList ReadSectionValues(const QString& section) const;
    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;

    void EraseSection(const QString& section);
    void DeleteKey(const QString& section, const QString& key);

    // Writes the whole file now (creating it when missing).
    void UpdateFile() const;

private:
    struct Line {
        bool entry = false;
        QString key;     // entries
        QString value;   // entries
        QString raw;     // other lines: comments, blanks, text without "="
    };
    struct Section {
        bool hasHeader = false;   // false only for the lines before the first section
        QString name;
        QList<Line> lines;
    };

    void load();
    void refresh();
    void changed();
    const Section* findSection(const QString& name) const;
    Section* findSection(const QString& name);
    static const Line* findEntry(const Section& section, const QString& key);

    QString m_fileName;
    Saving m_saving;
    QList<Section> m_sections;
};

} // namespace fmt
