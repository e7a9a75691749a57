/*
 * Locates and opens the accounting installation's databases. CargarValoresTevla5SQL turns the
 * company row's MAQUINACENTRALT5 setting into a machine and a drive or folder.
 * RutaAdministracionTevla5SQL and RutaContableTevla5SQL build client paths from those two values,
 * with no machine prefix for a folder on no machine. AbrirBDAdministracionTevla5SQL runs the whole
 * sequence: it loads those values, connects the administration database with the signed-in user's
 * credentials, reads the SYSDBA key and the company and year lists, then opens the chosen year's
 * database as SYSDBA with that key. The year step depends on the administration step having filled
 * PasswordSYSDBA_T5 and positioned qEjercicios.
 */
#include "ModuloDatos.h"
#include "Varios.h"

#include "fb/Error.h"
#include "seam/Dialogs.h"
#include "seam/SilentAbort.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <functional>
#include <optional>

// The two connections of the Tevla5 SQL target: the accounting administration database, which
// lists the accounting companies and their fiscal years, and the database of the chosen year.

namespace {

// User name of the administrator: the company list is filtered by it and the year's database is
// opened under it.
const QString AccesoAdministrador = QStringLiteral("SYSDBA");

// Closes BD and clears its parameters before naming the new path, so the open uses only
// Parametros; a failed Open propagates to the caller.
void Reabrir(db::IBDatabase& BD, const QString& Ruta, const QStringList& Parametros)
{
    BD.Close();
    BD.SetParams({});
    BD.SetDatabaseName(Ruta);
    BD.SetParams(Parametros);
    BD.Open();
}

// A relative folder of a local installation ("./contabilidad") is taken from the folder of
// the management database, not from the folder the program was started in. Nothing changes
// for an absolute folder, or when the management database is on a server.
QString EnCarpetaDeGestion(const QString& Ruta, const QString& RutaGestion)
{
    // Example: Ruta "./contabilidad" with RutaGestion "/home/gestion/datos.fdb" gives
    // "/home/gestion/contabilidad". Any ':' in RutaGestion, whether a server prefix or a drive
    // letter, leaves Ruta untouched.
    if (Ruta.isEmpty() || !QDir::isRelativePath(Ruta) || RutaGestion.contains(QLatin1Char(':')))
        return Ruta;
    return QDir::cleanPath(QFileInfo(RutaGestion).absoluteDir().filePath(Ruta));
}

} // namespace

// Binds each accounting database to its own transaction both ways; the queries below set only
// their database. Nothing is opened here.
void TDatos::crearAdministracionTevla5SQL()
{
    IBDTevla5SQL.SetLoginPrompt(false);
    IBDTevla5SQL.SetDefaultTransaction(&IBTTevla5SQL);
    IBTTevla5SQL.SetDefaultDatabase(&IBDTevla5SQL);
    IBDEjercicio.SetLoginPrompt(false);
    IBDEjercicio.SetDefaultTransaction(&IBTEjercicio);
    IBTEjercicio.SetDefaultDatabase(&IBDEjercicio);

    qUsuario.SetDatabase(&IBDTevla5SQL);
    qUsuario.SQL().Assign({QStringLiteral("SELECT IDUSUARIOS_USU, CLAVE_USU"),
                           QStringLiteral("FROM USUARIOS"),
                           QStringLiteral("WHERE (USUARIO_USU = \"SYSDBA\")")});

    qEmpresas.SetDatabase(&IBDTevla5SQL);
    // Companies for which the user in :ParNombreUsuario has an access row, by name;
    // conectarTevla5SQL binds that parameter to the administrator's name.
    qEmpresas.SQL().Assign(
        {QStringLiteral("SELECT DISTINCT EMP.IDEMPRESAS, EMP.CODIGO, EMP.NOMBRE,"),
         QStringLiteral("  EMP.EJERCICIOACTIVO, USU.IDUSUARIOS_USU, USU.USUARIO_USU,"),
         QStringLiteral("  USU.CLAVE_USU, USU.RECORDARCLAVE_USU"),
         QStringLiteral("FROM USUARIOSACCESO UA"),
         QStringLiteral("LEFT JOIN USUARIOS USU ON UA.ID_USUARIO_USUA = USU.IDUSUARIOS_USU"),
         QStringLiteral("LEFT JOIN EMPRESAS EMP ON UA.ID_EMPRESA_USUA = EMP.IDEMPRESAS"),
         QStringLiteral("WHERE USU.USUARIO_USU = :ParNombreUsuario"),
         QStringLiteral("ORDER BY EMP.NOMBRE")});
    dsqEmpresas.SetAutoEdit(false);

    qEjercicios.SetDatabase(&IBDTevla5SQL);
    // Years of company :ParIdEmpresa for which user :ParIdUsuario has an access row, ordered by
    // EJERCICIO; the WHERE on U drops years without such a row.
    qEjercicios.SQL().Assign(
        {QStringLiteral("SELECT E.IDEJERCICIOS, E.ID_EMPRESAS, E.NOMBRE, E.RUTA, E.EJERCICIO,"),
         QStringLiteral("  E.FECHAALTA, E.FECHAMODIFICACION, E.FECHAINICIO, E.FECHAFINAL,"),
         QStringLiteral("  E.MESAPERTURA"), QStringLiteral("FROM EJERCICIOS E"),
         QStringLiteral("LEFT JOIN USUARIOSACCESO U ON E.IDEJERCICIOS = U.ID_EJERCICIO_USUA"),
         QStringLiteral("  AND E.ID_EMPRESAS = U.ID_EMPRESA_USUA"),
         QStringLiteral("WHERE ID_EMPRESAS = :ParIdEmpresa"),
         QStringLiteral("  AND U.ID_USUARIO_USUA = :ParIdUsuario"),
         QStringLiteral("ORDER BY EJERCICIO")});
    dsEjercicios.SetAutoEdit(false);
}

