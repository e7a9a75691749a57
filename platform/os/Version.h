#pragma once

#include <QString>

namespace os {

// The program's version as the build declares it, "5.0.0".
QString versionString();

} // namespace os
