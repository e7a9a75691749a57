#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <sys/types.h>

namespace os {

// The name of a file of ours beside `target` that nobody can guess beforehand: the target's
// name, hidden, followed by the program's mark ".travesan-" and 16 random characters (encoded,
// ready for the system's calls). The mark is what tells our temporary files from a user's own
// hidden files, which no clean-up ever removes however their names look. The target's part is
// cut as needed so that the name fits the longest name the folder accepts: a target the folder
// takes always has one.
QByteArray unpredictableName(const QString& target);

// Whether `name` (a bare name, encoded) has the form unpredictableName() gives a target, mark
// included; with `target` (bare, encoded) given, the form it gives that target.
bool isUnpredictableName(const QByteArray& name, const QByteArray& target = {});

// Whether `name` has the form earlier versions of the program gave `target`'s temporary files,
// a dot and 16 random characters without the mark. A user's own file may look the same: such a
// name is only ever touched where a record of an interrupted set lists it.
bool isUnmarkedTemporaryName(const QByteArray& name, const QByteArray& target);

// Creates a new, empty, private file beside `target` under an unpredictable name, opened for
// writing; sets `path` to its encoded name and returns its descriptor. The file is always a new
// one: a file or a link someone put at the name is never opened or followed, another name is
// tried. The descriptor holds an exclusive lock on the file (flock) for as long as it is open,
// taken before the name is handed out and checked: when a clean-up of the folder took the file
// between its creation and the lock, another name is used. While the lock is held a clean-up
// (recoverInterruptedDeliveries) leaves the file alone.
// Throws FileError naming `target` with the system's error code (the file system refusing
// locks included).
int createExclusive(const QString& target, QByteArray& path);

// The same for a file named makeName(`base`) (called again when a name is taken); a failure
// names `base`.
int createExclusiveNamed(const QString& base, QByteArray (*makeName)(const QString&), QByteArray& path);

// The device and inode of a file: what tells two files apart whatever their names.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};
// The file at `path` itself (a link is not followed); nothing when there is none.
std::optional<FileIdentity> identityAt(const QByteArray& path);

// Writes the folder's entries (new, renamed or removed names) to disk. A file system that
// cannot sync a folder has nothing more to write. Throws FileError naming `folder`.
void syncFolder(const QString& folder);

} // namespace os
