/*
 * Builds the transfer datasets of TDatos: the purchase-side and sales-side header and line
 * datasets, and the tables of IVA lines, due dates, auxiliary data and rectifying invoices. Each
 * is bound to IBDatabase and gets its statements from SentenciasTabla::Configurar, with a column
 * list and a list of the columns an update writes. A line dataset reads its header's id in its
 * before-open step, so the header must be open and on the wanted row before the lines open. A new
 * header draws a counter from TomarContadorTraspaso, and a cancelled header commits-retaining to
 * release that counter's lock.
 */
#include "ModuloDatos.h"

#include "ContadorTraspaso.h"
#include "SentenciasTabla.h"

// The transfer model: one header row per transfer run, one line per journal line, and the side
// tables of the invoice windows. Every dataset here commits each post, delete and scroll at
// once, so that a run that stops early leaves what it generated stored and pending.

namespace {

// Header columns: both header datasets pass this list whole as their columns. The purchase side
// updates everything but the key; the sales side updates only the modifying user.
const QStringList ColumnasCabecera = {
    QStringLiteral("IDTRASPASOCONTABLE"), QStringLiteral("TIPOTRASPASO"),
    QStringLiteral("FECHATRASPASO"), QStringLiteral("NOMBREFICHERO"),
    QStringLiteral("PROGRAMAENLACE"), QStringLiteral("NOTAS"),
    QStringLiteral("SERIEFACTURAINICIO"), QStringLiteral("SERIEFACTURAFIN"),
    QStringLiteral("NUMEROFACTURAINICIO"), QStringLiteral("NUMEROFACTURAFIN"),
    QStringLiteral("FACTURAINICIO"), QStringLiteral("FACTURAFIN"),
    QStringLiteral("REMESAINICIO"), QStringLiteral("REMESAFIN"),
    QStringLiteral("TRASPASOCOMPROBADO"), QStringLiteral("CONTADOR"),
    QStringLiteral("REPETICIONTRASPASO"), QStringLiteral("REFERENCIATRASPASO"),
    QStringLiteral("RUTAENLACECONTABLE"), QStringLiteral("GRUPOEMPRESAS"),
    QStringLiteral("USUARIOALTA"), QStringLiteral("USUARIOMODIFICACION"),
    QStringLiteral("FECHAALTA"), QStringLiteral("FECHAMODIFICACION")};

// In the order of the insert statement. The cash-basis mark (REGIMENCRITERIOCAJA_SN) is written
// by the collection and payment lines, for the posting library's cash book.
const QStringList ColumnasLineas = {
    QStringLiteral("IDLINEASTRASPASOCONTABLE"), QStringLiteral("AMPLIACION"),
    QStringLiteral("CAMBIODIVISA"), QStringLiteral("COBROSPAGOS"),
    QStringLiteral("CODIGOCONCEPTO"), QStringLiteral("CODIGOSERIEFACTURA"),
    QStringLiteral("CONTRAPARTIDA"), QStringLiteral("CUENTACONTABLE"),
    QStringLiteral("CUENTACONTABLEBANCO"), QStringLiteral("DEBEHABER"),
    QStringLiteral("DOCUMENTO"), QStringLiteral("FACTURACOMPRA"), QStringLiteral("FACTURAVENTA"),
    QStringLiteral("FECHAFACTURA"), QStringLiteral("FECHAIVA"), QStringLiteral("IMPORTEAPUNTE"),
    QStringLiteral("MONEDAEMPRESA"), QStringLiteral("MONEDAFACTURA"),
    QStringLiteral("NOMBRECONCEPTO"), QStringLiteral("NOMBRECUENTACONTABLE"),
    QStringLiteral("NOMBREIVA"), QStringLiteral("NUMERODIARIO"), QStringLiteral("NUMEROFACTURA"),
    QStringLiteral("NUMEROFACTURAIVA"), QStringLiteral("NUMEROLINEA"),
    QStringLiteral("ORIGENCUENTACONTABLE"), QStringLiteral("REGISTROCARTERA"),
    QStringLiteral("REGISTROIVA"), QStringLiteral("RETENCION"),
    QStringLiteral("SOPORTADOREPERCUTIDO"), QStringLiteral("STATUS"),
    QStringLiteral("TIPOCARTERA"), QStringLiteral("TIPOFACTURA"),
    QStringLiteral("TRASPASOCONTABLE"), QStringLiteral("APLICARIVASN"),
    QStringLiteral("APLICARRECARGOSN"), QStringLiteral("COMUNITARIA"), QStringLiteral("CLASEIVA"),
    QStringLiteral("ORIGENDATOS"), QStringLiteral("IDDOCUMENTO"),
    QStringLiteral("AMPLIACIONTOTAL"), QStringLiteral("ANALITICASN"),
    QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("FACTURA_SERIENUMERO"),
    QStringLiteral("FACTURA_NIF"), QStringLiteral("FACTURA_NOMBRECUENTA"),
    QStringLiteral("FACTURA_CPOSTAL"), QStringLiteral("FACTURA_TIPO_COMPRA_VENTA"),
    QStringLiteral("FACTURA_TIPORECTIFICATIVA"), QStringLiteral("FACTURA_TIPOABONO"),
    QStringLiteral("FACTURA_TIPOCLAVE"), QStringLiteral("RETENCION_IMPORTEBASE"),
    QStringLiteral("RETENCION_PORCENTAJE"), QStringLiteral("RETENCION_IMPORTE"),
    QStringLiteral("RETENCION_CLAVE"), QStringLiteral("RETENCION_SUBCLAVE"),
    QStringLiteral("FACTURASII_CLAVEREGIMEN"), QStringLiteral("FACTURASII_CLAVETIPOFACTURA"),
    QStringLiteral("FACTURASII_DESCRIPCIONOPE"), QStringLiteral("FECHAALTA"),
    QStringLiteral("FECHAMODIFICACION"), QStringLiteral("USUARIOALTA"),
    QStringLiteral("USUARIOMODIFICACION"), QStringLiteral("CENTROCOSTE"),
    QStringLiteral("ULTIMA_LINEA_APUNTE"), QStringLiteral("FACTURA_IMPORTEDTOPP"),
    QStringLiteral("FACTURA_PORCENTAJEDTOPP"), QStringLiteral("REGIMENCRITERIOCAJA_SN")};

// IVA-line columns; FACTURASII_TIPOEXENCION is passed as insert-only, so updates of an existing
// IVA line leave it as first written.
const QStringList ColumnasLineasIva = {
    QStringLiteral("IDLINEASIVA_TRASPASOCONTABLE"), QStringLiteral("IDLINEASTRASPASOCONTABLE"),
    QStringLiteral("IDTRASPASOCONTABLE"), QStringLiteral("BASEIMPONIBLE"),
    QStringLiteral("CLASEIVA"), QStringLiteral("CODIGO_CUENTA_COMUNITARIO"),
    QStringLiteral("CODIGO_CUENTA_ISP"), QStringLiteral("CODIGO_IVA"),
    QStringLiteral("TEVLA5_CODIGOIVA_REP"), QStringLiteral("CONTAPLUS_CUENTA_IVARECARGOREP"),
    QStringLiteral("CONTAPLUS_CUENTA_IVARECARGOSOP"),
    QStringLiteral("CUENTA_IVACONTRAPUNTECOMUNITA"), QStringLiteral("CUENTA_IVAREPERCUTIDO"),
    QStringLiteral("CUENTA_IVASOPORTADO"), QStringLiteral("CUENTA_IVASUJETOPASIVO"),
    QStringLiteral("CUENTA_RECARGOREP"), QStringLiteral("CUENTA_RECARGOSOP"),
    QStringLiteral("FACTURA_SERIENUMERO"), QStringLiteral("IVA_IMPORTE"),
    QStringLiteral("IVA_PORCENTAJE"), QStringLiteral("RECARGO_IMPORTE"),
    QStringLiteral("RECARGO_PORCENTAJE"), QStringLiteral("FACTURASII_TIPOEXENCION"),
    QStringLiteral("A3_CUENTA_INGRESOS"), QStringLiteral("A3_CUENTA_GASTOS")};

// Due-date columns: each row carries both the line key and the header key, plus the invoice
// series-number.
const QStringList ColumnasVtos = {
    QStringLiteral("IDVTOS_TRASPASOCONTABLE"), QStringLiteral("IDLINEASTRASPASOCONTABLE"),
    QStringLiteral("IDTRASPASOCONTABLE"), QStringLiteral("FACTURA_SERIENUMERO"),
    QStringLiteral("NUMEROVTO"), QStringLiteral("FECHAVTO"), QStringLiteral("IMPORTEVTO"),
    QStringLiteral("CARTERA_CODIGO"), QStringLiteral("CARTERA_NOMBRE")};

// Auxiliary account data per line; besides the key, nothing is kept out of the updates.
const QStringList ColumnasDatosAuxiliares = {
    QStringLiteral("IDDATOSAUXILIARES_TRAPASO"), QStringLiteral("IDLINEASTRASPASOCONTABLE"),
    QStringLiteral("IDTRASPASOCONTABLE"), QStringLiteral("CODIGOCUENTA"),
    QStringLiteral("NOMBRECUENTA"), QStringLiteral("RAZONSOCIAL"), QStringLiteral("BANCO_CODIGO"),
    QStringLiteral("BANCO_NOMBRE"), QStringLiteral("CODIGOPOSTAL"), QStringLiteral("DIRECCION"),
    QStringLiteral("LOCALIDAD"), QStringLiteral("PROVINCIA"), QStringLiteral("NIF"),
    QStringLiteral("EMAIL1"), QStringLiteral("EMAIL2"), QStringLiteral("FAX"),
    QStringLiteral("TELEFONO1"), QStringLiteral("TELEFONO2"),
    QStringLiteral("NIFEXTRANJERO_CLAVEIDENTIFICA"), QStringLiteral("NIFEXTRANJERO_NUMIDENTIFICA"),
    QStringLiteral("NIFEXTRANJERO_SN"), QStringLiteral("NIFEXTRANJERO_CODIGOPAIS"),
    QStringLiteral("PAIS_CODIGO"), QStringLiteral("PAIS_NOMBRE"),
    QStringLiteral("APLICARRECARGO_SN"), QStringLiteral("REGIMENCRITERIOCAJA_SN"),
    QStringLiteral("REGIMEN_INV_SUJETO_PASIVO_SN"), QStringLiteral("TIPOREGIMENIVA")};

// Rectifying-invoice columns, spelled as the table names them; besides the key, nothing is kept
// out of the updates.
const QStringList ColumnasRectificativas = {
    QStringLiteral("IDRECTIFICATIVA_TRAPASOCONTABLE"), QStringLiteral("IDLINEASTRASPASOCONTABLE"),
    QStringLiteral("IDTRASPASOCONTABLE"), QStringLiteral("IDFACTURARECTIFICATIVA"),
    QStringLiteral("BASERECTIFICADA"), QStringLiteral("CUOTARECARGORECTIFICADO"),
    QStringLiteral("CUOTARECTIFICADA"), QStringLiteral("DESCRIPCIONRECTIFICADA"),
    QStringLiteral("FACTURARECITIFICATIVA"), QStringLiteral("FECHAFACTURARECITIFICATIVA"),
    QStringLiteral("TIPOFACTURA"), QStringLiteral("TIPORECTIFICADA"),
    QStringLiteral("FACTURA_SERIENUMERO")};

// Columnas arrives by value, so the shared constant lists stay whole and can be trimmed
// differently per dataset. removeAll drops every copy of each name, and names not in the list are
// ignored: Sin(ColumnasLineas, {"AMPLIACIONTOTAL"}) is the line list less that one column.
QStringList Sin(QStringList Columnas, const QStringList& Fuera)
{
    for (const QString& columna : Fuera)
        Columnas.removeAll(columna);
    return Columnas;
}

// Turns on transaction control and a commit after each post, delete and scroll, so each change is
// stored as soon as it is made.
void CommitInmediato(TvxIBDataSet& DS)
{
    DS.ControlTransacciones = true;
    DS.CommitOnPost = true;
    DS.CommitOnDelete = true;
    DS.CommitOnScroll = true;
}

// Sets each named field to integer 0; used by the new-record handlers so the numeric flags and
// counters of a new line start at zero.
void Cero(db::DataSet& DS, const QStringList& Campos)
{
    for (const QString& campo : Campos)
        DS.FieldByName(campo).SetAsInteger(0);
}

} // namespace

