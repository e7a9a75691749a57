/*
 * Holds the editing state of one journal row's portfolio: a header and a list of pending
 * maturities, loaded from the accounting database, edited row by row, then checked and written
 * back. Cargar loads the header looked up by the journal row's account together with its
 * maturities, or prepares a new header from the auxiliary account. GenerarVencimientos can fill
 * the list from that account's plan. The Fijar methods and Marcar change single rows. Aceptar
 * checks types and totals, writes everything inside EscribirContabilidad, and reloads, so unsaved
 * edits never outlive a load.
 */
#include "EntradaCartera.h"

#include "CodigosCuenta.h"
#include "ModuloDatos.h"
#include "Reintentos.h"

#include "fmt/Numbers.h"

#include <QDateTime>

#include <algorithm>

namespace Asentra {

namespace {

// "I" and "D" count as open. Any other state marks the row to be collected or paid.
bool Abierto(const QString& estado) { return estado == u"I" || estado == u"D"; }

} // namespace

EntradaCartera::EntradaCartera(TDatos& datos, const QString& tipo, const FilaDiario& diario,
                               const QString& cuentaBanco)
    : m_datos(datos), m_tipo(tipo), m_diario(diario), m_cuentaBanco(cuentaBanco)
{
}

// Every load discards edits not yet written. Aceptar and EliminarCartera call it to show what the
// database now holds.
void EntradaCartera::Cargar()
{
    m_filas.clear();
    m_cabecera = LeerCabeceraCartera(m_datos, m_diario.cuenta);
    // An idCartera of 0 means no portfolio row yet. The header is then built from the journal row
    // and its auxiliary account; if that account is missing, its id, name and tax id stay empty.
    if (m_cabecera.idCartera == 0) {
        // A new row for the journal row, headed by its party's auxiliary account.
        m_cabecera.cuenta = m_diario.cuenta;
        m_cabecera.documento = m_diario.documento;
        m_cabecera.fechaEmision = m_diario.fecha;
        db::IBSQL& a = m_datos.contabilidad(
            QStringLiteral("SELECT FIRST 1 A.IDCUENTASAUXILIARES_CTA, A.NOMBRE_CTA, D.NIF_DAT FROM CUENTASAUXILIARES A "
                           "LEFT OUTER JOIN DATOSAUXILIARES D ON (A.IDCUENTASAUXILIARES_CTA = D.ID_CUENTASAUXILIARES_DAT) "
                           "WHERE (A.CODIGO_CTA = :ParCuenta)"),
            {{QStringLiteral("ParCuenta"), m_diario.cuenta}});
        if (!a.Eof()) {
            m_cabecera.idCuentaAuxiliar = a.FieldByName(QStringLiteral("IDCUENTASAUXILIARES_CTA")).AsInteger();
            m_cabecera.nombre = a.FieldByName(QStringLiteral("NOMBRE_CTA")).AsString().trimmed();
            m_cabecera.nif = a.FieldByName(QStringLiteral("NIF_DAT")).AsString().trimmed();
        }
        a.Close();
    }
    // Set on both paths from the journal row, overriding any stored amount: the debit when
    // positive, otherwise the credit, rounded to cents.
    m_cabecera.importeFactura = TDatos::Redondear(m_diario.debe > 0.0 ? m_diario.debe : m_diario.haber, 2);
    if (m_cabecera.idCartera == 0)
        return;
    m_filas = LeerFilasVencimientos(m_datos, QStringLiteral("(VC.ID_CARTERA_VTO = :ParIdCartera)"),
                                    QStringLiteral("VC.FECHAVTO_VTO, VC.PAGARENUMERO_VTO"),
                                    {{QStringLiteral("ParIdCartera"), m_cabecera.idCartera}});
}

// The count and type come from the auxiliary account's data. With no data, no type or a count of 0
// or less, nothing is added and the plan type is left as it was. Rows are appended to those
// already listed.
void EntradaCartera::GenerarVencimientos(int idCuentaAuxiliar, double importe)
{
    db::IBSQL& q = m_datos.contabilidad(
        QStringLiteral("SELECT D.NUMEROVTOS_DAT, D.ID_TIPOCARTERA_DAT, T.CODIGO_TCAR, T.NOMBRE_TCAR "
                       "FROM DATOSAUXILIARES D "
                       "LEFT OUTER JOIN TIPOCARTERA T ON (D.ID_TIPOCARTERA_DAT = T.IDTIPOCARTERA_TCAR) "
                       "WHERE (D.ID_CUENTASAUXILIARES_DAT = :IdCuentaAux)"),
        {{QStringLiteral("IdCuentaAux"), idCuentaAuxiliar}});
    const int numero = q.Eof() ? 0 : q.FieldByName(QStringLiteral("NUMEROVTOS_DAT")).AsInteger();
    TipoCarteraPlan tipo;
    if (!q.Eof()) {
        tipo.id = q.FieldByName(QStringLiteral("ID_TIPOCARTERA_DAT")).AsInteger();
        tipo.codigo = q.FieldByName(QStringLiteral("CODIGO_TCAR")).AsString().trimmed();
        tipo.nombre = q.FieldByName(QStringLiteral("NOMBRE_TCAR")).AsString().trimmed();
    }
    q.Close();
    if (tipo.id <= 0 || numero <= 0)
        return;
    m_tipoPlan = tipo;
    // Equal parts rounded to cents, with the last part taking the remainder: 100 in 3 gives 33.33,
    // 33.33 and 33.34.
    const double parte = TDatos::Redondear(importe / numero, 2);
    for (int i = 0; i < numero; ++i) {
        // Agregar fills the new row with what is still missing of the total, and that amount is
        // overwritten here.
        Agregar();
        FilaPendiente& f = m_filas.back();
        f.vencimiento.importe = i + 1 < numero ? parte : TDatos::Redondear(importe - parte * (numero - 1), 2);
    }
}

double EntradaCartera::TotalVencimientos() const
{
    double total = 0.0;
    for (const FilaPendiente& f : m_filas)
        total += f.vencimiento.importe;
    return TDatos::Redondear(total, 2);
}

int EntradaCartera::SiguienteNumero() const
{
    int mayor = 0;
    for (const FilaPendiente& f : m_filas)
        mayor = std::max(mayor, f.vencimiento.numero);
    return mayor + 1;
}

// New rows take the header's ids, the plan type, today's date, the bank given at construction and
// state "I". Their amount is what remains of the invoice total, never below 0: a total of 100 with
// rows summing 60 gives 40.
void EntradaCartera::Agregar()
{
    FilaPendiente f;
    VencimientoCartera& v = f.vencimiento;
    v.idCartera = m_cabecera.idCartera;
    v.cuenta = m_cabecera.cuenta;
    v.documento = m_cabecera.documento;
    // Largest listed number plus one, so the number of a row taken off the list may be given
    // again. Escribir deals with a number that is still stored.
    v.numero = SiguienteNumero();
    v.idTipoCartera = m_tipoPlan.id;
    v.codigoCartera = m_tipoPlan.codigo;
    v.nombreCartera = m_tipoPlan.nombre;
    v.fecha = QDate::currentDate();
    v.banco = m_cuentaBanco;
    v.estado = QStringLiteral("I");
    v.conceptoCodigo = m_diario.conceptoCodigo;
    v.conceptoDescripcion = m_diario.conceptoNombre.trimmed().left(50);
    v.importe = std::max(0.0, TDatos::Redondear(m_cabecera.importeFactura - TotalVencimientos(), 2));
    // The position at the time of adding. Quitar does not renumber the rows that stay.
    f.linea = static_cast<int>(m_filas.size()) + 1;
    m_filas.push_back(std::move(f));
}

void EntradaCartera::Quitar(int i)
{
    // i must be a valid row index. The stored maturity of a removed row is not deleted by
    // Escribir.
    m_filas.erase(m_filas.begin() + i);
}

// Returns the notice text when no type has the trimmed code, leaving the row as it was. An empty
// result means the code was accepted.
QString EntradaCartera::FijarCodigoCartera(int i, const QString& codigo)
{
    db::IBSQL& q = m_datos.contabilidad(QStringLiteral("SELECT FIRST 1 IDTIPOCARTERA_TCAR, CODIGO_TCAR, NOMBRE_TCAR "
                                                       "FROM TIPOCARTERA WHERE (CODIGO_TCAR = :ParCodigo)"),
                                        {{QStringLiteral("ParCodigo"), codigo.trimmed()}});
    if (q.Eof()) {
        q.Close();
        return QStringLiteral("\t\n\t\nEl Código introducido no existe, vuelva a intentarlo");
    }
    VencimientoCartera& v = fila(i).vencimiento;
    v.idTipoCartera = q.FieldByName(QStringLiteral("IDTIPOCARTERA_TCAR")).AsInteger();
    v.codigoCartera = q.FieldByName(QStringLiteral("CODIGO_TCAR")).AsString().trimmed();
    v.nombreCartera = q.FieldByName(QStringLiteral("NOMBRE_TCAR")).AsString().trimmed();
    q.Close();
    return {};
}

void EntradaCartera::FijarImporte(int i, double importe)
{
    fila(i).vencimiento.importe = TDatos::Redondear(importe, 2);
}

void EntradaCartera::FijarFecha(int i, const QDate& fecha)
{
    // An invalid date is ignored and the row keeps its date.
    if (fecha.isValid())
        fila(i).vencimiento.fecha = fecha;
}

void EntradaCartera::FijarDescripcion(int i, const QString& descripcion)
{
    fila(i).vencimiento.conceptoDescripcion = descripcion.left(50);
}

// Returns false, with the row unchanged, only when no code is found for non-empty text and
// ExpandirCuenta is true for it. Otherwise the code found is stored, and empty text clears the
// bank.
bool EntradaCartera::FijarBanco(int i, const QString& texto)
{
    const QString banco = BuscarCodigo(m_datos, texto.trimmed());
    if (banco.isEmpty() && !texto.trimmed().isEmpty() && ExpandirCuenta(m_datos, texto.trimmed()))
        return false;
    fila(i).vencimiento.banco = banco;
    return true;
}

void EntradaCartera::FijarEstado(int i, const QString& estado)
{
    FilaPendiente& f = fila(i);
    f.vencimiento.estado = estado;
    // The mark always follows the state, so editing the state directly also marks or unmarks the
    // row.
    f.cobrar = !Abierto(estado);
}

void EntradaCartera::Marcar(int i, bool cobrar)
{
    // Marking sets the state to m_tipo, the kind given at construction; unmarking returns the
    // state to "I".
    FijarEstado(i, cobrar ? m_tipo : QStringLiteral("I"));
}

QString EntradaCartera::Aceptar()
{
    // Returns the first problem as notice text, or empty on success. Every row's type is checked
    // before the total.
    for (const FilaPendiente& f : m_filas) {
        if (f.vencimiento.idTipoCartera <= 0)
            return QStringLiteral("\t\n\t\nEl Vencimiento nº ") + QString::number(f.vencimiento.numero)
                   + QStringLiteral(" no tiene Tipo de Cartera.");
    }
    // Compared in whole cents, so totals that differ only by floating-point noise still match.
    if (Centimos(TotalVencimientos()) != Centimos(m_cabecera.importeFactura))
        return QStringLiteral("\t\n\t\nLa suma de los Vencimientos (")
               + fmt::FormatFloat(QStringLiteral("#,##0.00"), TotalVencimientos())
               + QStringLiteral(") no coincide con el Total Factura (")
               + fmt::FormatFloat(QStringLiteral("#,##0.00"), m_cabecera.importeFactura) + QStringLiteral(").");
    // The reload brings back the header and maturity ids the write created, so a second Aceptar
    // updates those rows instead of inserting them again.
    m_datos.EscribirContabilidad([this] { Escribir(); });
    Cargar();
    return {};
}

int EntradaCartera::EscribirCabecera()
{
    const QDateTime ahora = QDateTime::currentDateTime();
    // An existing header only gets its amount, modifying user and modification time updated. Its
    // account, document and number stay as stored.
    if (m_cabecera.idCartera > 0) {
        m_datos.contabilidad(QStringLiteral("UPDATE CARTERA SET IMPORTEFACTURA_CAR = :IMPORTE, "
                                            "ID_USUARIOMODIFICACION_CAR = :USUARIO, FECHAMODIFICACION_CAR = :AHORA "
                                            "WHERE (IDCARTERA_CAR = :ID)"),
                             {{QStringLiteral("IMPORTE"), m_cabecera.importeFactura},
                              {QStringLiteral("USUARIO"), idONulo(m_datos.UsuarioActivo)},
                              {QStringLiteral("AHORA"), ahora},
                              {QStringLiteral("ID"), m_cabecera.idCartera}});
        return m_cabecera.idCartera;
    }
    // The id comes from the generator and the number from MAX plus one within the kind, e.g.
    // stored 7 gives 8.
    db::IBSQL& g = m_datos.contabilidad(QStringLiteral("SELECT GEN_ID(GENIDCARTERA, 1) AS ID FROM RDB$DATABASE"));
    const int id = g.FieldByName(QStringLiteral("ID")).AsInteger();
    g.Close();
    // Running number within the kind, given once when the row is made.
    db::IBSQL& c = m_datos.contabilidad(QStringLiteral("SELECT MAX(NUMEROVTO_CAR) AS CONTADOR FROM CARTERA "
                                                       "WHERE (CARTERA_CAR = :ParTipo)"),
                                        {{QStringLiteral("ParTipo"), m_tipo}});
    const int numero = c.FieldByName(QStringLiteral("CONTADOR")).AsInteger() + 1;
    c.Close();
    m_datos.contabilidad(
        QStringLiteral("INSERT INTO CARTERA (IDCARTERA_CAR, CARTERA_CAR, TIPOX_CAR, NUMEROVTO_CAR, FECHAEMISION_CAR, "
                       "FECHAALTA_CAR, ID_USUARIOALTA_CAR, IMPORTEFACTURA_CAR, ID_DIARIO_CAR, CUENTA_CAR, "
                       "DOCUMENTO_CAR, CONCEPTOCODIGO_CAR, CONCEPTODESCRIPCION_CAR) VALUES (:ID, :TIPO, 0, :NUMERO, "
                       ":FECHAEMISION, :AHORA, :USUARIO, :IMPORTE, :IDDIARIO, :CUENTA, :DOCUMENTO, :CONCEPTOCODIGO, "
                       ":CONCEPTO)"),
        {{QStringLiteral("ID"), id},
         {QStringLiteral("TIPO"), m_tipo},
         {QStringLiteral("NUMERO"), numero},
         {QStringLiteral("FECHAEMISION"), m_cabecera.fechaEmision},
         {QStringLiteral("AHORA"), ahora},
         {QStringLiteral("USUARIO"), idONulo(m_datos.UsuarioActivo)},
         {QStringLiteral("IMPORTE"), m_cabecera.importeFactura},
         {QStringLiteral("IDDIARIO"), idONulo(m_diario.idDiario)},
         {QStringLiteral("CUENTA"), m_cabecera.cuenta.left(12)},
         {QStringLiteral("DOCUMENTO"), textoONulo(m_cabecera.documento.left(12))},
         {QStringLiteral("CONCEPTOCODIGO"), textoONulo(m_diario.conceptoCodigo.left(4))},
         {QStringLiteral("CONCEPTO"), textoONulo(m_diario.conceptoNombre.trimmed().left(50))}});
    return id;
}

void EntradaCartera::Escribir()
{
    // The header goes first, so new maturities have its id even when it was created just now.
    const int idCartera = EscribirCabecera();
    // All rows written in one call share this timestamp.
    const QDateTime ahora = QDateTime::currentDateTime();
    for (const FilaPendiente& f : m_filas) {
        const VencimientoCartera& v = f.vencimiento;
        Parametros valores{{QStringLiteral("IDTIPO"), idONulo(v.idTipoCartera)},
                           {QStringLiteral("FECHAVTO"), v.fecha},
                           {QStringLiteral("IMPORTE"), TDatos::Redondear(v.importe, 2)},
                           {QStringLiteral("ESTADO"), v.estado},
                           {QStringLiteral("CONCEPTOCODIGO"), textoONulo(v.conceptoCodigo.left(4))},
                           {QStringLiteral("CONCEPTO"), textoONulo(v.conceptoDescripcion.left(50))},
                           {QStringLiteral("BANCO"), textoONulo(v.banco.left(12))},
                           {QStringLiteral("AHORA"), ahora}};
        // Stored maturities are updated in place, and their number is not changed here.
        if (v.idVencimiento > 0) {
            valores.emplace_back(QStringLiteral("ID"), v.idVencimiento);
            m_datos.contabilidad(
                QStringLiteral("UPDATE VTOSCARTERA SET ID_TIPOCARTERA_VTO = :IDTIPO, FECHAVTO_VTO = :FECHAVTO, "
                               "IMPORTEVTO_VTO = :IMPORTE, ESTADO_VTO = :ESTADO, CONCEPTOCODIGO_VTO = :CONCEPTOCODIGO, "
                               "CONCEPTODESCRIPCION_VTO = :CONCEPTO, CUENTABANCO_VTO = :BANCO, "
                               "FECHAMODIFICACION_VTO = :AHORA WHERE (IDVTOSCARTERA_VTO = :ID)"),
                valores);
            continue;
        }
        // The number shown, unless a maturity of the row taken off the list still holds it.
        db::IBSQL& usado = m_datos.contabilidad(QStringLiteral("SELECT FIRST 1 1 AS USADO FROM VTOSCARTERA WHERE "
                                                               "(ID_CARTERA_VTO = :ParIdCartera) AND "
                                                               "(PAGARENUMERO_VTO = :ParNumero)"),
                                                {{QStringLiteral("ParIdCartera"), idCartera},
                                                 {QStringLiteral("ParNumero"), v.numero}});
        // With rows 1 and 2 stored, 2 taken off the list and a new row numbered 2 added, the new
        // row gets the largest stored plus one, 3.
        const bool ocupado = !usado.Eof();
        usado.Close();
        db::IBSQL& g = m_datos.contabilidad(QStringLiteral("SELECT GEN_ID(GENIDVTOSCARTERA, 1) AS ID FROM RDB$DATABASE"));
        // valores is rebuilt for each row, so the id and the values added here belong to this
        // insert only.
        valores.emplace_back(QStringLiteral("ID"), g.FieldByName(QStringLiteral("ID")).AsInteger());
        g.Close();
        valores.emplace_back(QStringLiteral("IDCARTERA"), idCartera);
        valores.emplace_back(QStringLiteral("IDDIARIO"), idONulo(m_diario.idDiario));
        valores.emplace_back(QStringLiteral("NUMERO"), ocupado ? SiguientePagareNumero(m_datos, idCartera) : v.numero);
        m_datos.contabilidad(
            QStringLiteral("INSERT INTO VTOSCARTERA (IDVTOSCARTERA_VTO, ID_CARTERA_VTO, ID_TIPOCARTERA_VTO, "
                           "ID_DIARIO_VTO, PAGARENUMERO_VTO, FECHAVTO_VTO, IMPORTEVTO_VTO, ESTADO_VTO, LISTADOSN_VTO, "
                           "CONCEPTOCODIGO_VTO, CONCEPTODESCRIPCION_VTO, CUENTABANCO_VTO, FECHAALTA_VTO) VALUES (:ID, "
                           ":IDCARTERA, :IDTIPO, :IDDIARIO, :NUMERO, :FECHAVTO, :IMPORTE, :ESTADO, 0, :CONCEPTOCODIGO, "
                           ":CONCEPTO, :BANCO, :AHORA)"),
            valores);
    }
}

// Deletes the stored header through BorrarCartera when there is one. The reload then prepares a
// fresh header from the journal row.
void EntradaCartera::EliminarCartera()
{
    if (m_cabecera.idCartera > 0)
        BorrarCartera(m_datos, m_cabecera.idCartera);
    Cargar();
}

} // namespace Asentra
