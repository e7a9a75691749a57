/*
 * Data module that owns the Firebird connection, its default transaction and the datasets the
 * windows share: the current company row, users, currencies and exchange rates, invoice series and
 * purchase invoices. The constructor wires each dataset to the connection and makes the first
 * instance the global Datos. Iniciar stores the company, the user and the database path, Conectar
 * opens the connection with them, and AbrirEmpresas then opens the company row and reads its base
 * currency. DatosMonedas answers currency questions from freshly reopened lookups and the open
 * company row. Work still open on the default transaction is committed when the module is
 * destroyed.
 */
#include "ModuloDatos.h"
#include "SentenciasTabla.h"

#include "CausaErrorFirebird.h"

#include "fb/Error.h"
#include "seam/Dialogs.h"
#include "ui/ReportException.h"

#include <QCoreApplication>

// Set by the first TDatos constructed and cleared by that same object's destructor. It is null
// before then and after.
TDatos* Datos = nullptr;

namespace {

// Columns of the company row that this program writes back. The name of the company in the
// accounting program, the use of the company name as account name and the digits of the
// accounts are only read here: the management program owns them.
const QStringList ColumnasEmpresas = {
    QStringLiteral("IDEMPRESAS"), QStringLiteral("CODIGO"), QStringLiteral("NOMBRE"),
    QStringLiteral("RAZONSOCIAL"), QStringLiteral("NIF"), QStringLiteral("DIRECCION"),
    QStringLiteral("LOCALIDAD"), QStringLiteral("PROVINCIA"), QStringLiteral("CODIGOPOSTAL"),
    QStringLiteral("TELEFONO1"), QStringLiteral("EMAIL1"), QStringLiteral("GRUPOEMPRESAS"),
    QStringLiteral("MONEDABASE"), QStringLiteral("DECIMALESPRECIO"),
    QStringLiteral("DECIMALESPORCENTAJE"), QStringLiteral("DECIMALESCANTIDAD"),
    QStringLiteral("LOGOTIPO"), QStringLiteral("PROGRAMACONTABLE"),
    QStringLiteral("PROGRAMACONTABLE_OTROS"), QStringLiteral("CONTAPLUS_VERSION"),
    QStringLiteral("RUTAENLACECONTABLE"), QStringLiteral("FICHEROTRASPASOVENTAS"),
    QStringLiteral("FICHEROTRASPASOCOMPRAS"), QStringLiteral("FICHEROTRASPASOCOBROS"),
    QStringLiteral("FICHEROTRASPASOPAGOS"), QStringLiteral("NOMBRECORTOEMPRESAGOLDEN"),
    QStringLiteral("GENERARASIENTOSDESDEFACTURAS"), QStringLiteral("TRASPASOCARTERAVENTAS"),
    QStringLiteral("TRASPASOCARTERACOMPRAS"), QStringLiteral("MAQUINACENTRALT5"),
    QStringLiteral("NOMBREEJERCICIOT5"), QStringLiteral("EJERCICIOT5"),
    QStringLiteral("PREFIJOCLIENTES"), QStringLiteral("PREFIJOPROVEEDORES"),
    QStringLiteral("PREFIJOBANCOS"), QStringLiteral("PREFIJOAGENTES"),
    QStringLiteral("PREFIJOANTICIPOS"), QStringLiteral("PREFIJO_CUENTA_ABONO"),
    QStringLiteral("CUENTAVENTAS"), QStringLiteral("CUENTACONTADOVENTAS"),
    QStringLiteral("CUENTACLIENTESVARIOSVENTA"), QStringLiteral("CUENTADTOPRONTOPAGOVENTAS"),
    QStringLiteral("CUENTAPORTESVENTAS"), QStringLiteral("CUENTAIRPFVENTAS"),
    QStringLiteral("CUENTAINCFINANCIEROVENTAS"), QStringLiteral("CUENTAGASTOSVENTAS"),
    QStringLiteral("CUENTACOMPRAS"), QStringLiteral("CUENTADTOPRONTOPAGOCOMPRA"),
    QStringLiteral("CUENTAPORTESCOMPRAS"), QStringLiteral("CUENTAIRPFCOMPRAS"),
    QStringLiteral("CUENTAINCFINANCIEROCOMPRAS"), QStringLiteral("CUENTAEXISTENCIASCOMPRAS"),
    QStringLiteral("CUENTAINTERESES"), QStringLiteral("CUENTACOMISIONES"),
    QStringLiteral("CONCEPTOVENTAS"), QStringLiteral("CONCEPTOCOMPRAS"),
    QStringLiteral("CONCEPTOCOBROS"), QStringLiteral("CONCEPTOPAGOS"),
    QStringLiteral("CONCEPTOANTICIPO"), QStringLiteral("NOMBRECONCEPTOVENTAS"),
    QStringLiteral("NOMBRECONCEPTOCOMPRAS"), QStringLiteral("NOMBRECONCEPTOCOBROS"),
    QStringLiteral("NOMBRECONCEPTOPAGOS"), QStringLiteral("NOMBRECONCEPTOANTICIPO"),
    QStringLiteral("DIARIOTRASPASOVENTAS"), QStringLiteral("DIARIOTRASPASOCOMPRAS"),
    QStringLiteral("DIARIOTRASPASOCOBROS"), QStringLiteral("DIARIOTRASPASOPAGOS"),
    QStringLiteral("NOMBREDIARIOVENTAS"), QStringLiteral("NOMBREDIARIOCOMPRAS"),
    QStringLiteral("NOMBREDIARIOCOBROS"), QStringLiteral("NOMBREDIARIOPAGOS"),
    QStringLiteral("UNSOLOASIENTOVENTAS_SN"), QStringLiteral("UNSOLOASIENTOCOMPRAS_SN"),
    QStringLiteral("UNSOLOASIENTOCOBROS_SN"), QStringLiteral("UNSOLOASIENTOPAGOS_SN"),
    QStringLiteral("UNSOLOAPUNTEPORBANCOSN"), QStringLiteral("TRATARANTICIPOFACTURADO"),
    QStringLiteral("TRASPASOABONOSENPOSITIVO"), QStringLiteral("REGIMENCRITERIOCAJA_SN"),
    QStringLiteral("FECHAINICIALACOGIDOALRECC"), QStringLiteral("FECHAALTA"),
    QStringLiteral("FECHAMODIFICACION"), QStringLiteral("USUARIOALTA"),
    QStringLiteral("USUARIOMODIFICACION")};

// Takes the list by value and drops every copy of Columna. The update's SET list thus leaves out
// the key, which goes into the WHERE clause instead.
QStringList Sin(QStringList Columnas, const QString& Columna)
{
    Columnas.removeAll(Columna);
    return Columnas;
}

// Text of a failure for a plain message: Firebird errors lead with the cause in Spanish and
// carry the client library's message as detail, never the parameter list of the connection.
QString TextoDe(const std::exception& E)
{
    // Firebird errors go through TextoErrorFirebird. Any other exception shows its what() text,
    // read in the local 8-bit encoding.
    if (const auto* fbError = dynamic_cast<const fb::Error*>(&E))
        return TextoErrorFirebird(*fbError);
    return QString::fromLocal8Bit(E.what());
}

} // namespace

