#include "LibroCaja.h"

#include "Cartera.h"
#include "DosEjercicios.h"
#include "ModuloDatos.h"
#include "Reintentos.h"
#include "TransaccionUnica.h"

#include "fb/Error.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace Asentra {

namespace {

// A collection's or payment's entry in TDatos::LiquidadoCaja.
QString ClaveLiquidado(const QString& origen, int idDocumento)
{
    return origen + QLatin1Char('\x1f') + QString::number(idDocumento);
}

// Attempts at a register number when another posting took the same one meanwhile.
constexpr int kIntentosRegistro = 5;

double euros(qint64 centimos) { return static_cast<double>(centimos) / 100.0; }
qint64 signo(qint64 v) { return v < 0 ? -1 : 1; }

// An invoice (or the advance itself) and the part of the money that settled it.
struct DocumentoCaja {
    int id = 0;
    qint64 parte = 0;   // cents, without sign
};

// A VAT base of a document's record.
struct BaseCaja {
    int idBase = 0;
    int idLibroIva = 0;
    int idCuentaAuxiliar = 0;
    QDate fechaFactura;
    double porcentajeIva = 0.0;
    double porcentajeRecargo = 0.0;
    qint64 pendiente = 0;
    qint64 cobrado = 0;
    qint64 retencionRegistro = 0;   // withholding of the base's record
};

// An invoice's bases as one: what they add up to (bases, VAT and surcharge), what is pending of
// that, and the withholding its records deduct from what the party pays.
struct TotalesFactura {
    qint64 bruto = 0;
    qint64 pendiente = 0;
    qint64 retencion = 0;
};

TotalesFactura Totales(const std::vector<BaseCaja>& bases)
{
    TotalesFactura t;
    std::vector<int> registros;
    for (const BaseCaja& b : bases) {
        t.bruto += b.pendiente + b.cobrado;
        t.pendiente += b.pendiente;
        if (std::find(registros.begin(), registros.end(), b.idLibroIva) == registros.end()) {
            registros.push_back(b.idLibroIva);
            t.retencion += std::llabs(b.retencionRegistro);
        }
    }
    t.retencion *= signo(t.bruto);
    return t;
}

// The money paid for an invoice is net of its withholding, its bases and VAT are not: the
// settled share is the money over the net total, applied to the gross. Paying all that is
// pending settles all that is pending, whatever the rounding of earlier shares.
qint64 ImporteBruto(qint64 parte, const TotalesFactura& t)
{
    const qint64 neto = t.bruto - t.retencion;
    if (t.retencion == 0 || neto == 0 || t.bruto == 0)
        return parte;
    const double proporcion = static_cast<double>(t.bruto) / static_cast<double>(neto);
    const qint64 pendienteNeto = std::llround(static_cast<double>(t.pendiente) / proporcion);
    if (t.pendiente != 0 && (parte > 0) == (t.pendiente > 0) && std::llabs(parte) >= std::llabs(pendienteNeto))
        return t.pendiente;
    return std::llround(static_cast<double>(parte) * proporcion);
}

std::vector<DocumentoCaja> LeerDocumentos(db::IBSQL& q)
{
    std::vector<DocumentoCaja> r;
    for (; !q.Eof(); q.Next()) {
        if (q.FieldByName(QStringLiteral("IDDOCUMENTO")).IsNull())
            continue;
        r.push_back({q.FieldByName(QStringLiteral("IDDOCUMENTO")).AsInteger(),
                     std::llabs(Centimos(q.FieldByName(QStringLiteral("IMPORTE")).AsFloat()))});
    }
    q.Close();
    return r;
}

// The documents whose VAT the money settles, in the order management lists them, each with the
// part of the money that went to it. Grouped by "+ 0": grouped by the invoice column itself, the
// engine walks the whole invoice index in order for every document instead of reading its rows
// by the document's index.
std::vector<DocumentoCaja> DocumentosCaja(TDatos& datos, const QString& origen, int idDocumento, qint64 importe)
{
    const Parametros p{{QStringLiteral("PARIDDOCUMENTO"), idDocumento}};
    if (origen == u"AN")
        return {{idDocumento, std::llabs(importe)}};
    if (origen == u"PA")
        return LeerDocumentos(datos.gestion(
            QStringLiteral("SELECT FACTURA + 0 AS IDDOCUMENTO, SUM(IMPORTEPREVISION) AS IMPORTE FROM PREVISIONESPAGO "
                           "WHERE (DOCUMENTOPAGO = :PARIDDOCUMENTO) GROUP BY 1 "
                           "ORDER BY MIN(IDPREVISIONESPAGO)"),
            p));
    std::vector<DocumentoCaja> r = LeerDocumentos(datos.gestion(
        QStringLiteral("SELECT FACTURAVENTA + 0 AS IDDOCUMENTO, SUM(IMPORTEVTO) AS IMPORTE FROM LINEASGIROSFACTURAVENTA "
                       "WHERE (DOCUMENTOCOBRO = :PARIDDOCUMENTO) GROUP BY 1 "
                       "ORDER BY MIN(IDLINEASGIROSFACTURAVENTA)"),
        p));
    if (!r.empty())
        return r;
    // A document that returns an earlier collection: the invoices that collection settled.
    return LeerDocumentos(datos.gestion(
        QStringLiteral("SELECT L.FACTURAVENTA AS IDDOCUMENTO, SUM(L.IMPORTEVTO) AS IMPORTE FROM DOCUMENTOSCOBRO D "
                       "LEFT OUTER JOIN MOVIMIENTOSCOBRO M ON (M.IDMOVIMIENTOSCOBRO = D.MOVIMIENTODEVOLUCION) "
                       "LEFT OUTER JOIN LINEASGIROSFACTURAVENTA L ON (M.DOCUMENTOORIGENCOBRO = L.DOCUMENTOCOBRO) "
                       "WHERE (D.IDDOCUMENTOSCOBRO = :PARIDDOCUMENTO) GROUP BY L.FACTURAVENTA "
                       "ORDER BY MIN(L.IDLINEASGIROSFACTURAVENTA)"),
        p));
}

// Bases of the record of a document. Invoices and advances number their ids apart and both
// charge VAT: an advance takes only the records its own journal rows made, a collection none of
// them; purchases and shipping expenses are told apart the same way.
QString SqlBases(const QString& origen)
{
    QString procedencia;
    if (origen == u"AN")
        procedencia = QStringLiteral("(D.ORIGEN_DIA = 'AN')");
    else if (origen == u"PA")
        procedencia = QStringLiteral("((D.ORIGEN_DIA IS NULL) OR (D.ORIGEN_DIA <> 'I'))");
    else
        procedencia = QStringLiteral("((D.ORIGEN_DIA IS NULL) OR (D.ORIGEN_DIA <> 'AN'))");
    return QStringLiteral(
               "SELECT B.IDBASESLIBROIVA_BIVA, B.PORCENTAJEIVA_BIVA, B.PORCENTAJERECARGO_BIVA, "
               "COALESCE(B.BASEIMPONIBLE_BIVA, 0) + COALESCE(B.IMPORTEIVA_BIVA, 0) + COALESCE(B.IMPORTERECARGO_BIVA, 0) "
               "- COALESCE(B.IMPORTE_COBRADO_PAGADO_BIVA, 0) AS PEDIENTECOBRO, "
               "COALESCE(B.IMPORTE_COBRADO_PAGADO_BIVA, 0) AS COBRADO, "
               "L.IDLIBROIVA_LIVA, L.ID_CUENTAAUXILIAR_LIVA, L.FECHAFACTURA_LIVA, "
               "COALESCE(L.IMPORTERETENCION_LIVA, 0) AS RETENCION "
               "FROM BASESLIBROIVA B INNER JOIN LIBROIVA L ON (B.ID_LIBROIVA_BIVA = L.IDLIBROIVA_LIVA) "
               "LEFT OUTER JOIN DIARIO D ON (L.ID_DIARIO_LIVA = D.IDDIARIO_DIA) "
               "WHERE (L.IDDOCUMENTO_LIVA = :PARIDDOCUMENTO) AND (L.SOPOR_REPER_LIVA = :PARSOPORREPER) AND ")
           + procedencia
           + (origen == u"PA" ? QStringLiteral(" ORDER BY B.PORCENTAJEIVA_BIVA DESC, B.IDBASESLIBROIVA_BIVA")
                              : QStringLiteral(" ORDER BY B.PORCENTAJEIVA_BIVA ASC, B.IDBASESLIBROIVA_BIVA"));
}

std::vector<BaseCaja> LeerBases(db::IBSQL& q)
{
    std::vector<BaseCaja> r;
    for (; !q.Eof(); q.Next()) {
        BaseCaja b;
        b.idBase = q.FieldByName(QStringLiteral("IDBASESLIBROIVA_BIVA")).AsInteger();
        b.idLibroIva = q.FieldByName(QStringLiteral("IDLIBROIVA_LIVA")).AsInteger();
        b.idCuentaAuxiliar = q.FieldByName(QStringLiteral("ID_CUENTAAUXILIAR_LIVA")).AsInteger();
        b.fechaFactura = q.FieldByName(QStringLiteral("FECHAFACTURA_LIVA")).AsDate();
        b.porcentajeIva = q.FieldByName(QStringLiteral("PORCENTAJEIVA_BIVA")).AsFloat();
        b.porcentajeRecargo = q.FieldByName(QStringLiteral("PORCENTAJERECARGO_BIVA")).AsFloat();
        b.pendiente = Centimos(q.FieldByName(QStringLiteral("PEDIENTECOBRO")).AsFloat());
        b.cobrado = Centimos(q.FieldByName(QStringLiteral("COBRADO")).AsFloat());
        b.retencionRegistro = Centimos(q.FieldByName(QStringLiteral("RETENCION")).AsFloat());
        r.push_back(b);
    }
    q.Close();
    return r;
}

// What of `resto` falls on the base: a collection or payment at most what is pending on it, a
// refund (the other sign) at most what was collected on it; 0 when it takes nothing.
qint64 ImporteDeBase(const BaseCaja& b, qint64 resto)
{
    qint64 limite = 0;
    if (b.pendiente != 0 && (b.pendiente > 0) == (resto > 0))
        limite = std::llabs(b.pendiente);
    else if (b.cobrado != 0 && (b.cobrado > 0) != (resto > 0))
        limite = std::llabs(b.cobrado);
    return signo(resto) * std::min(std::llabs(resto), limite);
}

// A statement on the previous fiscal year's database, which the data module does not keep.
std::unique_ptr<db::IBSQL> EnEjercicioAnterior(TDatos& datos, const QString& sql, const Parametros& parametros)
{
    auto q = std::make_unique<db::IBSQL>();
    q->SetDatabase(&datos.IBDContabilidadN1);
    q->SetTransaction(&datos.IBTContabilidadN1);
    q->SQL().SetText(sql);
    for (const auto& [nombre, valor] : parametros)
        q->ParamByName(nombre).SetValue(valor);
    datos.IBTContabilidadN1.ensureStarted();
    q->ExecQuery();
    return q;
}

// Collected amount and flag of a base of the previous year, as booking the row does in the
// current year's database.
void ActualizarBaseAnterior(TDatos& datos, int idBase, qint64 importe)
{
    EnEjercicioAnterior(
        datos,
        QStringLiteral("UPDATE BASESLIBROIVA SET IMPORTE_COBRADO_PAGADO_BIVA = ROUND(COALESCE(IMPORTE_COBRADO_PAGADO_BIVA, 0) + :IMPORTE, 2), "
                       "COBRADA_PAGADASN_BIVA = CASE WHEN ABS(COALESCE(BASEIMPONIBLE_BIVA, 0) + COALESCE(IMPORTEIVA_BIVA, 0) "
                       "+ COALESCE(IMPORTERECARGO_BIVA, 0) - COALESCE(IMPORTE_COBRADO_PAGADO_BIVA, 0) - :IMPORTE) < 0.005 "
                       "THEN 1 ELSE 0 END WHERE (IDBASESLIBROIVA_BIVA = :ID)"),
        {{QStringLiteral("IMPORTE"), euros(importe)}, {QStringLiteral("ID"), idBase}});
}

// One cash-book row: what the money covers of one base.
struct FilaCaja {
    QString soporRepercutido;
    QDate fecha;
    QString concepto;
    int idDiario = 0;
    int idDocumento = 0;
    double total = 0.0;
    double base = 0.0;
    double iva = 0.0;
    double recargo = 0.0;
};

// Splits `total` into base, VAT and surcharge of the base's rates; the rounding difference goes
// to the base, so that the three add up to the total.
void Repartir(FilaCaja& fila, const BaseCaja& base, int decimales)
{
    const double total = fila.total;
    fila.base = TDatos::Redondear(total / ((base.porcentajeIva + base.porcentajeRecargo) / 100.0 + 1.0), 2);
    fila.iva = TDatos::Redondear(fila.base * base.porcentajeIva / 100.0, 2);
    fila.recargo = TDatos::Redondear(fila.base * base.porcentajeRecargo / 100.0, decimales);
    const double diferencia = TDatos::Redondear(total - (fila.recargo + fila.base + fila.iva), decimales);
    if (diferencia != 0.0)
        fila.base = TDatos::Redondear(fila.base + diferencia, 2);
}

// Inserts the row under the next register number: the largest plus 1, as the accounting
// program numbers its book.
void InsertarFilaCaja(TDatos& datos, const FilaCaja& fila, const BaseCaja& base, bool anterior)
{
    db::IBSQL& c = datos.contabilidad(QStringLiteral("SELECT MAX(NUMEROREGISTRO_LCAJA) AS CONTADOR FROM LIBROCAJA"));
    const int registro = c.FieldByName(QStringLiteral("CONTADOR")).AsInteger() + 1;
    c.Close();
    datos.contabilidad(
        QStringLiteral(
            "INSERT INTO LIBROCAJA (IDLIBROCAJA_LCAJA, NUMEROREGISTRO_LCAJA, SOPOR_REPER_LCAJA, "
            "FECHACOBRO_LCAJA, CONCEPTOCOBRO_LCAJA, ID_DIARIO_LCAJA, ID_DOCUMENTO_LCAJA, "
            "ID_CUENTAAUXILIAR_LCAJA, ID_LIBROIVA_LCAJA, ID_BASELIBROIVA_LCAJA, PORCENTAJEIVA_LCAJA, "
            "PORCENTAJERECARGO_LCAJA, TOTALIMPORTE_LCAJA, BASEIMPONIBLE_LCAJA, IMPORTEIVA_LCAJA, "
            "IMPORTERECARGO_LCAJA, IMPORTERETENCION_LCAJA, ES_IRPF_SN_LCAJA, BLOQUEADOSN_LCAJA, "
            "USUARIOALTA_LCAJA, FECHAALTA_LCAJA) VALUES (GEN_ID(GENIDLIBROCAJA, 1), :REGISTRO, "
            ":SOPORREPER, :FECHA, :CONCEPTO, :IDDIARIO, :IDDOCUMENTO, :IDCUENTA, :IDLIBROIVA, "
            ":IDBASE, :PORCENTAJEIVA, :PORCENTAJERECARGO, :TOTAL, :BASE, :IVA, :RECARGO, 0, 0, 0, "
            ":USUARIO, :FECHAALTA)"),
        {{QStringLiteral("REGISTRO"), registro},
         {QStringLiteral("SOPORREPER"), fila.soporRepercutido},
         {QStringLiteral("FECHA"), fila.fecha},
         {QStringLiteral("CONCEPTO"), fila.concepto},
         {QStringLiteral("IDDIARIO"), fila.idDiario},
         {QStringLiteral("IDDOCUMENTO"), fila.idDocumento},
         {QStringLiteral("IDCUENTA"), base.idCuentaAuxiliar > 0 ? QVariant(base.idCuentaAuxiliar) : QVariant()},
         // A base of the previous year is no row of this year's book.
         {QStringLiteral("IDLIBROIVA"), anterior ? QVariant() : QVariant(base.idLibroIva)},
         {QStringLiteral("IDBASE"), anterior ? QVariant() : QVariant(base.idBase)},
         {QStringLiteral("PORCENTAJEIVA"), base.porcentajeIva},
         {QStringLiteral("PORCENTAJERECARGO"), base.porcentajeRecargo},
         {QStringLiteral("TOTAL"), fila.total},
         {QStringLiteral("BASE"), fila.base},
         {QStringLiteral("IVA"), fila.iva},
         {QStringLiteral("RECARGO"), fila.recargo},
         {QStringLiteral("USUARIO"), datos.UsuarioActivo},
         {QStringLiteral("FECHAALTA"), QDateTime::currentDateTime()}});
}

// Writes the row (with the previous year's base when `anterior`) and commits it unless a
// transaction holds it; both years' writes commit as one (TransaccionUnica). A number another
// posting took meanwhile is taken again a few times: a failed insert undoes itself and the
// transaction goes on. Throws fb::Error.
void EscribirFilaCaja(TDatos& datos, const FilaCaja& fila, const BaseCaja& base, bool anterior)
{
    std::optional<TransaccionUnica> propia;
    if (datos.RetenerConfirmaciones == 0)
        propia.emplace(datos);
    for (int intento = 1;; ++intento) {
        try {
            InsertarFilaCaja(datos, fila, base, anterior);
            break;
        } catch (const fb::Error& e) {
            if (!EsClaveDuplicada(e.code()) || intento >= kIntentosRegistro)
                throw;
        }
    }
    if (anterior) {
        ActualizarBaseAnterior(datos, base.idBase, Centimos(fila.total));
        datos.DiarioConEjercicioAnterior = fila.idDiario;
    }
    if (propia)
        propia->Confirmar();
}

} // namespace

