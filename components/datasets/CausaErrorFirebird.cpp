#include "CausaErrorFirebird.h"

#include "CausaError.h"

#include "db/Error.h"
#include "fb/Error.h"
#include "fb/LockFolder.h"
#include "fb/SharedAccess.h"
#include "os/Folders.h"
#include "os/LockHolder.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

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
constexpr long LlamadaSistema = 335544373;        // operating system directive failed
constexpr long ClaveUnica = 335544665;            // violation of PRIMARY or UNIQUE KEY constraint
constexpr long IndiceUnico = 335544349;           // attempt to store duplicate value in unique index
constexpr long ErrorSql = 335544569;              // dynamic SQL error (then the SQL code and the cause)

// What a database older than the program lacks, as the notice says it.
QString causaColumna(const QString& Columna, const QString& Tabla)
{
    const QString donde = Tabla.isEmpty() ? QString() : QStringLiteral(" de la tabla ") + Tabla;
    return QStringLiteral("La base de datos no tiene la columna %1%2, que esta versión del programa necesita: "
                          "es de una versión anterior y hay que actualizarla antes de trabajar con ella.")
        .arg(Columna, donde);
}

std::optional<QString> causaColumnaDesconocida(const fb::Error& Error)
{
    if (Error.code() != ErrorSql)
        return std::nullopt;
    const std::optional<QString> escrita = ColumnaDesconocida(Error);
    if (!escrita)
        return std::nullopt;
    const QString columna = escrita->mid(escrita->lastIndexOf(QLatin1Char('.')) + 1);
    if (columna.isEmpty())
        return std::nullopt;
    return causaColumna(columna, {});
}

// What the engine was doing to the database file, as the notice says it.
QString accionFichero(const QString& operacion)
{
    if (operacion == QLatin1String("open"))
        return QStringLiteral("abrir");
    if (operacion == QLatin1String("read"))
        return QStringLiteral("leer");
    if (operacion == QLatin1String("write") || operacion == QLatin1String("flush"))
        return QStringLiteral("escribir en");
    return QStringLiteral("usar");
}

// A word of a shell command as the user can paste it: quoted when it holds anything else than
// letters, digits and / . _ -.
QString palabraDeOrden(const QString& palabra)
{
    for (const QChar c : palabra)
        if (!c.isLetterOrNumber() && !QStringLiteral("/._-").contains(c))
            return u'\'' + QString(palabra).replace(u'\'', QStringLiteral("'\\''")) + u'\'';
    return palabra;
}

// The engine could not lock the database file for itself: another process opened it with the
// engine in its exclusive mode (the Firebird server, or a Firebird tool started without the
// program's shared root), and that mode and ours exclude each other. Told with who holds it
// when the system says, and what to do.
QString causaEnExclusiva(const QString& Fichero)
{
    const std::optional<os::LockHolder> quien = os::exclusiveLockHolder(Fichero);
    static const QStringList servidores{QStringLiteral("firebird"), QStringLiteral("fbserver"),
                                        QStringLiteral("fb_smp_server"), QStringLiteral("fb_inet_server")};
    if (quien && servidores.contains(quien->program))
        return QStringLiteral("La base de datos la tiene abierta el servidor de Firebird de este equipo "
                              "(proceso %1), que no la comparte con los programas que la abren por su "
                              "ruta. Abra la empresa a través del servidor («localhost:%2»), como los demás "
                              "puestos, o espere a que nadie la use a través de él.")
            .arg(QString::number(quien->pid), QDir::toNativeSeparators(Fichero));
    const QString herramientas =
        QStringLiteral(" Las herramientas de Firebird (isql-fb, gbak…) comparten la base de datos con "
                       "Travesan si se inician con travesan_firebird, que está junto a Travesan: «%1».")
            .arg(palabraDeOrden(QDir(os::programFolder()).filePath(QStringLiteral("travesan_firebird")))
                 + QStringLiteral(" isql-fb -user SYSDBA ") + palabraDeOrden(Fichero));
    // Only its own user (or the administrator) may close another user's program: that user is
    // the one to ask.
    if (quien && !quien->ownUser)
        return QStringLiteral("La base de datos la tiene abierta en exclusiva un programa del usuario %3: %1 "
                              "(proceso %2), que usa Firebird sin compartirla con los demás programas. Pida "
                              "al usuario %3 que lo cierre, y vuelva a intentarlo.")
                   .arg(quien->program, QString::number(quien->pid), quien->user)
               + herramientas;
    if (quien)
        return QStringLiteral("La base de datos la tiene abierta en exclusiva otro programa: %1 (proceso "
                              "%2, usuario %3), que usa Firebird sin compartirla con los demás programas. "
                              "Ciérrelo y vuelva a intentarlo.")
                   .arg(quien->program, QString::number(quien->pid), quien->user)
               + herramientas;
    return QStringLiteral("La base de datos la tiene abierta en exclusiva otro programa, que usa Firebird "
                          "sin compartirla con los demás programas: una herramienta de Firebird iniciada "
                          "sin travesan_firebird, o el servidor de Firebird de este equipo. Ciérrelo, o abra "
                          "la empresa a través del servidor, y vuelva a intentarlo.")
           + herramientas;
}

