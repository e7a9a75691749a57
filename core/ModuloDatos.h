#pragma once

#include "TvxIBDataSet.h"
#include "TvxIBQuery.h"

#include "db/DataLink.h"
#include "db/IBDatabase.h"
#include "db/IBTransaction.h"

#include <QObject>
#include <QString>
#include <QStringList>

class EsperaEjecucion;
namespace ui {
class LockWait;
}

// The data module of the program: the management connection and its shared transaction, the
// company row with the whole transfer configuration, users, currencies, series, the purchase
// invoices, the two pairs of transfer header and line datasets with their side tables, and the
// two connections to the accounting side (administration and fiscal year) of the Tevla5 SQL
// target. It also keeps who and what the command line named.
//
// One instance lives from start-up to the end of the program: constructing it makes it the
// global Datos, destroying it clears Datos again. The datasets commit their own posts (the
// transfer datasets at once, the company row after a question); the management connection is
// never closed explicitly. Errors of the database reach the caller as fb::Error unless a method
// says otherwise; no message ever holds a password.
class TDatos : public QObject {
    Q_OBJECT

public:
    explicit TDatos(QObject* parent = nullptr);
    ~TDatos() override;

    // ---- The signed-in user and company (command line), and the accounting-side values.
    QString RutaBD;
    QString Usuario;
    QString Clave;               // never shown
    int IdEmpresas = 0;
    int IdGrupoEmpresas = 0;
    int IdUsuario = 0;
    int MonedaEmpresa = 0;       // EMPRESAS.MONEDABASE, set by AbrirEmpresas
    QString MaquinaCentralT5;
    QString UnidadCentralT5;
    QString PasswordSYSDBA_T5;   // read from the administration database; never shown
    int IdUsuarioT5 = 0;
    QString UltimaBaseDatosT5;
    QString UltimoEjercicioT5;

    // ---- Management connection. Declared first: every dataset below dies before it.
    db::IBDatabase IBDatabase;
    db::IBTransaction Transaccion;
    // The wait of the run whose header is being inserted (its new-record step takes the
    // transfer counter, which may wait for another run's header): set by that run for the
    // insert only. Null: the counter waits without a window.
    EsperaEjecucion* EsperaCabecera = nullptr;
    // Accounting administration database and the database of the chosen fiscal year.
    db::IBDatabase IBDTevla5SQL;
    db::IBTransaction IBTTevla5SQL;
    db::IBDatabase IBDEjercicio;
    db::IBTransaction IBTEjercicio;

    // ---- Company row, users, currencies, series, purchase invoices.
    TvxIBDataSet TEmpresas{QStringLiteral("TEmpresas")};
    db::DataSource dsEmpresas{&TEmpresas};
    TvxIBDataSet TUsuarios{QStringLiteral("TUsuarios")};
    db::DataSource dsUsuarios{&TUsuarios};
    TvxIBQuery qMonedasLookup{QStringLiteral("qMonedasLookup")};
    db::DataSource dsMonedasLookup{&qMonedasLookup};
    TvxIBQuery qCambioDivisasLookup{QStringLiteral("qCambioDivisasLookup")};
    db::DataSource dsCambioDivisasLookup{&qCambioDivisasLookup};
    TvxIBQuery IBQSeriesFacturas{QStringLiteral("IBQSeriesFacturas")};
    TvxIBDataSet TFacturaCompra{QStringLiteral("TFacturaCompra")};
    db::DataSource dsFacturaCompra{&TFacturaCompra};

    // ---- Transfer model. Purchase-side pair (purchases, expense invoices, payments, payment
    // remittances) and sales-side pair (sales, collections, remittances, collection parts).
    TvxIBDataSet TTraspasoContable{QStringLiteral("TTraspasoContable")};
    db::DataSource dsTraspasoContable{&TTraspasoContable};
    TvxIBDataSet TLineasTraspasoContable{QStringLiteral("TLineasTraspasoContable")};
    db::DataSource dsLineasTraspasoContable{&TLineasTraspasoContable};
    TvxIBDataSet tTraspasoContableVentas{QStringLiteral("tTraspasoContableVentas")};
    db::DataSource dsTraspasoContableVentas{&tTraspasoContableVentas};
    TvxIBDataSet tLineasTraspasocontableVentas{QStringLiteral("tLineasTraspasocontableVentas")};
    db::DataSource dsLineasTraspasoContableVentas{&tLineasTraspasocontableVentas};
    // Side tables of the invoice windows (no filter: every row).
    TvxIBDataSet tLineasIva_TraspasoContable{QStringLiteral("tLineasIva_TraspasoContable")};
    TvxIBDataSet tVtos_TraspasoContable{QStringLiteral("tVtos_TraspasoContable")};
    TvxIBDataSet tDatosAuxiliares_TraspasoContable{
        QStringLiteral("tDatosAuxiliares_TraspasoContable")};
    TvxIBDataSet tRectificativas_TraspasoContable{
        QStringLiteral("tRectificativas_TraspasoContable")};
    // Highest run counter of all headers.
    TvxIBQuery qContador{QStringLiteral("qContador")};

    // ---- Accounting administration datasets (on IBDTevla5SQL).
    TvxIBQuery qUsuario{QStringLiteral("qUsuario")};
    TvxIBQuery qEmpresas{QStringLiteral("qEmpresas")};
    db::DataSource dsqEmpresas{&qEmpresas};
    TvxIBQuery qEjercicios{QStringLiteral("qEjercicios")};
    db::DataSource dsEjercicios{&qEjercicios};

    // ---- Operations.