// Configures the headers before their lines, because the lines' before-open and new-record
// handlers read the header datasets set up here.
void TDatos::crearTraspasos()
{
    const QString Cabecera = QStringLiteral("TRASPASOCONTABLE");
    const QString ClaveCabecera = QStringLiteral("IDTRASPASOCONTABLE");
    const QString GeneradorCabecera = QStringLiteral("GENIDTRASPASOCONTABLE");
    const QString Lineas = QStringLiteral("LINEASTRASPASOCONTABLE");
    const QString ClaveLineas = QStringLiteral("IDLINEASTRASPASOCONTABLE");
    const QString GeneradorLineas = QStringLiteral("GENIDLINEASTRASPASOCONTABLE");
    const QStringList SelectLineas = {
        QStringLiteral("select * from LINEASTRASPASOCONTABLE"),
        QStringLiteral("where (TRASPASOCONTABLE = :TraspasoContable)"),
        QStringLiteral("order by NUMEROLINEA")};

    // Reads the highest CONTADOR stored among transfer headers.
    qContador.SetDatabase(&IBDatabase);
    qContador.SQL().Assign({QStringLiteral("SELECT MAX(CONTADOR) AS CONTADOR"),
                            QStringLiteral("FROM TRASPASOCONTABLE")});

    // Purchase side: every header, every column written.
    TTraspasoContable.SetDatabase(&IBDatabase);
    // Purchase header: the key is left out of the updated columns, since it is fixed once the row
    // exists.
    SentenciasTabla::Configurar(TTraspasoContable, Cabecera, ClaveCabecera, GeneradorCabecera,
                                ColumnasCabecera, Sin(ColumnasCabecera, {ClaveCabecera}));
    CommitInmediato(TTraspasoContable);
    // A new purchase header gets the current user and a locked counter; a cancel releases that
    // lock rather than holding it until the next commit.
    TTraspasoContable.OnNewRecord = [this](db::DataSet&) { NuevaCabecera(TTraspasoContable); };
    TTraspasoContable.AfterCancel = [this](db::DataSet&) { SoltarContador(); };

    TLineasTraspasoContable.SetDatabase(&IBDatabase);
    // AMPLIACIONTOTAL is dropped from both lists here, so the purchase lines never write it; the
    // sales lines include it.
    SentenciasTabla::Configurar(TLineasTraspasoContable, Lineas, ClaveLineas, GeneradorLineas,
                                Sin(ColumnasLineas, {QStringLiteral("AMPLIACIONTOTAL")}),
                                Sin(ColumnasLineas, {ClaveLineas,
                                                     QStringLiteral("AMPLIACIONTOTAL")}));
    TLineasTraspasoContable.SelectSQL().Assign(SelectLineas);
    // The line key is filled from GENIDLINEASTRASPASOCONTABLE when the row is posted, not when it
    // is inserted.
    TLineasTraspasoContable.SetGeneratorField(
        {ClaveLineas, GeneradorLineas, db::GeneratorApplyEvent::OnPost, 1});
    CommitInmediato(TLineasTraspasoContable);
    // Binds the current purchase header's id before each opening and turns on auditing with the
    // current user, so the lines shown follow the header row.
    TLineasTraspasoContable.BeforeOpen = [this](db::DataSet&) {
        AbrirLineas(TLineasTraspasoContable, TTraspasoContable);
        TLineasTraspasoContable.ControlAuditoria = true;
        TLineasTraspasoContable.IdUsuarioActivo = IdUsuario;
    };
    TLineasTraspasoContable.OnNewRecord = [this](db::DataSet&) {
        TLineasTraspasoContableNewRecord();
    };
    // Every edit of a purchase line stamps the current user as the modifier.
    TLineasTraspasoContable.AfterEdit = [this](db::DataSet&) {
        TLineasTraspasoContable.FieldByName(QStringLiteral("USUARIOMODIFICACION"))
            .SetAsInteger(IdUsuario);
    };

    // Sales side: the headers of the company group with the names of their users; after its
    // first post a header keeps every column but the modifying user.
    tTraspasoContableVentas.SetDatabase(&IBDatabase);
    // Sales header: inserts write every column, while an update writes USUARIOMODIFICACION alone.
    SentenciasTabla::Configurar(tTraspasoContableVentas, Cabecera, ClaveCabecera,
                                GeneradorCabecera, ColumnasCabecera,
                                {QStringLiteral("USUARIOMODIFICACION")});
    // Left joins keep headers whose users are not found; their user-name columns come back null.
    const QString SelectCabeceraVentas = QStringLiteral(
        "select T.*, UA.USUARIO AS NOMBREUSUARIOALTA, UM.USUARIO AS NOMBREUSUARIOMOD\n"
        "from TRASPASOCONTABLE T\n"
        "left join USUARIOS UA on UA.IDUSUARIOS = T.USUARIOALTA\n"
        "left join USUARIOS UM on UM.IDUSUARIOS = T.USUARIOMODIFICACION\n");
    // Lists only the headers of the current company group, in key order.
    tTraspasoContableVentas.SelectSQL().SetText(
        SelectCabeceraVentas
        + QStringLiteral("where T.GRUPOEMPRESAS = :GrupoEmpresas\norder by T.IDTRASPASOCONTABLE"));
    // Refreshes a single header by key, with the same joined user names as the listing.
    tTraspasoContableVentas.RefreshSQL().SetText(
        SelectCabeceraVentas
        + QStringLiteral("where T.IDTRASPASOCONTABLE = :IDTRASPASOCONTABLE"));
    CommitInmediato(tTraspasoContableVentas);
    // The group parameter must be bound before each opening; the group is read from
    // IdGrupoEmpresas at that moment.
    tTraspasoContableVentas.BeforeOpen = [this](db::DataSet&) {
        tTraspasoContableVentas.ParamByName(QStringLiteral("GrupoEmpresas"))
            .SetAsInteger(IdGrupoEmpresas);
    };
    // Auditing is turned on after the opening, so the rows loaded by the opening itself are not
    // audited.
    tTraspasoContableVentas.AfterOpen = [this](db::DataSet&) {
        tTraspasoContableVentas.ControlAuditoria = true;
        tTraspasoContableVentas.IdUsuarioActivo = IdUsuario;
    };
    // The group is set before NuevaCabecera, so the header is filled before its counter is taken.
    tTraspasoContableVentas.OnNewRecord = [this](db::DataSet&) {
        tTraspasoContableVentas.FieldByName(QStringLiteral("GRUPOEMPRESAS"))
            .SetAsInteger(IdGrupoEmpresas);
        NuevaCabecera(tTraspasoContableVentas);
    };
    tTraspasoContableVentas.AfterCancel = [this](db::DataSet&) { SoltarContador(); };

    tLineasTraspasocontableVentas.SetDatabase(&IBDatabase);
    // Sales lines write every column, AMPLIACIONTOTAL included; updates leave only the key out.
    SentenciasTabla::Configurar(tLineasTraspasocontableVentas, Lineas, ClaveLineas,
                                GeneradorLineas, ColumnasLineas, Sin(ColumnasLineas, {ClaveLineas}));
    tLineasTraspasocontableVentas.SelectSQL().Assign(SelectLineas);
    CommitInmediato(tLineasTraspasocontableVentas);
    // Calculated 12-character account columns, one per side;
    // tLineasTraspasocontableVentasCalcFields fills just the one matching DEBEHABER.
    for (const QString& Cuenta : {QStringLiteral("CuentaDebe"), QStringLiteral("CuentaHaber")})
        tLineasTraspasocontableVentas
            .AddField(Cuenta, db::FieldType::String, 12, db::FieldKind::Calculated)
            .SetDisplayWidth(12);
    // Calculated amount columns per side, given their currency format after opening.
    for (const QString& Importe : {QStringLiteral("ImporteDebe"), QStringLiteral("ImporteHaber")})
        tLineasTraspasocontableVentas.AddField(Importe, db::FieldType::Float, 0,
                                               db::FieldKind::Calculated);
    // Binds the sales header's id before each opening, or 0 when no sales header is open.
    tLineasTraspasocontableVentas.BeforeOpen = [this](db::DataSet&) {
        AbrirLineas(tLineasTraspasocontableVentas, tTraspasoContableVentas);
    };
    // The amount descriptors once the opening has made its fields (the first opening makes
    // the column fields only after the before-open step).
    tLineasTraspasocontableVentas.AfterOpen = [this](db::DataSet&) {
        SetvxCamposLineasTraspasosContables(tLineasTraspasocontableVentas, MonedaEmpresa,
                                            MonedaEmpresa);
    };
    tLineasTraspasocontableVentas.OnNewRecord = [this](db::DataSet&) {
        tLineasTraspasocontableVentasNewRecord();
    };
    // Recomputes the side columns from DEBEHABER on each calculation pass.
    tLineasTraspasocontableVentas.OnCalcFields = [this](db::DataSet&) {
        tLineasTraspasocontableVentasCalcFields();
    };
}