TDatos::TDatos(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("Datos"));
    // No login dialog: the user name and password reach the connection only through SetParams in
    // AbrirBaseDeDatos.
    IBDatabase.SetLoginPrompt(false);
    // The connection and the transaction point to each other, so datasets given only the database
    // run in Transaccion, and Commit and the destructor act on their work.
    IBDatabase.SetDefaultTransaction(&Transaccion);
    Transaccion.SetDefaultDatabase(&IBDatabase);

    crearEmpresas();
    crearTablasAuxiliares();
    crearTraspasos();
    crearTablasLaterales();
    crearAdministracionTevla5SQL();

    // An engine error that reaches the event loop from a window (the management database shut
    // down while the window was open, say) is told as the data module's own notices tell it.
    ui::setErrorWording(&TextoErrorFirebird);

    // Only the first instance becomes Datos. Later instances are not reachable through it.
    if (Datos == nullptr)
        Datos = this;
}

TDatos::~TDatos()
{
    // The transaction's stop action commits: work that a dataset posted without committing
    // is kept when the program ends, never rolled back by the closing connection.
    try {
        // CommitRetaining commits but keeps the transaction context. Any failure is swallowed,
        // since the program is ending.
        if (Transaccion.InTransaction())
            Transaccion.CommitRetaining();
    } catch (...) {
        // Ending the program: nobody is left to tell.
    }
    if (Datos == this)
        Datos = nullptr;
}

