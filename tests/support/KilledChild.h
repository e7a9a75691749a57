#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace test {

// This process's environment with `folder` as the temporary folder (TMPDIR), for a child process
// that the test kills on purpose: what the child cannot clean up then (the private working folder
// of a run) lies in `folder`, one of the test's, and goes with it.
QProcessEnvironment killedChildEnvironment(const QString& folder);

} // namespace test