// Sets up the side tables that hold a line's IVA, due-date, auxiliary and rectifying-invoice data.
void TDatos::crearTablasLaterales()
{
    // Shared setup: the updated columns are the full list less the key and less the columns passed
    // as insert-only.
    const auto configurar = [this](TvxIBDataSet& DS, const QString& Tabla, const QString& Clave,
                                   const QString& Generador, const QStringList& Columnas,
                                   const QStringList& SoloInsercion) {
        DS.SetDatabase(&IBDatabase);
        SentenciasTabla::Configurar(DS, Tabla, Clave, Generador, Columnas,
                                    Sin(Columnas, QStringList{Clave} + SoloInsercion));
    };
    configurar(tLineasIva_TraspasoContable, QStringLiteral("LINEASIVA_TRASPASOCONTABLE"),
               QStringLiteral("IDLINEASIVA_TRASPASOCONTABLE"),
               QStringLiteral("GENIDLINEASIVA_TRAPASOCONTABLE"), ColumnasLineasIva,
               {QStringLiteral("FACTURASII_TIPOEXENCION")});
    configurar(tVtos_TraspasoContable, QStringLiteral("VTOS_TRASPASOCONTABLE"),
               QStringLiteral("IDVTOS_TRASPASOCONTABLE"),
               QStringLiteral("GENIDVTOS_TRAPASOCONTABLE"), ColumnasVtos, {});
    configurar(tDatosAuxiliares_TraspasoContable, QStringLiteral("DATOSAUXILIARES_TRASPASOCONTA"),
               QStringLiteral("IDDATOSAUXILIARES_TRAPASO"),
               QStringLiteral("GENIDDATOSAUXILIARES_TRAPASO"), ColumnasDatosAuxiliares, {});
    configurar(tRectificativas_TraspasoContable,
               QStringLiteral("RECTIFICATIVAS_TRASPASOCONTABLE"),
               QStringLiteral("IDRECTIFICATIVA_TRAPASOCONTABLE"),
               QStringLiteral("GENIDRECTIFICATIVAS_TRAPASOS"), ColumnasRectificativas, {});
    // Only these three side tables get the immediate-commit flags here.
    CommitInmediato(tLineasIva_TraspasoContable);
    CommitInmediato(tVtos_TraspasoContable);
    CommitInmediato(tDatosAuxiliares_TraspasoContable);
}

