#include "CausaError.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

TEST(CausaError, TheCommonCausesInSpanishWithTheSystemsTextAsDetail)
{
    const struct {
        int codigo;
        const char* texto;
    } casos[] = {
        {EACCES, "No tiene permiso para escribir en esa carpeta o sobre ese fichero (Permission denied)"},
        {EPERM, "No tiene permiso para escribir en esa carpeta o sobre ese fichero (Operation not permitted)"},
        {EROFS, "El disco o la carpeta es de solo lectura (Read-only file system)"},
        {ENOENT, "No existe la carpeta o el fichero (No such file or directory)"},
        {ENOTDIR, "No existe la carpeta o el fichero (Not a directory)"},
        {EISDIR, "Hay una carpeta con el nombre del fichero (Is a directory)"},
        {ENOSPC, "No queda espacio libre en el disco (No space left on device)"},
        {EDQUOT, "No queda espacio libre en el disco (Disk quota exceeded)"},
        {EBUSY, "El fichero está en uso por otro programa (Device or resource busy)"},
        {ETXTBSY, "El fichero está en uso por otro programa (Text file busy)"},
        // Anything else keeps the system's own text.
        {EIO, "Input/output error"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        EXPECT_EQ(CausaError(std::error_code(c.codigo, std::generic_category())),
                  QString::fromUtf8(c.texto));
    }
    EXPECT_EQ(CausaError(std::make_error_code(std::errc::no_space_on_device)),
              QStringLiteral("No queda espacio libre en el disco (No space left on device)"));
}

} // namespace
