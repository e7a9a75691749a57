#pragma once

#include <QString>

#include <system_error>

namespace os {
class FileError;
}

// The cause of a failed file or system operation as the notices tell it to the user: a Spanish
// sentence for the common causes (no permission, not found, a folder in the way, a full disk, a
// file in use), followed by the system's own text in brackets as the detail ("No queda espacio
// libre en el disco (No space left on device)"). Any other cause is the system's text alone.
QString CausaError(const std::error_code& Codigo);
// The same for a refused file operation; without an error code, the system's reason as given.
QString CausaError(const os::FileError& Error);
