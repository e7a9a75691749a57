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

// The cause of a failed file or system operation as the notices tell it to the user: a Spanish
// sentence, without a final stop. The common causes (no permission, not found, read-only disk,
// a folder or a file in the way, a full disk or quota, a file in use, a disk or network error,
// a name too long…) have a sentence of their own, whatever category the code comes in; any
// other cause gets the general sentence of the operation followed by the system's own text in
// brackets, the only clue there is ("No se ha podido escribir en el disco (Stale file handle)").
QString CausaError(const std::error_code& Codigo,
                   OperacionSistema Operacion = OperacionSistema::Escribir);
// The same for a refused file operation, read or write as the error says; without an error
// code, the general sentence with the system's reason as given.
QString CausaError(const os::FileError& Error);
// The same for a program that could not be started.
QString CausaError(const os::LaunchError& Error);
// Why a program that lives in the program's own folder (a companion, the mail program) did not
// start, as the bookkeeper can set it right: a missing one names the folder it is looked for in
// and what to do; any other cause as above. A whole sentence, with its stop.
QString CausaProgramaNoIniciado(const QString& Carpeta, const QString& Programa, const os::LaunchError& Error);
