#pragma once

#include <QString>

namespace fb {

// The embedded engine in shared-access mode, so that two programs of this machine can use one
// database at once (SharedAccess.cpp tells how).

// The system's Firebird 3 root (where its messages, plugins and character sets are); empty when
// there is none.
QString systemFirebirdRoot();

// `folder` is a Firebird 3 root (the system's, another installation, or one of those made below).
bool isFirebirdRoot(const QString& folder);

// Makes, in `parent`, a Firebird root that is `origin` (a Firebird root) with ServerMode =
// SuperClassic, or finds the one made already; returns its path, empty when `origin` is no
// Firebird root or no root could be made.
QString prepareSharedAccessRoot(const QString& parent, const QString& origin = systemFirebirdRoot());

// Where the root of this user's programs goes: the user's cache folder, or the runtime folder
// when nothing may run from the cache folder; a folder only this user can write (made 0700 when
// missing). Empty when neither is such a folder.
QString sharedAccessParent();

// Points FIREBIRD at such a root in sharedAccessParent(), made from the root FIREBIRD names
// (the system's when unset), unless FIREBIRD already names such a root of this user. Called
// once, before the engine is first used (fb::detail::master does). False when FIREBIRD names no
// such root afterwards: the engine would then open databases in its exclusive mode.
bool useSharedAccess();

} // namespace fb