// Fills a new header from either side: the creating user first, then the counter.
void TDatos::NuevaCabecera(TvxIBDataSet& Cabecera)
{
    Cabecera.FieldByName(QStringLiteral("USUARIOALTA")).SetAsInteger(IdUsuario);
    // Taken under a lock that the header's post commits: no other run takes the same number.
    Cabecera.FieldByName(QStringLiteral("CONTADOR"))
        .SetAsInteger(TomarContadorTraspaso(IBDatabase, Transaccion, EsperaCabecera));
}

// Runs from the after-cancel handler of both header datasets. A commit-retaining ends the lock
// while leaving the transaction open for the datasets that share it.
void TDatos::SoltarContador()
{
    // The counter's lock would otherwise stay until the next commit of the shared transaction,
    // and every other run would wait for it; the datasets commit each change at once, so
    // nothing else is pending there.
    try {
        // Committing is only tried when a transaction is open; any std::exception from the commit
        // is swallowed, so the cancel itself never fails here.
        if (Transaccion.InTransaction())
            Transaccion.CommitRetaining();
    } catch (const std::exception&) {
        // A lost connection ends the transaction, and its lock, anyway.
    }
}

// Binds the lines' header parameter to the header's current key, or to 0 when the header is closed
// or has no rows. Example: with an open header positioned on key 57, the lines are selected with
// TraspasoContable = 57.
void TDatos::AbrirLineas(TvxIBDataSet& Lineas, TvxIBDataSet& Cabecera)
{
    const bool hayCabecera = Cabecera.Active() && !Cabecera.IsEmpty();
    Lineas.ParamByName(QStringLiteral("TraspasoContable"))
        .SetAsInteger(hayCabecera
                          ? Cabecera.FieldByName(QStringLiteral("IDTRASPASOCONTABLE")).AsInteger()
                          : 0);
}

