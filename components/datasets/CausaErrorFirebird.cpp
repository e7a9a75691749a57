#include "CausaErrorFirebird.h"

#include "fb/Error.h"

namespace {

// Status codes of fbclient (the first of the vector, as fb::Error keeps it).
constexpr long ErrorEntradaSalida = 335544344;    // I/O error: the file could not be opened
constexpr long FormatoNoValido = 335544323;       // file is not a valid database
constexpr long ConflictoBloqueo = 335544345;      // lock conflict on no wait transaction
constexpr long Interbloqueo = 335544336;          // deadlock / update conflict
constexpr long BaseNoDisponible = 335544375;      // unavailable database
constexpr long SinPrivilegios = 335544352;        // no permission for an object
constexpr long UsuarioOClave = 335544472;         // user name and password are not defined
constexpr long BaseCerrada = 335544528;           // database shutdown
constexpr long ConexionCerrada = 335544856;       // connection shutdown: shut down while attached
constexpr long SinRed = 335544721;                // unable to complete network request
constexpr long ConexionPerdida = 335544741;       // connection lost to database
constexpr long TiempoBloqueo = 335544510;         // lock time-out on wait transaction

} // namespace

std::optional<QString> CausaErrorFirebird(const fb::Error& Error)
{
    switch (Error.code()) {
    case ErrorEntradaSalida:
        // The operating system's cause travels in the engine's text.
        if (Error.message().contains(QLatin1String("Permission denied"), Qt::CaseInsensitive))
            return QStringLiteral("No tiene permiso para abrir el fichero de la base de datos.");
        if (Error.message().contains(QLatin1String("busy"), Qt::CaseInsensitive)
            || Error.message().contains(QLatin1String("lock"), Qt::CaseInsensitive))
            return QStringLiteral("La base de datos está en uso por otro programa.");
        return QStringLiteral("No se encuentra el fichero de la base de datos: compruebe la ruta.");
    case FormatoNoValido:
        return QStringLiteral("El fichero indicado no es una base de datos.");
    case UsuarioOClave:
        return QStringLiteral("El usuario o la contraseña de la base de datos no son correctos.");
    case SinPrivilegios:
        return QStringLiteral("El usuario no tiene permiso para esta operación en la base de datos.");
    case SinRed:
    case BaseNoDisponible:
        return QStringLiteral("No se puede conectar con el servidor de la base de datos: compruebe "
                              "que el equipo está encendido y el servidor de Firebird activo.");
    case ConexionPerdida:
        return QStringLiteral("Se ha perdido la conexión con el servidor de la base de datos.");
    case ConflictoBloqueo:
    case Interbloqueo:
    case TiempoBloqueo:
        return QStringLiteral("Los datos están en uso por otro usuario: inténtelo de nuevo.");
    case BaseCerrada:
        return QStringLiteral("La base de datos está cerrada o en uso exclusivo por otro programa.");
    case ConexionCerrada:
        return QStringLiteral("Se ha cerrado la base de datos mientras el programa la usaba: cierre el "
                              "programa y vuelva a entrar cuando la base de datos esté disponible.");
    default:
        return std::nullopt;
    }
}

QString TextoErrorFirebird(const fb::Error& Error)
{
    const std::optional<QString> causa = CausaErrorFirebird(Error);
    if (!causa)
        return Error.message();
    return *causa + QStringLiteral("\r\n\r\nDetalle: ") + Error.message();
}

std::optional<QString> TextoErrorFirebird(const std::exception& Error)
{
    if (const auto* error = dynamic_cast<const fb::Error*>(&Error))
        return TextoErrorFirebird(*error);
    return std::nullopt;
}
