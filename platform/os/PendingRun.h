#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace os {

// A file of a run's set carries its run's key (an extended attribute, "user.travesan.
// pendiente") from before it takes its final name until the run's work after the set is done
// (TaggedSets::finished). A file found at its name still carrying one was put there by a run
// that died before its work was done, whatever became of the set's record: it tells which run
// the file is of. Where the folder's file system keeps no attributes nothing is carried, and
// nothing fails.

// Sets the key on the file at `path` (never following a link).
void markPendingRun(const QByteArray& path, const QByteArray& key) noexcept;
// The run's work is done: the file at `path` carries no key any more.
void clearPendingRun(const QByteArray& path) noexcept;
// The key the file at `path` carries, if any.
std::optional<QByteArray> pendingRunOf(const QByteArray& path);

} // namespace os