// Defaults for a new purchase line: nine numeric fields at 0, the rectifying type as the text "0"
// and the creating user. The header link is not set here.
void TDatos::TLineasTraspasoContableNewRecord()
{
    Cero(TLineasTraspasoContable,
         {QStringLiteral("NUMEROLINEA"), QStringLiteral("RETENCION"), QStringLiteral("DOCUMENTO"),
          QStringLiteral("NUMEROFACTURA"), QStringLiteral("REGISTROIVA"),
          QStringLiteral("REGISTROCARTERA"), QStringLiteral("STATUS"),
          QStringLiteral("NUMEROFACTURAIVA"), QStringLiteral("ANALITICASN")});
    TLineasTraspasoContable.FieldByName(QStringLiteral("FACTURA_TIPORECTIFICATIVA"))
        .SetAsString(QStringLiteral("0"));
    TLineasTraspasoContable.FieldByName(QStringLiteral("USUARIOALTA")).SetAsInteger(IdUsuario);
}

// Defaults for a new sales line: it is linked to the current sales header when one is open, and
// eleven numeric fields start at 0.
void TDatos::tLineasTraspasocontableVentasNewRecord()
{
    const bool hayCabecera = tTraspasoContableVentas.Active() && !tTraspasoContableVentas.IsEmpty();
    if (hayCabecera)
        tLineasTraspasocontableVentas.FieldByName(QStringLiteral("TRASPASOCONTABLE"))
            .SetValue(tTraspasoContableVentas.FieldByName(QStringLiteral("IDTRASPASOCONTABLE"))
                          .Value());
    Cero(tLineasTraspasocontableVentas,
         {QStringLiteral("NUMEROLINEA"), QStringLiteral("RETENCION"), QStringLiteral("DOCUMENTO"),
          QStringLiteral("NUMEROFACTURA"), QStringLiteral("REGISTROIVA"),
          QStringLiteral("REGISTROCARTERA"), QStringLiteral("STATUS"),
          QStringLiteral("NUMEROFACTURAIVA"), QStringLiteral("APLICARIVASN"),
          QStringLiteral("APLICARRECARGOSN"), QStringLiteral("COMUNITARIA")});
}

