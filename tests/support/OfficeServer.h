#pragma once

#include "TestDatabases.h"

#include <QString>

#include <optional>

namespace test {

// The Firebird server through which workstations that post one company at the same moment reach
// it, as an office's workstations do: processes that share the files embedded are not a way the
// company is posted from several places at once. It is the server scripts/test started
// (loopbackServer()) when there is one; else a private one on loopback that this program starts
// with scripts/loopback-server on the first request and stops when its application object goes
// (nothing of it is left running or in TMPDIR).
// Nothing where no server can be started on this machine (no Firebird server or isql-fb), with
// the reason in `whyNot`. Throws std::runtime_error when the server could be started but did not
// start.
std::optional<LoopbackServer> officeServer(QString& whyNot);

} // namespace test
