/*
 * Writes the side rows of a VAT-book record: the corrective-invoice rows copied from the
 * management table FACTURASRECTIFICATIVAS, and one withholding row in RETENCIONESIRPF. Each
 * function reads what it needs first and closes that query before its writes. Both link their rows
 * to the record by its id. InsertarRectificativas takes it from TDatos::IdLibroIva, so that field
 * must already hold the record when it is called. InsertarRetencion takes it from
 * RegistroIva::idLibroIva, and its filing period comes from PeriodoLiquidacion and the company's
 * monthly-filing flags.
 */
#include "LibroIva.h"

#include "ModuloDatos.h"
#include "Reintentos.h"
#include "ValoresLibroIva.h"

#include "fb/Error.h"
#include "os/Reloj.h"

#include <QDateTime>

namespace Asentra {

void InsertarRectificativas(TDatos& datos, const QString& origen, int idFactura)
{
    db::IBSQL& q = datos.gestion(
        QStringLiteral("SELECT IDFACTURARECTIFICATIVA, ID_FACTURARECTIFICADA, TIPORECTIFICADA, "
                       "FACTURARECITIFICATIVA, FECHAFACTURARECITIFICATIVA, DESCRIPCIONRECTIFICADA, "
                       "BASERECTIFICADA, CUOTARECTIFICADA, CUOTARECARGORECTIFICADO, FECHAALTA "
                       "FROM FACTURASRECTIFICATIVAS "
                       "WHERE (TIPOFACTURA = :PARTIPO) AND (IDFACTURARECTIFICATIVA = :PARID)"),
        {{QStringLiteral("PARTIPO"), origen}, {QStringLiteral("PARID"), idFactura}});
    // Every matching row is turned into insert parameters here and the cursor is closed before the
    // first insert, so no write runs while the management query is open.
    std::vector<Parametros> filas;
    for (; !q.Eof(); q.Next()) {
        // v passes a column's value as read, while importe rounds an amount to cents before it is
        // stored, e.g. 12.3456 becomes 12.35.
        const auto v = [&](const char* c) { return q.FieldByName(QString::fromLatin1(c)).Value(); };
        const auto importe = [&](const char* c) {
            return TDatos::Redondear(q.FieldByName(QString::fromLatin1(c)).AsFloat(), 2);
        };
        filas.push_back({{QStringLiteral("BASE"), importe("BASERECTIFICADA")},
                         {QStringLiteral("CUOTA"), importe("CUOTARECTIFICADA")},
                         {QStringLiteral("CUOTARECARGO"), importe("CUOTARECARGORECTIFICADO")},
                         {QStringLiteral("DESCRIPCION"), v("DESCRIPCIONRECTIFICADA")},
                         {QStringLiteral("FACTURA"), v("FACTURARECITIFICATIVA")},
                         {QStringLiteral("FECHAALTA"), v("FECHAALTA")},
                         {QStringLiteral("FECHAFACTURA"), v("FECHAFACTURARECITIFICATIVA")},
                         {QStringLiteral("IDLIBROIVA"), datos.IdLibroIva},
                         {QStringLiteral("IDDOCUMENTO"), v("ID_FACTURARECTIFICADA")},
                         {QStringLiteral("TIPO"), v("TIPORECTIFICADA")},
                         {QStringLiteral("USUARIO"), datos.UsuarioActivo}});
    }
    q.Close();
    // Only fb::Error is caught per row; any other exception leaves the loop with the earlier rows
    // already written.
    for (const Parametros& fila : filas) {
        try {
            Reintentar(datos, 1, [&] {
                datos.contabilidad(
                    QStringLiteral("INSERT INTO LIBROIVA_REC (IDLIBROIVA_REC, BASERECTIFICADA_REC, "
                                   "CUOTARECTIFICADA_REC, CUOTARECARGORECTIFICADO_REC, "
                                   "DESCRIPCIONRECTIFICADA_REC, FACTURARECITIFICATIVA_REC, FECHAALTA_REC, "
                                   "FECHAFACTURARECITIFICATIVA_REC, ID_LIBROIVA_REC, IDDOCUMENTO_REC, "
                                   "TIPORECTIFICADA_REC, USUARIOALTA_REC) VALUES "
                                   "(GEN_ID(GENIDLIBROIVA_REC, 1), :BASE, :CUOTA, :CUOTARECARGO, "
                                   ":DESCRIPCION, :FACTURA, :FECHAALTA, :FECHAFACTURA, :IDLIBROIVA, "
                                   ":IDDOCUMENTO, :TIPO, :USUARIO)"),
                    fila);
            });
        } catch (const fb::Error& e) {
            datos.Aviso(QStringLiteral("Error al Insertar los datos rectificativos.\r\n") + e.message());
        }
    }
}

void InsertarRetencion(TDatos& datos, const RegistroIva& registro, int idDiario, int idCuenta,
                       const QString& cuenta, const QString& nombreCuenta, const QString& nif,
                       const QDate& fechaAsiento, int idFactura)
{
    // The withholding key and subkey come from the IRPF table of the party data of account
    // idCuenta. FIRST 1 keeps a single row when several match, and with none both keys are empty
    // strings.
    db::IBSQL& claves = datos.contabilidad(
        QStringLiteral("SELECT FIRST 1 T.CLAVERETENCION_IRPF, T.SUBCLAVERETENCION_IRPF FROM TABLAIRPF T "
                       "INNER JOIN DATOSAUXILIARES D ON (T.ID_DATOSAUXILIARES_IRPF = D.IDDATOSAUXILIARES_DAT) "
                       "WHERE (D.ID_CUENTASAUXILIARES_DAT = :ParIdCuenta)"),
        {{QStringLiteral("ParIdCuenta"), idCuenta}});
    const QString clave = claves.Eof() ? QString() : claves.FieldByName(QStringLiteral("CLAVERETENCION_IRPF")).AsString();
    const QString subclave =
        claves.Eof() ? QString() : claves.FieldByName(QStringLiteral("SUBCLAVERETENCION_IRPF")).AsString();
    claves.Close();
    // Either immediate reporting or the monthly IRPF refund makes the company a monthly filer, so
    // the period is a month rather than a quarter. os::hoy() is the recording date used for a
    // supported withholding.
    const bool mensual = datos.AcogidaAlSII == 1 || datos.DevolucionMensualIRPF == 1;
    const int periodo = PeriodoLiquidacion(registro.soporRepercutido, fechaAsiento, os::hoy(), mensual);
    // The counter is read inside the retried block, so each attempt takes MAX(CONTADOR_IRPF) + 1
    // afresh. Counters run separately per soporRepercutido, e.g. with "S" rows counted up to 41,
    // the new "S" row gets 42 whatever the "R" rows hold.
    Reintentar(datos, kIntentosLibroIva, [&] {
        db::IBSQL& c = datos.contabilidad(
            QStringLiteral("SELECT MAX(CONTADOR_IRPF) AS CONTADOR FROM RETENCIONESIRPF "
                           "WHERE (SOPOR_REPER_IRPF = :ParTipo)"),
            {{QStringLiteral("ParTipo"), registro.soporRepercutido}});
        const int contador = c.FieldByName(QStringLiteral("CONTADOR")).AsInteger() + 1;
        c.Close();
        // Base, percentage and amount are rounded to two decimals only in the parameters; the
        // values in registro stay as given.
        datos.contabilidad(
            QStringLiteral("INSERT INTO RETENCIONESIRPF (IDRETENCIONESIRPF_IRPF, TIPOX_IRPF, SOPOR_REPER_IRPF, "
                           "CONTADOR_IRPF, CUENTA_IRPF, NOMBRECUENTA_IRPF, NIF_IRPF, CLAVEPERCEPCION_IRPF, "
                           "SUBCLAVEPERCEPCION_IRPF, CUENTARETENCION_IRPF, TIPOPERIODO_IRPF, PERIODO_IRPF, "
                           "FECHARETENCION_IRPF, EJERCICIO_IRPF, BASERETENCION_IRPF, "
                           "PORCENTAJERETENCION_IRPF, IMPORTERETENCION_IRPF, ESTADO_IRPF, "
                           "DINEROENESPECIE_IRPF, ID_DIARIO_IRPF, FECHAALTA_IRPF, ID_USUARIOALTA_IRPF, "
                           "BLOQUEADOSN_IRPF, SEGURIDADSOCIAL_IRPF, ID_LIBROIVA_IRPF, "
                           "TIPORETENCIONIRPF_IRPF, IDDOCUMENTO_IRPF) VALUES "
                           "(GEN_ID(GENIDRETENCIONESIRPF, 1), 0, :TIPO, :CONTADOR, :CUENTA, :NOMBRE, :NIF, "
                           ":CLAVE, :SUBCLAVE, :CUENTARETENCION, 'T', :PERIODO, :FECHA, :EJERCICIO, :BASE, "
                           ":PORCENTAJE, :IMPORTE, 'I', 'D', :IDDIARIO, :FECHAALTA, :USUARIO, 0, 0, "
                           ":IDLIBROIVA, :TIPORETENCION, :IDDOCUMENTO)"),
            {{QStringLiteral("TIPO"), registro.soporRepercutido},
             {QStringLiteral("CONTADOR"), contador},
             {QStringLiteral("CUENTA"), cuenta},
             // The column holds 50 characters; a longer account name must not fail the row.
             {QStringLiteral("NOMBRE"), nombreCuenta.left(50)},
             {QStringLiteral("NIF"), nif},
             {QStringLiteral("CLAVE"), clave},
             {QStringLiteral("SUBCLAVE"), subclave},
             {QStringLiteral("CUENTARETENCION"), registro.cuentaRetencion},
             {QStringLiteral("PERIODO"), periodo},
             {QStringLiteral("FECHA"), fechaAsiento},
             {QStringLiteral("EJERCICIO"), datos.Ejercicio},
             {QStringLiteral("BASE"), TDatos::Redondear(registro.baseRetencion, 2)},
             {QStringLiteral("PORCENTAJE"), TDatos::Redondear(registro.porcentajeRetencion, 2)},
             {QStringLiteral("IMPORTE"), TDatos::Redondear(registro.importeRetencion, 2)},
             {QStringLiteral("IDDIARIO"), idDiario},
             {QStringLiteral("FECHAALTA"), QDateTime::currentDateTime()},
             {QStringLiteral("USUARIO"), datos.UsuarioActivo},
             {QStringLiteral("IDLIBROIVA"), registro.idLibroIva},
             {QStringLiteral("TIPORETENCION"), registro.tipoRetencion},
             {QStringLiteral("IDDOCUMENTO"), idFactura}});
    });
}

} // namespace Asentra