QString TDatos::MaquinaLocal()
{
    return QStringLiteral("localhost");
}

void TDatos::CargarValoresTevla5SQL()
{
    // The last accounting company and year are read even when the setting is empty; only machine
    // and drive then keep their old values.
    QString Trabajo = TEmpresas.FieldByName(QStringLiteral("MAQUINACENTRALT5")).AsString();
    UltimaBaseDatosT5 = TEmpresas.FieldByName(QStringLiteral("NOMBREEJERCICIOT5")).AsString();
    UltimoEjercicioT5 = TEmpresas.FieldByName(QStringLiteral("EJERCICIOT5")).AsString();
    if (Trabajo.isEmpty())
        return;

    MaquinaCentralT5.clear();
    UnidadCentralT5.clear();
    // An installation in a folder of a Linux machine: "/srv/tevla5" opens its databases
    // embedded, "SERVIDOR:/srv/tevla5" on that server.
    const qsizetype barraLinux = Trabajo.indexOf(QLatin1Char('/'));
    // Traces: "SERVIDOR:/srv/tevla5" has its first '/' at 9 and ':' at 8, giving machine
    // "SERVIDOR" and folder "/srv/tevla5". In "/srv/tevla5" no ':' precedes position 0, so
    // dosPuntos is -1, the machine stays empty and the whole text is the folder.
    if (barraLinux >= 0) {
        const qsizetype dosPuntos = Trabajo.lastIndexOf(QLatin1Char(':'), barraLinux);
        if (dosPuntos >= 0)
            MaquinaCentralT5 = Trabajo.left(dosPuntos);
        UnidadCentralT5 = Trabajo.mid(dosPuntos + 1);
        // With no machine the folder is resolved against the management database's folder. The
        // machine stays empty rather than MaquinaLocal, which is what makes RutaContableTevla5SQL
        // return the path without a machine prefix.
        if (MaquinaCentralT5.isEmpty())
            UnidadCentralT5 = EnCarpetaDeGestion(UnidadCentralT5, RutaBD);
        return;
    }
    // "\\SERVIDOR\D" loses its leading pair of backslashes and becomes "SERVIDOR\D".
    const qsizetype dobleBarra = Trabajo.indexOf(QStringLiteral("\\\\"));
    if (dobleBarra >= 0)
        Trabajo.remove(dobleBarra, 2);

    // In "C:\" the text ":\" sits at position 1; removing it leaves "C", and the empty machine
    // becomes MaquinaLocal below.
    if (Trabajo.mid(1, 2) == QStringLiteral(":\\")) {
        // A local drive, "C:\": the letter alone, on this machine.
        Trabajo.remove(1, 2);
    } else {
        // "SERVIDOR\D": the machine before the first backslash, the drive letter last. A text
        // without a backslash names the machine and stays whole as the drive.
        const qsizetype barra = Trabajo.indexOf(QLatin1Char('\\'));
        MaquinaCentralT5 = barra < 0 ? Trabajo : Trabajo.left(barra);
        // The machine is the text before the first backslash, so it is found at 0 and all but the
        // last character is removed: "SERVIDOR\D" (length 10) loses 9 characters and leaves "D".
        const qsizetype posicion = Trabajo.indexOf(MaquinaCentralT5 + QLatin1Char('\\'));
        if (posicion >= 0)
            Trabajo.remove(posicion, Trabajo.length() - 1);
    }
    if (MaquinaCentralT5.isEmpty())
        MaquinaCentralT5 = MaquinaLocal();
    UnidadCentralT5 = Trabajo;
}

