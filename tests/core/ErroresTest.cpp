/*
 * Tests how Varios::ErrorBaseDatos and Varios::ErrorNoBaseDatos report exceptions: each shows at
 * most one dialog and then throws ui::SilentAbort. Reportado sets up a dialog script and a
 * notification recorder, runs the report, expects the SilentAbort and returns the recorded
 * notifications, which the tests compare with values built by Caja or AvisoSimple. CasosError
 * pairs Firebird codes with the dialog expected without and with a context text, checked through
 * three call forms: an fb::Error, the error plus context, and an exception_ptr. Real attaches then
 * check that a failed connection shows no password and that the system's refusals are told in
 * Spanish.
 */
#include "Dialogos.h"
#include "Varios.h"

#include "TempFolder.h"
#include "TestDatabases.h"

#include "fb/Database.h"
#include "fb/Error.h"
#include "seam/SilentAbort.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <system_error>

namespace {

using test::Notificacion;

// Separator lines of 39 and 41 dashes; only the wrong-password text uses the longer one.
const QString Raya39 = QString(39, u'-');
const QString Raya41 = QString(41, u'-');
// Server message given to every fb::Error; each expected long text ends with it, bare or in
// parentheses depending on the code.
const QString MensajeServidor = "I/O error during \"open\" operation for file \"x.fdb\"";

// A box of the error table, long text ending in the server's message.
Notificacion Caja(const QString& titulo, const QString& largo)
{
    // Fields are window, title, short text and long text: the title is always Aviso, and the
    // parameter called titulo becomes the short text.
    return {"FormDialogoAvisoError", "Aviso", titulo, largo};
}
// A plain notice carries all its text in the short-text field and leaves the long text empty.
Notificacion AvisoSimple(const QString& texto) { return {"FormDialogoAviso", "Aviso", texto, {}}; }

// Reports e and returns what the user saw; the report must end in the silent abort.
template <class Reportar>
QList<Notificacion> Reportado(Reportar reportar)
{
    // The script and recorder live only for this call, so every report starts from an empty list.
    ui::GuionDialogos guion;
    test::Notificaciones notificaciones(guion);
    // EXPECT rather than ASSERT: a report that returns normally still yields what was shown, so
    // the caller's comparison also reports.
    EXPECT_THROW(reportar(), ui::SilentAbort);
    return notificaciones.vistas;
}

struct CasoError {
    long codigo;
    // Dialog expected from the error alone, and also from its exception_ptr.
    Notificacion unArgumento;
    Notificacion dosArgumentos;   // context text first
};

QList<CasoError> CasosError()
{
    const QString m = MensajeServidor;
    // The call passes this text without the final blank line; the report adds it before the code's
    // own text in every two-argument case.
    const QString ctx = "Error al Conectar a la Base de Datos del Administrador de Tevla5 SQL\r\n\r\n";
    // Lines inside a message end with CRLF, while the dash line and the FireBird line are
    // separated by a lone CR.
    const QString abrir = "El sistema no puede hallar la Base de Datos especificada.\r\n"
                          "Compruebe que la ruta es correcta, el fichero existe\r\n"
                          "y el usuario tiene permisos de acceso.\r"
                          "Se cerrará la aplicación.\r"
                          + Raya39 + "\rError/Excepción FireBird: " + m;
    // With a context the program stays open: no closing is announced.
    const QString abrirCtx = "El sistema no puede hallar la Base de Datos especificada.\r\n"
                             "Compruebe que la ruta es correcta, el fichero existe\r\n"
                             "y el usuario tiene permisos de acceso.\r"
                             + Raya39 + "\rError/Excepción FireBird: " + m;
    // The lock, wrong-password and duplicate-key texts wrap the server message in parentheses; the
    // others append it bare.
    const QString bloqueo = "Coincidencia en el uso del registro.\r"
                            "Otro usuario lo tiene en uso.\r"
                            "Inténtelo de nuevo.    -No es un error-\r"
                            + Raya39 + "\rError/Excepción FireBird: (" + m + ")";
    const QString sinAcceso = "La base de datos no existe o \r\n"
                              "el servidor de FireBird está desactivado.\r"
                              + Raya39 + "\rError/Excepción FireBird: " + m;
    const QString password = "La contraseña introducida NO ES CORRECTA.\r" + Raya41
                             + "\rError/Excepción FireBird: (" + m + ")";
    const QString duplicada = "Clave primaria duplicada.\r"
                              "Ya existe un registro igual al selecionado (con el mismo ID).\r"
                              "Intente esta operación de nuevo.    -No es un error-\r"
                              + Raya39 + "\rError/Excepción FireBird: (" + m + ")";
    // With a context the duplicate-key text loses its No es un error marker, unlike the lock text,
    // which keeps it.
    const QString duplicadaCtx = "Clave primaria duplicada.\r"
                                 "Ya existe un registro igual al selecionado (con el mismo ID).\r"
                                 "Intente esta operación de nuevo.\r"
                                 + Raya39 + "\rError/Excepción FireBird: (" + m + ")";
    const QString servidor = "No se ha podido establecer conexión ya que el equipo\r\n"
                             "de destino ha denegado activamente dicha conexión.\r\n"
                             "Compruebe el estado de su red y sus permisos dentro de la misma.\r"
                             + Raya39 + "\rError/Excepción FireBird: " + m;
    const QString perdida = "Se perdió la conexión con el servidor de FireBird.\r\n"
                            "Revise el equipo Servidor y compruebe que tiene\r\n"
                            "activo el servidor de FireBird. (Panel de Control/FireBird Server Manager)\r"
                            + Raya39 + "\rError/Excepción FireBird: " + m;
    // The wrong-password code with context becomes a plain notice quoting the code, and the last
    // code, which has no text of its own, gives a plain notice with its number in both forms.
    return {
        {335544344, Caja("Error al abrir la Base de Datos", abrir),
         Caja("Error al abrir la Base de Datos", ctx + abrirCtx)},
        {335544345, Caja("Aviso", bloqueo), Caja("Aviso", ctx + bloqueo)},
        {335544375, Caja("No hay acceso a la Base de Datos", sinAcceso),
         Caja("No hay acceso a la Base de Datos", ctx + sinAcceso)},
        {335544472, Caja("Aviso", password),
         AvisoSimple(ctx + "El usuario o la contraseña de la base de datos no son correctos.\r\n\r\n"
                     "Error/Excepción FireBird: 335544472\r\n\r\n" + m)},
        {335544665, Caja("Aviso", duplicada), Caja("Aviso", ctx + duplicadaCtx)},
        {335544721, Caja("No hay acceso al equipo servidor", servidor),
         Caja("No hay acceso al equipo servidor", ctx + servidor)},
        {335544741, Caja("Se ha perdido la conexión con el servidor de FireBird", perdida),
         Caja("Se ha perdido la conexión con el servidor de FireBird", ctx + perdida)},
        {335544569, AvisoSimple("Error/Excepción FireBird: 335544569\r\n\r\n" + m),
         AvisoSimple(ctx + "Error/Excepción FireBird: 335544569\r\n\r\n" + m)},
    };
}

TEST(ErrorBaseDatos, ShowsTheTextOfEachFirebirdCodeThenAbortsSilently)
{
    for (const CasoError& caso : CasosError()) {
        SCOPED_TRACE(caso.codigo);
        const fb::Error error(caso.codigo, MensajeServidor);
        EXPECT_EQ(Reportado([&] { Varios::ErrorBaseDatos(error); }),
                  (QList<Notificacion>{caso.unArgumento}));
        EXPECT_EQ(Reportado([&] {
                      Varios::ErrorBaseDatos(
                          error, "Error al Conectar a la Base de Datos del Administrador de Tevla5 SQL");
                  }),
                  (QList<Notificacion>{caso.dosArgumentos}));
        // An exception_ptr holding the error must give the same dialog as the error passed
        // directly.
        EXPECT_EQ(Reportado([&] { Varios::ErrorBaseDatos(std::make_exception_ptr(error)); }),
                  (QList<Notificacion>{caso.unArgumento}));
    }
}

TEST(ErrorBaseDatos, ARealFailedConnectionShowsNoPassword)
{
    test::TempFolder carpeta;
    const QString password = "Clave-Muy-Secreta";
    try {
        // Attaching a file that does not exist gives a real engine error, whose report must not
        // repeat the password given in the parameters.
        fb::Database::attach(carpeta.file("no-existe.fdb"),
                             {"USER_NAME=SYSDBA", "PASSWORD=" + password, "lc_ctype=ISO8859_1"});
        // Reached only if the attach succeeds, which would make the test meaningless.
        FAIL() << "the database does not exist";
    } catch (const fb::Error& e) {
        const QList<Notificacion> vistas = Reportado([&] { Varios::ErrorBaseDatos(e); });
        ASSERT_EQ(vistas.size(), 1);
        EXPECT_EQ(vistas[0].texto, "Error al abrir la Base de Datos");
        // Title, short text and long text are all searched, for the password itself and for the
        // parameter name in any case.
        for (const QString& texto : {vistas[0].titulo, vistas[0].texto, vistas[0].largo}) {
            EXPECT_FALSE(texto.contains(password)) << texto.toStdString();
            EXPECT_FALSE(texto.contains("PASSWORD", Qt::CaseInsensitive)) << texto.toStdString();
        }
    }
}

// What the operating system refused the engine is told in Spanish, naming the file or its
// folder: a database file the program may not write (copied read-only, or from another user),
// and a folder given as the database.
TEST(ErrorBaseDatos, TheSystemsRefusalIsToldInSpanishNamingTheFileOrFolder)
{
    test::TempFolder carpeta;
    const QString soloLectura = carpeta.file("solo lectura.fdb");
    // The database file is created from an empty script list and then left readable but not
    // writable by anyone.
    test::createFromScripts(soloLectura, {});
    ASSERT_TRUE(QFile::setPermissions(soloLectura, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const QString laCarpeta = carpeta.file("una carpeta");
    ASSERT_TRUE(QDir().mkpath(laCarpeta));
    const struct {
        const char* caso;
        QString ruta;
        QString ventana;
        QString comienzo;   // of the notice's text, or of the error box's long text
    } casos[] = {
        {"read-only database", soloLectura, "FormDialogoAviso",
         "No se puede escribir en la carpeta de la base de datos " + carpeta.path()
             + ": el fichero solo lectura.fdb o la carpeta son de solo lectura, o su usuario no tiene "
               "permiso para escribir en ellos.\r\n\r\nError/Excepción FireBird: 335544352\r\n\r\n"},
        {"a folder", laCarpeta, "FormDialogoAvisoError",
         "No se puede leer el fichero de la base de datos " + laCarpeta
             + ": Hay una carpeta con el nombre del fichero.\r\n\r\n"
               "El sistema no puede hallar la Base de Datos especificada."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        try {
            fb::Database::attach(c.ruta, test::embeddedParams());
            ADD_FAILURE() << "attached";
            continue;
        } catch (const fb::Error& e) {
            const QList<Notificacion> vistas = Reportado([&] { Varios::ErrorBaseDatos(e); });
            ASSERT_EQ(vistas.size(), 1);
            EXPECT_EQ(vistas[0].ventana, c.ventana);
            // A plain notice holds its text in the short-text field and an error box in the long
            // text, so each case checks the field its window fills.
            const QString texto = c.ventana == "FormDialogoAviso" ? vistas[0].texto : vistas[0].largo;
            EXPECT_TRUE(texto.startsWith(c.comienzo)) << texto.toStdString();
        }
    }
}

TEST(ErrorNoBaseDatos, ShowsEachKindOnceThenAbortsSilently)
{
    struct Caso {
        const char* nombre;
        std::exception_ptr error;
        QList<Notificacion> vistas;
    };
    // Running out of resources or memory gives an error box titled Error de sistema, where a
    // Spanish phrase and the exception's text are joined by two CRs; any other std::exception
    // gives a plain notice; SilentAbort itself shows nothing.
    const Caso casos[] = {
        {"out of resources",
         std::make_exception_ptr(std::system_error(
             std::make_error_code(std::errc::too_many_files_open), "abrir")),
         {Caja("Error de sistema", "No hay recursos suficientes\r\rabrir: "
                                       + QString::fromStdString(std::make_error_code(
                                                                    std::errc::too_many_files_open)
                                                                    .message()))}},
        {"out of memory", std::make_exception_ptr(std::bad_alloc()),
         {Caja("Error de sistema", "No hay memoria suficiente\r\rstd::bad_alloc")}},
        {"out of memory told by the system",
         std::make_exception_ptr(
             std::system_error(std::make_error_code(std::errc::not_enough_memory), "mapear")),
         {Caja("Error de sistema", "No hay memoria suficiente\r\rmapear: "
                                       + QString::fromStdString(std::make_error_code(
                                                                    std::errc::not_enough_memory)
                                                                    .message()))}},
        {"any other", std::make_exception_ptr(std::runtime_error("No se encuentra el fichero")),
         {AvisoSimple("Aviso\r\nNo se encuentra el fichero")}},
        {"the silent abort itself", std::make_exception_ptr(ui::SilentAbort()), {}},
    };
    // Not even derived from std::exception.
    EXPECT_EQ(Reportado([] { Varios::ErrorBaseDatos(std::make_exception_ptr(42)); }),
              (QList<Notificacion>{AvisoSimple("Aviso\r\nError desconocido")}));
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Rethrows the stored exception and passes it as const std::exception& to the routine
        // under test, as a caller's catch block would.
        auto reportar = [&](auto rutina) {
            return Reportado([&] {
                try {
                    std::rethrow_exception(caso.error);
                } catch (const std::exception& e) {
                    rutina(e);
                }
            });
        };
        // Each kind must be shown exactly once even though the report ends in a SilentAbort.
        EXPECT_EQ(reportar([](const std::exception& e) { Varios::ErrorNoBaseDatos(e); }), caso.vistas);
        // ErrorBaseDatos hands what is not a Firebird error on: shown once, by the same rules.
        EXPECT_EQ(reportar([](const std::exception& e) { Varios::ErrorBaseDatos(e); }), caso.vistas);
    }
}

} // namespace
