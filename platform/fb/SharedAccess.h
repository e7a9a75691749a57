#pragma once

#include <QString>

namespace fb {

// The embedded engine in shared-access mode, so that two programs of this machine can use one
// database at once (SharedAccess.cpp tells how).

// Makes, in `parent`, a Firebird root that is the system's with ServerMode = SuperClassic, or
// finds the one made already; returns its path, empty when the system's root was not found or
// no root could be made.
QString prepareSharedAccessRoot(const QString& parent);

// Where the root of this user's programs goes: the user's cache folder, or the runtime folder
// when nothing may run from the cache folder; a folder only this user can write (made 0700 when
// missing). Empty when neither is such a folder.
QString sharedAccessParent();

// Points FIREBIRD at such a root in sharedAccessParent(), unless FIREBIRD is set. Called once,
// before the engine is first used (fb::detail::master does).
void useSharedAccess();

} // namespace fb
