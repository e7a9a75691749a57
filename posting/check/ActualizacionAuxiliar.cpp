/*
 * Brings accounting auxiliary accounts in line with the clients or suppliers of the management
 * database. ActualizarDatosAuxiliares first loads every party in the chosen code range into memory
 * with LeerTerceros, closing that query. It then walks the list under a progress window. For each
 * party it finds the account by code, creates it when absent or renames it when present, and
 * rewrites its auxiliary data. All of this runs in the accounting transaction, which is started
 * before each party and committed retaining after each write. A party whose account code length
 * differs from the company's digit count is skipped with a notice.
 */
#include "ActualizacionAuxiliar.h"

#include "Cuentas.h"
#include "FormProgreso.h"
#include "ModuloDatos.h"

#include "fb/Error.h"
#include "fmt/Numbers.h"

#include <vector>

namespace Asentra {

namespace {

// One party as read; cuenta is its account code, and criterioCaja is used only when a new account
// has to be created.
struct Tercero {
    QString cuenta;
    QString nombre;
    QString razonSocial;
    int criterioCaja = 0;
    Parametros datosAuxiliares;
};

// Text for a notice: a fb::Error gives its own message, and any other exception gives what() read
// as UTF-8.
QString Causa(const std::exception& e)
{
    if (const auto* error = dynamic_cast<const fb::Error*>(&e))
        return error->message();
    return QString::fromUtf8(e.what());
}

// Builds the party query. The row whose key is -9999999 is always left out. Each code bound is
// added as a parameter only when todas is false and the bound is not empty. Rows come ordered by
// code.
std::vector<Tercero> LeerTerceros(TDatos& datos, bool clientes, const QString& desde, const QString& hasta,
                                  bool todas)
{
    const QString prefijo = clientes ? datos.PrefijoClientes : datos.PrefijoProveedores;
    const QString clave = clientes ? QStringLiteral("IDCLIENTES") : QStringLiteral("IDPROVEEDORES");
    QString sql = QStringLiteral(
                      "SELECT T.CODIGO, T.CUENTACONTABLE, T.TELEFONO1, T.NOMBRE, T.RAZONSOCIAL, T.DIRECCION, "
                      "T.LOCALIDAD, T.PROVINCIA, T.CODIGOPOSTAL, T.NIF, T.EMAIL1, T.REGIMENCRITERIOCAJA_SN, "
                      "T.NIF_CLAVE_IDENT_PAIS_RESI, T.NIF_CODIGOPAIS, T.NIF_NUM_IDENT_PAIS_RESI FROM ")
                  + (clientes ? QStringLiteral("CLIENTES") : QStringLiteral("PROVEEDORES"))
                  + QStringLiteral(" T WHERE (T.") + clave + QStringLiteral(" <> -9999999)");
    Parametros parametros;
    if (!todas && !desde.isEmpty()) {
        sql += QStringLiteral(" AND (T.CODIGO >= :DESDE)");
        parametros.emplace_back(QStringLiteral("DESDE"), desde);
    }
    if (!todas && !hasta.isEmpty()) {
        sql += QStringLiteral(" AND (T.CODIGO <= :HASTA)");
        parametros.emplace_back(QStringLiteral("HASTA"), hasta);
    }
    sql += QStringLiteral(" ORDER BY T.CODIGO");
    std::vector<Tercero> terceros;
    db::IBSQL& q = datos.gestion(sql, parametros);
    for (; !q.Eof(); q.Next()) {
        Tercero t;
        const QString cuenta = q.FieldByName(QStringLiteral("CUENTACONTABLE")).AsString().trimmed();
        // A blank CUENTACONTABLE becomes the prefix plus the trimmed party code: with prefix P and
        // code 15 the account is P15.
        t.cuenta = cuenta.isEmpty() ? prefijo + q.FieldByName(QStringLiteral("CODIGO")).AsString().trimmed() : cuenta;
        t.nombre = q.FieldByName(QStringLiteral("NOMBRE")).AsString().trimmed();
        t.razonSocial = q.FieldByName(QStringLiteral("RAZONSOCIAL")).AsString().trimmed();
        t.criterioCaja = q.FieldByName(QStringLiteral("REGIMENCRITERIOCAJA_SN")).AsInteger();
        // Reads the auxiliary values from q's current row, so it must run before q.Next().
        t.datosAuxiliares = ValoresDatosAuxiliares(q);
        terceros.push_back(t);
    }
    // The query is closed before any account is touched; the parties are then worked from the
    // vector.
    q.Close();
    return terceros;
}

struct Cuenta {
    int id = 0;
    int idDatos = 0;
};

// Looks an account up by code, taking the first row. A zero id means no account has that code.
// idDatos comes from the joined auxiliary-data row, which the left join allows to be absent.
Cuenta BuscarCuenta(TDatos& datos, const QString& codigo)
{
    db::IBSQL& q = datos.contabilidad(
        QStringLiteral("SELECT CODIGO_CTA, IDCUENTASAUXILIARES_CTA, IDDATOSAUXILIARES_DAT, ID_CUENTASAUXILIARES_DAT "
                       "FROM CUENTASAUXILIARES LEFT JOIN DATOSAUXILIARES "
                       "ON (IDCUENTASAUXILIARES_CTA = ID_CUENTASAUXILIARES_DAT) WHERE (CODIGO_CTA = :ParCuenta)"),
        {{QStringLiteral("ParCuenta"), codigo}});
    Cuenta c;
    if (!q.Eof()) {
        c.id = q.FieldByName(QStringLiteral("IDCUENTASAUXILIARES_CTA")).AsInteger();
        c.idDatos = q.FieldByName(QStringLiteral("IDDATOSAUXILIARES_DAT")).AsInteger();
    }
    q.Close();
    return c;
}

void ActualizarTercero(TDatos& datos, const Tercero& t)
{
    // Existing and new accounts are named by the same rule.
    const QString nombreCuenta =
        (datos.RazonSocialComoNombreSN == 1 && !t.razonSocial.isEmpty() ? t.razonSocial : t.nombre).left(50);
    // An id of 0 from BuscarCuenta leads to creation; idDatos then stays 0 for
    // EscribirDatosAuxiliares.
    Cuenta cuenta = BuscarCuenta(datos, t.cuenta);
    if (cuenta.id == 0) {
        try {
            // The group and subgroup are copied from the first account that shares the first three
            // characters and has a group. Both are 0 when no such account exists.
            db::IBSQL& g = datos.contabilidad(
                QStringLiteral("SELECT FIRST 1 ED_ID_GRUPOGASTOS_CTA, ED_ID_SUBGRUPOGASTOS_CTA FROM CUENTASAUXILIARES "
                               "WHERE (CODIGO_CTA STARTING WITH :PREFIJO) AND (ED_ID_GRUPOGASTOS_CTA IS NOT NULL)"),
                {{QStringLiteral("PREFIJO"), t.cuenta.left(3)}});
            const int grupo = g.Eof() ? 0 : g.FieldByName(QStringLiteral("ED_ID_GRUPOGASTOS_CTA")).AsInteger();
            const int subgrupo = g.Eof() ? 0 : g.FieldByName(QStringLiteral("ED_ID_SUBGRUPOGASTOS_CTA")).AsInteger();
            g.Close();
            cuenta.id = CrearCuenta(datos, t.cuenta, nombreCuenta, grupo, subgrupo, t.criterioCaja);
        } catch (const std::exception&) {
            if (datos.IBTContabilidad.Active())
                datos.IBTContabilidad.RollbackRetaining();
            datos.Aviso(QStringLiteral("Error en la Creación de una nueva Cuenta."));
            return;
        }
    } else {
        datos.contabilidad(QStringLiteral("UPDATE CUENTASAUXILIARES SET NOMBRE_CTA = :NOMBRE "
                                          "WHERE (IDCUENTASAUXILIARES_CTA = :ID)"),
                           {{QStringLiteral("NOMBRE"), nombreCuenta}, {QStringLiteral("ID"), cuenta.id}});
        // The rename is committed on its own, before the auxiliary data is written.
        datos.IBTContabilidad.CommitRetaining();
    }
    EscribirDatosAuxiliares(datos, cuenta.id, cuenta.idDatos, t.datosAuxiliares);
    // A second commit covers the auxiliary data of both new and existing accounts.
    datos.IBTContabilidad.CommitRetaining();
}

} // namespace

void ActualizarDatosAuxiliares(TDatos& datos, const QString& Tipo, const QString& CuentaDesde,
                               const QString& CuentaHasta, bool Todas_SN)
{
    // Only "430" selects clients; any other Tipo selects suppliers.
    const std::vector<Tercero> terceros = LeerTerceros(datos, Tipo == u"430", CuentaDesde, CuentaHasta, Todas_SN);
    TFormProgreso progreso;
    progreso.Mostrar(static_cast<int>(terceros.size()));
    for (const Tercero& t : terceros) {
        // Checked before each party: stopping leaves the remaining parties untouched, and earlier
        // commits stay.
        if (progreso.Detenido())
            break;
        progreso.Mensaje(QStringLiteral("\t\nActualizando Cuenta:  ") + t.cuenta);
        // For example, with digitosEmp 8 an account "4300015" (7 characters) is reported and not
        // updated.
        if (t.cuenta.size() != datos.digitosEmp) {
            datos.Aviso(QStringLiteral("El código de cuenta ( ") + t.cuenta
                        + QStringLiteral(" ) no posee el número de dígitos indicado en la ficha de la empresa ( ")
                        + fmt::IntToStr(datos.digitosEmp) + QStringLiteral(" ).\t\nLos datos de esta cuenta no serán "
                                                                           "traspasados, vaya al programa Dravena5 SQL y verifíquelo."));
        } else {
            try {
                // The transaction is made active before each party, after any earlier retaining
                // rollback.
                datos.IBTContabilidad.ensureStarted();
                ActualizarTercero(datos, t);
            } catch (const std::exception& e) {
                if (datos.IBTContabilidad.Active())
                    datos.IBTContabilidad.RollbackRetaining();
                datos.Aviso(QStringLiteral("Error en la carga de los Datos Auxiliares de una Cuenta.\r\n") + Causa(e));
            }
        }
        // Skipped and failed parties advance the progress too, so it reaches the party count.
        progreso.Avanzar(1);
    }
    progreso.hide();
    datos.Aviso(QStringLiteral("Proceso Actualización de Datos Auxiliares Terminado."));
}

} // namespace Asentra
