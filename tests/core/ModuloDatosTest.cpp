/*
 * Tests the data module TDatos on the company database the ConDatos fixture creates and connects.
 * The first group covers the connection: the credentials it was given, the company row and its
 * currency, a failed connection reported without its password, commits through the shared
 * transaction, and the question asked before a company edit is stored. The second group writes
 * MAQUINACENTRALT5 on the company row and checks how CargarValoresTevla5SQL splits it into machine
 * and drive, which paths both accounting databases are then opened from, and what is reported when
 * either cannot be reached. The last group covers the administration queries, the company's
 * invoice series and the currency data from DatosMonedas.
 */
#include "DatosPrueba.h"

#include "Dialogos.h"

#include "AccountingDatabases.h"

#include "db/IBQuery.h"
#include "seam/SilentAbort.h"
#include "ui/GuionDialogos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using test::ConDatos;

// An accounting installation in a local folder, its administration database where the program
// looks for it, and the company naming that folder as its central machine. The folder is the
// management database's (ConDatos copies it there), named "./": the column holds 35 characters,
// which the full path of a temporary folder may pass.
test::AccountingInstallation InstalacionLocal(test::TempFolder& Carpeta, test::GestionFixtures& Fx)
{
    // The administration database is moved to the folder layout that RutaAdministracionTevla5SQL
    // builds from machine and drive, so that opening the administration finds it under the
    // company's folder.
    const test::AccountingInstallation instalacion = test::createAccountingInstallation(Carpeta);
    const QString carpetaAdministrador = Carpeta.path() + "/Tevla5SQL/Administrador";
    EXPECT_EQ(QDir().mkpath(carpetaAdministrador), true);
    EXPECT_EQ(QFile::rename(instalacion.administration, carpetaAdministrador + "/AdministradorTevla5SQL.GDB"),
              true);
    // The remembered database name and year are cleared. "./" is resolved against the management
    // database's folder, as a case of CargarValoresTevla5SQLSacaMaquinaYUnidad shows.
    Fx.ejecutar("update EMPRESAS set MAQUINACENTRALT5 = :M, NOMBREEJERCICIOT5 = NULL, EJERCICIOT5 = NULL",
                {{"M", "./"}});
    return instalacion;
}

// ---- Connection -----------------------------------------------------------------------------

TEST_F(ConDatos, ConectarUsaLasCredencialesDeLaLineaDeOrdenesYAbreLaEmpresa)
{
    EXPECT_EQ(m_datos->IBDatabase.Connected(), true);
    EXPECT_EQ(m_datos->IBDatabase.DatabaseName(), m_ruta);
    // QStringList comparison depends on order, so this checks exactly three parameters, in this
    // order: user, password and character set.
    EXPECT_EQ(m_datos->IBDatabase.Params(),
              (QStringList{"USER_NAME=SYSDBA", "PASSWORD=masterkey", "lc_ctype=ISO8859_1"}));
    // The module's own Transaccion is the default one, which is why Commit() below confirms work
    // done on IBDatabase without a transaction of its own.
    EXPECT_EQ(m_datos->IBDatabase.DefaultTransaction(), &m_datos->Transaccion);
    EXPECT_EQ(m_datos->TEmpresas.FieldByName("IDEMPRESAS").AsInteger(), m_empresa.empresa);
    EXPECT_EQ(m_datos->TEmpresas.FieldByName("NOMBRE").AsString(), "DISTRIBUCIONES DEMO S.L.");
    EXPECT_EQ(m_datos->MonedaEmpresa, m_empresa.moneda);
    // After connecting, the global Datos must point at this instance.
    EXPECT_EQ(Datos, m_datos.get());
}

TEST_F(ConDatos, UnaEmpresaSinFilaDejaLaEmpresaVaciaYLaMonedaACero)
{
    // An id 100 above the fixture's company has no row. The currency must drop to 0 and must not
    // keep the fixture company's value.
    m_datos->IdEmpresas = m_empresa.empresa + 100;
    m_datos->AbrirEmpresas();
    EXPECT_EQ(m_datos->TEmpresas.IsEmpty(), true);
    EXPECT_EQ(m_datos->MonedaEmpresa, 0);
}

