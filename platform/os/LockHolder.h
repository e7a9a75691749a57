#pragma once

#include <QString>

#include <optional>

namespace os {

// A process of this machine that holds a file locked for itself alone, as the system lists the
// locks of every process (/proc/locks): what a notice can say of it.
struct LockHolder {
    qint64 pid = 0;
    QString program;   // the name of its program ("isql-fb", "firebird")
    QString user;      // its user's login name, or the number when the user has none
    bool ownUser = false;   // it runs as this process's real user
};

// The process other than this one that holds `file` with an exclusive lock (flock's exclusive
// lock, a write lock on the whole file or on part of it); nothing when there is none, or when it
// cannot be told (the file cannot be reached, the process is not visible from here).
std::optional<LockHolder> exclusiveLockHolder(const QString& file);

} // namespace os
