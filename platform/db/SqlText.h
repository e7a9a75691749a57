#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace db {

// The lines of an SQL text that a caller may clear and fill again line by line. The owner hears
// of every change (to close and unprepare its statement and rebuild its parameters).
class SqlText {
public:
    void Clear();
    void Add(const QString& line);
    void SetText(const QString& text);         // split at line breaks
    void Assign(const QStringList& lines);
    QString Text() const { return m_lines.join(QLatin1Char('\n')); }
    const QStringList& Lines() const { return m_lines; }
    int Count() const { return static_cast<int>(m_lines.size()); }
    const QString& operator[](int index) const { return m_lines.at(index); }
    bool IsEmpty() const;                      // no line holds anything but blanks

    std::function<void()> OnChange;

private:
    void changed();

    QStringList m_lines;
};

// Distinct ":Name" parameters of an SQL text in order of first appearance, upper case; text in
// quotes and comments is skipped.
QStringList sqlParameterNames(const QString& sql);

} // namespace db