// The database file the engine could not open, read or write. The operating system's cause is
// told in Spanish, naming the file; a file not found or in use keeps its short wording, and so
// does an error that came without the system's number (a server of another version).
QString causaEntradaSalida(const fb::Error& Error)
{
    const int sistema = Error.systemError();
    if (sistema == 0 && Error.arguments().value(0) == QLatin1String("lock"))
        return causaEnExclusiva(Error.arguments().value(1));
    if (sistema == 0) {
        if (Error.message().contains(QLatin1String("Permission denied"), Qt::CaseInsensitive))
            return QStringLiteral("No tiene permiso para abrir el fichero de la base de datos.");
        if (Error.message().contains(QLatin1String("busy"), Qt::CaseInsensitive)
            || Error.message().contains(QLatin1String("lock"), Qt::CaseInsensitive))
            return QStringLiteral("La base de datos está en uso por otro programa.");
    }
    if (sistema == 0 || sistema == ENOENT)
        return QStringLiteral("No se encuentra el fichero de la base de datos: compruebe la ruta.");
    if (sistema == EBUSY || sistema == ETXTBSY)
        return QStringLiteral("La base de datos está en uso por otro programa.");
    const QString fichero = QDir::toNativeSeparators(Error.arguments().value(1));
    const QString accion = QStringLiteral("No se puede ") + accionFichero(Error.arguments().value(0))
                           + QStringLiteral(" el fichero de la base de datos ") + fichero;
    if (sistema == EACCES || sistema == EPERM)
        return accion + QStringLiteral(": no tiene permiso para usarlo.");
    return accion + QStringLiteral(": ") + CausaError(std::error_code(sistema, std::generic_category()))
           + QLatin1Char('.');
}

// The engine opens a database it may not write read-only and then refuses it whole: the file,
// or the folder it was copied into, is read-only or belongs to another user.
std::optional<QString> causaSinEscritura(const fb::Error& Error)
{
    const QStringList& a = Error.arguments();
    if (a.size() < 3 || a[0] != QLatin1String("read-write") || a[1] != QLatin1String("database"))
        return std::nullopt;
    const QFileInfo fichero(a[2]);
    return QStringLiteral("No se puede escribir en la carpeta de la base de datos ")
           + QDir::toNativeSeparators(fichero.absolutePath()) + QStringLiteral(": el fichero ")
           + fichero.fileName()
           + QStringLiteral(" o la carpeta son de solo lectura, o su usuario no tiene permiso para "
                            "escribir en ellos.");
}

// A row whose key another row of the table already has. The engine names the constraint and
// then the table (unique constraint) or only the index (unique index).
QString causaClaveRepetida(const fb::Error& Error)
{
    const QString tabla = Error.code() == ClaveUnica ? Error.arguments().value(1) : QString();
    const QString donde = tabla.isEmpty() ? QStringLiteral("en la base de datos")
                                          : QStringLiteral("en la tabla ") + tabla;
    return QStringLiteral("Ya existe ") + donde
           + QStringLiteral(" un registro con la misma clave que el que se quería grabar.");
}

// The engine could not use its lock folder: this user is not in the folder's group. Told
// whole, with what to do, and without the engine's English (it says nothing more).
std::optional<QString> causaCarpetaBloqueos(const fb::Error& Error)
{
    if (Error.code() != LlamadaSistema)
        return std::nullopt;
    const std::optional<fb::LockFolderRefusal> rechazo = fb::lockFolderRefusal();
    if (!rechazo)
        return std::nullopt;
    return TextoCarpetaBloqueos(*rechazo);
}

// A local path with ":" in a folder's or the file's name: the client takes what precedes it for
// a server. Told whole: the engine has said nothing.
std::optional<QString> causaDosPuntos(const fb::Error& Error)
{
    if (!dynamic_cast<const fb::ColonInLocalPath*>(&Error))
        return std::nullopt;
    return QStringLiteral("La ruta de la base de datos lleva «:» en el nombre de una carpeta o del "
                          "fichero, y Firebird toma lo que va delante por el nombre de un servidor: "
                          "cambie ese nombre para que no lleve «:».");
}

} // namespace

