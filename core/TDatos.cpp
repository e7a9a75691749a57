/*
 * Sets up the program-wide data module: one management database with its default transaction, the
 * company dataset and two transfer-header datasets bound to it, plus two more database/transaction
 * pairs. The constructor wires every dataset and writes its SQL. Iniciar stores the session
 * values, Conectar opens the management database with them, and AbrirEmpresas and AbrirDsTraspasos
 * then reopen the datasets with the current company and group as parameters. Commit commits
 * without ending the transaction.
 */
#include "TDatos.h"

#include "Varios.h"

#include "seam/Dialogs.h"

TDatos* Datos = nullptr;

namespace {

// Columns written by the company update statement, each as "COLUMN = :COLUMN"; a column left out
// here is never saved, whatever the form edits.
const char* const kColumnasEditables[] = {
    "PREFIJOCLIENTES", "PREFIJOBANCOS", "PREFIJOPROVEEDORES", "PREFIJOAGENTES",
    "PREFIJOANTICIPOS", "TRASPASOCARTERAVENTAS", "TRASPASOCARTERACOMPRAS",
    "RUTAENLACECONTABLE", "CUENTACONTADOVENTAS", "CUENTACLIENTESVARIOSVENTA", "CUENTAVENTAS",
    "CUENTADTOPRONTOPAGOVENTAS", "CUENTAPORTESVENTAS", "CONCEPTOVENTAS",
    "NOMBRECONCEPTOVENTAS", "DIARIOTRASPASOVENTAS", "NOMBREDIARIOVENTAS", "CUENTACOMPRAS",
    "CUENTADTOPRONTOPAGOCOMPRA", "CUENTAPORTESCOMPRAS", "CUENTAIRPFCOMPRAS",
    "CUENTAEXISTENCIASCOMPRAS", "CONCEPTOCOMPRAS", "NOMBRECONCEPTOCOMPRAS",
    "DIARIOTRASPASOCOMPRAS", "NOMBREDIARIOCOMPRAS", "CUENTAINTERESES", "CUENTACOMISIONES",
    "CONCEPTOCOBROS", "NOMBRECONCEPTOCOBROS", "DIARIOTRASPASOCOBROS", "NOMBREDIARIOCOBROS",
    "CONCEPTOPAGOS", "NOMBRECONCEPTOPAGOS", "DIARIOTRASPASOPAGOS", "NOMBREDIARIOPAGOS",
    "FICHEROTRASPASOVENTAS", "FICHEROTRASPASOCOMPRAS", "FICHEROTRASPASOCOBROS",
    "FICHEROTRASPASOPAGOS", "NOMBRECORTOEMPRESAGOLDEN", "GENERARASIENTOSDESDEFACTURAS",
    "NOMBREEJERCICIOT5", "EJERCICIOT5"};

// Shared setup of both transfer datasets: the management connection and transaction, and a select
// filtered by the :GrupoEmpresas parameter that AbrirDsTraspasos fills.
void cabeceraTraspasos(db::IBDataSet& ds, TDatos& datos)
{
    ds.SetDatabase(&datos.IBDatabase);
    ds.SetTransaction(&datos.Transaccion);
    ds.SelectSQL().SetText(QStringLiteral("select * from TRASPASOCONTABLE\n"
                                          "where GRUPOEMPRESAS = :GrupoEmpresas\n"
                                          "order by IDTRASPASOCONTABLE"));
}

} // namespace

TDatos::TDatos()
    : TEmpresas(QStringLiteral("TEmpresas")), TTraspasoContable(QStringLiteral("TTraspasoContable")),
      tTraspasoContableVentas(QStringLiteral("tTraspasoContableVentas"))
{
    IBDatabase.SetLoginPrompt(false);
    // Database and transaction are linked both ways, as are the two other pairs below.
    IBDatabase.SetDefaultTransaction(&Transaccion);
    Transaccion.SetDefaultDatabase(&IBDatabase);
    TEmpresas.SetDatabase(&IBDatabase);
    TEmpresas.SetTransaction(&Transaccion);
    TEmpresas.SelectSQL().SetText(
        QStringLiteral("select * from EMPRESAS\nWHERE IDEMPRESAS = :ParEmpresas;"));
    QStringList asignaciones;
    for (const char* columna : kColumnasEditables)
        asignaciones << QStringLiteral("  %1 = :%1").arg(QLatin1String(columna));
    TEmpresas.ModifySQL().SetText(QStringLiteral("update EMPRESAS set\n") +
                                  asignaciones.join(QStringLiteral(",\n")) +
                                  QStringLiteral("\nwhere IDEMPRESAS = :OLD_IDEMPRESAS"));
    // The refresh matches on :IDEMPRESAS, the row's own key, not on the select's :ParEmpresas.
    TEmpresas.RefreshSQL().SetText(
        QStringLiteral("select * from EMPRESAS where IDEMPRESAS = :IDEMPRESAS"));
    cabeceraTraspasos(TTraspasoContable, *this);
    cabeceraTraspasos(tTraspasoContableVentas, *this);
    IBDTevla5SQL.SetLoginPrompt(false);
    IBDTevla5SQL.SetDefaultTransaction(&IBTTevla5SQL);
    IBTTevla5SQL.SetDefaultDatabase(&IBDTevla5SQL);
    IBDEjercicio.SetLoginPrompt(false);
    IBDEjercicio.SetDefaultTransaction(&IBTEjercicio);
    IBTEjercicio.SetDefaultDatabase(&IBDEjercicio);
}

