#pragma once

#include <QString>

#include <optional>

namespace fb {

// The folder where the engine keeps the locks through which every process that opens one
// database (two programs of one user, two users, the posting library, isql-fb, the Firebird
// server) sees the others: $FIREBIRD_LOCK when set, else the engine's own /tmp/firebird. It
// is the same for every process only as long as nobody sets FIREBIRD_LOCK, so the program never
// does: the Firebird server package makes the folder for its group (firebird:firebird 0770),
// and a user shares it by belonging to that group.
QString engineLockFolder();

// A lock folder the engine would refuse this process (it exists, and this user may not read,
// write or enter it): the folder, its group and this user's name, for the notice that says
// how to join that group.
struct LockFolderRefusal {
    QString folder;
    QString group;
    QString user;
};

// Nothing when the folder can be used, or is missing (the engine makes it).
std::optional<LockFolderRefusal> lockFolderRefusal(const QString& folder = engineLockFolder());

} // namespace fb
