#include "os/FolderRights.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace os {

namespace {

// Gives the new entry the folder's group, when it has another one and this user may give it;
// returns the rights the folder grants the entry's group and everyone else, out of `shared`.
mode_t grantedByFolder(int fd, const QString& folderPath, mode_t shared)
{
    struct stat folder {};
    struct stat entry {};
    if (::stat(QFile::encodeName(folderPath).constData(), &folder) != 0 || ::fstat(fd, &entry) != 0)
        return 0;
    if (entry.st_gid != folder.st_gid && ::fchown(fd, static_cast<uid_t>(-1), folder.st_gid) == 0)
        entry.st_gid = folder.st_gid;
    // The group's rights go only to the folder's own group.
    const mode_t others = S_IRWXO | S_ISVTX;
    const mode_t granted = entry.st_gid == folder.st_gid ? shared : shared & others;
    return folder.st_mode & granted;
}

void add(int fd, mode_t rights)
{
    struct stat entry {};
    if (rights != 0 && ::fstat(fd, &entry) == 0 && (entry.st_mode & rights) != rights)
        ::fchmod(fd, (entry.st_mode & 07777) | rights);
}

} // namespace

void shareFileLikeFolder(int fd, const QString& folder)
{
    add(fd, grantedByFolder(fd, folder, S_IRGRP | S_IROTH));
}

void shareFolderLikeFolder(int fd, const QString& folder)
{
    add(fd, grantedByFolder(fd, folder, S_IRWXG | S_IRWXO | S_ISVTX | S_ISGID));
}

} // namespace os