TDatos::~TDatos() = default;

void TDatos::Iniciar(int EmpresaActual, int GrupoEmpresasActual, const QString& RutaBaseDatos,
                     int IdUsuarioConectado, const QString& UsuarioConectado,
                     const QString& ClaveUsuarioConectado)
{
    IdEmpresas = EmpresaActual;
    IdGrupoEmpresas = GrupoEmpresasActual;
    RutaBD = RutaBaseDatos;
    IdUsuario = IdUsuarioConectado;
    Usuario = UsuarioConectado;
    Clave = ClaveUsuarioConectado;
}

void TDatos::Conectar() { AbrirBaseDeDatos(RutaBD, Usuario, Clave); }

void TDatos::AbrirBaseDeDatos(const QString& BD, const QString& UsuarioBD, const QString& ClaveBD)
{
    try {
        // Closed first, so a repeated call reopens with the new name and parameters.
        IBDatabase.Close();
        IBDatabase.SetDatabaseName(BD);
        IBDatabase.SetParams({QStringLiteral("USER_NAME=") + UsuarioBD,
                              QStringLiteral("PASSWORD=") + ClaveBD,
                              QStringLiteral("lc_ctype=ISO8859_1")});
        IBDatabase.Open();
    } catch (const std::exception& e) {
        // The error is shown and absorbed; the caller learns of the failure only from the
        // database's state.
        ui::mensaje(QString(), QStringLiteral("Error al conectar con ") + BD +
                                   QStringLiteral("\r\n") + QString::fromUtf8(e.what()),
                    ui::Icono::Error);
    }
}

void TDatos::AbrirEmpresas()
{
    TEmpresas.Close();
    // The select filters by :ParEmpresas, and Locate then positions on that company's row before
    // MONEDABASE is read.
    TEmpresas.ParamByName(QStringLiteral("ParEmpresas")).SetAsInteger(IdEmpresas);
    TEmpresas.Open();
    TEmpresas.Locate(QStringLiteral("IDEMPRESAS"), IdEmpresas);
    MonedaEmpresa = TEmpresas.FieldByName(QStringLiteral("MONEDABASE")).AsInteger();
}

void TDatos::AbrirDsTraspasos()
{
    // Each transfer dataset is closed before its parameter changes and is then reopened for the
    // current group.
    for (db::IBDataSet* ds : {&TTraspasoContable, &tTraspasoContableVentas}) {
        ds->Close();
        ds->ParamByName(QStringLiteral("GrupoEmpresas")).SetAsInteger(IdGrupoEmpresas);
        ds->Open();
    }
}

void TDatos::Commit()
{
    // With no active transaction there is nothing to commit, so the call does nothing.
    if (Transaccion.InTransaction())
        Transaccion.CommitRetaining();
}

bool TDatos::AbrirBDAdministracionTevla5SQL()
{
    // The accounting side belongs to the data module proper; until then the target works with
    // the management connection alone.
    Varios::AvisoError(QStringLiteral("Atención"),
                       QStringLiteral("No se consiguió conectar a la Base de Datos del "
                                      "Administrador de Tevla5 SQL"));
    return false;
}

void TDatos::CerrarBDAdministracionTevla5SQL()
{
    try {
        // Each transaction is committed before its database closes; an exception from any step
        // ends the loop and is shown as one generic message.
        for (auto [tr, bd] : {std::pair{&IBTTevla5SQL, &IBDTevla5SQL},
                              std::pair{&IBTEjercicio, &IBDEjercicio}}) {
            if (tr->InTransaction())
                tr->Commit();
            bd->Close();
        }
    } catch (...) {
        ui::mensaje(QString(), QStringLiteral("Error al cerrar la Base de Datos"));
    }
}
