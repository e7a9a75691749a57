/*
 * Settles accounting portfolio maturities (VTOSCARTERA) from the management collection or payment
 * document that a transfer line carries. InsertarVencimientosCartera reads the maturities that
 * document settled, finds each one's portfolio maturity with the same invoice and number, and
 * settles it through SaldarVencimiento. SaldarVencimiento splits off a new open maturity for any
 * unpaid rest. Amounts that match no numbered maturity are pooled. An open maturity of exactly the
 * pooled amount takes them; otherwise the function throws PreguntaPendiente so the posting can ask
 * the person, and a later attempt applies the answer held for that line.
 */
#include "VencimientosCartera.h"

#include "Cartera.h"
#include "DocumentosSinCartera.h"
#include "ModuloDatos.h"
#include "Reintentos.h"
#include "VencimientosPendientes.h"

#include "db/IBSQL.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace Asentra {

namespace {

// A management maturity that the collection or payment document settled.
struct VencimientoSaldado {
    // The maturity number within its invoice, compared with a portfolio maturity's numero.
    int numero = 0;
    // The invoice whose portfolio rows are searched.
    int idFactura = 0;
    // The amount this document settled for that maturity.
    double importe = 0.0;
    // The collection document's real due date, or the payment document's date.
    QDate fecha;
};

// Collections read sales-invoice maturity lines in state 'X', and payments read payment forecasts
// in state 'P'. Both queries alias their columns to the same names so one loop reads either, and
// both keep line-id order.
std::vector<VencimientoSaldado> VencimientosDelDocumento(TDatos& datos, bool cobro, int idDocumento)
{
    db::IBSQL& q = datos.gestion(
        cobro ? QStringLiteral("SELECT LV.NUMEROVTO, LV.FACTURAVENTA AS IDDOCUMENTO, LV.IMPORTEVTO, "
                               "DC.FECHAVTOREAL AS FECHAVTO FROM LINEASGIROSFACTURAVENTA LV "
                               "INNER JOIN DOCUMENTOSCOBRO DC ON (LV.DOCUMENTOCOBRO = DC.IDDOCUMENTOSCOBRO) "
                               "WHERE (LV.DOCUMENTOCOBRO = :ParIdDocumento) AND (LV.ESTADO = 'X') "
                               "ORDER BY LV.IDLINEASGIROSFACTURAVENTA")
              : QStringLiteral("SELECT P.NUMEROVENCIMIENTO AS NUMEROVTO, P.FACTURA AS IDDOCUMENTO, "
                               "P.IMPORTEPREVISION AS IMPORTEVTO, DP.FECHA AS FECHAVTO FROM PREVISIONESPAGO P "
                               "INNER JOIN DOCUMENTOSPAGO DP ON (P.DOCUMENTOPAGO = DP.IDDOCUMENTOSPAGO) "
                               "WHERE (P.DOCUMENTOPAGO = :ParIdDocumento) AND (P.ESTADO = 'P') "
                               "ORDER BY P.IDPREVISIONESPAGO"),
        {{QStringLiteral("ParIdDocumento"), idDocumento}});
    std::vector<VencimientoSaldado> r;
    for (; !q.Eof(); q.Next())
        r.push_back({q.FieldByName(QStringLiteral("NUMEROVTO")).AsInteger(),
                     q.FieldByName(QStringLiteral("IDDOCUMENTO")).AsInteger(),
                     q.FieldByName(QStringLiteral("IMPORTEVTO")).AsFloat(),
                     q.FieldByName(QStringLiteral("FECHAVTO")).AsDate()});
    // The query is closed before returning, since TDatos hands out the query object used here.
    q.Close();
    return r;
}

// Every maturity of the portfolio rows of one invoice, in any state; a row without maturities
// appears once with idVencimiento 0.
std::vector<VencimientoCartera> VencimientosDeFactura(TDatos& datos, const QString& tipo,
                                                      const QString& origen, int idFactura)
{
    // The LEFT JOIN still yields a portfolio row that has no maturities, with its maturity columns
    // null. Rows come ordered by portfolio number and then by maturity number.
    db::IBSQL& q = datos.contabilidad(
        QStringLiteral("SELECT C.IDCARTERA_CAR, C.ID_DIARIO_CAR, C.CUENTA_CAR, C.DOCUMENTO_CAR, "
                       "VC.IDVTOSCARTERA_VTO, VC.ID_TIPOCARTERA_VTO, VC.ID_DIARIO_VTO, VC.PAGARENUMERO_VTO, "
                       "VC.FECHAVTO_VTO, VC.IMPORTEVTO_VTO, VC.ESTADO_VTO, VC.CUENTABANCO_VTO, "
                       "VC.CONCEPTOCODIGO_VTO, VC.CONCEPTODESCRIPCION_VTO "
                       "FROM CARTERA C LEFT JOIN VTOSCARTERA VC ON (C.IDCARTERA_CAR = VC.ID_CARTERA_VTO) "
                       "WHERE (C.CARTERA_CAR = :ParTipo) AND (C.IDDOCUMENTO_CAR = :ParIdFactura) "
                       "AND (C.ORIGEN_CAR = :ParOrigenDato) "
                       "ORDER BY C.NUMEROVTO_CAR, VC.PAGARENUMERO_VTO, VC.IDVTOSCARTERA_VTO"),
        {{QStringLiteral("ParTipo"), tipo},
         {QStringLiteral("ParIdFactura"), idFactura},
         {QStringLiteral("ParOrigenDato"), origen}});
    std::vector<VencimientoCartera> r;
    for (; !q.Eof(); q.Next())
        r.push_back(LeerVencimientoCartera(q));
    q.Close();
    return r;
}

// The document is named as its window lists it: a remittance's lines carry the remittance's
// number for every document. Gathered while a run posts, so that many documents of one cause
// are one notice.
void AvisarSinCartera(TDatos& datos, const LineaTraspaso& linea, bool cobro)
{
    // With a collector set up for the run, the document is noted there; otherwise the notice is
    // given at once.
    const QString documento = NombreDocumento(datos, linea);
    if (datos.SinCartera)
        datos.SinCartera->Anotar(cobro, documento, linea.Cuenta);
    else
        datos.Aviso(DocumentosSinCartera::AvisoDeUno(cobro, documento, linea.Cuenta));
}

} // namespace

