/*
 * Copies this process's environment and replaces only TMPDIR, so the child inherits everything
 * else.
 */
#include "KilledChild.h"

namespace test {

QProcessEnvironment killedChildEnvironment(const QString& folder)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), folder);
    return environment;
}

} // namespace test