bool TDatos::InstalacionEnCarpeta() const
{
    // UnidadCentralT5 holds a '/' exactly when the setting did, since CargarValoresTevla5SQL sends
    // any text with one to its folder branch.
    return UnidadCentralT5.contains(QLatin1Char('/'));
}

QString TDatos::RutaContableTevla5SQL(const QString& Ruta) const
{
    // Only a folder with no machine is returned without a machine prefix; every other case gets
    // "machine:" in front, e.g. "SERVIDOR:" + Ruta or "localhost:" + Ruta.
    if (InstalacionEnCarpeta() && MaquinaCentralT5.isEmpty())
        return EnCarpetaDeGestion(Ruta, RutaBD);
    return MaquinaCentralT5 + QStringLiteral(":") + Ruta;
}

QString TDatos::RutaAdministracionTevla5SQL() const
{
    // Folder "/srv/tevla5" with no machine gives
    // "/srv/tevla5/Tevla5SQL/Administrador/AdministradorTevla5SQL.GDB"; machine "SERVIDOR" and
    // drive "D" give "SERVIDOR:D:\Tevla5SQL\Administrador\AdministradorTevla5SQL.GDB".
    if (InstalacionEnCarpeta())
        return RutaContableTevla5SQL(
            UnidadCentralT5 + QStringLiteral("/Tevla5SQL/Administrador/AdministradorTevla5SQL.GDB"));
    return MaquinaCentralT5 + QStringLiteral(":") + UnidadCentralT5
           + QStringLiteral(":\\Tevla5SQL\\Administrador\\AdministradorTevla5SQL.GDB");
}

void TDatos::conectarTevla5SQL()
{
    // Both accounting connections are committed and closed first, so the reconnection starts with
    // no dataset open.
    CerrarBDAdministracionTevla5SQL();
    Reabrir(IBDTevla5SQL, RutaAdministracionTevla5SQL(),
            {QStringLiteral("USER_NAME=") + Usuario, QStringLiteral("PASSWORD=") + Clave,
             QStringLiteral("lc_ctype=ISO8859_1")});

    qUsuario.Close();
    qUsuario.Open();
    // The key later opens the year's database and the id filters the years, so qUsuario must run
    // before qEjercicios.
    PasswordSYSDBA_T5 = qUsuario.FieldByName(QStringLiteral("CLAVE_USU")).AsString();
    IdUsuarioT5 = qUsuario.FieldByName(QStringLiteral("IDUSUARIOS_USU")).AsInteger();
    qUsuario.Close();

    qEmpresas.Close();
    // The company list is the administrator's, not the signed-in user's.
    qEmpresas.ParamByName(QStringLiteral("ParNombreUsuario")).SetAsString(AccesoAdministrador);
    qEmpresas.Open();
    // The last company is matched by NOMBRE; with an empty name the list stays on the row it
    // opened on. The year query reads the current company row, so this Locate must come first.
    UltimaBaseDatosT5 = TEmpresas.FieldByName(QStringLiteral("NOMBREEJERCICIOT5")).AsString();
    UltimoEjercicioT5 = TEmpresas.FieldByName(QStringLiteral("EJERCICIOT5")).AsString();
    if (!UltimaBaseDatosT5.isEmpty())
        qEmpresas.Locate(QStringLiteral("NOMBRE"), UltimaBaseDatosT5);

    qEjercicios.Close();
    qEjercicios.ParamByName(QStringLiteral("ParIdEmpresa"))
        .SetAsInteger(qEmpresas.FieldByName(QStringLiteral("IDEMPRESAS")).AsInteger());
    qEjercicios.ParamByName(QStringLiteral("ParIdUsuario")).SetAsInteger(IdUsuarioT5);
    qEjercicios.Open();
    if (!UltimoEjercicioT5.isEmpty())
        qEjercicios.Locate(QStringLiteral("EJERCICIO"), UltimoEjercicioT5);
}

namespace {

// The database of the year chosen in qEjercicios, as this machine reaches it.
QString RutaEjercicio(TDatos& D)
{
    return D.RutaContableTevla5SQL(D.qEjercicios.FieldByName(QStringLiteral("RUTA")).AsString());
}

} // namespace

