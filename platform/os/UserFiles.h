#pragma once

#include <QString>

namespace os {

// Files the program writes for its user (grid layouts, grid filters, the user's own settings).
// They live in the program folder, where the system keeps them, while that file can be written
// there; otherwise in the user's configuration folder, whose copy is then the one read and
// written. That copy starts as a copy of the program folder's file, when there is one.

// The user's configuration folder for the program ("~/.config/Travesan"); replaceable for
// tests, an empty text restores the real one.
QString userConfigFolder();
void setUserConfigFolder(const QString& folder);

// Where the file `fileName` of the user is read and written (see above). When neither folder
// can be written it stays in the program folder, whose writing then fails and is reported.
QString userFile(const QString& fileName);

} // namespace os
