#pragma once

#include <QByteArray>
#include <QString>

namespace os {

// The name of a file of ours beside `target` that nobody can guess beforehand: the target's
// name, hidden, followed by random characters (encoded, ready for the system's calls).
QByteArray unpredictableName(const QString& target);

// Creates a new, empty, private file beside `target` under an unpredictable name, opened for
// writing; sets `path` to its encoded name and returns its descriptor. The file is always a new
// one: a file or a link someone put at the name is never opened or followed, another name is
// tried. Throws FileError naming `target` with the system's error code.
int createExclusive(const QString& target, QByteArray& path);

} // namespace os
