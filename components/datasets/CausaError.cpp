/*
 * Turns a system error code, or a failed file operation or program launch, into the Spanish cause
 * sentence the notices show. CausaError tries the causes worded for the operation (permission,
 * absence, not executable) first, then a table of causes that read alike for every operation, and
 * last the operation's general sentence with the system text in brackets. The FileError and
 * LaunchError overloads choose the operation and, without a code, fall back to the reason text the
 * error carries.
 */
#include "CausaError.h"

#include "os/FileOperations.h"
#include "os/Lanzador.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <initializer_list>

namespace {

bool esErrorSistema(const std::error_code& c, std::initializer_list<int> numeros)
{
    // Both categories carry errno values here: std::filesystem and the system's calls give the
    // system category, our own code the generic one. (The portable condition would not do:
    // numbers without a std::errc, such as EDQUOT, keep the system category there.)
    if (c.category() != std::generic_category() && c.category() != std::system_category())
        return false;
    // A code matches when its value equals any number in the list; an empty list never matches.
    for (int n : numeros)
        if (c.value() == n)
            return true;
    return false;
}

const char* frasePermisoOAusencia(const std::error_code& c, OperacionSistema o)
{
    using O = OperacionSistema;
    // Checked before fraseSistema so that permission and absence read per operation: EPERM while
    // starting a program gives the execute sentence.
    if (esErrorSistema(c, {EACCES, EPERM})) {
        switch (o) {
        case O::Leer: return "No tiene permiso para leer ese fichero";
        case O::Iniciar: return "No tiene permiso para ejecutar ese programa";
        // Escribir breaks out to share the write sentence after the switch, which also covers any
        // value outside the three enumerators.
        case O::Escribir: break;
        }
        return "No tiene permiso para escribir en esa carpeta o sobre ese fichero";
    }
    if (esErrorSistema(c, {ENOENT}))
        return o == O::Iniciar ? "No se encuentra el programa" : "No existe la carpeta o el fichero";
    if (esErrorSistema(c, {ENOEXEC}))
        return "El fichero no es un programa que se pueda ejecutar";
    return nullptr;
}

// The causes that read the same whatever was being done.
const char* fraseSistema(const std::error_code& c)
{
    struct Causa {
        std::initializer_list<int> numeros;
        const char* frase;
    };
    // Scanned in order, and the first row whose numbers match wins.
    static const Causa causas[] = {
        {{ENOTDIR}, "Una parte de la ruta es un fichero y no una carpeta"},
        {{EROFS}, "El disco o la carpeta es de solo lectura"},
        {{EISDIR}, "Hay una carpeta con el nombre del fichero"},
        {{EEXIST}, "Ya existe un fichero o una carpeta con ese nombre"},
        {{ENOTEMPTY}, "La carpeta no está vacía"},
        {{ENOSPC}, "No queda espacio libre en el disco"},
        {{EDQUOT}, "Se ha agotado el espacio en disco que tiene asignado su usuario"},
        {{EFBIG}, "El fichero es demasiado grande para ese disco"},
        {{EBUSY, ETXTBSY}, "El fichero está en uso por otro programa"},
        {{EIO}, "El disco ha dado un error de lectura o escritura"},
        {{ENAMETOOLONG}, "El nombre del fichero o de la carpeta es demasiado largo"},
        {{ELOOP}, "La ruta lleva a un enlace simbólico, que no se sigue"},
        {{EMFILE, ENFILE}, "Hay demasiados ficheros abiertos"},
        {{ENOMEM}, "No hay memoria suficiente"},
        {{EXDEV}, "No se puede mover el fichero de un disco a otro"},
        {{ENXIO, ENODEV, ENOMEDIUM}, "El disco no está disponible"},
        {{ESTALE, ENOTCONN, ETIMEDOUT, EHOSTDOWN, EHOSTUNREACH, ENETDOWN, ENETUNREACH},
         "No se puede acceder a la unidad de red"},
    };
    for (const Causa& causa : causas)
        if (esErrorSistema(c, causa.numeros))
            return causa.frase;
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

QString fraseConTextoSistema(const char* frase, const QString& textoSistema)
{
    const QString espanol = QString::fromUtf8(frase);
    // An empty system text leaves the sentence bare, so no empty "()" is shown.
    return textoSistema.isEmpty() ? espanol
                                  : espanol + QStringLiteral(" (") + textoSistema + QLatin1Char(')');
}

} // namespace

QString CausaError(const std::error_code& Codigo, OperacionSistema Operacion)
{
    if (const char* propia = frasePermisoOAusencia(Codigo, Operacion))
        return QString::fromUtf8(propia);
    if (const char* comun = fraseSistema(Codigo))
        return QString::fromUtf8(comun);
    // Reached only when neither lookup knows the code; the system's message is converted from the
    // local 8-bit encoding before it goes in brackets.
    return fraseConTextoSistema(fraseGeneral(Operacion), QString::fromLocal8Bit(Codigo.message()));
}

QString CausaError(const os::FileError& Error)
{
    // Any access other than Read counts as a write.
    const OperacionSistema operacion = Error.access() == os::FileAccess::Read
                                           ? OperacionSistema::Leer
                                           : OperacionSistema::Escribir;
    // A set code goes through the full lookup; an empty one can only give the general sentence
    // followed by the reason text the error carries.
    if (Error.code())
        return CausaError(Error.code(), operacion);
    return fraseConTextoSistema(fraseGeneral(operacion), Error.reason());
}

QString CausaError(const os::LaunchError& Error)
{
    // Same split as the file overload, always worded for starting a program.
    if (Error.code())
        return CausaError(Error.code(), OperacionSistema::Iniciar);
    return fraseConTextoSistema(fraseGeneral(OperacionSistema::Iniciar), Error.reason());
}

QString CausaProgramaNoIniciado(const QString& Carpeta, const QString& Programa, const os::LaunchError& Error)
{
    // Checked on disk first, so a missing program gets the sentence naming its folder whatever the
    // launch error holds; only a present one falls back to CausaError.
    if (!QFileInfo::exists(QDir(Carpeta).filePath(Programa)))
        return QStringLiteral("No se encuentra el programa %1 en la carpeta %2. Instálelo en esa carpeta, "
                              "junto a este programa, y vuelva a intentarlo.")
            .arg(Programa, QDir::toNativeSeparators(Carpeta));
    // CausaError leaves off the final stop, so it is added here to make a whole sentence.
    return CausaError(Error) + QLatin1Char('.');
}