double CalcularCobroRECC(TDatos& datos, int IdDocumentoCobro)
{
    datos.ConceptoDelCobroRECC.clear();
    db::IBSQL& q = datos.gestion(
        QStringLiteral("SELECT SF.CODIGO, F.NUMERO, SUM(L.IMPORTEVTO) AS IMPORTECOBRADO "
                       "FROM LINEASGIROSFACTURAVENTA L "
                       "INNER JOIN FACTURASVENTA F ON (L.FACTURAVENTA = F.IDFACTURASVENTA) "
                       "INNER JOIN SERIESFACTURAS SF ON (F.SERIEFACTURA = SF.IDSERIESFACTURAS) "
                       "WHERE (L.ESTADO = 'X') AND (L.DOCUMENTOCOBRO = :ParIdDocumentoCobro) "
                       "AND (F.FECHAALTAFACTURA >= :ParFechaInicialRecc) "
                       "GROUP BY SF.CODIGO, F.NUMERO ORDER BY SF.CODIGO, F.NUMERO"),
        {{QStringLiteral("ParIdDocumentoCobro"), IdDocumentoCobro},
         {QStringLiteral("ParFechaInicialRecc"),
          datos.FechaInicialAcogidoRECC.isValid() ? datos.FechaInicialAcogidoRECC : QDate(1900, 1, 1)}});
    QStringList facturas;
    double total = 0.0;
    for (; !q.Eof(); q.Next()) {
        facturas << q.FieldByName(QStringLiteral("CODIGO")).AsString().trimmed() + QLatin1Char('/')
                        + q.FieldByName(QStringLiteral("NUMERO")).AsString().trimmed();
        total += q.FieldByName(QStringLiteral("IMPORTECOBRADO")).AsFloat();
    }
    q.Close();
    if (!facturas.isEmpty())
        datos.ConceptoDelCobroRECC = (facturas.size() == 1 ? QStringLiteral("Cobro Fact. ") : QStringLiteral("Cobro Facts. "))
                               + facturas.join(QStringLiteral(", "));
    return total;
}

