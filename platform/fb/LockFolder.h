#pragma once

#include <QString>

#include <optional>

namespace fb {

// The folder where the engine keeps the locks through which every process that opens one
// database (two programs of one user, two users, the posting library, isql-fb) sees the others:
// the engine's own /tmp/firebird, one lock table in it for each database file. The Firebird
// server package makes it for its group (firebird:firebird 0770), and a user shares it by
// belonging to that group.
QString engineLockFolder();

// The engine would take its lock folder from FIREBIRD_LOCK, set in a login: a program given a
// folder of its own keeps a lock table of its own, and updates a row another program holds, or
// reads pages another engine is changing, until an engine stops on a consistency check. So no
// program of ours follows it: called before the engine is first used (fb::detail::master does,
// and travesan_firebird before it starts a tool), it removes a FIREBIRD_LOCK that names another
// folder than engineLockFolder() from this process (and so from every program it starts), and
// says so in one line on the standard error. Once per process: the variable is gone afterwards.
void setAsideOwnLockFolder();

// The line that says so, for the folder `named`.
QString ownLockFolderSetAside(const QString& named);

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
