#include "os/FileOperations.h"

#include <QFile>

#include <filesystem>
#include <system_error>

namespace os {

namespace fs = std::filesystem;

FileError::FileError(const QString& path, const std::error_code& code)
    : std::runtime_error((path + QStringLiteral(": ") + QString::fromLocal8Bit(code.message()))
                             .toStdString()),
      m_path(path),
      m_code(code),
      m_reason(QString::fromLocal8Bit(code.message()))
{
}

FileError::FileError(const QString& path, const QString& reason)
    : std::runtime_error((path + QStringLiteral(": ") + reason).toStdString()),
      m_path(path),
      m_reason(reason)
{
}

namespace {

fs::path pathOf(const QString& path)
{
    return fs::path(QFile::encodeName(path).toStdString());
}

// The file an error concerns: the source when it cannot be read, else the target.
QString blamed(const QString& source, const QString& target)
{
    std::error_code ignored;
    return fs::is_regular_file(pathOf(source), ignored) ? target : source;
}

} // namespace

void copyFile(const QString& source, const QString& target, Overwrite overwrite)
{
    std::error_code error;
    if (!fs::is_regular_file(pathOf(source), error))
        throw FileError(source, error ? error : std::make_error_code(std::errc::no_such_file_or_directory));
    const auto options = overwrite == Overwrite::Yes ? fs::copy_options::overwrite_existing
                                                     : fs::copy_options::none;
    if (!fs::copy_file(pathOf(source), pathOf(target), options, error) || error)
        throw FileError(blamed(source, target), error ? error : std::make_error_code(std::errc::file_exists));
}

void moveFile(const QString& source, const QString& target, Overwrite overwrite)
{
    std::error_code error;
    if (!fs::is_regular_file(pathOf(source), error))
        throw FileError(source, error ? error : std::make_error_code(std::errc::no_such_file_or_directory));
    if (overwrite == Overwrite::No && fs::exists(pathOf(target), error))
        throw FileError(target, std::make_error_code(std::errc::file_exists));
    fs::rename(pathOf(source), pathOf(target), error);
    if (!error)
        return;
    if (error != std::errc::cross_device_link)
        throw FileError(blamed(source, target), error);
    // Another file system: copy, then remove the source; a source that cannot be removed
    // leaves the copy behind and is reported.
    copyFile(source, target, overwrite);
    deleteFile(source);
}

void deleteFile(const QString& path)
{
    std::error_code error;
    if (fs::is_directory(pathOf(path), error))
        throw FileError(path, std::make_error_code(std::errc::is_a_directory));
    if (!fs::remove(pathOf(path), error))
        throw FileError(path, error ? error : std::make_error_code(std::errc::no_such_file_or_directory));
}

} // namespace os
