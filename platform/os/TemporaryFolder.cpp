#include "os/TemporaryFolder.h"

#include "os/FileOperations.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace os {

TemporaryFolder::TemporaryFolder(const QString& prefix)
{
    // TMPDIR as given: QDir::tempPath() resolves it, and a folder that does not exist would
    // come back empty, leaving the pattern relative to the working folder.
    QString parent = qEnvironmentVariable("TMPDIR");
    if (parent.isEmpty())
        parent = QStringLiteral("/tmp");
    QByteArray pattern = QFile::encodeName(QDir(parent).filePath(prefix)) + "XXXXXX";
    if (!::mkdtemp(pattern.data()))
        throw FileError(parent, std::error_code(errno, std::generic_category()));
    m_path = QFile::decodeName(pattern);
}

TemporaryFolder::~TemporaryFolder() { QDir(m_path).removeRecursively(); }

QString TemporaryFolder::filePath(const QString& name) const { return QDir(m_path).filePath(name); }

} // namespace os
