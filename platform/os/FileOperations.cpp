/*
 * Wraps file copies, moves and deletions in std::filesystem calls that take error codes, and turns
 * every failure into a FileError naming the file it concerns and whether it was read or written.
 * Paths go to the system as the local encoding's bytes through pathOf. moveFile tries a rename
 * first and falls back on copyFile then deleteFile across file systems, so all three throw the
 * same kind of error.
 */
#include "os/FileOperations.h"

#include <QFile>

#include <filesystem>
#include <system_error>

namespace os {

namespace fs = std::filesystem;

// The text of what() is the path, ": " and the system's message; reason() keeps the message alone.
FileError::FileError(const QString& path, const std::error_code& code, FileAccess access)
    : std::runtime_error((path + QStringLiteral(": ") + QString::fromLocal8Bit(code.message()))
                             .toStdString()),
      m_path(path),
      m_code(code),
      m_reason(QString::fromLocal8Bit(code.message())),
      m_access(access)
{
}

// The error code stays default-constructed, so code() tests false.
FileError::FileError(const QString& path, const QString& reason, FileAccess access)
    : std::runtime_error((path + QStringLiteral(": ") + reason).toStdString()),
      m_path(path),
      m_reason(reason),
      m_access(access)
{
}

namespace {

fs::path pathOf(const QString& path)
{
    // QFile::encodeName gives the bytes the system uses for the name, so non-ASCII names reach
    // std::filesystem unchanged.
    return fs::path(QFile::encodeName(path).toStdString());
}

// The file an error concerns: the source when it cannot be read, else the target.
FileError refused(const QString& source, const QString& target, const std::error_code& code)
{
    std::error_code ignored;
    if (fs::is_regular_file(pathOf(source), ignored))
        return FileError(target, code, FileAccess::Write);
    return FileError(source, code, FileAccess::Read);
}

} // namespace

void copyFile(const QString& source, const QString& target, Overwrite overwrite)
{
    std::error_code error;
    // A missing source or a folder makes is_regular_file return false with no error code: it is
    // then reported as no_such_file_or_directory.
    if (!fs::is_regular_file(pathOf(source), error))
        throw FileError(source, error ? error : std::make_error_code(std::errc::no_such_file_or_directory),
                        FileAccess::Read);
    const auto options = overwrite == Overwrite::Yes ? fs::copy_options::overwrite_existing
                                                     : fs::copy_options::none;
    // A false result without an error code is reported as file_exists.
    if (!fs::copy_file(pathOf(source), pathOf(target), options, error) || error)
        throw refused(source, target, error ? error : std::make_error_code(std::errc::file_exists));
}

void moveFile(const QString& source, const QString& target, Overwrite overwrite)
{
    std::error_code error;
    if (!fs::is_regular_file(pathOf(source), error))
        throw FileError(source, error ? error : std::make_error_code(std::errc::no_such_file_or_directory));
    // Checked before the rename, which would otherwise replace an existing target.
    if (overwrite == Overwrite::No && fs::exists(pathOf(target), error))
        throw FileError(target, std::make_error_code(std::errc::file_exists));
    fs::rename(pathOf(source), pathOf(target), error);
    if (!error)
        return;
    if (error != std::errc::cross_device_link)
        throw refused(source, target, error);
    // Another file system: copy, then remove the source; a source that cannot be removed
    // leaves the copy behind and is reported.
    copyFile(source, target, overwrite);
    deleteFile(source);
}

void deleteFile(const QString& path)
{
    std::error_code error;
    // Refused here because fs::remove would also remove an empty folder.
    if (fs::is_directory(pathOf(path), error))
        throw FileError(path, std::make_error_code(std::errc::is_a_directory));
    // fs::remove returns false without an error code when nothing is at the path.
    if (!fs::remove(pathOf(path), error))
        throw FileError(path, error ? error : std::make_error_code(std::errc::no_such_file_or_directory));
}

} // namespace os