TEST_F(ConDatos, UnaConexionFallidaAvisaSinContrasenaYNoLanza)
{
    // The folder does not exist, so the connection has to fail.
    const QString ruta = m_carpeta.file("no-existe/gestion.fdb");
    m_datos = std::make_unique<TDatos>();
    m_datos->Iniciar(m_empresa.empresa, m_empresa.grupo, ruta, m_empresa.usuario, "SYSDBA",
                     "clave-secreta");
    ui::GuionDialogos guion;
    guion.mensaje("Error al conectar con");
    m_datos->Conectar();

    ASSERT_EQ(guion.textos().size(), 1);
    const QString texto = guion.textos().first();
    // The first line names the database and ends with CRLF. The engine's own detail follows it,
    // which is why the text must be longer. Neither the password's value nor the PASSWORD=
    // parameter may appear anywhere in it.
    EXPECT_EQ(texto.left(texto.indexOf("\r\n") + 2), "Error al conectar con " + ruta + "\r\n");
    EXPECT_GT(texto.size(), ("Error al conectar con " + ruta + "\r\n").size());
    EXPECT_EQ(texto.contains("clave-secreta"), false);
    EXPECT_EQ(texto.contains("PASSWORD"), false);
    EXPECT_EQ(m_datos->IBDatabase.Connected(), false);
}

TEST_F(ConDatos, CommitConfirmaLoPendienteDeLaTransaccionCompartida)
{
    // The query has no transaction of its own and runs in the module's default one. Valor reads
    // outside that transaction, so it still sees the old name until Commit.
    db::IBQuery q;
    q.SetDatabase(&m_datos->IBDatabase);
    q.SQL().SetText("update EMPRESAS set NOMBRE = 'OTRO NOMBRE'");
    q.ExecSQL();
    EXPECT_EQ(Valor("select NOMBRE from EMPRESAS").toString(), "DISTRIBUCIONES DEMO S.L.");
    m_datos->Commit();
    EXPECT_EQ(Valor("select NOMBRE from EMPRESAS").toString(), "OTRO NOMBRE");
}

TEST_F(ConDatos, ElCambioDeLaEmpresaSePreguntaAntesDeConfirmarse)
{
    struct Caso {
        ui::Boton respuesta;
        QString guardado;
    };
    for (const Caso& caso : {Caso{ui::Boton::Si, "CAMBIADA"},
                             Caso{ui::Boton::No, "DISTRIBUCIONES DEMO S.L."}}) {
        // Each case restores the name and reopens the table, so both cases start from the same
        // stored row.
        SCOPED_TRACE(caso.guardado.toStdString());
        m_fx->ejecutar("update EMPRESAS set NOMBRE = 'DISTRIBUCIONES DEMO S.L.'");
        m_datos->AbrirEmpresas();
        ui::GuionDialogos guion;
        // The confirmation is asked on Post. Si stores CAMBIADA, and No leaves the earlier name in
        // the database.
        guion.mensaje("¿ Desea Confirmar los Cambios ?").responder(caso.respuesta);
        m_datos->TEmpresas.Edit();
        m_datos->TEmpresas.FieldByName("NOMBRE").SetAsString("CAMBIADA");
        m_datos->TEmpresas.Post();
        EXPECT_EQ(Valor("select NOMBRE from EMPRESAS").toString(), caso.guardado);
    }
}

// ---- Accounting installation named by MAQUINACENTRALT5 ---------------------------------------

