#pragma once

#include <QString>
#include <QStringList>

namespace os {

// Starts `executable` (a path) with `arguments` in `workingFolder` (the current one when empty),
// in a session of its own, without waiting for it and without ever reaping it: it is the init
// process's child, not ours. It inherits the environment and the standard descriptors, nothing
// else: no other open file, a signal mask with nothing blocked and SIGPIPE's default action.
// Throws std::system_error with the system's cause when the program cannot be started (the
// working folder cannot be entered, the file cannot be run).
void startDetachedProcess(const QString& executable, const QStringList& arguments,
                          const QString& workingFolder);

} // namespace os