void TDatos::crearEmpresas()
{
    TEmpresas.SetDatabase(&IBDatabase);
    // Reads one company row, whose :ParEmpresas is bound in BeforeOpen from IdEmpresas. IdEmpresas
    // must therefore be set by Iniciar before the dataset opens.
    TEmpresas.SelectSQL().Assign({QStringLiteral("select * from EMPRESAS"),
                                  QStringLiteral("WHERE IDEMPRESAS = :ParEmpresas")});
    // The insert writes every listed column. The modify writes all of them but IDEMPRESAS and keys
    // on it, and the delete keys on IDEMPRESAS alone.
    TEmpresas.InsertSQL().SetText(SentenciasTabla::Insertar(QStringLiteral("EMPRESAS"),
                                                            ColumnasEmpresas));
    TEmpresas.ModifySQL().SetText(SentenciasTabla::Modificar(
        QStringLiteral("EMPRESAS"), Sin(ColumnasEmpresas, QStringLiteral("IDEMPRESAS")),
        QStringLiteral("IDEMPRESAS")));
    TEmpresas.DeleteSQL().SetText(
        SentenciasTabla::Borrar(QStringLiteral("EMPRESAS"), QStringLiteral("IDEMPRESAS")));
    TEmpresas.RefreshSQL().SetText(
        QStringLiteral("select * from EMPRESAS where IDEMPRESAS = :IDEMPRESAS"));
    TEmpresas.ControlTransacciones = true;
    TEmpresas.CommitOnPost = true;
    TEmpresas.CommitOnDelete = true;
    TEmpresas.CommitOnScroll = true;
    TEmpresas.AvisoCommit = true;
    TEmpresas.TextoAvisoCommit = QStringLiteral("¿ Desea Confirmar los Cambios ?");
    // The lambda captures this. TEmpresas is a member, so the callback cannot outlive the module
    // it calls.
    TEmpresas.BeforeOpen = [this](db::DataSet&) { TEmpresasBeforeOpen(); };
}