VencimientoCartera LeerVencimientoCartera(const db::IBSQL& q)
{
    // Text columns are trimmed; the concept description is read untrimmed further down.
    const auto texto = [&](const char* c) { return q.FieldByName(QString::fromLatin1(c)).AsString().trimmed(); };
    const auto entero = [&](const char* c) { return q.FieldByName(QString::fromLatin1(c)).AsInteger(); };
    VencimientoCartera v;
    v.idCartera = entero("IDCARTERA_CAR");
    v.idDiarioCartera = entero("ID_DIARIO_CAR");
    v.cuenta = texto("CUENTA_CAR");
    v.documento = texto("DOCUMENTO_CAR");
    v.idVencimiento = entero("IDVTOSCARTERA_VTO");
    v.idTipoCartera = entero("ID_TIPOCARTERA_VTO");
    v.idDiario = entero("ID_DIARIO_VTO");
    v.numero = entero("PAGARENUMERO_VTO");
    v.fecha = q.FieldByName(QStringLiteral("FECHAVTO_VTO")).AsDate();
    v.importe = q.FieldByName(QStringLiteral("IMPORTEVTO_VTO")).AsFloat();
    v.estado = texto("ESTADO_VTO");
    v.banco = texto("CUENTABANCO_VTO");
    v.conceptoCodigo = texto("CONCEPTOCODIGO_VTO");
    v.conceptoDescripcion = q.FieldByName(QStringLiteral("CONCEPTODESCRIPCION_VTO")).AsString();
    return v;
}

QString ConceptoLiquidacion(const LineaTraspaso& linea)
{
    // The name and its extension are joined and cut to 50 characters, the same limit applied to a
    // split-off rest's description.
    return (linea.NombreConcepto + linea.Ampliacion).left(50);
}

