#pragma once

#include <QString>

#include <stdexcept>
#include <system_error>

namespace os {

// What a refused file operation was doing to the file it names: reading it (opening it
// included) or writing it (creating, replacing, renaming or removing it).
enum class FileAccess { Read, Write };

// A file operation the system refused: the file it concerned, the system's error code and its
// own text for it (the reason), and whether that file was being read or written.
class FileError : public std::runtime_error {
public:
    FileError(const QString& path, const std::error_code& code, FileAccess access = FileAccess::Write);
    // A refusal the system gave no error code for: code() is empty.
    FileError(const QString& path, const QString& reason, FileAccess access = FileAccess::Write);
    const QString& path() const { return m_path; }
    const std::error_code& code() const { return m_code; }
    const QString& reason() const { return m_reason; }
    FileAccess access() const { return m_access; }

private:
    QString m_path;
    std::error_code m_code;
    QString m_reason;
    FileAccess m_access;
};

enum class Overwrite { No, Yes };

// Each one succeeds or throws FileError; on failure the target is left as it was.
// Copies the contents of `source` to `target`; with Overwrite::No an existing target is an error.
void copyFile(const QString& source, const QString& target, Overwrite overwrite);
// Moves or renames `source` to `target`, across file systems too.
void moveFile(const QString& source, const QString& target, Overwrite overwrite);
// Deletes a file; a missing file is an error.
void deleteFile(const QString& path);

} // namespace os