QString TextoCarpetaBloqueos(const fb::LockFolderRefusal& Rechazo)
{
    return QStringLiteral("Su usuario (%1) no puede usar la carpeta %2, donde Firebird coordina los "
                          "programas que abren una misma base de datos. Para usar Travesan, su usuario "
                          "debe pertenecer al grupo «%3»: pida a quien administra el equipo que ejecute "
                          "«sudo usermod -aG %3 %1» (scripts/install-deps lo hace al instalar), y "
                          "después cierre la sesión y vuelva a iniciarla.")
        .arg(Rechazo.user, Rechazo.folder, Rechazo.group);
}

std::optional<QString> TextoSinFirebird(const QString& EnLaSesion)
{
    if (EnLaSesion.isEmpty() && fb::systemFirebirdRoot().isEmpty())
        return QStringLiteral("No se puede abrir ninguna base de datos: no se encuentra Firebird 3 en este "
                              "equipo. Instálelo (scripts/install-deps lo hace) y vuelva a intentarlo.");
    if (!EnLaSesion.isEmpty() && !fb::isFirebirdRoot(EnLaSesion))
        return QStringLiteral("No se puede abrir ninguna base de datos: la carpeta que indica FIREBIRD en esta "
                              "sesión (%1) no es una instalación de Firebird 3. Quite FIREBIRD de la sesión "
                              "para usar el Firebird 3 del equipo, o haga que indique una instalación de "
                              "Firebird 3.")
            .arg(EnLaSesion);
    return std::nullopt;
}

std::optional<QString> CausaErrorFirebird(const fb::Error& Error)
{
    if (std::optional<QString> carpeta = causaCarpetaBloqueos(Error))
        return carpeta;
    if (std::optional<QString> dosPuntos = causaDosPuntos(Error))
        return dosPuntos;
    if (std::optional<QString> columna = causaColumnaDesconocida(Error))
        return columna;
    switch (Error.code()) {
    case ErrorEntradaSalida:
        return causaEntradaSalida(Error);
    case FormatoNoValido:
        return QStringLiteral("El fichero indicado no es una base de datos.");
    case UsuarioOClave:
        return QStringLiteral("El usuario o la contraseña de la base de datos no son correctos.");
    case SinPrivilegios:
        return causaSinEscritura(Error).value_or(
            QStringLiteral("El usuario no tiene permiso para esta operación en la base de datos."));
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
    case ClaveUnica:
    case IndiceUnico:
        return causaClaveRepetida(Error);
    case BaseCerrada:
        return QStringLiteral("La base de datos está cerrada o en uso exclusivo por otro programa.");
    case ConexionCerrada:
        return QStringLiteral("Se ha cerrado la base de datos mientras el programa la usaba: cierre el "
                              "programa y vuelva a entrar cuando la base de datos esté disponible.");
    default:
        return std::nullopt;
    }
}

QString TextoConDetalle(const QString& texto, const QString& detalle)
{
    return texto + QStringLiteral("\r\n\r\nDetalle: ") + detalle;
}

QString TextoErrorFirebird(const fb::Error& Error)
{
    if (std::optional<QString> carpeta = causaCarpetaBloqueos(Error))
        return *carpeta;
    if (std::optional<QString> dosPuntos = causaDosPuntos(Error))
        return *dosPuntos;
    const std::optional<QString> causa = CausaErrorFirebird(Error);
    if (!causa)
        return Error.message();
    return TextoConDetalle(*causa, Error.message());
}

std::optional<QString> CausaColumnaQueFalta(const std::exception& Error)
{
    if (const auto* campo = dynamic_cast<const db::FieldNotFound*>(&Error))
        return causaColumna(campo->fieldName(), campo->table());
    if (const auto* error = dynamic_cast<const fb::Error*>(&Error))
        return causaColumnaDesconocida(*error);
    return std::nullopt;
}

std::optional<QString> TextoErrorFirebird(const std::exception& Error)
{
    if (const auto* error = dynamic_cast<const fb::Error*>(&Error))
        return TextoErrorFirebird(*error);
    if (const auto* campo = dynamic_cast<const db::FieldNotFound*>(&Error))
        return TextoConDetalle(*CausaColumnaQueFalta(*campo), campo->message());
    return std::nullopt;
}

std::optional<QString> ColumnaDesconocida(const fb::Error& Error)
{
    // The engine names the column on the line after its "Column unknown".
    const QStringList lineas = Error.message().split(QLatin1Char('\n'));
    for (qsizetype i = 0; i + 1 < lineas.size(); ++i) {
        if (lineas[i].trimmed() != QLatin1String("-Column unknown"))
            continue;
        QString columna = lineas[i + 1].trimmed();
        if (columna.startsWith(QLatin1Char('-')))
            columna.remove(0, 1);
        return columna.toUpper();
    }
    return std::nullopt;
}
