#pragma once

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

} // namespace test
