#pragma once

#include <QString>

namespace os {

// What the program puts into a folder others share (a link folder: a delivered file, a subfolder
// keeping an earlier set) is readable by whoever could read the folder's earlier files, whatever
// the umask of the user who puts it there: it takes the folder's group (when this user may give
// it) and the folder's read rights, for that group and for everyone else. Nothing is taken away.
// `fd`: the new file or folder, open; `folder`: the one it lies in. Best effort: a right the
// system refuses to give is left as it was.

// A file: read rights only.
void shareFileLikeFolder(int fd, const QString& folder);
// A folder: the folder's read, write and enter rights, and its sticky and set-group bits.
void shareFolderLikeFolder(int fd, const QString& folder);

} // namespace os
