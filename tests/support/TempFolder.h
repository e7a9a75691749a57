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

// Whether programs of other users reach the folders made here: the temporary folder and every
// folder above it let others pass. Under a TMPDIR of mode 0700 they do not, and tests that start
// another user's program skip.
bool otherUsersReachTempFolders();
// Whether programs of other users reach `folder`: it and every folder above it let others pass
// (a clone made under `mktemp -d`, of mode 0700, does not).
bool otherUsersReach(const QString& folder);
// What such a test says when it skips.
inline constexpr const char* kTempFoldersClosed =
    "the temporary folder (TMPDIR) is closed to other users: another user's program cannot reach the test's files";

// The whole content of a file; "(missing)" when it cannot be read.
QByteArray readFile(const QString& path);
// Creates or replaces a file with `bytes`. Throws std::runtime_error when it cannot.
void writeFile(const QString& path, const QByteArray& bytes);

// A folder nothing can be renamed in or out of: immutable for root (whom rights do not stop),
// read-only for anyone else; `frozen` false undoes it. False when the system refuses.
bool freezeFolder(const QString& folder, bool frozen);

} // namespace test