void SaldarVencimiento(TDatos& datos, const VencimientoCartera& v, double importe, const QDate& fecha,
                       const QString& tipo, const LineaTraspaso& linea)
{
    // Whether the settlement is partial is decided by comparing magnitudes in cents. Example:
    // stored 100.00 and paid 40.00 gives 4000 < 10000, so it is partial: the row becomes 40.00 in
    // the settled state, and a new row of 60.00 is inserted in state 'I'. A payment equal to or
    // above the stored amount settles the whole row and keeps its stored amount.
    const bool parcial = std::llabs(Centimos(importe)) < std::llabs(Centimos(v.importe));
    const int numeroResto = parcial ? SiguientePagareNumero(datos, v.idCartera) : 0;
    int idResto = 0;
    if (parcial) {
        // The rest's id is drawn from the generator once, outside Reintentar, so a repeated write
        // reuses the same id.
        db::IBSQL& g = datos.contabilidad(QStringLiteral("SELECT GEN_ID(GENIDVTOSCARTERA, 1) AS ID FROM RDB$DATABASE"));
        idResto = g.FieldByName(QStringLiteral("ID")).AsInteger();
        g.Close();
    }
    // The settled part and its rest are one write: neither is kept without the other.
    Reintentar(datos, kIntentosCartera, [&] {
        datos.contabilidad(
            QStringLiteral("UPDATE VTOSCARTERA SET ESTADO_VTO = :ParEstado, FECHAVTO_VTO = :ParFechaVto, "
                           "IMPORTEVTO_VTO = :ParImporte, CONCEPTOCODIGO_VTO = :ParCodigo, "
                           "CONCEPTODESCRIPCION_VTO = :ParConcepto, FECHAMODIFICACION_VTO = :ParAhora "
                           "WHERE (IDVTOSCARTERA_VTO = :ParIdVencimiento)"),
            {{QStringLiteral("ParEstado"), tipo},
             {QStringLiteral("ParFechaVto"), fecha.isValid() ? QVariant(fecha) : QVariant(v.fecha)},
             {QStringLiteral("ParImporte"), parcial ? TDatos::Redondear(importe, 2) : v.importe},
             {QStringLiteral("ParCodigo"), linea.CodigoConcepto.left(4)},
             {QStringLiteral("ParConcepto"), ConceptoLiquidacion(linea)},
             {QStringLiteral("ParAhora"), QDateTime::currentDateTime()},
             {QStringLiteral("ParIdVencimiento"), v.idVencimiento}});
        // A whole settlement writes only the update.
        if (!parcial)
            return;
        // The rest stays open ('I') under the same portfolio row, type and journal, with the
        // original due date. Its optional text columns are cut to their sizes and may be null.
        datos.contabilidad(
            QStringLiteral("INSERT INTO VTOSCARTERA (IDVTOSCARTERA_VTO, ID_CARTERA_VTO, ID_TIPOCARTERA_VTO, "
                           "ID_DIARIO_VTO, PAGARENUMERO_VTO, FECHAVTO_VTO, IMPORTEVTO_VTO, ESTADO_VTO, "
                           "LISTADOSN_VTO, CONCEPTOCODIGO_VTO, CONCEPTODESCRIPCION_VTO, CUENTABANCO_VTO, "
                           "FECHAALTA_VTO) VALUES (:ID, :IDCARTERA, :IDTIPO, :IDDIARIO, :NUMERO, :FECHAVTO, "
                           ":IMPORTE, 'I', 0, :CONCEPTOCODIGO, :CONCEPTO, :BANCO, :FECHAALTA)"),
            {{QStringLiteral("ID"), idResto},
             {QStringLiteral("IDCARTERA"), v.idCartera},
             {QStringLiteral("IDTIPO"), idONulo(v.idTipoCartera)},
             {QStringLiteral("IDDIARIO"), idONulo(v.idDiario)},
             {QStringLiteral("NUMERO"), numeroResto},
             {QStringLiteral("FECHAVTO"), v.fecha},
             {QStringLiteral("IMPORTE"), TDatos::Redondear(v.importe - importe, 2)},
             {QStringLiteral("CONCEPTOCODIGO"), textoONulo(v.conceptoCodigo.left(4))},
             {QStringLiteral("CONCEPTO"), textoONulo(v.conceptoDescripcion.left(50))},
             {QStringLiteral("BANCO"), textoONulo(v.banco.left(12))},
             {QStringLiteral("FECHAALTA"), QDateTime::currentDateTime()}});
    });
}

