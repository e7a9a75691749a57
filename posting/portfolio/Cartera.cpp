/*
 * Writes the portfolio row (CARTERA) and its maturities (VTOSCARTERA) for a journal row just
 * posted, and reads journal rows back for callers that work on the portfolio. InsertarCartera
 * reads the journal row through the join on the active user's permissions and makes sure the
 * portfolio type exists. It leaves alone a journal row that already has a portfolio row; otherwise
 * it inserts one, plus one maturity for each maturity the management invoice has. Ids come from
 * database generators read before each insert, running numbers from MAX plus one, and each insert
 * goes through Reintentar with kIntentosCartera attempts.
 */
#include "Cartera.h"

#include "ModuloDatos.h"
#include "Reintentos.h"

#include <QDateTime>

#include <cmath>

#include <vector>

namespace Asentra {

namespace {

// The journal row with the permission of the active user on its account (a row of an account
// the user may not see is not returned).
const QString SqlDiarioVisible = QStringLiteral(
    "SELECT FIRST 1 DIA.IDDIARIO_DIA, DIA.NUMASIENTOREORDENADO_DIA, DIA.LINEA_DIA, "
    "DIA.FECHAASIENTO_DIA, DIA.CUENTA_DIA, DIA.CUENTACONTRAPARTIDA_DIA, DIA.DOCUMENTO_DIA, "
    "DIA.CONCEPTOCODIGO_DIA, DIA.CONCEPTONOMBRE_DIA, DIA.IMPORTEDEBE_DIA, DIA.IMPORTEHABER_DIA "
    "FROM DIARIO DIA "
    "INNER JOIN PERMUSUARIO_CTAS P ON (DIA.CUENTA_DIA = P.CUENTA_PCTAS) "
    "WHERE %1 AND (P.ID_USUARIO_PCTAS = :ParIdUsuario) AND (P.TIPOPERMISO_PCTAS <> 3)");

// Fills %1 with `condicion` and adds the active user's id as ParIdUsuario. `condicion` must bring
// its own parameters. Returns nothing when no visible row matches, and closes the query on both
// paths.
std::optional<FilaDiario> LeerDiario(TDatos& datos, const QString& condicion, const Parametros& parametros)
{
    // Copied, so the caller's parameter list is not changed by the added user id.
    Parametros todos = parametros;
    todos.emplace_back(QStringLiteral("ParIdUsuario"), datos.UsuarioActivo);
    db::IBSQL& q = datos.contabilidad(SqlDiarioVisible.arg(condicion), todos);
    if (q.Eof()) {
        q.Close();
        return std::nullopt;
    }
    // Text columns are trimmed, except the concept name read below. EntradaCartera trims it
    // itself, while InsertarCartera only cuts it to 50.
    const auto texto = [&](const char* c) { return q.FieldByName(QString::fromLatin1(c)).AsString().trimmed(); };
    FilaDiario f;
    f.idDiario = q.FieldByName(QStringLiteral("IDDIARIO_DIA")).AsInteger();
    f.asiento = q.FieldByName(QStringLiteral("NUMASIENTOREORDENADO_DIA")).AsInteger();
    f.linea = q.FieldByName(QStringLiteral("LINEA_DIA")).AsInteger();
    f.fecha = q.FieldByName(QStringLiteral("FECHAASIENTO_DIA")).AsDate();
    f.cuenta = texto("CUENTA_DIA");
    f.contrapartida = texto("CUENTACONTRAPARTIDA_DIA");
    f.documento = texto("DOCUMENTO_DIA");
    f.conceptoCodigo = texto("CONCEPTOCODIGO_DIA");
    f.conceptoNombre = q.FieldByName(QStringLiteral("CONCEPTONOMBRE_DIA")).AsString();
    f.debe = q.FieldByName(QStringLiteral("IMPORTEDEBE_DIA")).AsFloat();
    f.haber = q.FieldByName(QStringLiteral("IMPORTEHABER_DIA")).AsFloat();
    q.Close();
    return f;
}

// The portfolio type of the code, created with one maturity when the accounting database does
// not know it.
int TipoCartera(TDatos& datos, const QString& codigo)
{
    // Takes the lowest id among rows that share this code, so repeated codes always resolve to the
    // same type.
    db::IBSQL& q = datos.contabilidad(
        QStringLiteral("SELECT FIRST 1 IDTIPOCARTERA_TCAR FROM TIPOCARTERA WHERE (CODIGO_TCAR = :ParCodigo) "
                       "ORDER BY IDTIPOCARTERA_TCAR"),
        {{QStringLiteral("ParCodigo"), codigo}});
    // An empty result and an id of 0 or less both count as unknown, and lead to creating a type.
    const int existente = q.Eof() ? 0 : q.FieldByName(QStringLiteral("IDTIPOCARTERA_TCAR")).AsInteger();
    q.Close();
    if (existente > 0)
        return existente;
    // The id is drawn once, outside the retried insert, so every attempt writes the same id.
    db::IBSQL& g = datos.contabilidad(
        QStringLiteral("SELECT GEN_ID(GENIDTIPOCARTERA, 1) AS ID FROM RDB$DATABASE"));
    const int id = g.FieldByName(QStringLiteral("ID")).AsInteger();
    g.Close();
    // The new type has one maturity, zero days to the first and zero interval. Its code is cut to
    // 4 characters, the width the entry grid's type lookup also accepts.
    Reintentar(datos, kIntentosCartera, [&] {
        datos.contabilidad(
            QStringLiteral("INSERT INTO TIPOCARTERA (IDTIPOCARTERA_TCAR, CODIGO_TCAR, NOMBRE_TCAR, "
                           "NUMEROVENCIMIENTOS_TCAR, DIASPRIMERVENCIMIENTO_TCAR, "
                           "INTERVALOENTREVENCIMIENTOS_TCAR) VALUES (:ID, :CODIGO_TCAR, :NOMBRE_TCAR, 1, 0, 0)"),
            {{QStringLiteral("ID"), id},
             {QStringLiteral("CODIGO_TCAR"), codigo.left(4)},
             {QStringLiteral("NOMBRE_TCAR"), QStringLiteral("CARTERA CREADA EN EL PROCESO DE TRASPASO")}});
    });
    return id;
}

// A maturity of the management invoice.
struct VencimientoGestion {
    int numero = 0;
    QDate fecha;
    double importe = 0.0;
    // Trimmed. Empty or "I" is written as not listed; any other state is written as listed.
    QString estado;
};

// "C" reads the sales invoice's draft lines; any other tipo reads payment forecasts, aliased to
// the same column names so one loop reads both. Rows come by maturity number, ties by row id. An
// invoice with none gives an empty list.
std::vector<VencimientoGestion> VencimientosFactura(TDatos& datos, const QString& tipo, int idFactura)
{
    db::IBSQL& q = datos.gestion(
        tipo == u"C"
            ? QStringLiteral("SELECT NUMEROVTO, FECHAVTO, IMPORTEVTO, ESTADO FROM LINEASGIROSFACTURAVENTA "
                             "WHERE (FACTURAVENTA = :ParIdDocumento) ORDER BY NUMEROVTO, IDLINEASGIROSFACTURAVENTA")
            : QStringLiteral("SELECT NUMEROVENCIMIENTO AS NUMEROVTO, FECHA AS FECHAVTO, "
                             "IMPORTEPREVISION AS IMPORTEVTO, ESTADO FROM PREVISIONESPAGO "
                             "WHERE (FACTURA = :ParIdDocumento) ORDER BY NUMEROVENCIMIENTO, IDPREVISIONESPAGO"),
        {{QStringLiteral("ParIdDocumento"), idFactura}});
    std::vector<VencimientoGestion> r;
    for (; !q.Eof(); q.Next())
        r.push_back({q.FieldByName(QStringLiteral("NUMEROVTO")).AsInteger(),
                     q.FieldByName(QStringLiteral("FECHAVTO")).AsDate(),
                     q.FieldByName(QStringLiteral("IMPORTEVTO")).AsFloat(),
                     q.FieldByName(QStringLiteral("ESTADO")).AsString().trimmed()});
    q.Close();
    return r;
}

} // namespace

// (asiento, linea) is matched against the reordered entry number and line, not the row id.
std::optional<FilaDiario> LeerDiarioImp(TDatos& datos, int asiento, int linea)
{
    return LeerDiario(datos,
                      QStringLiteral("(DIA.NUMASIENTOREORDENADO_DIA = :ParNumeroAsiento) AND (DIA.LINEA_DIA = :ParLinea)"),
                      {{QStringLiteral("ParNumeroAsiento"), asiento}, {QStringLiteral("ParLinea"), linea}});
}

std::optional<FilaDiario> LeerDiarioPorId(TDatos& datos, int idDiario)
{
    return LeerDiario(datos, QStringLiteral("(DIA.IDDIARIO_DIA = :ParIdDiario)"),
                      {{QStringLiteral("ParIdDiario"), idDiario}});
}

// Rounds to cents first, then scales and rounds to nearest. Because of llround, a product such as
// 1998.9999999 still gives 1999 rather than truncating to 1998.
qint64 Centimos(double importe)
{
    return std::llround(TDatos::Redondear(importe, 2) * 100.0);
}

// Largest stored number plus one: stored 1, 2 and 5 give 6, and gaps are never reused.
int SiguientePagareNumero(TDatos& datos, int idCartera)
{
    db::IBSQL& q = datos.contabilidad(
        QStringLiteral("SELECT MAX(PAGARENUMERO_VTO) AS PAGARENUMERO_VTO FROM VTOSCARTERA "
                       "WHERE (ID_CARTERA_VTO = :ParIdCartera)"),
        {{QStringLiteral("ParIdCartera"), idCartera}});
    const int numero = q.FieldByName(QStringLiteral("PAGARENUMERO_VTO")).AsInteger() + 1;
    q.Close();
    return numero;
}

void InsertarCartera(TDatos& datos, int Linea, int Asiento, int IdDocumento, const QString& tipo,
                     const LineaTraspaso& linea)
{
    // Runs before the journal read, so that read happens after the accounting transaction is
    // started and confirmed.
    datos.IBTContabilidad.ensureStarted();
    datos.ConfirmarContabilidad();
    const std::optional<FilaDiario> diario = LeerDiarioImp(datos, Asiento, Linea);

    // The type is looked up (and created) even for a row written before, as the accounting
    // program's own import does.
    const int idTipo = TipoCartera(datos, linea.TipoCartera);
    // A journal row that is missing, or whose account the user may not see, writes nothing more.
    // The type above may already have been created by then.
    if (!diario)
        return;
    db::IBSQL& existe = datos.contabilidad(
        QStringLiteral("SELECT FIRST 1 IDCARTERA_CAR FROM CARTERA WHERE (ID_DIARIO_CAR = :ParIdDiario)"),
        {{QStringLiteral("ParIdDiario"), diario->idDiario}});
    // One portfolio row per journal row: when one is already linked to this journal id, the call
    // stops, so posting the same row twice adds nothing.
    const bool yaEsta = !existe.Eof();
    existe.Close();
    if (yaEsta)
        return;

    db::IBSQL& g = datos.contabilidad(QStringLiteral("SELECT GEN_ID(GENIDCARTERA, 1) AS ID FROM RDB$DATABASE"));
    const int idCartera = g.FieldByName(QStringLiteral("ID")).AsInteger();
    g.Close();
    // The invoice amount is the debit, or the credit when the debit is exactly zero, rounded to
    // cents.
    const double importe = TDatos::Redondear(diario->debe != 0.0 ? diario->debe : diario->haber, 2);
    // The counter is read inside the retried block, so each attempt takes a fresh MAX rather than
    // reusing a number another writer may have taken.
    Reintentar(datos, kIntentosCartera, [&] {
        // Running number within the kind, given once when the row is made.
        db::IBSQL& c = datos.contabilidad(QStringLiteral("SELECT MAX(NUMEROVTO_CAR) AS CONTADOR FROM CARTERA "
                                                         "WHERE (CARTERA_CAR = :ParTipo)"),
                                          {{QStringLiteral("ParTipo"), tipo}});
        const int numero = c.FieldByName(QStringLiteral("CONTADOR")).AsInteger() + 1;
        c.Close();
        // Text values are cut to their column widths (account 12, document 12, concept code 4,
        // concept 50), and TIPOX_CAR is always 0.
        datos.contabilidad(
            QStringLiteral("INSERT INTO CARTERA (IDCARTERA_CAR, CARTERA_CAR, TIPOX_CAR, NUMEROVTO_CAR, "
                           "FECHAEMISION_CAR, FECHAALTA_CAR, ID_USUARIOALTA_CAR, IMPORTEFACTURA_CAR, "
                           "ID_DIARIO_CAR, CUENTA_CAR, DOCUMENTO_CAR, IDDOCUMENTO_CAR, ORIGEN_CAR, "
                           "CONCEPTOCODIGO_CAR, CONCEPTODESCRIPCION_CAR) VALUES (:ID, :TIPO, 0, :NUMERO, "
                           ":FECHAEMISION, :FECHAALTA, :USUARIO, :IMPORTE, :IDDIARIO, :CUENTA, :DOCUMENTO, "
                           ":IDDOCUMENTO, :ORIGEN, :CONCEPTOCODIGO, :CONCEPTO)"),
            {{QStringLiteral("ID"), idCartera},
             {QStringLiteral("TIPO"), tipo},
             {QStringLiteral("NUMERO"), numero},
             {QStringLiteral("FECHAEMISION"), diario->fecha},
             {QStringLiteral("FECHAALTA"), QDateTime::currentDateTime()},
             {QStringLiteral("USUARIO"), datos.UsuarioActivo},
             {QStringLiteral("IMPORTE"), importe},
             {QStringLiteral("IDDIARIO"), idONulo(diario->idDiario)},
             {QStringLiteral("CUENTA"), diario->cuenta.left(12)},
             {QStringLiteral("DOCUMENTO"), diario->documento.left(12)},
             {QStringLiteral("IDDOCUMENTO"), idONulo(IdDocumento)},
             {QStringLiteral("ORIGEN"), linea.OrigenDatos},
             {QStringLiteral("CONCEPTOCODIGO"), diario->conceptoCodigo.left(4)},
             {QStringLiteral("CONCEPTO"), diario->conceptoNombre.left(50)}});
    });

    // Each management maturity keeps its number, date and amount. An invoice with no management
    // maturities leaves a portfolio row with no maturities.
    for (const VencimientoGestion& v : VencimientosFactura(datos, tipo, IdDocumento)) {
        db::IBSQL& gv = datos.contabilidad(QStringLiteral("SELECT GEN_ID(GENIDVTOSCARTERA, 1) AS ID FROM RDB$DATABASE"));
        const int idVto = gv.FieldByName(QStringLiteral("ID")).AsInteger();
        gv.Close();
        // Every maturity is written with state 'I', whatever its management state. Its amount is
        // rounded to datos.Decimales, while the header amount uses two decimals.
        Reintentar(datos, kIntentosCartera, [&] {
            datos.contabilidad(
                QStringLiteral("INSERT INTO VTOSCARTERA (IDVTOSCARTERA_VTO, ID_CARTERA_VTO, ID_TIPOCARTERA_VTO, "
                               "ID_DIARIO_VTO, PAGARENUMERO_VTO, FECHAVTO_VTO, IMPORTEVTO_VTO, ESTADO_VTO, "
                               "LISTADOSN_VTO, CONCEPTOCODIGO_VTO, CONCEPTODESCRIPCION_VTO, CUENTABANCO_VTO, "
                               "FECHAALTA_VTO) VALUES (:ID, :IDCARTERA, :IDTIPO, :IDDIARIO, :NUMERO, :FECHAVTO, "
                               ":IMPORTE, 'I', :LISTADO, :CONCEPTOCODIGO, :CONCEPTO, :BANCO, :FECHAALTA)"),
                {{QStringLiteral("ID"), idVto},
                 {QStringLiteral("IDCARTERA"), idCartera},
                 {QStringLiteral("IDTIPO"), idONulo(idTipo)},
                 {QStringLiteral("IDDIARIO"), idONulo(diario->idDiario)},
                 {QStringLiteral("NUMERO"), v.numero},
                 {QStringLiteral("FECHAVTO"), v.fecha},
                 {QStringLiteral("IMPORTE"), TDatos::Redondear(v.importe, datos.Decimales)},
                 // Listed when the management maturity is no longer pending.
                 {QStringLiteral("LISTADO"), v.estado.isEmpty() || v.estado == u"I" ? 0 : 1},
                 {QStringLiteral("CONCEPTOCODIGO"), diario->conceptoCodigo.left(4)},
                 {QStringLiteral("CONCEPTO"), diario->conceptoNombre.left(50)},
                 {QStringLiteral("BANCO"), textoONulo(linea.CuentaBanco.left(12))},
                 {QStringLiteral("FECHAALTA"), QDateTime::currentDateTime()}});
        });
    }
}

} // namespace Asentra
