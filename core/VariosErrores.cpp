#include "Varios.h"

#include "CausaErrorFirebird.h"

#include "fb/Error.h"
#include "fmt/Numbers.h"
#include "seam/SilentAbort.h"

#include <cerrno>
#include <new>
#include <system_error>

namespace Varios {

namespace {

const QString CR = QStringLiteral("\r");
const QString CRLF = QStringLiteral("\r\n");

// One Firebird error code the user gets explained: the short text of the error box, and the
// explanation that precedes the server's own message in its long text.
struct TextoError {
    long codigo;
    const char* titulo;
    const char* explicacion;   // CR / CR LF as the box has always shown them
    int raya;                  // length of the line of '-' under the explanation
    bool mensajeEntreParentesis;
};

// The two-argument form replaces the duplicate-key explanation and has no wrong-password row.
constexpr long ClaveDuplicada = 335544665;
constexpr long PasswordIncorrecta = 335544472;
constexpr long BaseNoEncontrada = 335544344;

const TextoError TextosError[] = {
    {BaseNoEncontrada, "Error al abrir la Base de Datos",
     "El sistema no puede hallar la Base de Datos especificada.\r\n"
     "Compruebe que la ruta es correcta, el fichero existe\r\n"
     "y el usuario tiene permisos de acceso.\r"
     "Se cerrará la aplicación.",
     39, false},
    {335544345, "Aviso",
     "Coincidencia en el uso del registro.\r"
     "Otro usuario lo tiene en uso.\r"
     "Inténtelo de nuevo.    -No es un error-",
     39, true},
    {335544375, "No hay acceso a la Base de Datos",
     "La base de datos no existe o \r\n"
     "el servidor de FireBird está desactivado.",
     39, false},
    {PasswordIncorrecta, "Aviso", "La contraseña introducida NO ES CORRECTA.", 41, true},
    {ClaveDuplicada, "Aviso",
     "Clave primaria duplicada.\r"
     "Ya existe un registro igual al selecionado (con el mismo ID).\r"
     "Intente esta operación de nuevo.    -No es un error-",
     39, true},
    {335544721, "No hay acceso al equipo servidor",
     "No se ha podido establecer conexión ya que el equipo\r\n"
     "de destino ha denegado activamente dicha conexión.\r\n"
     "Compruebe el estado de su red y sus permisos dentro de la misma.",
     39, false},
    {335544741, "Se ha perdido la conexión con el servidor de FireBird",
     "Se perdió la conexión con el servidor de FireBird.\r\n"
     "Revise el equipo Servidor y compruebe que tiene\r\n"
     "activo el servidor de FireBird. (Panel de Control/FireBird Server Manager)",
     39, false},
};

constexpr const char* ExplicacionClaveDuplicadaConContexto =
    "Clave primaria duplicada.\r"
    "Ya existe un registro igual al selecionado (con el mismo ID).\r"
    "Intente esta operación de nuevo.";

// The two-argument form reports a connection the program stays open without: it announces no
// closing.
constexpr const char* ExplicacionBaseNoEncontradaConContexto =
    "El sistema no puede hallar la Base de Datos especificada.\r\n"
    "Compruebe que la ruta es correcta, el fichero existe\r\n"
    "y el usuario tiene permisos de acceso.";

// A database file the engine could not open for a cause of the operating system other than its
// absence (no permission, a read-only or full disk…): that cause, in Spanish and naming the
// file, heads the text, since the explanation below speaks only of a database not found.
QString CausaDelSistema(const fb::Error& e)
{
    if (e.code() != BaseNoEncontrada || e.systemError() == 0 || e.systemError() == ENOENT)
        return {};
    const std::optional<QString> causa = CausaErrorFirebird(e);
    return causa ? *causa + CRLF + CRLF : QString();
}

// Shows a Firebird error; conContexto for the two-argument form, whose text heads the report.
void MostrarErrorFirebird(const fb::Error& e, bool conContexto, const QString& contexto)
{
    const QString cabecera = contexto.isEmpty() ? QString() : contexto + CRLF + CRLF;
    for (const TextoError& fila : TextosError) {
        if (fila.codigo != e.code() || (conContexto && fila.codigo == PasswordIncorrecta))
            continue;
        const char* explicacion = !conContexto                    ? fila.explicacion
                                  : fila.codigo == ClaveDuplicada    ? ExplicacionClaveDuplicadaConContexto
                                  : fila.codigo == BaseNoEncontrada ? ExplicacionBaseNoEncontradaConContexto
                                                                     : fila.explicacion;
        const QString mensaje = fila.mensajeEntreParentesis ? "(" + e.message() + ")" : e.message();
        AvisoError(QString::fromUtf8(fila.titulo),
                   cabecera + CausaDelSistema(e) + QString::fromUtf8(explicacion) + CR
                       + QString(fila.raya, u'-') + CR + QStringLiteral("Error/Excepción FireBird: ")
                       + mensaje);
        return;
    }
    const std::optional<QString> causa = CausaErrorFirebird(e);
    Aviso(cabecera + (causa ? *causa + CRLF + CRLF : QString()) + QStringLiteral("Error/Excepción FireBird: ")
          + fmt::IntToStr(e.code()) + CRLF + CRLF + e.message());
}

bool FaltanRecursos(const std::system_error& e)
{
    const std::error_code c = e.code();
    return c == std::errc::resource_unavailable_try_again || c == std::errc::too_many_files_open
           || c == std::errc::too_many_files_open_in_system || c == std::errc::no_buffer_space;
}

bool FaltaMemoria(const std::exception& e)
{
    if (dynamic_cast<const std::bad_alloc*>(&e))
        return true;
    const auto* sistema = dynamic_cast<const std::system_error*>(&e);
    return sistema && sistema->code() == std::errc::not_enough_memory;
}

} // namespace

void ErrorBaseDatos(const std::exception& E)
{
    const auto* error = dynamic_cast<const fb::Error*>(&E);
    if (!error)
        ErrorNoBaseDatos(E);
    MostrarErrorFirebird(*error, false, QString());
    throw ui::SilentAbort();
}

void ErrorBaseDatos(const std::exception& E, const QString& Mensaje)
{
    const auto* error = dynamic_cast<const fb::Error*>(&E);
    if (!error)
        ErrorNoBaseDatos(E);
    MostrarErrorFirebird(*error, true, Mensaje);
    throw ui::SilentAbort();
}

void ErrorNoBaseDatos(const std::exception& E)
{
    const QString mensaje = QString::fromUtf8(E.what());
    if (dynamic_cast<const ui::SilentAbort*>(&E)) {
        // Already reported by whoever raised it.
    } else if (const auto* sistema = dynamic_cast<const std::system_error*>(&E);
               sistema && FaltanRecursos(*sistema)) {
        AvisoError(QStringLiteral("Error de sistema"),
                   QStringLiteral("No hay recursos suficientes") + CR + CR + mensaje);
    } else if (FaltaMemoria(E)) {
        AvisoError(QStringLiteral("Error de sistema"),
                   QStringLiteral("No hay memoria suficiente") + CR + CR + mensaje);
    } else if (const std::optional<QString> columna = CausaColumnaQueFalta(E)) {
        Aviso(TextoConDetalle(*columna, mensaje));
    } else {
        Aviso(QStringLiteral("Aviso") + CRLF + mensaje);
    }
    throw ui::SilentAbort();
}

void ErrorBaseDatos(std::exception_ptr E)
{
    try {
        std::rethrow_exception(E);
    } catch (const std::exception& e) {
        ErrorBaseDatos(e);
    } catch (...) {
        Aviso(QStringLiteral("Aviso") + CRLF + QStringLiteral("Error desconocido"));
        throw ui::SilentAbort();
    }
}

} // namespace Varios