void TDatos::conectarEjercicioTevla5SQL()
{
    // Needs conectarTevla5SQL to have run: it sets PasswordSYSDBA_T5 and leaves qEjercicios on the
    // chosen year.
    Reabrir(IBDEjercicio, RutaEjercicio(*this),
            {QStringLiteral("USER_NAME=") + AccesoAdministrador,
             QStringLiteral("PASSWORD=") + PasswordSYSDBA_T5,
             QStringLiteral("lc_ctype=ISO8859_1")});
}

QString TDatos::ContextoEjercicioTevla5SQL(const QString& Ruta)
{
    return QStringLiteral("Error al Conectar a la Base de Datos del Ejercicio de Tevla5 SQL\r\n")
           + Ruta;
}

bool TDatos::AbrirBDAdministracionTevla5SQL()
{
    // Machine and drive are reloaded first, since every path below is built from them.
    CargarValoresTevla5SQL();
    std::optional<ui::SilentAbort> abandono;
    // Runs one connection step; false when it failed, after its report.
    const auto conectar = [&abandono](const std::function<void()>& Paso, const QString& Contexto,
                                      bool Abandona) {
        // A database error goes to Varios::ErrorBaseDatos. An abort that call raises is kept for
        // the administration step and dropped for the year step. An abort raised by the step
        // itself is rethrown at once, skipping the notices, and any other standard exception is
        // shown in a box.
        try {
            Paso();
            return true;
        } catch (const fb::Error& E) {
            try {
                Varios::ErrorBaseDatos(E, Contexto);
            } catch (const ui::SilentAbort& A) {
                // Reported: the notices of what ended unconnected still follow.
                if (Abandona)
                    abandono = A;
            }
        } catch (const ui::SilentAbort&) {
            throw;
        } catch (const std::exception& E) {
            Varios::AvisoError(QStringLiteral("Error al Conectar a la Base de Datos"),
                               QString::fromLocal8Bit(E.what()));
        }
        return false;
    };
    const bool administracion = conectar(
        [this] { conectarTevla5SQL(); },
        QStringLiteral("Error al Conectar a la Base de Datos del Administrador de Tevla5 SQL"), true);
    // Only the year failed: its report names it, and the program goes on without it.
    bool ejercicioAvisado = false;
    // The year is tried only after the administration step succeeded, because its path and key
    // come from there. ejercicioAvisado is true when the year step failed and already reported.
    if (administracion) {
        ejercicioAvisado = !conectar(
            [this] { conectarEjercicioTevla5SQL(); },
            ContextoEjercicioTevla5SQL(RutaEjercicio(*this)),
            false);
    }

    // True when either database is connected; each missing one gets a notice, except a year
    // already reported. Example: the administration fails with a database error, the error is
    // reported, both notices follow, and the kept abort is thrown instead of returning false.
    bool Resultado = false;
    if (IBDTevla5SQL.Connected())
        Resultado = true;
    else
        Varios::AvisoError(
            QStringLiteral("Atención"),
            QStringLiteral("No se consiguió conectar a la Base de Datos del Administrador de "
                           "Tevla5 SQL"));
    if (IBDEjercicio.Connected())
        Resultado = true;
    else if (!ejercicioAvisado)
        Varios::AvisoError(
            QStringLiteral("Atención"),
            QStringLiteral("No se consiguió conectar a la Base de Datos del Ejercicio de "
                           "Tevla5 SQL"));
    if (abandono)
        throw *abandono;
    return Resultado;
}

void TDatos::CerrarBDAdministracionTevla5SQL()
{
    try {
        // Each transaction is committed before its datasets and database close. The first failure
        // skips every later step and shows one fixed message without the error's text.
        if (IBTTevla5SQL.InTransaction())
            IBTTevla5SQL.Commit();
        for (db::DataSet* DS : {static_cast<db::DataSet*>(&qUsuario),
                                static_cast<db::DataSet*>(&qEmpresas),
                                static_cast<db::DataSet*>(&qEjercicios)})
            DS->Close();
        IBDTevla5SQL.Close();
        if (IBTEjercicio.InTransaction())
            IBTEjercicio.Commit();
        IBDEjercicio.Close();
    } catch (const std::exception&) {
        ui::mensaje(QCoreApplication::applicationName(),
                    QStringLiteral("Error al cerrar la Base de Datos"), ui::Icono::Error);
    }
}
