/*
 * Chooses where a user file lives: the program folder while that path can be written, else a copy
 * in the configuration folder, seeded from the program folder's file the first time. The
 * configuration folder is the test override when one is set, else Qt's generic configuration
 * location plus the program's folder name.
 */
#include "os/UserFiles.h"

#include "os/Folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace os {

namespace {

QString& configOverride()
{
    static QString folder;
    return folder;
}

// An existing file must itself be writable; a missing one needs a writable folder to be created
// in.
bool canWrite(const QString& path)
{
    const QFileInfo file(path);
    if (file.exists())
        return file.isWritable();
    const QFileInfo folder(file.absolutePath());
    return folder.isDir() && folder.isWritable();
}

} // namespace

QString userConfigFolder()
{
    if (!configOverride().isEmpty())
        return configOverride();
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return base.isEmpty() ? QString() : QDir(base).filePath(QStringLiteral("Travesan"));
}

void setUserConfigFolder(const QString& folder)
{
    configOverride() = folder;
}

QString userFile(const QString& fileName)
{
    const QString inProgram = QDir(programFolder()).filePath(fileName);
    if (canWrite(inProgram))
        return inProgram;
    const QString userFolder = userConfigFolder();
    // When the folder cannot be made, the program path is returned and the later write fails
    // there.
    if (userFolder.isEmpty() || !QDir().mkpath(userFolder))
        return inProgram;
    const QString inUser = QDir(userFolder).filePath(fileName);
    // An existing user copy is never replaced; with no program file the user file starts absent.
    if (!QFileInfo::exists(inUser) && QFileInfo::exists(inProgram) && QFile::copy(inProgram, inUser))
        // The copy keeps the original's permissions, read-only ones included: it is the user's.
        QFile::setPermissions(inUser, QFile::permissions(inUser) | QFileDevice::WriteOwner);
    return inUser;
}

} // namespace os
