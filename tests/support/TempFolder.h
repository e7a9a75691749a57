#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace test {

// A folder of its own for one test (or one suite), removed with everything in it on destruction.
class TempFolder {
public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    QString path() const { return m_dir.path(); }
    // Absolute path of `name` inside the folder (not created).
    QString file(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// The whole content of a file; "(missing)" when it cannot be read.
QByteArray readFile(const QString& path);
// Creates or replaces a file with `bytes`. Throws std::runtime_error when it cannot.
void writeFile(const QString& path, const QByteArray& bytes);

// A folder nothing can be renamed in or out of: immutable for root (whom rights do not stop),
// read-only for anyone else; `frozen` false undoes it. False when the system refuses.
bool freezeFolder(const QString& folder, bool frozen);

} // namespace test
