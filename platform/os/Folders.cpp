/*
 * Answers where the program runs and who runs it, each from a process-wide override when one is
 * set, else from the system. The overrides live in one static made on first use; the setters write
 * it and an empty text falls back to the system's answer. Nothing is cached: each call asks the
 * system again.
 */
#include "os/Folders.h"

#include <QFileInfo>
#include <QStandardPaths>

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace os {

namespace {

struct Overrides {
    QString programFolder;
    QString documentsFolder;
    QString userName;
};

Overrides& overrides()
{
    static Overrides values;
    return values;
}

QString loginName()
{
    // sysconf returns -1 when the system sets no limit; a 16384-byte buffer is used then.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // The effective user's entry; when there is none (found stays null) or the call fails, USER
    // and then LOGNAME are tried, and an empty text results when both are blank.
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return QString::fromLocal8Bit(found->pw_name).trimmed();
    for (const char* variable : {"USER", "LOGNAME"}) {
        const QString name = qEnvironmentVariable(variable).trimmed();
        if (!name.isEmpty())
            return name;
    }
    return {};
}

} // namespace

QString programFolder()
{
    if (!overrides().programFolder.isEmpty())
        return overrides().programFolder;
    // Linux names the running executable here, with or without a QCoreApplication.
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath();
}

void setProgramFolder(const QString& folder)
{
    overrides().programFolder = folder;
}

QString documentsFolder()
{
    if (!overrides().documentsFolder.isEmpty())
        return overrides().documentsFolder;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void setDocumentsFolder(const QString& folder)
{
    overrides().documentsFolder = folder;
}

QString userName()
{
    if (!overrides().userName.isEmpty())
        return overrides().userName;
    return loginName();
}

void setUserName(const QString& name)
{
    overrides().userName = name;
}

} // namespace os