    // Keeps the command-line values; opens nothing.
    void Iniciar(int EmpresaActual, int GrupoEmpresasActual, const QString& RutaBaseDatos,
                 int IdUsuarioConectado, const QString& UsuarioConectado,
                 const QString& ClaveUsuarioConectado);
    // AbrirBaseDeDatos with RutaBD, Usuario and Clave.
    void Conectar();
    // Opens the management connection with these credentials. A failure is shown in a plain
    // message box ("Error al conectar con " + BD, then the error) and the connection stays
    // closed; nothing is thrown, the first dataset that needs it then fails.
    void AbrirBaseDeDatos(const QString& BD, const QString& Usuario, const QString& Clave);
    // Reopens the company row of IdEmpresas and takes its currency into MonedaEmpresa (0 when
    // the company has no row).
    void AbrirEmpresas();
    // Commit-retaining of the management transaction when it is active.
    void Commit();
    // Reopens both header and line pairs, the purchase invoices and the users.
    void AbrirDsTraspasos();
    // Display data of an amount in currency MonedaDivisa for this company. The first argument
    // is not consulted: the company currency is always the member MonedaEmpresa. Rate 1 when no
    // exchange row matches; the symbol (" " + SIMBOLO) only for a foreign currency.
    void DatosMonedas(int MonedaEmpresa, int MonedaDivisa, double& CambioMoneda,
                      int& DecimalesMoneda, int& DecimalesCambio, QString& SimboloMoneda,
                      int& DecimalesPorcentaje, int& DecimalesCantidad, int& DecimalesPrecio);

    // Machine and drive of the accounting installation from MAQUINACENTRALT5 ("\\SERVIDOR\D",
    // "SERVIDOR\D", "C:\"; or a folder: "/srv/tevla5", "SERVIDOR:/srv/tevla5"), and the last
    // accounting company and year of the company row. An empty setting leaves machine and
    // drive as they were.
    void CargarValoresTevla5SQL();
    // The machine that names a local installation.
    static QString MaquinaLocal();
    // MAQUINACENTRALT5 names a folder ("/srv/tevla5", "./contabilidad" relative to the folder
    // of a local management database, or "SERVIDOR:/srv/tevla5") rather than a Windows drive
    // ("SERVIDOR\\D").
    bool InstalacionEnCarpeta() const;
    // Path of the accounting administration database from machine and drive.
    QString RutaAdministracionTevla5SQL() const;
    // A path of the accounting installation as the client must name it: "machine:" + Ruta, or
    // Ruta alone for an installation in a local folder (opened embedded).
    QString RutaContableTevla5SQL(const QString& Ruta) const;
    // Opens the administration database with the signed-in user's credentials, reads the
    // administrator's key, the accounting companies and years, and opens the chosen year's
    // database as SYSDBA. True when at least one of the two ends connected. A database error of
    // the administration database is reported (Varios::ErrorBaseDatos), each end left
    // unconnected is told in an error box, and the operation ends with ui::SilentAbort. A
    // year's database that cannot be opened is reported once, by its path, and the operation
    // goes on (another year can be chosen).
    bool AbrirBDAdministracionTevla5SQL();
    // What heads the report of a year's database that cannot be opened: which database, by its
    // path, wherever a year is opened (at start-up, or chosen later in the main window).
    static QString ContextoEjercicioTevla5SQL(const QString& Ruta);
    // Commits and closes both accounting connections; a failure is shown and absorbed.
    void CerrarBDAdministracionTevla5SQL();

    // Marks as posted the source documents of kind TipoTras ("V", "C", "PA", "CO", "AN", "TO")
    // named by posted transfer lines of that origin and not marked yet, committing each one.
    // Lines still pending (STATUS 0) mark nothing. Other kinds do nothing. The documents another
    // transaction holds (another workstation marking them too, the management program's user
    // editing one) are waited for together, in one wait of the run (`Espera`, TipoEspera::Marcas;
    // null: a wait with no window) with one patience, stoppable there; each one freed meanwhile
    // is marked, and one found marked meanwhile counts as marked. Returns the names of the
    // documents given up (they stay unmarked; the next run marks them). Other database errors
    // propagate; the documents marked before stay marked.
    QStringList VerificarContabilizados(const QString& TipoTras, EsperaEjecucion* Espera = nullptr);

    // Registers on DS (a TvxIBDataSet or TvxIBQuery) the amount descriptor of the fields
    // ImporteDebe, ImporteHaber and IMPORTEAPUNTE for amounts in currency MonedaDivisa.
    void SetvxCamposLineasTraspasosContables(db::DataSet& DS, int MonedaEmpresa,
                                             int MonedaDivisa);

private:
    void crearEmpresas();
    void crearTablasAuxiliares();
    void crearAdministracionTevla5SQL();
    void crearTraspasos();
    void crearTablasLaterales();
    void conectarTevla5SQL();
    void conectarEjercicioTevla5SQL();

    void TEmpresasBeforeOpen();
    void NuevaCabecera(TvxIBDataSet& Cabecera);
    // A new header abandoned before its post lets the counter it took go.
    void SoltarContador();
    void AbrirLineas(TvxIBDataSet& Lineas, TvxIBDataSet& Cabecera);
    void TLineasTraspasoContableNewRecord();
    void tLineasTraspasocontableVentasNewRecord();
    void tLineasTraspasocontableVentasCalcFields();
    void MarcarContabilizados(const QString& Origen, ui::LockWait& Espera, QStringList& SinMarcar);
};

// The data module of the program (set by its constructor).
extern TDatos* Datos;