void InsertarVencimientosCartera(TDatos& datos, int idDiario, const LineaTraspaso& linea,
                                 const RespuestasVencimientos& respuestas)
{
    // OrigenDatos "CO" means a collection; anything else is treated as a payment, with its own
    // portfolio type and origin letters.
    const bool cobro = linea.OrigenDatos == u"CO";
    const QString tipo = cobro ? QStringLiteral("C") : QStringLiteral("P");
    const QString origen = cobro ? QStringLiteral("V") : QStringLiteral("C");
    // A document that settled no management maturity has nothing to settle here either.
    const std::vector<VencimientoSaldado> saldados = VencimientosDelDocumento(datos, cobro, linea.IdDocumento);
    if (saldados.empty())
        return;
    // The accounting transaction is started only once there is something to settle.
    datos.IBTContabilidad.ensureStarted();

    // Each management maturity settles its own accounting maturity (same invoice and number)
    // by its own amount; one settled before is left as it is.
    double resto = 0.0;
    QDate fechaResto;
    std::vector<int> sinCorrespondencia;
    // The notice names the document: told once, however many of its maturities lack a portfolio.
    bool avisadoSinCartera = false;
    for (const VencimientoSaldado& s : saldados) {
        const std::vector<VencimientoCartera> cartera = VencimientosDeFactura(datos, tipo, origen, s.idFactura);
        if (cartera.empty()) {
            // std::exchange returns the previous flag, so only the first invoice without a
            // portfolio raises the notice.
            if (!std::exchange(avisadoSinCartera, true))
                AvisarSinCartera(datos, linea, cobro);
            continue;
        }
        // An idVencimiento of 0 marks a portfolio row without maturities, so it is never taken as
        // a number match.
        const auto mismo = std::find_if(cartera.begin(), cartera.end(), [&](const VencimientoCartera& v) {
            return v.idVencimiento > 0 && v.numero == s.numero;
        });
        // The amount is pooled, the first unmatched date is kept for the pooled settlement, and
        // each invoice is listed once.
        if (mismo == cartera.end()) {
            resto += s.importe;
            if (!fechaResto.isValid())
                fechaResto = s.fecha;
            if (std::find(sinCorrespondencia.begin(), sinCorrespondencia.end(), s.idFactura) == sinCorrespondencia.end())
                sinCorrespondencia.push_back(s.idFactura);
            continue;
        }
        // A matched maturity is settled only while abierto() holds; one already settled is left as
        // it is.
        if (mismo->abierto())
            SaldarVencimiento(datos, *mismo, s.importe, s.fecha, tipo, linea);
    }
    // Nothing is left to place when every maturity matched, or when the pooled amount rounds to
    // zero cents.
    if (sinCorrespondencia.empty() || Centimos(resto) == 0)
        return;

    // What found no maturity of its number: one open maturity of those invoices for exactly
    // that amount, else the user chooses in the pending-maturities window.
    std::vector<VencimientoCartera> abiertos;
    for (const int factura : sinCorrespondencia) {
        for (VencimientoCartera& v : VencimientosDeFactura(datos, tipo, origen, factura)) {
            if (v.idVencimiento > 0 && v.abierto())
                abiertos.push_back(std::move(v));
        }
    }
    // The first open maturity whose amount equals the pool in cents is settled whole. Example:
    // with a pool of 150.00 and open maturities of 100.00 and 150.00, the 150.00 one is settled
    // and the other is untouched.
    for (const VencimientoCartera& v : abiertos) {
        if (Centimos(v.importe) == Centimos(resto)) {
            SaldarVencimiento(datos, v, v.importe, fechaResto, tipo, linea);
            return;
        }
    }
    // The window stands on the journal row of the invoice's portfolio row when the user may see
    // it, else on the collection's or payment's own row.
    const VencimientoCartera primero = VencimientosDeFactura(datos, tipo, origen, sinCorrespondencia.front()).front();
    std::optional<FilaDiario> diario;
    if (primero.idDiarioCartera > 0)
        diario = LeerDiarioPorId(datos, primero.idDiarioCartera);
    // Falls back to the journal row of the collection or payment itself when the portfolio row
    // names no journal row, or that row cannot be read.
    if (!diario)
        diario = LeerDiarioPorId(datos, idDiario);
    auto pendientes = std::make_shared<VencimientosPendientes>(datos, tipo, resto, linea, std::move(diario));
    // Candidate maturities are loaded for the portfolio row's account.
    pendientes->Cargar(primero.cuenta);
    // No candidates: the user is told the account has no portfolio (unless the account is blank),
    // and nothing is settled.
    if (pendientes->Filas().empty()) {
        if (!primero.cuenta.isEmpty())
            datos.Aviso(QStringLiteral("\t\n\t\nLa Cuenta  \"") + primero.cuenta + QStringLiteral("\"  No Tiene Cartera."));
        return;
    }
    // Answers are kept per transfer line, so a rerun of the same posting finds the person's
    // earlier choice.
    const auto eleccion = respuestas.find(linea.IdLinea);
    // No answer yet: the posting is unwound, the window is shown, and the entry is written again.
    if (eleccion == respuestas.end())
        throw PreguntaPendiente{std::move(pendientes), false};
    // An earlier choice no longer fits the maturities loaded now, so the person is asked again,
    // with the change flagged.
    if (!pendientes->Aplicar(**eleccion))
        throw PreguntaPendiente{std::move(pendientes), true};
    // The person's choice is written only after it has been applied to the freshly loaded
    // maturities.
    pendientes->Escribir();
}

} // namespace Asentra