TEST_F(ConDatos, CargarValoresTevla5SQLSacaMaquinaYUnidad)
{
    struct Caso {
        QString maquinaCentral;
        QString maquina;
        QString unidad;
    };
    const QString local = TDatos::MaquinaLocal();
    // For example, "\\SERVIDOR\D" gives machine SERVIDOR and drive D. "C:\" and "\D" name no
    // machine, so the local machine is used. A bare name serves as both machine and drive. A path
    // starting with "/" has no machine. "SERVIDOR:/srv/tevla5" is split at the colon.
    const QList<Caso> casos = {
        {"\\\\SERVIDOR\\D", "SERVIDOR", "D"},
        {"SERVIDOR\\D", "SERVIDOR", "D"},
        {"C:\\", local, "C"},
        {"SERVIDOR", "SERVIDOR", "SERVIDOR"},
        {"\\D", local, "D"},
        {"/srv/tevla5", "", "/srv/tevla5"},
        // Relative to the management database's folder, not to where the program started.
        {"./contabilidad", "", QFileInfo(m_ruta).absolutePath() + "/contabilidad"},
        {"SERVIDOR:/srv/tevla5", "SERVIDOR", "/srv/tevla5"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.maquinaCentral.toStdString());
        m_fx->ejecutar("update EMPRESAS set MAQUINACENTRALT5 = :M, NOMBREEJERCICIOT5 = 'CONTA',"
                       " EJERCICIOT5 = '2023'",
                       {{"M", caso.maquinaCentral}});
        // The row is reopened so that CargarValoresTevla5SQL reads the value just written.
        m_datos->AbrirEmpresas();
        m_datos->CargarValoresTevla5SQL();
        EXPECT_EQ(m_datos->MaquinaCentralT5, caso.maquina);
        EXPECT_EQ(m_datos->UnidadCentralT5, caso.unidad);
        EXPECT_EQ(m_datos->UltimaBaseDatosT5, "CONTA");
        EXPECT_EQ(m_datos->UltimoEjercicioT5, "2023");
    }
    // The loop leaves the last case loaded, so the path is SERVIDOR, a colon, /srv/tevla5, and
    // then the fixed tail with forward slashes.
    EXPECT_EQ(m_datos->RutaAdministracionTevla5SQL(),
              "SERVIDOR:/srv/tevla5/Tevla5SQL/Administrador/AdministradorTevla5SQL.GDB");
    m_fx->ejecutar("update EMPRESAS set MAQUINACENTRALT5 = '\\D'");
    m_datos->AbrirEmpresas();
    m_datos->CargarValoresTevla5SQL();
    // With only a drive, the path joins the local machine, a colon, "D:" and the tail with
    // backslashes.
    EXPECT_EQ(m_datos->RutaAdministracionTevla5SQL(),
              local + ":D:\\Tevla5SQL\\Administrador\\AdministradorTevla5SQL.GDB");
}

TEST_F(ConDatos, UnaInstalacionEnCarpetaLocalAbreAmbasBasesEmbebidas)
{
    const test::AccountingInstallation instalacion = InstalacionLocal(m_carpeta, *m_fx);
    m_datos->AbrirEmpresas();

    // Both databases open embedded, and the year's database is the installation's own fiscal-year
    // file.
    EXPECT_EQ(m_datos->AbrirBDAdministracionTevla5SQL(), true);
    EXPECT_EQ(m_datos->IBDTevla5SQL.Connected(), true);
    EXPECT_EQ(m_datos->IBDEjercicio.Connected(), true);
    EXPECT_EQ(m_datos->IBDEjercicio.DatabaseName(), instalacion.fiscalYear);
    m_datos->CerrarBDAdministracionTevla5SQL();
}

// The year's database is gone while the administration opens: one report, naming that database,
// and the program goes on without announcing its closing.
TEST_F(ConDatos, UnEjercicioInalcanzableSeAvisaUnaVezPorSuRutaYNoCierraElPrograma)
{
    const test::AccountingInstallation instalacion = InstalacionLocal(m_carpeta, *m_fx);
    // Only the year's file is removed; the administration file stays.
    ASSERT_EQ(QFile::remove(instalacion.fiscalYear), true);
    m_datos->AbrirEmpresas();
    ui::GuionDialogos guion;
    test::Notificaciones notificaciones(guion);

    // It still returns true, because the administration opened and only the year failed.
    EXPECT_EQ(m_datos->AbrirBDAdministracionTevla5SQL(), true);

    EXPECT_EQ(m_datos->IBDTevla5SQL.Connected(), true);
    EXPECT_EQ(m_datos->IBDEjercicio.Connected(), false);
    ASSERT_EQ(notificaciones.vistas.size(), 1);
    // The short and long texts are joined, so the path counts wherever it appears.
    const QString aviso = notificaciones.vistas[0].texto + notificaciones.vistas[0].largo;
    EXPECT_TRUE(aviso.contains("Error al Conectar a la Base de Datos del Ejercicio de Tevla5 SQL\r\n"
                               + instalacion.fiscalYear))
        << aviso.toStdString();
    EXPECT_FALSE(aviso.contains("Administrador")) << aviso.toStdString();
    EXPECT_FALSE(aviso.contains("Se cerrará la aplicación")) << aviso.toStdString();
    m_datos->CerrarBDAdministracionTevla5SQL();
}

