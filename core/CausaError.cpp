#include "CausaError.h"

#include "os/FileOperations.h"

#include <cerrno>

namespace {

const char* frase(const std::error_code& c)
{
    using E = std::errc;
    if (c == E::permission_denied || c == E::operation_not_permitted)
        return "No tiene permiso para escribir en esa carpeta o sobre ese fichero";
    if (c == E::read_only_file_system)
        return "El disco o la carpeta es de solo lectura";
    if (c == E::no_such_file_or_directory || c == E::not_a_directory)
        return "No existe la carpeta o el fichero";
    if (c == E::is_a_directory)
        return "Hay una carpeta con el nombre del fichero";
    if (c == E::no_space_on_device || c == E::file_too_large)
        return "No queda espacio libre en el disco";
    if (c == E::device_or_resource_busy || c == E::text_file_busy)
        return "El fichero está en uso por otro programa";
#ifdef EDQUOT
    if (c.category() == std::generic_category() && c.value() == EDQUOT)
        return "No queda espacio libre en el disco";
#endif
    return nullptr;
}

} // namespace

QString CausaError(const std::error_code& Codigo)
{
    const QString sistema = QString::fromLocal8Bit(Codigo.message());
    const char* espanol = frase(Codigo);
    if (!espanol)
        return sistema;
    return QString::fromUtf8(espanol) + QStringLiteral(" (") + sistema + QLatin1Char(')');
}

QString CausaError(const os::FileError& Error)
{
    return Error.code() ? CausaError(Error.code()) : Error.reason();
}
