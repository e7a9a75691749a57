/*
 * Returns the version macro the build header defines, as a Qt string.
 */
#include "os/Version.h"

#include "os/BuildVersion.h"

namespace os {

QString versionString()
{
    return QStringLiteral(TRAVESAN_VERSION_STRING);
}

} // namespace os