// Copies the line's account and amount to the pair of calculated columns of its side. Example:
// DEBEHABER 1, account "4300001" and amount 120.5 set CuentaHaber and ImporteHaber to those
// values; the Debe pair is not written in this pass.
void TDatos::tLineasTraspasocontableVentasCalcFields()
{
    auto& L = tLineasTraspasocontableVentas;
    const bool Haber = L.FieldByName(QStringLiteral("DEBEHABER")).AsInteger() != 0;
    const QString Lado = Haber ? QStringLiteral("Haber") : QStringLiteral("Debe");
    L.FieldByName(QStringLiteral("Cuenta") + Lado)
        .SetValue(L.FieldByName(QStringLiteral("CUENTACONTABLE")).Value());
    L.FieldByName(QStringLiteral("Importe") + Lado)
        .SetValue(L.FieldByName(QStringLiteral("IMPORTEAPUNTE")).Value());
}

// Gets the rate, decimals and symbol for the currency pair from DatosMonedas, then applies them as
// an amount format to the two calculated amount columns and to IMPORTEAPUNTE.
void TDatos::SetvxCamposLineasTraspasosContables(db::DataSet& DS, int MonedaEmpresa,
                                                 int MonedaDivisa)
{
    double CambioMoneda = 1;
    int DecimalesMoneda = 0;
    int DecimalesCambio = 0;
    QString SimboloMoneda;
    int DecimalesPorcentaje = 0;
    int DecimalesCantidad = 0;
    int DecimalesPrecio = 0;
    DatosMonedas(MonedaEmpresa, MonedaDivisa, CambioMoneda, DecimalesMoneda, DecimalesCambio,
                 SimboloMoneda, DecimalesPorcentaje, DecimalesCantidad, DecimalesPrecio);
    for (const QString& Campo :
         {QStringLiteral("ImporteDebe"), QStringLiteral("ImporteHaber"),
          QStringLiteral("IMPORTEAPUNTE")}) {
        const db::Field* Field = DS.FindField(Campo);
        // TvxIBDataSet is tried first, then TvxIBQuery; a dataset of any other class gets no
        // formatting.
        if (auto* DataSet = dynamic_cast<TvxIBDataSet*>(&DS))
            DataSet->SetvxCampo(Field, vxTipoImporte, vxNoCambiarNivelAcceso, vxSinNivelAcceso,
                                CambioMoneda, DecimalesMoneda, true, QString(), SimboloMoneda,
                                true);
        else if (auto* Query = dynamic_cast<TvxIBQuery*>(&DS))
            Query->SetvxCampo(Field, vxTipoImporte, vxNoCambiarNivelAcceso, vxSinNivelAcceso,
                              CambioMoneda, DecimalesMoneda, true, QString(), SimboloMoneda,
                              true);
    }
}