void TDatos::crearTablasAuxiliares()
{
    TUsuarios.SetDatabase(&IBDatabase);
    // No filter: every user of the database, of every group.
    TUsuarios.SelectSQL().SetText(
        QStringLiteral("select GRUPOUSUARIOS, IDUSUARIOS, USUARIO, VISIBLE from USUARIOS"));

    qMonedasLookup.SetDatabase(&IBDatabase);
    qMonedasLookup.SQL().SetText(QStringLiteral("select * from MONEDAS"));
    qCambioDivisasLookup.SetDatabase(&IBDatabase);
    qCambioDivisasLookup.SQL().SetText(QStringLiteral(
        "select CAMBIOCOMPRAS, CAMBIOVENTAS, MONEDAFIN, MONEDAINICIO from CAMBIODIVISAS"));

    IBQSeriesFacturas.SetDatabase(&IBDatabase);
    IBQSeriesFacturas.SQL().Assign(
        {QStringLiteral("select IDSERIESFACTURAS, CODIGO, NOMBRE, FACTURAVENTA, FACTURACOMPRA,"),
         QStringLiteral("  FECHAALTA, FECHAMODIFICACION, EMPRESA"),
         QStringLiteral("from SERIESFACTURAS"), QStringLiteral("where EMPRESA = :Empresa"),
         QStringLiteral("order by CODIGO")});

    TFacturaCompra.SetDatabase(&IBDatabase);
    // Only the listed columns, with no WHERE clause: every purchase invoice in the database,
    // whatever its company.
    TFacturaCompra.SelectSQL().Assign(
        {QStringLiteral("select APLICARDTOSOBREIVA, APLICARFINCSOBREIVA, APLICARIVASN,"),
         QStringLiteral("  APLICARRECARGOSN, ASUNTO, CARTERA, CLAUSULAS, PROVEEDOR,"),
         QStringLiteral("  CODIGOPOSTALPROVEEDOR, CONTABILIZADO, DOMICILIOPROVEEDOR,"),
         QStringLiteral("  FECHAMODIFICACION, FORMAPAGO, IDFACTURASCOMPRA, LOCALIDADPROVEEDOR,"),
         QStringLiteral("  NIFPROVEEDOR, NOMBREPROVEEDOR, NOTASFACTURA, NOTASINTERNAS, NUMERO,"),
         QStringLiteral("  RAZONSOCIALPROVEEDOR, REFERENCIAALBARAN, REGIMENIVA, SERIEFACTURA,"),
         QStringLiteral("  USUARIOMODIFICACION"), QStringLiteral("from FACTURASCOMPRA")});
    TFacturaCompra.SetReadOnly(true);
    TFacturaCompra.ControlTransacciones = true;
    TFacturaCompra.CommitOnPost = true;
    TFacturaCompra.CommitOnDelete = true;
    TFacturaCompra.CommitOnScroll = true;
}

void TDatos::TEmpresasBeforeOpen()
{
    TEmpresas.ParamByName(QStringLiteral("ParEmpresas")).SetAsInteger(IdEmpresas);
}

// Only stores values. Nothing connects or opens until Conectar and AbrirEmpresas run. A new
// EmpresaActual takes effect at the next AbrirEmpresas, through BeforeOpen.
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

void TDatos::Conectar()
{
    AbrirBaseDeDatos(RutaBD, Usuario, Clave);
}

void TDatos::AbrirBaseDeDatos(const QString& BD, const QString& Usuario, const QString& Clave)
{
    try {
        // Reconnects from scratch: a live connection is closed before the new name and parameters
        // are set.
        if (IBDatabase.Connected())
            IBDatabase.Close();
        IBDatabase.SetDatabaseName(BD);
        // lc_ctype sets the connection character set to ISO8859_1, so text is exchanged with the
        // server in Latin-1.
        IBDatabase.SetParams({QStringLiteral("USER_NAME=") + Usuario,
                              QStringLiteral("PASSWORD=") + Clave,
                              QStringLiteral("lc_ctype=ISO8859_1")});
        IBDatabase.Open();
    } catch (const std::exception& E) {
        ui::mensaje(QCoreApplication::applicationName(),
                    QStringLiteral("Error al conectar con ") + BD + QStringLiteral("\r\n")
                        + TextoDe(E),
                    ui::Icono::Error);
    }
}

void TDatos::AbrirEmpresas()
{
    // Close then Open re-runs the select with the current IdEmpresas. When Locate finds no row,
    // MonedaEmpresa stays 0.
    TEmpresas.Close();
    TEmpresas.Open();
    MonedaEmpresa = 0;
    if (TEmpresas.Locate(QStringLiteral("IDEMPRESAS"), IdEmpresas))
        MonedaEmpresa = TEmpresas.FieldByName(QStringLiteral("MONEDABASE")).AsInteger();
}

void TDatos::Commit()
{
    // Does nothing when no transaction is active. CommitRetaining commits while keeping the
    // transaction context, so open datasets stay in place.
    if (Transaccion.InTransaction())
        Transaccion.CommitRetaining();
}

