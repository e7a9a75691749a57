/*
 * Finds or creates the auxiliary accounts an entry posts to, and keeps their party data in step
 * with the client or supplier rows of the management database. PrepararCuentaAuxiliar looks the
 * code up. When the code is absent it may borrow a group from a sibling account, picks a name and
 * inserts the account through CrearCuenta; a duplicate-key failure is taken as an account another
 * program has just made. For codes starting with 43, 44 or 40 it then reads the party
 * (LeerTercero), turns its columns into parameters (ValoresDatosAuxiliares) and updates or inserts
 * the auxiliary-data row. CompletarCuenta and CompletarContrapartida first bring codes to the
 * company's length.
 */
#include "Cuentas.h"

#include "FormVentanaAviso.h"
#include "ModuloDatos.h"
#include "Reintentos.h"

#include "fb/Error.h"

#include <QDateTime>

namespace Asentra {

namespace {

// Codes starting with 43 or 44 read their party from CLIENTES and sales invoices; every other code
// LeerTercero is given reads from PROVEEDORES and purchase invoices.
bool esCliente(const QString& cuenta)
{
    return cuenta.startsWith(QStringLiteral("43")) || cuenta.startsWith(QStringLiteral("44"));
}
bool esProveedor(const QString& cuenta) { return cuenta.startsWith(QStringLiteral("40")); }

// Text appended to a notice: a Firebird error gives its own message, any other exception its
// what() read as UTF-8.
QString causa(const std::exception& e)
{
    if (const auto* error = dynamic_cast<const fb::Error*>(&e))
        return error->message();
    return QString::fromUtf8(e.what());
}

// Both LeerTercero queries return these same columns, so callers can read any of them by name
// whichever branch ran.
const QString ColumnasTercero = QStringLiteral(
    "T.CODIGO, T.CUENTACONTABLE, T.TELEFONO1, T.NOMBRE, T.RAZONSOCIAL, T.DIRECCION, T.LOCALIDAD, "
    "T.PROVINCIA, T.REGIMENCRITERIOCAJA_SN, T.CODIGOPOSTAL, T.NIF, T.NIF_CLAVE_IDENT_PAIS_RESI, "
    "T.NIF_CODIGOPAIS, T.NIF_NUM_IDENT_PAIS_RESI, T.EMAIL1");

// The party behind a client or supplier account, positioned on its row (Eof: none): from the
// invoice of a sales or purchase line, else by account or party code, an account match first.
db::IBSQL& LeerTercero(TDatos& datos, const QString& cuenta, const LineaTraspaso& linea)
{
    const bool cliente = esCliente(cuenta);
    const QString tabla = cliente ? QStringLiteral("CLIENTES") : QStringLiteral("PROVEEDORES");
    const QString origenFactura = cliente ? QStringLiteral("V") : QStringLiteral("C");
    // Only a line whose origin matches the account's side (a client account on a "V" line, a
    // supplier account on a "C" line) finds its party through its invoice, IdDocumento; a client
    // account on a "C" line takes the code path below.
    if (linea.OrigenDatos == origenFactura) {
        const QString sql =
            cliente ? QStringLiteral("SELECT FIRST 1 ") + ColumnasTercero
                          + QStringLiteral(" FROM FACTURASVENTA F INNER JOIN CLIENTES T "
                                           "ON (F.CLIENTE = T.IDCLIENTES) "
                                           "WHERE (F.IDFACTURASVENTA = :ParIdDocumento)")
                    : QStringLiteral("SELECT FIRST 1 ") + ColumnasTercero
                          + QStringLiteral(" FROM FACTURASCOMPRA F INNER JOIN PROVEEDORES T "
                                           "ON (F.PROVEEDOR = T.IDPROVEEDORES) "
                                           "WHERE (F.IDFACTURASCOMPRA = :ParIdDocumento)");
        return datos.gestion(sql, {{QStringLiteral("ParIdDocumento"), linea.IdDocumento}});
    }
    // Example: with prefix "CL" and account "cl0042", the party is sought by CODIGO "0042" or
    // CUENTACONTABLE "cl0042"; if both match different rows, the ORDER BY ranks the account match
    // first and FIRST 1 keeps only that row.
    const QString prefijo = cliente ? datos.PrefijoClientes : datos.PrefijoProveedores;
    return datos.gestion(
        QStringLiteral("SELECT FIRST 1 ") + ColumnasTercero + QStringLiteral(" FROM ") + tabla
            + QStringLiteral(" T WHERE ((T.CODIGO = :ParCodigo) OR (T.CUENTACONTABLE = :ParCuenta)) "
                             "ORDER BY IIF(T.CUENTACONTABLE = :ParCuenta, 0, 1)"),
        {{QStringLiteral("ParCodigo"), CodigoSinPrefijo(cuenta, prefijo)},
         {QStringLiteral("ParCuenta"), cuenta}});
}

// The account's id, the id of its auxiliary-data row (0 when the LEFT JOIN found none) and whether
// it is flagged as an account for various parties.
struct CuentaAuxiliar {
    int id = 0;
    int idDatos = 0;
    bool varios = false;
};

std::optional<CuentaAuxiliar> BuscarCuenta(TDatos& datos, const QString& cuenta)
{
    db::IBSQL& q = datos.contabilidad(
        QStringLiteral("SELECT IDCUENTASAUXILIARES_CTA, IDDATOSAUXILIARES_DAT, CUENTATIPOVARIOSSN_CTA "
                       "FROM CUENTASAUXILIARES LEFT OUTER JOIN DATOSAUXILIARES "
                       "ON (IDCUENTASAUXILIARES_CTA = ID_CUENTASAUXILIARES_DAT) "
                       "WHERE (CODIGO_CTA = :ParCuenta)"),
        {{QStringLiteral("ParCuenta"), cuenta}});
    // Empty when no account has the code; the query is closed either way before returning.
    std::optional<CuentaAuxiliar> r;
    if (!q.Eof())
        r = CuentaAuxiliar{q.FieldByName(QStringLiteral("IDCUENTASAUXILIARES_CTA")).AsInteger(),
                           q.FieldByName(QStringLiteral("IDDATOSAUXILIARES_DAT")).AsInteger(),
                           q.FieldByName(QStringLiteral("CUENTATIPOVARIOSSN_CTA")).AsInteger() != 0};
    q.Close();
    return r;
}

// The account of the code when the insert that failed with `error` met one another program
// created since this run looked the code up: it is used as found. None for any other failure.
std::optional<CuentaAuxiliar> CreadaPorOtro(TDatos& datos, const QString& cuenta, const std::exception& error)
{
    // Only a Firebird error whose code EsClaveDuplicada accepts is recovered; the account is then
    // read again, and the result can still be empty if that lookup finds nothing.
    const auto* e = dynamic_cast<const fb::Error*>(&error);
    if (!e || !EsClaveDuplicada(e->code()))
        return std::nullopt;
    return BuscarCuenta(datos, cuenta);
}

QString NombreNuevaCuenta(TDatos& datos, const Apunte& apunte)
{
    // The razón social is used only when RazonSocialComoNombreSN is 1, the code is a party's, the
    // party is found and its value is not blank. Otherwise the line's NombreCuenta is used, and
    // when that is empty, the fixed text.
    if (datos.RazonSocialComoNombreSN == 1 && CuentaDeTercero(apunte.cuenta)) {
        db::IBSQL& t = LeerTercero(datos, apunte.cuenta, *apunte.linea);
        const QString razon = t.Eof() ? QString() : t.FieldByName(QStringLiteral("RAZONSOCIAL")).AsString().trimmed();
        t.Close();
        if (!razon.isEmpty())
            return razon;
    }
    if (!apunte.linea->NombreCuenta.isEmpty())
        return apunte.linea->NombreCuenta;
    return QStringLiteral("CUENTA CREADA EN EL TRASPASO CONTABLE");
}

// The account passed by value may be replaced below, either by a new id or by the row another
// program created.
void ActualizarDatosAuxiliares(TDatos& datos, const Apunte& apunte, CuentaAuxiliar cuenta)
{
    db::IBSQL& t = LeerTercero(datos, apunte.cuenta, *apunte.linea);
    if (t.Eof()) {
        t.Close();
        return;
    }
    const QString nombre = t.FieldByName(QStringLiteral("NOMBRE")).AsString().trimmed();
    const QString razon = t.FieldByName(QStringLiteral("RAZONSOCIAL")).AsString().trimmed();
    // ValoresDatosAuxiliares reads from the open row, so it must run before Close.
    const Parametros valores = ValoresDatosAuxiliares(t);
    const int criterioCaja = t.FieldByName(QStringLiteral("REGIMENCRITERIOCAJA_SN")).AsInteger();
    t.Close();
    // An account for various parties, or a party without any name, keeps what it has.
    if (cuenta.varios || (nombre.isEmpty() && razon.isEmpty()))
        return;

    if (cuenta.id == 0) {
        // The account could not be created before: try again, named after the party.
        try {
            const QString nombreCuenta =
                datos.RazonSocialComoNombreSN == 1 && !razon.isEmpty() ? razon : nombre;
            cuenta.id = CrearCuenta(datos, apunte.cuenta, nombreCuenta, apunte.idGrupo,
                                    apunte.idSubgrupo, criterioCaja);
        } catch (const std::exception& e) {
            // A duplicate key means the account now exists; its row (with its auxiliary-data id)
            // replaces the local copy, so the write below updates existing data rather than
            // inserting a second row.
            const std::optional<CuentaAuxiliar> otra = CreadaPorOtro(datos, apunte.cuenta, e);
            if (!otra) {
                // Any other failure undoes the pending writes and leaves the account without party
                // data; the posting goes on.
                datos.DeshacerEscritura();
                datos.Aviso(QStringLiteral("Error en la Creación de una nueva Cuenta."));
                return;
            }
            cuenta = *otra;
        }
    }
    // Updates when the account already has an auxiliary-data row, inserts otherwise, and commits
    // at once.
    EscribirDatosAuxiliares(datos, cuenta.id, cuenta.idDatos, valores);
    datos.ConfirmarContabilidad();
}

} // namespace

// Inserts the account; returns its id.
int CrearCuenta(TDatos& datos, const QString& cuenta, const QString& nombre, int idGrupo,
                int idSubgrupo, int criterioCaja)
{
    // Built once per process. Nine fixed columns plus MES01 to MES12, each with DEBE and HABER,
    // make 33 balance columns; one "0" is generated per comma plus one, so the column and value
    // lists always match in length.
    static const QString sql = [] {
        QString ceros = QStringLiteral(
            "CIERREDEBE_CTA, CIERREHABER_CTA, INICIALDEBE_CTA, INICIALHABER_CTA, RECARGOSN_CTA, "
            "SALDONMENOS1DEBE_CTA, SALDONMENOS1HABER_CTA, NOINCLUIREN347SN_CTA, CUENTATIPOVARIOSSN_CTA");
        for (int mes = 1; mes <= 12; ++mes) {
            const QString m = QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0'));
            ceros += QStringLiteral(", MES") + m + QStringLiteral("DEBE_CTA, MES") + m
                     + QStringLiteral("HABER_CTA");
        }
        const qsizetype columnas = ceros.count(QLatin1Char(',')) + 1;
        QStringList valores;
        for (qsizetype i = 0; i < columnas; ++i)
            valores << QStringLiteral("0");
        return QStringLiteral("INSERT INTO CUENTASAUXILIARES (IDCUENTASAUXILIARES_CTA, CODIGO_CTA, "
                              "NOMBRE_CTA, ED_ID_GRUPOGASTOS_CTA, ED_ID_SUBGRUPOGASTOS_CTA, "
                              "REGIMENCRITERIOCAJASN_CTA, ID_USUARIOALTA_CTA, FECHAALTA_CTA, ")
               + ceros
               + QStringLiteral(") VALUES (:ID, :CODIGO, :NOMBRE, :GRUPO, :SUBGRUPO, :CRITERIOCAJA, "
                                ":USUARIO, :FECHA, ")
               + valores.join(QStringLiteral(", ")) + QStringLiteral(")");
    }();
    // The id is drawn from the generator before the insert so it can be returned to the caller.
    db::IBSQL& g = datos.contabilidad(
        QStringLiteral("SELECT GEN_ID(GENIDCUENTASAUXILIARES, 1) AS ID FROM RDB$DATABASE"));
    const int id = g.FieldByName(QStringLiteral("ID")).AsInteger();
    g.Close();
    datos.contabilidad(sql, {{QStringLiteral("ID"), id},
                             {QStringLiteral("CODIGO"), cuenta},
                             {QStringLiteral("NOMBRE"), nombre.left(50)},
                             {QStringLiteral("GRUPO"), idGrupo > 0 ? QVariant(idGrupo) : QVariant()},
                             {QStringLiteral("SUBGRUPO"), idSubgrupo > 0 ? QVariant(idSubgrupo) : QVariant()},
                             {QStringLiteral("CRITERIOCAJA"), criterioCaja},
                             {QStringLiteral("USUARIO"), datos.UsuarioActivo},
                             {QStringLiteral("FECHA"), QDateTime::currentDateTime()}});
    // Committed at once, so the account is visible to later statements and to other connections
    // before the entry itself commits.
    datos.ConfirmarContabilidad();
    return id;
}

void EscribirDatosAuxiliares(TDatos& datos, int idCuenta, int idDatos, Parametros valores)
{
    // Appended to the caller's copy, which is passed by value; the update also needs the OLD_ key,
    // the insert needs IDCUENTA, and the new row's own id comes from GENIDDATOSAUXILIARES inside
    // the statement.
    valores.emplace_back(QStringLiteral("USUARIO"), datos.UsuarioActivo);
    valores.emplace_back(QStringLiteral("FECHA"), QDateTime::currentDateTime());
    if (idDatos != 0) {
        valores.emplace_back(QStringLiteral("OLD_IDDATOSAUXILIARES_DAT"), idDatos);
        datos.contabilidad(
            QStringLiteral("UPDATE DATOSAUXILIARES SET NOMBRE_DAT = :NOMBRE, NIF_DAT = :NIF, "
                           "CLAVE_IDENT_PAIS_RESI_DAT = :CLAVEPAIS, CODIGOPAIS_DAT = :CODIGOPAIS, "
                           "NUM_IDENT_PAIS_RESI_DAT = :NUMPAIS, DOMICILIO_VIAPUBLICA_DAT = :DOMICILIO, "
                           "CODIGOPOSTAL_DAT = :CODIGOPOSTAL, POBLACION_DAT = :POBLACION, "
                           "PROVINCIA_DAT = :PROVINCIA, TELEFONO1_DAT = :TELEFONO, EMAIL_DAT = :EMAIL, "
                           "ID_USUARIOMODIFICACION_DAT = :USUARIO, FECHAMODIFICACION_DAT = :FECHA "
                           "WHERE (IDDATOSAUXILIARES_DAT = :OLD_IDDATOSAUXILIARES_DAT)"),
            valores);
    } else {
        valores.emplace_back(QStringLiteral("IDCUENTA"), idCuenta);
        datos.contabilidad(
            QStringLiteral("INSERT INTO DATOSAUXILIARES (IDDATOSAUXILIARES_DAT, ID_CUENTASAUXILIARES_DAT, "
                           "NOMBRE_DAT, NIF_DAT, CLAVE_IDENT_PAIS_RESI_DAT, CODIGOPAIS_DAT, "
                           "NUM_IDENT_PAIS_RESI_DAT, DOMICILIO_VIAPUBLICA_DAT, CODIGOPOSTAL_DAT, "
                           "POBLACION_DAT, PROVINCIA_DAT, TELEFONO1_DAT, EMAIL_DAT, NUMEROVTOS_DAT, "
                           "TIPOTRANSFERENCIA_DAT, CONCEPTOORDENNORMA34_DAT, CLAVEGASTOS_DAT, "
                           "ID_USUARIOALTA_DAT, FECHAALTA_DAT) VALUES (GEN_ID(GENIDDATOSAUXILIARES, 1), "
                           ":IDCUENTA, :NOMBRE, :NIF, :CLAVEPAIS, :CODIGOPAIS, :NUMPAIS, :DOMICILIO, "
                           ":CODIGOPOSTAL, :POBLACION, :PROVINCIA, :TELEFONO, :EMAIL, 0, 'N', 9, 3, "
                           ":USUARIO, :FECHA)"),
            valores);
    }
}

Parametros ValoresDatosAuxiliares(db::IBSQL& t)
{
    // Every column is trimmed before any cut, so surrounding spaces do not count toward the length
    // limits.
    const auto campo = [&](const char* nombre) {
        return t.FieldByName(QString::fromLatin1(nombre)).AsString().trimmed();
    };
    const QString nombre = campo("NOMBRE");
    const QString razon = campo("RAZONSOCIAL");
    // NOMBRE is passed as plain text even when empty; every other value goes through textoONulo.
    return {{QStringLiteral("NOMBRE"), (razon.isEmpty() ? nombre : razon).left(50)},
            {QStringLiteral("NIF"), textoONulo(campo("NIF"))},
            {QStringLiteral("CLAVEPAIS"), textoONulo(campo("NIF_CLAVE_IDENT_PAIS_RESI"))},
            {QStringLiteral("CODIGOPAIS"), textoONulo(campo("NIF_CODIGOPAIS"))},
            {QStringLiteral("NUMPAIS"), textoONulo(campo("NIF_NUM_IDENT_PAIS_RESI"))},
            {QStringLiteral("DOMICILIO"), textoONulo(campo("DIRECCION").left(50))},
            {QStringLiteral("CODIGOPOSTAL"), textoONulo(campo("CODIGOPOSTAL"))},
            {QStringLiteral("POBLACION"), textoONulo(campo("LOCALIDAD").left(35))},
            {QStringLiteral("PROVINCIA"), textoONulo(campo("PROVINCIA").left(25))},
            {QStringLiteral("TELEFONO"), textoONulo(campo("TELEFONO1"))},
            {QStringLiteral("EMAIL"), textoONulo(campo("EMAIL1").left(50))}};
}

bool CuentaDeTercero(const QString& cuenta)
{
    return esCliente(cuenta) || esProveedor(cuenta);
}

// Example: prefix "CL" and account "cl0042" give "0042"; prefix "CL" and account "430042" give
// "430042" unchanged; an empty prefix always returns the account unchanged.
QString CodigoSinPrefijo(const QString& cuenta, const QString& prefijo)
{
    if (!prefijo.isEmpty() && cuenta.startsWith(prefijo, Qt::CaseInsensitive))
        return cuenta.mid(prefijo.size());
    return cuenta;
}

bool CompletarCuenta(TDatos& datos, Apunte& apunte, const QString& etiquetaDocumento)
{
    QString k = apunte.cuenta;
    // Example: with digitosEmp 8, "4301" opens the window; if it is cancelled or the typed code
    // still has the wrong length, the document is refused.
    if (k.size() != datos.digitosEmp) {
        datos.ActualizarProgreso();
        if (const auto tecleada = TFormVentanaAviso::PedirCuenta(k, datos.digitosEmp))
            k = *tecleada;
    }
    if (k.size() != datos.digitosEmp) {
        datos.Aviso(QStringLiteral(" El Apunte con la Cuenta ( ") + k
                    + QStringLiteral(" ) del Documento nº ") + etiquetaDocumento
                    + QStringLiteral(" no será Importado, ni el resto del documento, para no "
                                     "descuadrar el Diario."));
        return false;
    }
    // Only a code of exactly digitosEmp characters reaches EncontrarCuentaFiltrada, which supplies
    // the stored code.
    apunte.cuenta = datos.EncontrarCuentaFiltrada(k);
    return true;
}

bool CompletarContrapartida(TDatos& datos, Apunte& apunte, const QString& etiquetaDocumento)
{
    QString c = apunte.contrapartida;
    // "Abono" in any case means no counter-account, so it is cleared rather than looked up.
    if (c.compare(QStringLiteral("Abono"), Qt::CaseInsensitive) == 0) {
        apunte.contrapartida.clear();
        return true;
    }
    if (c.isEmpty() || c.size() == datos.digitosEmp)
        return true;
    datos.ActualizarProgreso();
    const auto tecleada = TFormVentanaAviso::PedirCuenta(c, datos.digitosEmp);
    // Unlike the account, a typed code shorter than digitosEmp is accepted (with 8 digits, "5700"
    // passes); an empty typed code clears the counter-account.
    if (!tecleada || tecleada->size() > datos.digitosEmp) {
        datos.Aviso(QStringLiteral(" La Contrapartida ( ") + (tecleada ? *tecleada : c)
                    + QStringLiteral(" ) del Documento nº ") + etiquetaDocumento
                    + QStringLiteral(" no posee el nº de dígitos definido en la empresa y el "
                                     "documento no será Importado."));
        return false;
    }
    apunte.contrapartida = tecleada->isEmpty() ? QString() : datos.EncontrarCuentaFiltrada(*tecleada);
    return true;
}

void PrepararCuentaAuxiliar(TDatos& datos, Apunte& apunte)
{
    const LineaTraspaso& linea = *apunte.linea;
    std::optional<CuentaAuxiliar> cuenta = BuscarCuenta(datos, apunte.cuenta);
    // Party data is refreshed for lines from sales or purchase invoices, and for any account this
    // call had to create or found only after a duplicate key.
    bool datosTercero = linea.OrigenDatos == u"V" || linea.OrigenDatos == u"C";
    if (!cuenta) {
        try {
            // Only transfers whose run origin is "C" or "V" borrow a group: the first account
            // sharing the first three characters that has one (for "6000001", codes starting with
            // "600").
            if (datos.OrigenDeDatos == u"C" || datos.OrigenDeDatos == u"V") {
                db::IBSQL& g = datos.contabilidad(
                    QStringLiteral("SELECT FIRST 1 ED_ID_GRUPOGASTOS_CTA, ED_ID_SUBGRUPOGASTOS_CTA "
                                   "FROM CUENTASAUXILIARES WHERE (CODIGO_CTA STARTING WITH :PREFIJO) "
                                   "AND (ED_ID_GRUPOGASTOS_CTA IS NOT NULL)"),
                    {{QStringLiteral("PREFIJO"), apunte.cuenta.left(3)}});
                if (!g.Eof()) {
                    apunte.idGrupo = g.FieldByName(QStringLiteral("ED_ID_GRUPOGASTOS_CTA")).AsInteger();
                    apunte.idSubgrupo = g.FieldByName(QStringLiteral("ED_ID_SUBGRUPOGASTOS_CTA")).AsInteger();
                }
                g.Close();
            }
            // If the name lookup or the insert throws, the group read above stays on the apunte;
            // PrepararCuentas clears it before each attempt.
            const int id = CrearCuenta(datos, apunte.cuenta, NombreNuevaCuenta(datos, apunte),
                                       apunte.idGrupo, apunte.idSubgrupo, linea.RegimenCriterioCaja);
            cuenta = CuentaAuxiliar{id, 0, false};
        } catch (const std::exception& e) {
            cuenta = CreadaPorOtro(datos, apunte.cuenta, e);
            if (!cuenta) {
                datos.DeshacerEscritura();
                datos.Aviso(QStringLiteral("Error en la Creación de una nueva Cuenta."));
                return;
            }
        }
        datosTercero = true;
    }
    // Codes that are not a party's (not 43, 44 or 40) never get auxiliary data here.
    if (!datosTercero || !CuentaDeTercero(apunte.cuenta))
        return;
    try {
        ActualizarDatosAuxiliares(datos, apunte, *cuenta);
    } catch (const std::exception& e) {
        // A failure undoes pending writes and is noticed with its cause; the account itself,
        // already committed by CrearCuenta, remains.
        datos.DeshacerEscritura();
        datos.Aviso(QStringLiteral("Error en la carga de los Datos Auxiliares de una Cuenta.\r\n")
                    + causa(e));
    }
}

QString ReferenciaAlbaran(TDatos& datos, const LineaTraspaso& linea)
{
    // No invoice id means no reference; so does an invoice that is not found.
    if (linea.IdDocumento == 0)
        return {};
    // Origin "C" reads purchase invoices; every other origin reads sales invoices.
    const QString sql = linea.OrigenDatos == u"C"
                            ? QStringLiteral("SELECT REFERENCIAALBARAN FROM FACTURASCOMPRA "
                                             "WHERE (IDFACTURASCOMPRA = :ParIdDocumento)")
                            : QStringLiteral("SELECT REFERENCIAALBARAN FROM FACTURASVENTA "
                                             "WHERE (IDFACTURASVENTA = :ParIdDocumento)");
    db::IBSQL& q = datos.gestion(sql, {{QStringLiteral("ParIdDocumento"), linea.IdDocumento}});
    const QString referencia =
        q.Eof() ? QString() : q.FieldByName(QStringLiteral("REFERENCIAALBARAN")).AsString().trimmed();
    q.Close();
    return referencia;
}

} // namespace Asentra