TEST_F(ConDatos, UnaMaquinaCentralVaciaConservaMaquinaYUnidad)
{
    m_fx->ejecutar("update EMPRESAS set MAQUINACENTRALT5 = NULL, EJERCICIOT5 = '2024'");
    m_datos->AbrirEmpresas();
    // These values are set before loading. With MAQUINACENTRALT5 NULL they must survive, while the
    // year is still read.
    m_datos->MaquinaCentralT5 = "ANTERIOR";
    m_datos->UnidadCentralT5 = "E";
    m_datos->CargarValoresTevla5SQL();
    EXPECT_EQ(m_datos->MaquinaCentralT5, "ANTERIOR");
    EXPECT_EQ(m_datos->UnidadCentralT5, "E");
    EXPECT_EQ(m_datos->UltimoEjercicioT5, "2024");
}

TEST_F(ConDatos, SinMaquinaCentralLaConexionContableAvisaDeAmbasBasesYTermina)
{
    m_fx->ejecutar("update EMPRESAS set MAQUINACENTRALT5 = NULL");
    m_datos->AbrirEmpresas();
    ui::GuionDialogos guion;
    test::Notificaciones notificaciones(guion);
    EXPECT_THROW(m_datos->AbrirBDAdministracionTevla5SQL(), ui::SilentAbort);

    // The first notice is not checked; the second and third name the administration and the year,
    // in that order.
    ASSERT_EQ(notificaciones.vistas.size(), 3);
    EXPECT_EQ(notificaciones.vistas[1],
              (test::Notificacion{"FormDialogoAvisoError", "Aviso", "Atención",
                                  "No se consiguió conectar a la Base de Datos del Administrador "
                                  "de Tevla5 SQL"}));
    EXPECT_EQ(notificaciones.vistas[2],
              (test::Notificacion{"FormDialogoAvisoError", "Aviso", "Atención",
                                  "No se consiguió conectar a la Base de Datos del Ejercicio de "
                                  "Tevla5 SQL"}));
    for (const test::Notificacion& n : notificaciones.vistas)
        EXPECT_EQ((n.texto + n.largo).contains("masterkey"), false);
    // With empty machine and drive the path is still built: "" + ":" + "" + ":" gives the leading
    // "::" before the tail.
    EXPECT_EQ(m_datos->IBDTevla5SQL.DatabaseName(),
              "::\\Tevla5SQL\\Administrador\\AdministradorTevla5SQL.GDB");
}

TEST_F(ConDatos, LasConsultasDelAdministradorLeenLaInstalacionContable)
{
    const test::AccountingInstallation instalacion =
        test::createAccountingInstallation(m_carpeta);
    // The administration database is opened directly, without going through the company row.
    TDatos& d = *m_datos;
    d.IBDTevla5SQL.SetDatabaseName(instalacion.administration);
    d.IBDTevla5SQL.SetParams(test::embeddedParams());
    d.IBDTevla5SQL.Open();

    // qUsuario finds the installation's user and its password column.
    d.qUsuario.Open();
    EXPECT_EQ(d.qUsuario.FieldByName("IDUSUARIOS_USU").AsInteger(), instalacion.userId);
    EXPECT_EQ(d.qUsuario.FieldByName("CLAVE_USU").AsString(), "masterkey");

    // qEmpresas lists the companies for a user name, and Locate moves to the demo company.
    d.qEmpresas.ParamByName("ParNombreUsuario").SetAsString("SYSDBA");
    d.qEmpresas.Open();
    EXPECT_EQ(d.qEmpresas.Locate("NOMBRE", "EMPRESA DEMO"), true);
    EXPECT_EQ(d.qEmpresas.FieldByName("IDEMPRESAS").AsInteger(), instalacion.companyId);

    // qEjercicios takes company and user and gives each year's RUTA, here the fiscal-year file.
    d.qEjercicios.ParamByName("ParIdEmpresa").SetAsInteger(instalacion.companyId);
    d.qEjercicios.ParamByName("ParIdUsuario").SetAsInteger(instalacion.userId);
    d.qEjercicios.Open();
    EXPECT_EQ(d.qEjercicios.Locate("EJERCICIO", "2022"), true);
    EXPECT_EQ(d.qEjercicios.FieldByName("RUTA").AsString(), instalacion.fiscalYear);

    // Closing commits and closes both connections and their datasets.
    d.IBDEjercicio.SetDatabaseName(instalacion.fiscalYear);
    d.IBDEjercicio.SetParams(test::embeddedParams());
    d.IBDEjercicio.Open();
    d.IBTEjercicio.StartTransaction();
    // A transaction is left open on the year before closing, to show that closing handles it too.
    d.CerrarBDAdministracionTevla5SQL();
    EXPECT_EQ(d.IBDTevla5SQL.Connected(), false);
    EXPECT_EQ(d.IBDEjercicio.Connected(), false);
    EXPECT_EQ(d.qEjercicios.Active(), false);
}