void TDatos::AbrirDsTraspasos()
{
    // Close then Open on each re-runs its select, so each one shows the database's current rows.
    // An exception on one leaves the datasets after it unopened.
    for (db::DataSet* DS : {static_cast<db::DataSet*>(&TTraspasoContable),
                            static_cast<db::DataSet*>(&TLineasTraspasoContable),
                            static_cast<db::DataSet*>(&tTraspasoContableVentas),
                            static_cast<db::DataSet*>(&tLineasTraspasocontableVentas),
                            static_cast<db::DataSet*>(&TFacturaCompra),
                            static_cast<db::DataSet*>(&TUsuarios)}) {
        DS->Close();
        DS->Open();
    }
}

// The first argument is ignored. The member MonedaEmpresa, set by AbrirEmpresas, is the company
// currency used throughout.
void TDatos::DatosMonedas(int /*MonedaEmpresa*/, int MonedaDivisa, double& CambioMoneda,
                          int& DecimalesMoneda, int& DecimalesCambio, QString& SimboloMoneda,
                          int& DecimalesPorcentaje, int& DecimalesCantidad, int& DecimalesPrecio)
{
    // Fresh rates and currencies on every call: another user may have changed them.
    qCambioDivisasLookup.Close();
    qCambioDivisasLookup.Open();
    qMonedasLookup.Close();
    qMonedasLookup.Open();

    // With company currency 1, divisa 2 and a CAMBIODIVISAS row 1→2 whose CAMBIOVENTAS is 1.1,
    // CambioMoneda becomes 1.1. With no such row, or a null rate, it stays 1.
    CambioMoneda = 1;
    const QVariant cambio = qCambioDivisasLookup.Lookup(
        QStringLiteral("MONEDAINICIO;MONEDAFIN"), {MonedaEmpresa, MonedaDivisa},
        QStringLiteral("CAMBIOVENTAS"));
    if (cambio.isValid() && !cambio.isNull())
        CambioMoneda = cambio.toDouble();

    const auto decimalesDe = [this](int Moneda) {
        const QVariant decimales = qMonedasLookup.Lookup(
            QStringLiteral("IDMONEDAS"), {Moneda}, QStringLiteral("DECIMALESVISUALIZAR"));
        return decimales.isValid() && !decimales.isNull() ? decimales.toInt() : 0;
    };
    // DecimalesMoneda are the foreign currency's and DecimalesCambio the company currency's. A
    // currency that is not found, or has a null value, gives 0.
    DecimalesMoneda = decimalesDe(MonedaDivisa);
    DecimalesCambio = decimalesDe(MonedaEmpresa);

    SimboloMoneda.clear();
    // A symbol is returned only for a currency other than the company's, with a leading space so
    // it can be appended to an amount: "$" gives " $".
    if (MonedaDivisa != MonedaEmpresa) {
        const QString simbolo = qMonedasLookup
                                    .Lookup(QStringLiteral("IDMONEDAS"), {MonedaDivisa},
                                            QStringLiteral("SIMBOLO"))
                                    .toString();
        if (!simbolo.isEmpty())
            SimboloMoneda = QStringLiteral(" ") + simbolo;
    }

    // The company's decimals; a company row that is not open has none to give.
    DecimalesPrecio = DecimalesPorcentaje = DecimalesCantidad = 0;
    if (TEmpresas.Active() && !TEmpresas.IsEmpty()) {
        const auto entero = [this](const QString& Columna) {
            // The float column is rounded to the nearest integer, so a stored 2.0 gives 2.
            return qRound(TEmpresas.FieldByName(Columna).AsFloat());
        };
        DecimalesPrecio = entero(QStringLiteral("DECIMALESPRECIO"));
        DecimalesPorcentaje = entero(QStringLiteral("DECIMALESPORCENTAJE"));
        DecimalesCantidad = entero(QStringLiteral("DECIMALESCANTIDAD"));
    }
}
