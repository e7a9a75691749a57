#pragma once

#include <QString>

#include <system_error>

namespace os {
class FileError;
class LaunchError;
} // namespace os

// What was being done when the system refused: the sentence tells it when the cause has none
// of its own, and a refused permission or a missing file is told for that act.
enum class OperacionSistema {
    Escribir,   // creating, writing, replacing, renaming or removing a file
    Leer,       // opening or reading a file
    Iniciar     // starting a program
};

// The cause of a failed file or system operation as the notices tell it to the user: always a
// Spanish sentence, followed by the system's own text in brackets as the detail ("No queda
// espacio libre en el disco (No space left on device)"). The common causes (no permission, not
// found, a folder in the way, a full disk or quota, a file in use) have a sentence of their
// own, whatever category the code comes in; any other cause gets the general sentence of the
// operation ("No se ha podido escribir en el disco (Input/output error)").
QString CausaError(const std::error_code& Codigo,
                   OperacionSistema Operacion = OperacionSistema::Escribir);
// The same for a refused file operation, read or write as the error says; without an error
// code, the general sentence with the system's reason as given.
QString CausaError(const os::FileError& Error);
// The same for a program that could not be started.
QString CausaError(const os::LaunchError& Error);
