/*
 * Checks that CausaError turns a system error code and the operation that failed into one Spanish
 * sentence, with the system's own text in brackets. It also checks that os::FileError and
 * os::LaunchError carry their operation into that sentence. The table pairs errno values with
 * writing, reading and starting a program. Codes without a sentence of their own fall back to the
 * operation's general sentence.
 */
#include "CausaError.h"

#include "os/FileOperations.h"
#include "os/Lanzador.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

using O = OperacionSistema;

TEST(CausaError, EveryCauseInSpanishWithTheSystemsTextAsDetail)
{
    const struct {
        int codigo;
        O operacion;
        // The expected sentence; the bracketed part is the system's message for the code.
        const char* texto;
    } casos[] = {
        {EACCES, O::Escribir, "No tiene permiso para escribir en esa carpeta o sobre ese fichero (Permission denied)"},
        {EPERM, O::Escribir, "No tiene permiso para escribir en esa carpeta o sobre ese fichero (Operation not permitted)"},
        {EROFS, O::Escribir, "El disco o la carpeta es de solo lectura (Read-only file system)"},
        {ENOENT, O::Escribir, "No existe la carpeta o el fichero (No such file or directory)"},
        {ENOTDIR, O::Escribir, "No existe la carpeta o el fichero (Not a directory)"},
        {EISDIR, O::Escribir, "Hay una carpeta con el nombre del fichero (Is a directory)"},
        {ENOSPC, O::Escribir, "No queda espacio libre en el disco (No space left on device)"},
        {EDQUOT, O::Escribir, "No queda espacio libre en el disco (Disk quota exceeded)"},
        {EFBIG, O::Escribir, "No queda espacio libre en el disco (File too large)"},
        {EBUSY, O::Escribir, "El fichero está en uso por otro programa (Device or resource busy)"},
        {ETXTBSY, O::Escribir, "El fichero está en uso por otro programa (Text file busy)"},
        // Reading and starting a program say what was refused.
        {EACCES, O::Leer, "No tiene permiso para leer ese fichero (Permission denied)"},
        {ENOENT, O::Leer, "No existe la carpeta o el fichero (No such file or directory)"},
        {EACCES, O::Iniciar, "No tiene permiso para ejecutar ese programa (Permission denied)"},
        {ENOENT, O::Iniciar, "No se encuentra el programa (No such file or directory)"},
        // Any other cause: the general sentence of what was being done.
        {EIO, O::Escribir, "No se ha podido escribir en el disco (Input/output error)"},
        {ESTALE, O::Escribir, "No se ha podido escribir en el disco (Stale file handle)"},
        {EIO, O::Leer, "No se ha podido leer el fichero (Input/output error)"},
        {ENOEXEC, O::Iniciar, "No se ha podido iniciar el programa (Exec format error)"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        // fromUtf8 because the expected texts hold accented letters such as "está".
        const QString esperado = QString::fromUtf8(c.texto);
        // The code goes first in the generic category, then below in the system one, so the
        // mapping goes by the number alone.
        EXPECT_EQ(CausaError(std::error_code(c.codigo, std::generic_category()), c.operacion), esperado);
        // std::filesystem and the system's calls give the same numbers in the system category.
        EXPECT_EQ(CausaError(std::error_code(c.codigo, std::system_category()), c.operacion), esperado);
    }
}

TEST(CausaError, FileAndLaunchErrorsTellTheirOperation)
{
    const std::error_code denegado(EACCES, std::generic_category());
    // A FileError with no access given counts as a write and gets the writing sentence.
    EXPECT_EQ(CausaError(os::FileError("/enlace/VENTAS.1", denegado)),
              "No tiene permiso para escribir en esa carpeta o sobre ese fichero (Permission denied)");
    EXPECT_EQ(CausaError(os::FileError("/datos/Plantilla.dbf", denegado, os::FileAccess::Read)),
              "No tiene permiso para leer ese fichero (Permission denied)");
    // Without a code, the system's reason is the detail of the general sentence.
    EXPECT_EQ(CausaError(os::FileError("/enlace/Diario.dbf", QStringLiteral("Error de escritura"))),
              "No se ha podido escribir en el disco (Error de escritura)");
    // With ENOENT attached, a launch error says the program is missing, and the text passed with
    // it becomes the detail.
    EXPECT_EQ(CausaError(os::LaunchError("/c/runcobol.exe", "No such file or directory",
                                         std::make_error_code(std::errc::no_such_file_or_directory))),
              "No se encuentra el programa (No such file or directory)");
    // With no code there is no cause to pick, so the general sentence takes the given text as its
    // detail.
    EXPECT_EQ(CausaError(os::LaunchError("/c/runcobol.exe", "Process failed to start")),
              "No se ha podido iniciar el programa (Process failed to start)");
}

} // namespace
