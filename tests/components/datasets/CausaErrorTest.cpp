/*
 * Checks that CausaError turns a system error number, together with what was being done (writing,
 * reading or starting a program), into one Spanish sentence. It also checks that the overloads for
 * os::FileError and os::LaunchError take the operation from the error itself. Known numbers map to
 * fixed sentences, some of which differ by operation. Any other number falls back to a general
 * sentence for that operation, with the system's text in parentheses, and an error with no code
 * puts its own message there.
 */
#include "CausaError.h"

#include "os/FileOperations.h"
#include "os/Lanzador.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

using O = OperacionSistema;

// EACCES and ENOENT appear under more than one operation to show that the sentence can depend on
// it, while EIO reads the same for writing and for reading.
TEST(CausaError, TheCommonCausesAreToldInSpanishAlone)
{
    const struct {
        int codigo;
        O operacion;
        const char* texto;
    } casos[] = {
        {EACCES, O::Escribir, "No tiene permiso para escribir en esa carpeta o sobre ese fichero"},
        {EPERM, O::Escribir, "No tiene permiso para escribir en esa carpeta o sobre ese fichero"},
        {EROFS, O::Escribir, "El disco o la carpeta es de solo lectura"},
        {ENOENT, O::Escribir, "No existe la carpeta o el fichero"},
        {ENOTDIR, O::Escribir, "Una parte de la ruta es un fichero y no una carpeta"},
        {EISDIR, O::Escribir, "Hay una carpeta con el nombre del fichero"},
        {EEXIST, O::Escribir, "Ya existe un fichero o una carpeta con ese nombre"},
        {ENOSPC, O::Escribir, "No queda espacio libre en el disco"},
        {EDQUOT, O::Escribir, "Se ha agotado el espacio en disco que tiene asignado su usuario"},
        {EFBIG, O::Escribir, "El fichero es demasiado grande para ese disco"},
        {EBUSY, O::Escribir, "El fichero está en uso por otro programa"},
        {ETXTBSY, O::Escribir, "El fichero está en uso por otro programa"},
        {EIO, O::Escribir, "El disco ha dado un error de lectura o escritura"},
        {ENAMETOOLONG, O::Escribir, "El nombre del fichero o de la carpeta es demasiado largo"},
        {ELOOP, O::Escribir, "La ruta lleva a un enlace simbólico, que no se sigue"},
        {ESTALE, O::Escribir, "No se puede acceder a la unidad de red"},
        // Reading and starting a program say what was refused.
        {EACCES, O::Leer, "No tiene permiso para leer ese fichero"},
        {ENOENT, O::Leer, "No existe la carpeta o el fichero"},
        {EIO, O::Leer, "El disco ha dado un error de lectura o escritura"},
        {EACCES, O::Iniciar, "No tiene permiso para ejecutar ese programa"},
        {ENOENT, O::Iniciar, "No se encuentra el programa"},
        {ENOEXEC, O::Iniciar, "El fichero no es un programa que se pueda ejecutar"},
        // Any other cause: the general sentence of what was being done, and the system's own
        // text as the only clue.
        {EINVAL, O::Escribir, "No se ha podido escribir en el disco (Invalid argument)"},
        {EINVAL, O::Leer, "No se ha podido leer el fichero (Invalid argument)"},
        {EINVAL, O::Iniciar, "No se ha podido iniciar el programa (Invalid argument)"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        const QString esperado = QString::fromUtf8(c.texto);
        // Each case is checked with both categories; on POSIX systems the system category carries
        // errno values, so the same number must give the same sentence.
        EXPECT_EQ(CausaError(std::error_code(c.codigo, std::generic_category()), c.operacion), esperado);
        // std::filesystem and the system's calls give the same numbers in the system category.
        EXPECT_EQ(CausaError(std::error_code(c.codigo, std::system_category()), c.operacion), esperado);
    }
}

TEST(CausaError, FileAndLaunchErrorsTellTheirOperation)
{
    const std::error_code denegado(EACCES, std::generic_category());
    // A FileError built without an access kind is told as a failed write.
    EXPECT_EQ(CausaError(os::FileError("/enlace/VENTAS.1", denegado)),
              "No tiene permiso para escribir en esa carpeta o sobre ese fichero");
    EXPECT_EQ(CausaError(os::FileError("/datos/Plantilla.dbf", denegado, os::FileAccess::Read)),
              "No tiene permiso para leer ese fichero");
    // Without a code, the system's reason is the detail of the general sentence.
    EXPECT_EQ(CausaError(os::FileError("/enlace/Diario.dbf", QStringLiteral("Error de escritura"))),
              "No se ha podido escribir en el disco (Error de escritura)");
    // A LaunchError carrying std::errc::no_such_file_or_directory gets the ENOENT sentence for
    // starting a program, not its English message.
    EXPECT_EQ(CausaError(os::LaunchError("/c/runcobol.exe", "No such file or directory",
                                         std::make_error_code(std::errc::no_such_file_or_directory))),
              "No se encuentra el programa");
    // With no code, the message given becomes the detail of the general sentence for starting a
    // program.
    EXPECT_EQ(CausaError(os::LaunchError("/c/runcobol.exe", "Process failed to start")),
              "No se ha podido iniciar el programa (Process failed to start)");
}

} // namespace