TEST_F(ConDatos, SeriesDeLaEmpresa)
{
    test::SerieData serie;
    serie.codigo = "AB";
    m_fx->serie(serie);
    m_datos->IBQSeriesFacturas.ParamByName("Empresa").SetAsInteger(m_empresa.empresa);
    m_datos->IBQSeriesFacturas.Open();
    QStringList codigos;
    for (m_datos->IBQSeriesFacturas.First(); !m_datos->IBQSeriesFacturas.Eof();
         m_datos->IBQSeriesFacturas.Next())
        codigos << m_datos->IBQSeriesFacturas.FieldByName("CODIGO").AsString();
    // The codes come back sorted: the new AB comes before the fixture's FC and FV.
    EXPECT_EQ(codigos.join(",").toStdString(), "AB,FC,FV");
}

// ---- Currencies -------------------------------------------------------------------------------

struct Moneda {
    // Every field starts at a value no call would write, such as -1 or "?", so each assertion
    // shows that DatosMonedas wrote that field.
    double cambio = 0;
    int decimalesMoneda = -1;
    int decimalesCambio = -1;
    QString simbolo = "?";
    int porcentaje = -1;
    int cantidad = -1;
    int precio = -1;
};

// The outputs of DatosMonedas are bound to a fresh Moneda, so every call starts from the same
// starting values.
Moneda MonedaDe(TDatos& datos, int divisa)
{
    Moneda m;
    datos.DatosMonedas(-5, divisa, m.cambio, m.decimalesMoneda, m.decimalesCambio, m.simbolo,
                       m.porcentaje, m.cantidad, m.precio);
    return m;
}

TEST_F(ConDatos, DatosMonedasConYSinFilaDeCambio)
{
    // The price, percentage and quantity decimals come from the company row, whatever the
    // currency.
    m_fx->ejecutar("update EMPRESAS set DECIMALESPRECIO = 4, DECIMALESPORCENTAJE = 3,"
                   " DECIMALESCANTIDAD = 1");
    m_datos->AbrirEmpresas();
    const int dolar = m_fx->moneda("USD", "$", 3);
    const int libra = m_fx->moneda("GBP", "£", 2);
    // A rate from the company's currency to the dollar, whose first rate, 1.25, is the one
    // expected back.
    m_fx->cambioDivisa(m_empresa.moneda, dolar, 1.25, 1.20);
    // A rate for the other direction is not the company's.
    m_fx->cambioDivisa(libra, m_empresa.moneda, 0.5, 0.4);

    const Moneda conCambio = MonedaDe(*m_datos, dolar);
    EXPECT_EQ(conCambio.cambio, 1.25);
    EXPECT_EQ(conCambio.decimalesMoneda, 3);
    EXPECT_EQ(conCambio.decimalesCambio, 2);
    // A foreign currency's symbol comes back with a leading space; the company's own comes back
    // empty.
    EXPECT_EQ(conCambio.simbolo, " $");
    EXPECT_EQ(conCambio.precio, 4);
    EXPECT_EQ(conCambio.porcentaje, 3);
    EXPECT_EQ(conCambio.cantidad, 1);

    const Moneda sinCambio = MonedaDe(*m_datos, libra);
    // Only a reverse-direction row exists, so the rate falls back to 1.0.
    EXPECT_EQ(sinCambio.cambio, 1.0);
    EXPECT_EQ(sinCambio.simbolo, " £");

    const Moneda propia = MonedaDe(*m_datos, m_empresa.moneda);
    EXPECT_EQ(propia.cambio, 1.0);
    EXPECT_EQ(propia.simbolo, "");
    EXPECT_EQ(propia.decimalesMoneda, 2);

    const Moneda inexistente = MonedaDe(*m_datos, 9999);
    // An unknown currency still writes its fields, with 0 decimals and an empty symbol.
    EXPECT_EQ(inexistente.decimalesMoneda, 0);
    EXPECT_EQ(inexistente.simbolo, "");

    // Rates are read again on every call.
    m_fx->ejecutar("update CAMBIODIVISAS set CAMBIOVENTAS = 1.5 where MONEDAFIN = :D",
                   {{"D", dolar}});
    // After the stored rate changes to 1.5 the next call returns 1.5, so nothing cached from the
    // earlier call is used.
    EXPECT_EQ(MonedaDe(*m_datos, dolar).cambio, 1.5);
}

} // namespace
