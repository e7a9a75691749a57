/*
 * Writes one VAT-book record (LIBROIVA) for one line of a posted journal entry, together with the
 * invoice it comes from. InsertarIva drives the steps in order. It reads the journal row, limited
 * to accounts the active user may see, and stops if a record already exists for that row. It then
 * reads the management invoice chosen by datos.OrigenDeDatos ("V" sales, "C" purchases, anything
 * else an expense invoice), builds the party and numbering parameters, and inserts the record with
 * a generator id and a counter from a stored procedure. Sales and purchase invoices then get
 * withholding, an update and their bases; expense invoices go straight to their bases. One
 * RegistroIva is filled step by step by the helpers and shared through the whole call.
 */
#include "LibroIva.h"

#include "ModuloDatos.h"
#include "Reintentos.h"
#include "TerceroLibroIva.h"
#include "ValoresLibroIva.h"

#include "os/Reloj.h"

#include <QDateTime>

#include <optional>

namespace Asentra {

namespace {

// The invoice of the record in the management database, by origin.
QString SqlFactura(const QString& origen)
{
    // The sales query casts a null supplier-invoice number so that it exposes the same column
    // names as the purchase query. LeerFacturaIva reads both through one set of names.
    if (origen == u"V")
        return QStringLiteral(
            "SELECT F.PORCENTAJERETENCION, F.IMPORTERETENCION, F.TIPORETENCIONIRPF, F.NIF_EXTRANJERO, "
            "F.NOMBRECLIENTE AS NOMBRE, F.RAZONSOCIALCLIENTE AS RAZONSOCIAL, "
            "F.DOMICILIOCLIENTE AS DOMICILIO, F.LOCALIDADCLIENTE AS LOCALIDAD, "
            "F.PROVINCIACLIENTE AS PROVINCIA, F.CODIGOPOSTALCLIENTE AS CODIGOPOSTAL, "
            "F.NIFCLIENTE AS NIF, F.NIF_CLAVE_IDENT_PAIS_RESI, F.NIF_CODIGOPAIS, "
            "F.NIF_NUM_IDENT_PAIS_RESI, S.CODIGO AS CODIGOSERIEFACTURA, F.NUMERO AS NUMEROFACTURAIVA, "
            "C.EMAIL1, F.REGIMENCRITERIOCAJA_SN, F.FACTURARECTIFICATIVASN, "
            "CAST(NULL AS VARCHAR(35)) AS NUMEROFACTURAPROVEEDOR "
            "FROM FACTURASVENTA F "
            "LEFT JOIN SERIESFACTURAS S ON (F.SERIEFACTURA = S.IDSERIESFACTURAS) "
            "LEFT JOIN CLIENTES C ON (F.CLIENTE = C.IDCLIENTES) "
            "WHERE (F.IDFACTURASVENTA = :ParIdDocumento)");
    if (origen == u"C")
        return QStringLiteral(
            "SELECT F.PORCENTAJERETENCION, F.IMPORTERETENCION, F.TIPORETENCIONIRPF, F.NIF_EXTRANJERO, "
            "F.NOMBREPROVEEDOR AS NOMBRE, F.RAZONSOCIALPROVEEDOR AS RAZONSOCIAL, "
            "F.DOMICILIOPROVEEDOR AS DOMICILIO, F.LOCALIDADPROVEEDOR AS LOCALIDAD, "
            "F.PROVINCIAPROVEEDOR AS PROVINCIA, F.CODIGOPOSTALPROVEEDOR AS CODIGOPOSTAL, "
            "F.NIFPROVEEDOR AS NIF, F.NIF_CLAVE_IDENT_PAIS_RESI, F.NIF_CODIGOPAIS, "
            "F.NIF_NUM_IDENT_PAIS_RESI, S.CODIGO AS CODIGOSERIEFACTURA, F.NUMERO AS NUMEROFACTURAIVA, "
            "P.EMAIL1, F.REGIMENCRITERIOCAJA_SN, F.FACTURARECTIFICATIVASN, F.NUMEROFACTURAPROVEEDOR "
            "FROM FACTURASCOMPRA F "
            "LEFT JOIN SERIESFACTURAS S ON (F.SERIEFACTURA = S.IDSERIESFACTURAS) "
            "LEFT JOIN PROVEEDORES P ON (F.PROVEEDOR = P.IDPROVEEDORES) "
            "WHERE (F.IDFACTURASCOMPRA = :ParIdDocumento)");
    // Any other origin reads an expense invoice, which has only numbers and series. LeerFacturaIva
    // gets empty text for the party and flag columns this query lacks.
    return QStringLiteral(
        "SELECT F.FACTURAPROVEEDOR AS NUMEROFACTURAPROVEEDOR, S.CODIGO AS CODIGOSERIEFACTURA, "
        "F.NUMERO AS NUMEROFACTURAIVA FROM FACTURASGASTOS F "
        "LEFT JOIN SERIESFACTURAS S ON (F.SERIE = S.IDSERIESFACTURAS) "
        "WHERE (F.IDFACTURASGASTOS = :ParIdDocumento)");
}

// Columns of the journal row with its account and party data, as the active user sees it.
const QString SqlDiarioImp = QStringLiteral(
    "SELECT DISTINCT DIA.IDDIARIO_DIA, DIA.FECHAASIENTO_DIA, DIA.CUENTA_DIA, DIA.IMPORTEDEBE_DIA, "
    "DIA.IMPORTEHABER_DIA, DIA.CUENTACONTRAPARTIDA_DIA, DIA.IDDOCUMENTO_DIA, "
    "AUX.NOMBRE_CTA, AUX.IDCUENTASAUXILIARES_CTA, AUX.RECARGOSN_CTA, DAT.NIF_DAT, DAT.NOMBRE_DAT, "
    "DAT.DOMICILIO_SG_DAT, DAT.DOMICILIO_VIAPUBLICA_DAT, DAT.DOMICILIO_NUMERO_DAT, "
    "DAT.DOMICILIO_ESCALERA_DAT, DAT.DOMICILIO_PISO_DAT, DAT.DOMICILIO_PUERTA_DAT, "
    "DAT.TELEFONO1_DAT, DAT.CODIGOPOSTAL_DAT, DAT.POBLACION_DAT, DAT.PROVINCIA_DAT, "
    "DAT.CLAVE_IDENT_PAIS_RESI_DAT, DAT.CODIGOPAIS_DAT, DAT.NUM_IDENT_PAIS_RESI_DAT, DAT.EMAIL_DAT, "
    "DAT2.SITUACION_INMUEBLE_DAT, DAT2.REFERENCIA_CATASTRAL_DAT "
    "FROM DIARIO DIA "
    "INNER JOIN CUENTASAUXILIARES AUX ON (DIA.CUENTA_DIA = AUX.CODIGO_CTA) "
    "LEFT JOIN DATOSAUXILIARES DAT ON (AUX.IDCUENTASAUXILIARES_CTA = DAT.ID_CUENTASAUXILIARES_DAT) "
    "LEFT JOIN CUENTASAUXILIARES CTA2 ON (AUX.CUENTAARRENDAMIENTOS_CTA = CTA2.CODIGO_CTA) "
    "LEFT JOIN DATOSAUXILIARES DAT2 ON (CTA2.IDCUENTASAUXILIARES_CTA = DAT2.ID_CUENTASAUXILIARES_DAT) "
    "INNER JOIN PERMUSUARIO_CTAS P ON (DIA.CUENTA_DIA = P.CUENTA_PCTAS) "
    "WHERE (DIA.NUMASIENTOREORDENADO_DIA = :ParNumeroAsiento) AND (DIA.LINEA_DIA = :ParLinea) "
    "AND (P.ID_USUARIO_PCTAS = :ParIdUsuario) AND (P.TIPOPERMISO_PCTAS <> 3)");

// The party and address parameters (NIF, NOMBRE, SG and so on) are not added in this file, so they
// have to come from the party parameters InsertarIva starts from. The sums and withholding columns
// are inserted as 0, and ActualizarRegistro or the bases routines fill them afterwards.
const QString SqlInsertarLibroIva = QStringLiteral(
    "INSERT INTO LIBROIVA (IDLIBROIVA_LIVA, CONTADOR_LIVA, CONTRAPARTIDA_LIVA, DEDUCIBLESN_LIVA, "
    "FECHAALTA_LIVA, FECHAFACTURA_LIVA, ID_CUENTAAUXILIAR_LIVA, ID_DIARIO_LIVA, ID_USUARIOALTA_LIVA, "
    "MODELO347SN_LIVA, NOMBRECUENTA_LIVA, NIF_LIVA, NOMBRE_LIVA, DOMICILIO_SG_LIVA, "
    "DOMICILIO_VIAPUBLICA_LIVA, DOMICILIO_NUMERO_LIVA, DOMICILIO_ESCALERA_LIVA, DOMICILIO_PISO_LIVA, "
    "DOMICILIO_PUERTA_LIVA, TELEFONO1_LIVA, CODIGOPOSTAL_LIVA, POBLACION_LIVA, PROVINCIA_LIVA, "
    "EMAIL_LIVA, CLAVE_IDENT_PAIS_RESI_LIVA, CODIGOPAIS_LIVA, NUM_IDENT_PAIS_RESI_LIVA, NUMERO_LIVA, "
    "SERIE_LIVA, SERIEINTERNA_LIVA, NUMEROINTERNO_LIVA, PERIODOLIQUIDACION_LIVA, RECARGOSN_LIVA, "
    "SOPOR_REPER_LIVA, SUMBASEIMPONIBLE_LIVA, SUMIMPORTEIVA_LIVA, SUMIMPORTERECARGO_LIVA, TIPOX_LIVA, "
    "TOTALFACTURA_LIVA, BASERETENCION_LIVA, PORCENTAJERETENCION_LIVA, IMPORTERETENCION_LIVA, "
    "SUPLIDOS_LIVA, GASTOSADUANA_LIVA, LEASING_SN_LIVA, SITUACION_INMUEBLE_LIVA, "
    "REFERENCIA_CATASTRAL_LIVA, BLOQUEADOSN_LIVA, IDDOCUMENTO_LIVA, ESCRITERIOCAJASN_LIVA, "
    "IMPORTE_COBRADO_PAGADO_LIVA, COBRADA_PAGADASN_LIVA, REFERENCIA_FACTURA, "
    "CLAVE_REG_ESPECIAL_TRANSC_LIVA, TIPOFACTURA_LIVA, DESCRIPCION_LIVA, FECHAOPERACION_LIVA) "
    "VALUES (:ID, :CONTADOR, :CONTRAPARTIDA, 1, :FECHAALTA, :FECHAFACTURA, :IDCUENTA, :IDDIARIO, "
    ":USUARIO, :MODELO347, :NOMBRECUENTA, :NIF, :NOMBRE, :SG, :VIAPUBLICA, :NUMERO_DOM, :ESCALERA, "
    ":PISO, :PUERTA, :TELEFONO, :CODIGOPOSTAL, :POBLACION, :PROVINCIA, :EMAIL, :CLAVEPAIS, "
    ":CODIGOPAIS, :NUMPAIS, :NUMERO, :SERIE, :SERIEINTERNA, :NUMEROINTERNO, :PERIODO, :RECARGO, "
    ":SOPORREPER, 0, 0, 0, 0, :TOTAL, 0, 0, 0, 0, 0, 0, 0, :CATASTRAL, 0, :IDDOCUMENTO, "
    ":CRITERIOCAJA, 0.0, 0, :REFERENCIA, '01', :TIPOFACTURA, :DESCRIPCION, :FECHAOPERACION)");

} // namespace

// Runs the stored procedure with the kind tipo ("S" or "R" in this file) and reads the result from
// its NUMEROASIENTO column. When actualizar is true, 1 is passed so the procedure advances the
// number. ConfirmarContabilidad is called before returning, so that step happens before any insert
// made by the caller.
int ObtenerNumeroLibroIva(TDatos& datos, const QString& tipo, bool actualizar)
{
    db::IBSQL& p = datos.contabilidad(
        QStringLiteral("EXECUTE PROCEDURE PROBTENERNUMEROLIBROIVA (:PARTIPO, :PARACTUALIZARSN)"),
        {{QStringLiteral("PARTIPO"), tipo}, {QStringLiteral("PARACTUALIZARSN"), actualizar ? 1 : 0}});
    const int numero = p.FieldByName(QStringLiteral("NUMEROASIENTO")).AsInteger();
    datos.ConfirmarContabilidad();
    return numero;
}

namespace {

// Whether the company declares VAT (model 300) and withholdings (model 111) monthly.
void LeerDeclaracionesMensuales(TDatos& datos)
{
    // FIRST 1 ordered by name picks a single company and skips rows created by user -100. When no
    // row matches, empresa is null and both flags become 0.
    const TDatos::Fila* empresa = datos.LeerFila(QStringLiteral(
        "SELECT FIRST 1 MODELO300_EMP, MODELO111_EMP FROM EMPRESAS "
        "WHERE (ID_USUARIOALTA_EMP IS NULL) OR (ID_USUARIOALTA_EMP <> -100) ORDER BY NOMBRE_EMP"));
    const auto declaraMensual = [&](const char* modelo) {
        // Only the text "M" counts as monthly (1); any other value or a missing company gives 0.
        return empresa && (*empresa)[QString::fromLatin1(modelo)].AsString() == u"M" ? 1 : 0;
    };
    // DevolucionMensual is later combined with AcogidaAlSII in AgregarNumeracion to choose a
    // monthly settlement period.
    datos.DevolucionMensual = declaraMensual("MODELO300_EMP");
    datos.DevolucionMensualIRPF = declaraMensual("MODELO111_EMP");
}

// The journal row a record is written for, with its account and that account's party data.
struct ApunteIva {
    int idDiario = 0;
    QDate fechaAsiento;
    QString cuenta;
    int idCuenta = 0;
    // RECARGOSN_CTA as an integer, copied unchanged into the RECARGO parameter.
    int recargo = 0;
    QString nombreCuenta;
    // Party data from the account's auxiliary table. Its nombre is the account name and its
    // razonSocial is NOMBRE_DAT.
    Tercero tercero;
};

// The journal row (Linea, Asiento), limited to the accounts the active user may see, and what
// the record takes of it; nothing (after a notice) when the user cannot see it.
std::optional<ApunteIva> LeerApunteIva(TDatos& datos, int Linea, int Asiento, RegistroIva& registro)
{
    // The join with PERMUSUARIO_CTAS keeps only accounts this user holds with a permission kind
    // other than 3. Only the first returned row is read.
    db::IBSQL& d = datos.contabilidad(SqlDiarioImp, {{QStringLiteral("ParNumeroAsiento"), Asiento},
                                                     {QStringLiteral("ParLinea"), Linea},
                                                     {QStringLiteral("ParIdUsuario"), datos.UsuarioActivo}});
    // No row means either the account is missing or the user is not allowed. The notice is shown
    // and InsertarIva writes nothing.
    if (d.Eof()) {
        d.Close();
        datos.Aviso(QStringLiteral("El Apunte ") + QString::number(Linea) + QStringLiteral(" del Asiento nº ")
                    + QString::number(Asiento)
                    + QStringLiteral(" no se ha anotado en el Libro de I.V.A.: su cuenta no existe o el "
                                     "usuario no tiene permiso sobre ella."));
        return std::nullopt;
    }
    const auto cd = [&](const char* c) { return d.FieldByName(QString::fromLatin1(c)).AsString().trimmed(); };
    ApunteIva a;
    a.idDiario = d.FieldByName(QStringLiteral("IDDIARIO_DIA")).AsInteger();
    a.fechaAsiento = d.FieldByName(QStringLiteral("FECHAASIENTO_DIA")).AsDate();
    a.cuenta = cd("CUENTA_DIA");
    const double debe = d.FieldByName(QStringLiteral("IMPORTEDEBE_DIA")).AsFloat();
    const double haber = d.FieldByName(QStringLiteral("IMPORTEHABER_DIA")).AsFloat();
    a.idCuenta = d.FieldByName(QStringLiteral("IDCUENTASAUXILIARES_CTA")).AsInteger();
    a.recargo = d.FieldByName(QStringLiteral("RECARGOSN_CTA")).AsInteger();
    a.nombreCuenta = cd("NOMBRE_CTA");
    // The address always has these ten slots in this order. LeerFacturaIva builds the same layout,
    // so the two can be compared slot by slot.
    for (const char* c : {"DOMICILIO_SG_DAT", "DOMICILIO_VIAPUBLICA_DAT", "DOMICILIO_NUMERO_DAT",
                          "DOMICILIO_ESCALERA_DAT", "DOMICILIO_PISO_DAT", "DOMICILIO_PUERTA_DAT",
                          "TELEFONO1_DAT", "CODIGOPOSTAL_DAT", "POBLACION_DAT", "PROVINCIA_DAT"})
        a.tercero.direccion << cd(c);
    a.tercero.nif = cd("NIF_DAT");
    a.tercero.nombre = a.nombreCuenta;
    a.tercero.razonSocial = cd("NOMBRE_DAT");
    a.tercero.clavePais = cd("CLAVE_IDENT_PAIS_RESI_DAT");
    a.tercero.codigoPais = cd("CODIGOPAIS_DAT");
    a.tercero.numPais = cd("NUM_IDENT_PAIS_RESI_DAT");
    a.tercero.email = cd("EMAIL_DAT");
    // "R" for sales, "S" for purchases and expense invoices. This value selects the numbering
    // branch and the counter kind.
    registro.soporRepercutido = datos.OrigenDeDatos == u"V" ? QStringLiteral("R") : QStringLiteral("S");
    // The total is the debit when it is non-zero, otherwise the credit, rounded to 2 decimals. For
    // example, debit 0 and credit 121.456 give 121.46.
    registro.total = TDatos::Redondear(debe != 0.0 ? debe : haber, 2);
    registro.contrapartida = cd("CUENTACONTRAPARTIDA_DIA");
    // Only true when the lease account's property has a situation above 0 and a non-empty
    // cadastral reference. ActualizarRegistro then writes operation key "R" instead of "C".
    registro.arrendamiento = d.FieldByName(QStringLiteral("SITUACION_INMUEBLE_DAT")).AsInteger() > 0
                             && !cd("REFERENCIA_CATASTRAL_DAT").isEmpty();
    d.Close();
    return a;
}

// A record exists at most once per journal row.
bool RegistroExiste(TDatos& datos, int idDiario)
{
    // Checked right after the journal row is read and before the invoice is read. A repeated call
    // for the same journal row therefore writes nothing.
    db::IBSQL& existe = datos.contabilidad(QStringLiteral("SELECT FIRST 1 ID_DIARIO_LIVA FROM LIBROIVA "
                                                          "WHERE (ID_DIARIO_LIVA = :ParIdDiario)"),
                                           {{QStringLiteral("ParIdDiario"), idDiario}});
    const bool yaExiste = !existe.Eof();
    existe.Close();
    return yaExiste;
}

// The management invoice of a record: its party, numbers and withholding.
struct FacturaIva {
    Tercero tercero;
    // True only when NIF_EXTRANJERO reads as 1.
    bool extranjero = false;
    QString serie;
    QString numero;
    // Split into series and number by AgregarNumeracion when the VAT is supported.
    QString numeroProveedor;
    // A non-zero amount is what makes InsertarIva call AnotarRetencion.
    double importeRetencion = 0.0;
    double porcentajeRetencion = 0.0;
    QString tipoRetencion;
};

// The invoice IdDocumento in the management database, and the flags the record takes of it;
// nothing when it is not there.
std::optional<FacturaIva> LeerFacturaIva(TDatos& datos, int IdDocumento, RegistroIva& registro)
{
    // The query text is chosen by origin. The only parameter is the invoice id.
    db::IBSQL& f = datos.gestion(SqlFactura(datos.OrigenDeDatos), {{QStringLiteral("ParIdDocumento"), IdDocumento}});
    // FieldByName throws for a column the query lacks. That exception is caught and gives empty
    // text, so one reader serves all three queries.
    const auto cf = [&](const char* c) -> QString {
        const db::Param* p = nullptr;
        try {
            p = &f.FieldByName(QString::fromLatin1(c));
        } catch (...) {
            return {};   // the expense invoice has no party columns
        }
        return p->AsString().trimmed();
    };
    // Empty or missing text gives 0.0 without converting the field; otherwise the field is read as
    // a number.
    const auto nf = [&](const char* c) { return cf(c).isEmpty() ? 0.0 : f.FieldByName(QString::fromLatin1(c)).AsFloat(); };
    FacturaIva factura;
    factura.tercero.nif = cf("NIF");
    factura.tercero.numPais = cf("NIF_NUM_IDENT_PAIS_RESI");
    factura.tercero.clavePais = cf("NIF_CLAVE_IDENT_PAIS_RESI");
    factura.tercero.codigoPais = cf("NIF_CODIGOPAIS");
    factura.tercero.nombre = cf("NOMBRE");
    factura.tercero.razonSocial = cf("RAZONSOCIAL");
    // Only the domicile (slot 2) and the last three slots (postcode, town, province) are filled.
    // The other slots stay empty to keep the ten-slot layout.
    factura.tercero.direccion = {QString(), cf("DOMICILIO"), QString(), QString(), QString(), QString(),
                                 QString(), cf("CODIGOPOSTAL"), cf("LOCALIDAD"), cf("PROVINCIA")};
    factura.tercero.email = cf("EMAIL1");
    factura.extranjero = cf("NIF_EXTRANJERO").toInt() == 1;
    factura.serie = cf("CODIGOSERIEFACTURA");
    factura.numero = cf("NUMEROFACTURAIVA");
    factura.numeroProveedor = cf("NUMEROFACTURAPROVEEDOR");
    // Both flags are set on registro while the fields are read, before the Eof check below.
    registro.rectificativa = cf("FACTURARECTIFICATIVASN").toInt() == 1;
    // Empty text converts to 0.
    registro.criterioCaja = cf("REGIMENCRITERIOCAJA_SN").toInt();
    factura.importeRetencion = nf("IMPORTERETENCION");
    factura.porcentajeRetencion = nf("PORCENTAJERETENCION");
    factura.tipoRetencion = cf("TIPORETENCIONIRPF");
    // When there is no invoice row, nothing is returned and InsertarIva stops before writing.
    const bool hayFactura = !f.Eof();
    f.Close();
    if (!hayFactura)
        return std::nullopt;
    return factura;
}

// The operation's description: the article families of the invoice's delivery notes, and the
// date of the first of them.
struct DescripcionOperacion {
    QString texto;
    QDate fecha;
};

// Only called for sales and purchase invoices. Lines whose article has a non-empty TIPOARTICULO
// are left out. Grouping by family name gives one row per family, each with that family's earliest
// delivery-note date.
DescripcionOperacion LeerDescripcionOperacion(TDatos& datos, int IdDocumento)
{
    const bool ventas = datos.OrigenDeDatos == u"V";
    db::IBSQL& s = datos.gestion(
        ventas ? QStringLiteral("SELECT FA.NOMBRE, MIN(A.FECHAALBARAN) AS FECHAOPERACION "
                                "FROM LINEASALBARANVENTA L INNER JOIN ALBARANESVENTA A "
                                "ON (L.ALBARANVENTA = A.IDALBARANESVENTA) "
                                "LEFT JOIN ARTICULOS AR ON (L.ARTICULO = AR.IDARTICULOS) "
                                "LEFT JOIN FAMILIASARTICULOS FA ON (AR.FAMILIA = FA.IDFAMILIASARTICULOS) "
                                "WHERE (A.FACTURAVENTA = :ParIdDocumento) "
                                "AND ((AR.TIPOARTICULO IS NULL) OR (AR.TIPOARTICULO = '')) "
                                "GROUP BY FA.NOMBRE")
               : QStringLiteral("SELECT FA.NOMBRE, MIN(A.FECHAALBARAN) AS FECHAOPERACION "
                                "FROM LINEASALBARANCOMPRA L INNER JOIN ALBARANESCOMPRA A "
                                "ON (L.ALBARANCOMPRA = A.IDALBARANESCOMPRA) "
                                "LEFT JOIN ARTICULOS AR ON (L.ARTICULO = AR.IDARTICULOS) "
                                "LEFT JOIN FAMILIASARTICULOS FA ON (AR.FAMILIA = FA.IDFAMILIASARTICULOS) "
                                "WHERE (A.FACTURACOMPRA = :ParIdDocumento) "
                                "AND ((AR.TIPOARTICULO IS NULL) OR (AR.TIPOARTICULO = '')) "
                                "GROUP BY FA.NOMBRE"),
        {{QStringLiteral("ParIdDocumento"), IdDocumento}});
    DescripcionOperacion d;
    // The first row sets the prefix and the date; each later row appends its family name. For
    // example, the families "Tornillos" and "Tuercas" on a sale give "Venta de: Tornillos,
    // Tuercas". No rows leave empty text and an invalid date, which GrabarRegistro writes as
    // nulls.
    for (bool primera = true; !s.Eof(); s.Next(), primera = false) {
        const QString familia = s.FieldByName(QStringLiteral("NOMBRE")).AsString().trimmed();
        if (primera) {
            d.fecha = s.FieldByName(QStringLiteral("FECHAOPERACION")).AsDate();
            d.texto = (ventas ? QStringLiteral("Venta de: ") : QStringLiteral("Compra de: ")) + familia;
        } else {
            d.texto += QStringLiteral(", ") + familia;
        }
    }
    s.Close();
    return d;
}

// Invoice numbering: ours for charged VAT, the supplier's (split) for supported VAT; then the
// settlement period.
void AgregarNumeracion(Parametros& valores, const TDatos& datos, const RegistroIva& registro,
                       const FacturaIva& factura, const ApunteIva& apunte, const LineaTraspaso& linea)
{
    const auto p = [&](const char* n, const QVariant& v) { valores.emplace_back(QString::fromLatin1(n), v); };
    // Charged VAT uses our own series and number, with the number padded to six digits by
    // RellenarCerosSeisDigitos, and has no internal numbering.
    if (registro.soporRepercutido == u"R") {
        p("SERIE", textoONulo(factura.serie));
        p("NUMERO", textoONulo(RellenarCerosSeisDigitos(factura.numero)));
        p("SERIEINTERNA", QVariant());
        p("NUMEROINTERNO", QVariant());
    } else {
        // Supported VAT, including expense invoices, splits the supplier's number into series and
        // number. Our own series and number from the transfer line go into the internal fields.
        const NumeroFacturaProveedor n = DividirNumeroFacturaProveedor(factura.numeroProveedor);
        p("SERIE", textoONulo(n.serie));
        p("NUMERO", textoONulo(n.numero));
        p("SERIEINTERNA", textoONulo(linea.Serie));
        p("NUMEROINTERNO", textoONulo(RellenarCerosSeisDigitos(linea.NumeroFacturaIva)));
    }
    // Monthly when the company is under SII or declares model 300 monthly. The period is derived
    // from the entry date and today's date.
    const bool mensual = datos.AcogidaAlSII == 1 || datos.DevolucionMensual == 1;
    p("PERIODO", PeriodoLiquidacion(registro.soporRepercutido, apunte.fechaAsiento, os::hoy(), mensual));
}

// Rectifying wins over missing identification. A rectifying invoice without identification still
// gives "R1", a plain one without identification "F2", otherwise "F1".
QString TipoFactura(const RegistroIva& registro)
{
    return registro.rectificativa       ? QStringLiteral("R1")
           : registro.sinIdentificacion ? QStringLiteral("F2")
                                        : QStringLiteral("F1");
}

// Writes the record with a new id and VAT-book number (registro.idLibroIva).
void GrabarRegistro(TDatos& datos, RegistroIva& registro, const Parametros& valoresRegistro,
                    const ApunteIva& apunte, int IdDocumento, const DescripcionOperacion& descripcion)
{
    // Reintentar runs the whole body again on each attempt. A fresh id, a fresh counter and a
    // fresh timestamp are drawn every time.
    Reintentar(datos, kIntentosLibroIva, [&] {
        // GEN_ID advances the generator, so every attempt gets a different id.
        db::IBSQL& g = datos.contabilidad(QStringLiteral("SELECT GEN_ID(GENIDLIBROIVA, 1) AS ID FROM RDB$DATABASE"));
        registro.idLibroIva = g.FieldByName(QStringLiteral("ID")).AsInteger();
        g.Close();
        // Each attempt draws a new number: one lost to a failed attempt leaves a gap.
        const int contador = ObtenerNumeroLibroIva(datos, registro.soporRepercutido, true);
        // The parameters are copied from valoresRegistro on every attempt, so a retry never
        // appends the same names twice.
        Parametros valores = valoresRegistro;
        const auto v = [&](const char* n, const QVariant& x) { valores.emplace_back(QString::fromLatin1(n), x); };
        v("ID", registro.idLibroIva);
        v("CONTADOR", contador);
        v("CONTRAPARTIDA", textoONulo(registro.contrapartida));
        v("FECHAALTA", QDateTime::currentDateTime());
        v("FECHAFACTURA", apunte.fechaAsiento);
        v("IDCUENTA", apunte.idCuenta);
        // An id of 0 or less is written as null.
        v("IDDIARIO", apunte.idDiario > 0 ? QVariant(apunte.idDiario) : QVariant());
        v("USUARIO", datos.UsuarioActivo);
        // 1 when the account code starts with "4", otherwise 0.
        v("MODELO347", apunte.cuenta.startsWith(QLatin1Char('4')) ? 1 : 0);
        v("RECARGO", apunte.recargo);
        v("SOPORREPER", registro.soporRepercutido);
        v("TOTAL", registro.total);
        v("CATASTRAL", QVariant());
        v("IDDOCUMENTO", IdDocumento);
        v("CRITERIOCAJA", registro.criterioCaja);
        // The reference is cut to 35 characters and the description below to 500. Empty text
        // becomes null through textoONulo.
        v("REFERENCIA", textoONulo(datos.Referencia_Factura.left(35)));
        v("TIPOFACTURA", TipoFactura(registro));
        v("DESCRIPCION", textoONulo(descripcion.texto.left(500)));
        v("FECHAOPERACION", descripcion.fecha.isValid() ? QVariant(descripcion.fecha) : QVariant());
        datos.contabilidad(SqlInsertarLibroIva, valores);
    });
}

// The invoice's withholding: its base, rate, amount and kind in the record, and its own row.
void AnotarRetencion(TDatos& datos, RegistroIva& registro, const FacturaIva& factura,
                     const ApunteIva& apunte, int IdDocumento)
{
    // The base is worked back from the amount and the rate. For example, amount 15 at 15 % gives
    // 15 × 100 / 15 = 100.00. A rate of 0 gives a base of 0 instead of dividing by zero.
    registro.baseRetencion = factura.porcentajeRetencion == 0.0
                                 ? 0.0
                                 : TDatos::Redondear(factura.importeRetencion * 100.0 / factura.porcentajeRetencion, 2);
    registro.porcentajeRetencion = TDatos::Redondear(factura.porcentajeRetencion, datos.Decimales);
    registro.importeRetencion = TDatos::Redondear(factura.importeRetencion, datos.Decimales);
    registro.tipoRetencion = factura.tipoRetencion;
    // Sales carry their withholding on a 473 line, purchases on a 4751 line.
    const bool ventas = datos.OrigenDeDatos == u"V";
    // Takes the first transfer line, by line number, whose account starts with the prefix and that
    // belongs to this document. IIF compares the sales or the purchase invoice column depending on
    // origin.
    db::IBSQL& c = datos.gestion(
        QStringLiteral("SELECT FIRST 1 CUENTACONTABLE FROM LINEASTRASPASOCONTABLE "
                       "WHERE (TRASPASOCONTABLE = :ParIdTraspaso) AND (CUENTACONTABLE STARTING WITH :ParPrefijo) "
                       "AND (IIF(:ParVentas = 1, FACTURAVENTA, FACTURACOMPRA) = :ParIdDocumento) "
                       "ORDER BY NUMEROLINEA"),
        {{QStringLiteral("ParIdTraspaso"), datos.Id_Traspaso},
         {QStringLiteral("ParPrefijo"), ventas ? QStringLiteral("473") : QStringLiteral("4751")},
         {QStringLiteral("ParVentas"), ventas ? 1 : 0},
         {QStringLiteral("ParIdDocumento"), IdDocumento}});
    // No matching line leaves the account empty, and ActualizarRegistro then writes it as null.
    registro.cuentaRetencion = c.Eof() ? QString() : c.FieldByName(QStringLiteral("CUENTACONTABLE")).AsString().trimmed();
    c.Close();
    // Writes the withholding's own row from the journal row's data and the values just set on
    // registro.
    InsertarRetencion(datos, registro, apunte.idDiario, apunte.idCuenta, apunte.cuenta, apunte.nombreCuenta,
                      apunte.tercero.nif, apunte.fechaAsiento, IdDocumento);
}

// The record's total, withholding and keys, before its bases are written.
void ActualizarRegistro(TDatos& datos, const RegistroIva& registro)
{
    // Retried like the insert. The three sums are reset to 0 because the bases routine called
    // after this update fills them.
    Reintentar(datos, kIntentosLibroIva, [&] {
        datos.contabilidad(QStringLiteral("UPDATE LIBROIVA SET TOTALFACTURA_LIVA = :TOTAL, SUMBASEIMPONIBLE_LIVA = 0, "
                                          "SUMIMPORTEIVA_LIVA = 0, SUMIMPORTERECARGO_LIVA = 0, "
                                          "BASERETENCION_LIVA = :BASE, PORCENTAJERETENCION_LIVA = :PORCENTAJE, "
                                          "IMPORTERETENCION_LIVA = :IMPORTE, TIPORETENCIONIRPF_LIVA = :TIPO, "
                                          "CUENTARETENCION_LIVA = :CUENTA, CLAVEOPERACION_LIVA = :CLAVE, "
                                          "TIPOFACTURA_LIVA = :TIPOFACTURA WHERE (IDLIBROIVA_LIVA = :ID)"),
                           {{QStringLiteral("TOTAL"), registro.total},
                            {QStringLiteral("BASE"), registro.baseRetencion},
                            {QStringLiteral("PORCENTAJE"), registro.porcentajeRetencion},
                            {QStringLiteral("IMPORTE"), registro.importeRetencion},
                            {QStringLiteral("TIPO"), textoONulo(registro.tipoRetencion)},
                            {QStringLiteral("CUENTA"), textoONulo(registro.cuentaRetencion)},
                            {QStringLiteral("CLAVE"), registro.arrendamiento ? QStringLiteral("R") : QStringLiteral("C")},
                            {QStringLiteral("TIPOFACTURA"), TipoFactura(registro)},
                            {QStringLiteral("ID"), registro.idLibroIva}});
    });
}

} // namespace

// Handles one journal line of entry Asiento. Every early return happens before any record is
// written.
void InsertarIva(TDatos& datos, int Linea, int Asiento, int IdDocumento, const LineaTraspaso& linea)
{
    // Reset on each call before anything else runs.
    datos.Abono_SN = false;
    LeerDeclaracionesMensuales(datos);
    RegistroIva registro;
    const std::optional<ApunteIva> apunte = LeerApunteIva(datos, Linea, Asiento, registro);
    // Stops when the user cannot see the row or when the row already has a record.
    if (!apunte || RegistroExiste(datos, apunte->idDiario))
        return;
    const std::optional<FacturaIva> factura = LeerFacturaIva(datos, IdDocumento, registro);
    if (!factura)
        return;
    // True for sales and purchase invoices; false for expense invoices.
    const bool facturaVentasCompras = datos.OrigenDeDatos == u"V" || datos.OrigenDeDatos == u"C";
    const DescripcionOperacion descripcion =
        facturaVentasCompras ? LeerDescripcionOperacion(datos, IdDocumento) : DescripcionOperacion{};

    // Merges the invoice's party with the account's party. The result also says whether the party
    // lacks identification, which TipoFactura uses.
    const TerceroLibroIva tercero = DatosTerceroLibroIva(factura->tercero, factura->extranjero, apunte->tercero,
                                                         facturaVentasCompras, datos.RazonSocialComoNombreSN);
    registro.sinIdentificacion = tercero.sinIdentificacion;
    Parametros valoresRegistro = tercero.parametros;
    AgregarNumeracion(valoresRegistro, datos, registro, *factura, *apunte, linea);
    GrabarRegistro(datos, registro, valoresRegistro, *apunte, IdDocumento, descripcion);
    // The new record's id is left on datos for work done after this call.
    datos.IdLibroIva = registro.idLibroIva;

    // Only sales and purchase invoices that are rectifying get their rectified invoices written.
    if (registro.rectificativa && facturaVentasCompras)
        InsertarRectificativas(datos, datos.OrigenDeDatos, IdDocumento);
    // Expense invoices get their bases from InsertarBasesLibroIva and skip withholding and the
    // update.
    if (!facturaVentasCompras) {
        InsertarBasesLibroIva(datos, registro, IdDocumento);
        return;
    }
    // Withholding is only written when the invoice's withholding amount is non-zero.
    if (factura->importeRetencion != 0.0)
        AnotarRetencion(datos, registro, *factura, *apunte, IdDocumento);
    // The update runs before the bases are written, matching the order ActualizarRegistro is
    // described for.
    ActualizarRegistro(datos, registro);
    InsertarBasesFactura(datos, registro, IdDocumento);
}

} // namespace Asentra
