/*
 * Turns the error code of a failed file operation or program start into a Spanish sentence for the
 * user, with the system's own text appended in brackets. The code is first checked against a few
 * errno values, which give a sentence suited to the operation. When none of them matches, the
 * operation's general sentence is used instead. The FileError and LaunchError overloads pick the
 * operation and take the error-code path when they carry a code; otherwise they append their own
 * reason to the general sentence.
 */
#include "CausaError.h"

#include "os/FileOperations.h"
#include "os/Lanzador.h"

#include <cerrno>

namespace {

// True only when both the number and the category match, so a code of any third category that
// happens to carry the same number never takes one of the sentences below.
bool es(const std::error_code& c, int numero)
{
    // Both categories carry errno values here: std::filesystem and the system's calls give the
    // system category, our own code the generic one. (The portable condition would not do:
    // numbers without a std::errc, such as EDQUOT, keep the system category there.)
    return c.value() == numero
           && (c.category() == std::generic_category() || c.category() == std::system_category());
}

const char* frase(const std::error_code& c, OperacionSistema o)
{
    using O = OperacionSistema;
    // For Escribir the switch breaks out to the write sentence below, so every enumerator still
    // returns a sentence.
    if (es(c, EACCES) || es(c, EPERM)) {
        switch (o) {
        case O::Leer: return "No tiene permiso para leer ese fichero";
        case O::Iniciar: return "No tiene permiso para ejecutar ese programa";
        case O::Escribir: break;
        }
        return "No tiene permiso para escribir en esa carpeta o sobre ese fichero";
    }
    if (es(c, ENOENT) || es(c, ENOTDIR))
        return o == O::Iniciar ? "No se encuentra el programa" : "No existe la carpeta o el fichero";
    if (es(c, EROFS))
        return "El disco o la carpeta es de solo lectura";
    if (es(c, EISDIR))
        return "Hay una carpeta con el nombre del fichero";
    if (es(c, ENOSPC) || es(c, EDQUOT) || es(c, EFBIG))
        return "No queda espacio libre en el disco";
    if (es(c, EBUSY) || es(c, ETXTBSY))
        return "El fichero está en uso por otro programa";
    // Null makes CausaError fall back to fraseGeneral for the operation.
    return nullptr;
}

const char* fraseGeneral(OperacionSistema o)
{
    switch (o) {
    case OperacionSistema::Leer: return "No se ha podido leer el fichero";
    case OperacionSistema::Iniciar: return "No se ha podido iniciar el programa";
    case OperacionSistema::Escribir: break;
    }
    return "No se ha podido escribir en el disco";
}

QString conDetalle(const char* frase, const QString& detalle)
{
    const QString espanol = QString::fromUtf8(frase);
    // An empty detail leaves the sentence bare, with no empty brackets after it.
    return detalle.isEmpty() ? espanol : espanol + QStringLiteral(" (") + detalle + QLatin1Char(')');
}

} // namespace

QString CausaError(const std::error_code& Codigo, OperacionSistema Operacion)
{
    const char* propia = frase(Codigo, Operacion);
    // EIO, for example, matches none of frase's cases, so a failed write gives "No se ha podido
    // escribir en el disco" followed by the system's text. message() is read as local 8-bit text.
    return conDetalle(propia ? propia : fraseGeneral(Operacion),
                      QString::fromLocal8Bit(Codigo.message()));
}

QString CausaError(const os::FileError& Error)
{
    // Any access other than Read counts as a write.
    const OperacionSistema operacion = Error.access() == os::FileAccess::Read
                                           ? OperacionSistema::Leer
                                           : OperacionSistema::Escribir;
    // An error_code converts to true only for a nonzero value, so a zero code takes the reason
    // path below.
    if (Error.code())
        return CausaError(Error.code(), operacion);
    return conDetalle(fraseGeneral(operacion), Error.reason());
}

QString CausaError(const os::LaunchError& Error)
{
    if (Error.code())
        return CausaError(Error.code(), OperacionSistema::Iniciar);
    return conDetalle(fraseGeneral(OperacionSistema::Iniciar), Error.reason());
}