void InsertarLibroCaja(TDatos& datos, int Linea, int Asiento, int IdDocumento, const QString& origen,
                       const QString& concepto, const QString& nombreCuenta, double importe)
{
    datos.IBTContabilidad.ensureStarted();
    datos.ConfirmarContabilidad();
    const std::optional<FilaDiario> diario = LeerDiarioImp(datos, Asiento, Linea);
    datos.ConceptoDelCobroRECC.clear();
    if (!diario)
        return;
    qint64 resto = Centimos(importe);
    if (origen == u"CO") {
        // The concept names the invoices under the regime. Their amount needs no cut of the
        // money: an invoice issued before the regime takes its own part below and writes nothing.
        CalcularCobroRECC(datos, IdDocumento);
        datos.ConceptoDelCobroRECC = (datos.ConceptoDelCobroRECC + QLatin1Char(' ') + nombreCuenta).left(100);
    }
    FilaCaja fila;
    fila.soporRepercutido = origen == u"PA" ? QStringLiteral("S") : QStringLiteral("R");
    fila.fecha = diario->fecha;
    fila.concepto = (datos.ConceptoDelCobroRECC.isEmpty() ? concepto : datos.ConceptoDelCobroRECC).left(100);
    fila.idDiario = diario->idDiario;
    fila.idDocumento = IdDocumento;

    // An advance settles its own record only; a collection or payment at most its maturities.
    QHash<int, qint64> propio;
    const QString clave = ClaveLiquidado(origen, IdDocumento);
    if (origen != u"AN") {
        const auto antes = datos.LiquidadoCaja.constFind(clave);
        datos.AlDeshacer([&datos, clave, antes = antes == datos.LiquidadoCaja.cend()
                                                     ? std::optional<QHash<int, qint64>>()
                                                     : std::optional<QHash<int, qint64>>(*antes)] {
            if (antes)
                datos.LiquidadoCaja.insert(clave, *antes);
            else
                datos.LiquidadoCaja.remove(clave);
        });
    }
    QHash<int, qint64>& liquidado = origen == u"AN" ? propio : datos.LiquidadoCaja[clave];
    for (const DocumentoCaja& documento : DocumentosCaja(datos, origen, IdDocumento, resto)) {
        if (resto == 0)
            break;
        // Each invoice's bases receive the part of the money that settled that invoice, less
        // what the document's earlier lines took of it.
        const qint64 disponible = std::max<qint64>(0, documento.parte - liquidado.value(documento.id));
        const qint64 neto = signo(resto) * std::min(std::llabs(resto), disponible);
        resto -= neto;
        liquidado[documento.id] += std::llabs(neto);
        if (neto == 0)
            continue;

        const Parametros p{{QStringLiteral("PARIDDOCUMENTO"), documento.id},
                           {QStringLiteral("PARSOPORREPER"), fila.soporRepercutido}};
        std::vector<BaseCaja> bases = LeerBases(datos.contabilidad(SqlBases(origen), p));
        const bool anterior = bases.empty() && datos.IBDContabilidadN1.Connected();
        if (anterior) {
            // Read and settled in turn with a call posting straight into that year.
            BloquearEjercicioAnterior(datos);
            bases = LeerBases(*EnEjercicioAnterior(datos, SqlBases(origen), p));
        }
        qint64 parte = ImporteBruto(neto, Totales(bases));

        for (const BaseCaja& base : bases) {
            if (parte == 0)
                break;
            if (datos.FechaInicialAcogidoRECC.isValid() && base.fechaFactura < datos.FechaInicialAcogidoRECC)
                continue;
            const qint64 t = ImporteDeBase(base, parte);
            if (t == 0)
                continue;
            fila.total = euros(t);
            Repartir(fila, base, datos.Decimales);
            try {
                EscribirFilaCaja(datos, fila, base, anterior);
                parte -= t;
            } catch (const fb::Error& e) {
                // The base keeps what it had; the money goes on to the next one.
                datos.DeshacerEscritura();
                datos.Aviso(QStringLiteral("Error en la carga del Libro de Caja.\r\n") + e.message());
            }
        }
    }
}

} // namespace Asentra
