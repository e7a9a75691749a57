/*
 * Builds the selections of the collections transfer. DeclararSeleccion lays out the fields of the
 * selection dataset. PrepararCobros and PrepararAnticipos write the SQL text and parameters of the
 * collection-document and advance queries into an IBQuery. SqlLineasGiro gives the text that reads
 * the due dates of one collection document. Each query is assembled as a list of lines;
 * CondicionesSeleccion appends optional filter lines to its list and later binds their parameters,
 * after the text is set on the query.
 */
#include "SeleccionCobros.h"

#include "CondicionesSeleccion.h"
#include "SeleccionTerceros.h"

#include "db/IBQuery.h"
#include "db/MemoryData.h"

#include <QDateTime>
#include <QStringList>

namespace SeleccionCobros {

namespace {

// Shared by all three selects. Every line ends in a comma, so more columns must always follow it.
const char* const ColumnasCliente =
    "  CL.CODIGO AS CODIGOCLIENTE, CL.NOMBRE AS NOMBRECLIENTE,\n"
    "  CL.CUENTACONTABLE AS CUENTACONTABLECLIENTE,\n";

// The collection sheet's number of the movements (alias Movimiento), when one is chosen.
void ParteCobro(CondicionesSeleccion& Condiciones, std::optional<int> Parte,
                const QString& Movimiento = QStringLiteral("M"))
{
    // With no part chosen, neither the condition nor its parameter is added.
    if (Parte)
        Condiciones.Agregar(QStringLiteral("  AND %1.HOJA_CAJA_NUMERO = :ParteCobro").arg(Movimiento),
                            [p = *Parte](db::IBQuery& Q) {
                                Q.ParamByName(QStringLiteral("ParteCobro")).SetAsInteger(p);
                            });
}

} // namespace

void DeclararSeleccion(db::DataSet& S)
{
    using T = db::FieldType;
    // Adds a string field and returns its pointer, so a label or visibility can be chained on the
    // same line.
    const auto texto = [&S](const char* nombre, int ancho) {
        return &S.AddField(QLatin1String(nombre), T::String, ancho);
    };
    texto("CodigoSerieFactura", 4)->SetDisplayLabel(QStringLiteral("Serie"));
    texto("Numero", 15)->SetDisplayLabel(QStringLiteral("Factura"));
    S.AddField(QStringLiteral("Documento"), T::Integer);
    S.AddField(QStringLiteral("Importe"), T::Float);
    S.AddField(QStringLiteral("Procedencia"), T::SmallInt).SetVisible(false);
    S.AddField(QStringLiteral("IdDocumento"), T::Integer).SetVisible(false);
    S.AddField(QStringLiteral("FechaVtoReal"), T::DateTime).SetDisplayLabel(QStringLiteral("Fecha Vto"));
    texto("CodigoCliente", 7);
    // The FieldByName calls below rely on DeclararTercero having added the client's account and
    // name fields.
    DeclararTercero(S, Tercero::Cliente);
    // Wide enough for the client prefix and a seven-character code, so that an account the line
    // column cannot hold is refused rather than cut.
    S.FieldByName(QStringLiteral("CuentaContableCliente")).SetSize(12);
    S.FieldByName(QStringLiteral("NombreCliente")).SetSize(128);
    S.FieldByName(QStringLiteral("NombreCliente")).SetDisplayLabel(QStringLiteral("Cliente"));
    // Both banks and the company's cash-sales account are loaded but hidden.
    for (const auto& [nombre, ancho] :
         {std::pair{"CodigoBanco", 4}, std::pair{"NombreBanco", 35}, std::pair{"CuentaContableBanco", 12},
          std::pair{"CuentaContadoVentas", 10}})
        texto(nombre, ancho)->SetVisible(false);
    for (const auto& [nombre, ancho] : {std::pair{"NombreCartera", 35}, std::pair{"CuentaContableCartera", 10}})
        texto(nombre, ancho)->SetVisible(false);
    S.AddField(QStringLiteral("AnticipoExceso"), T::Float).SetVisible(false);
    S.AddField(QStringLiteral("TotalImporte"), T::Float).SetVisible(false);
    S.AddField(QStringLiteral("Divisa"), T::Integer).SetVisible(false);
    texto("Anticipo", 20);
    texto("Estado", 20)->SetVisible(false);
    texto("SeriePedido", 20)->SetVisible(false);
    S.AddField(QStringLiteral("NumeroPedido"), T::Integer).SetVisible(false);
    texto("SerieAlbaran", 20)->SetVisible(false);
    S.AddField(QStringLiteral("NumeroAlbaran"), T::Integer).SetVisible(false);
    S.AddField(QStringLiteral("RegimenCriterioCaja"), T::SmallInt).SetVisible(false);
    S.FieldByName(QStringLiteral("CuentaContableCliente")).SetVisible(false);
}

void PrepararCobros(db::IBQuery& Q, const CriteriosCobros& C, OrdenDocumentos Orden)
{
    // Documento order gives one row per document, joined to a single chosen movement; any other
    // order gives one row per movement.
    const bool porDocumento = Orden == OrdenDocumentos::Documento;
    // The pick list has a row per movement. The selection reads a document once, with its
    // first movement among those the criteria take (the earliest, the first recorded among
    // those of one date), and joins every table as an outer one, so that the documents lead
    // and the engine walks their key in order; the inner joins become conditions.
    const QString m = porDocumento ? QStringLiteral("M1") : QStringLiteral("M");
    // COALESCE keeps movements with no state, which NOT IN would otherwise drop as unknown.
    QStringList movimiento = {QStringLiteral("  AND COALESCE(%1.ESTADO, '') NOT IN ('CAA', 'CAP', 'CAL')").arg(m)};
    // The date and part conditions below are appended to movimiento, so they must be added before
    // that list is copied into sql.
    CondicionesSeleccion condicionesMovimiento(movimiento);
    condicionesMovimiento.Fechas(C.Fechas, m + QStringLiteral(".FECHAMOVIMIENTO"));
    ParteCobro(condicionesMovimiento, C.ParteCobro, m);
    // The same choice joins both the series and the portfolio.
    const QString interna = porDocumento ? QStringLiteral("LEFT JOIN") : QStringLiteral("INNER JOIN");

    QStringList sql = {
        // No DISTINCT: the loading takes each document once, from its first row, and sorting
        // the wide rows once more to merge the identical ones cost as much as the rest of the
        // select.
        QStringLiteral("SELECT D.IDDOCUMENTOSCOBRO, D.NUMERODOCUMENTO, D.FACTURAVTO,"),
        QStringLiteral("  D.FECHAVTOREAL, D.IMPORTEDOCUMENTO, D.DIVISA,"),
        QStringLiteral("  D.ANTICIPOEXCESO, D.CONTABILIZADO, S.CODIGO,"),
        QString::fromLatin1(ColumnasCliente),
        QStringLiteral("  B.CODIGO AS CODIGOBANCO, B.NOMBRE AS NOMBREBANCO,"),
        QStringLiteral("  B.CUENTACONTABLE AS CUENTACONTABLEBANCO, BM.CODIGO AS CODIGOBANCOMOVIMIENTO,"),
        QStringLiteral("  BM.NOMBRE AS NOMBREBANCOMOVIMIENTO,"),
        QStringLiteral("  BM.CUENTACONTABLE AS CUENTACONTABLEBANCOMOVIMIENTO, E.CUENTACONTADOVENTAS,"),
        QStringLiteral("  E.TRATARANTICIPOFACTURADO, C.NOMBRE AS NOMBRECARTERA,"),
        QStringLiteral("  C.CUENTACONTABLE AS CUENTACONTABLECARTERA,"),
        // The regime of the first invoice the document settles, read by the document's index
        // ("+ 0": ordered by the invoice key itself, the engine walks the whole index of due
        // dates by invoice for every document).
        QStringLiteral("  COALESCE((SELECT FIRST 1 FV.REGIMENCRITERIOCAJA_SN FROM LINEASGIROSFACTURAVENTA LG"),
        QStringLiteral("    JOIN FACTURASVENTA FV ON FV.IDFACTURASVENTA = LG.FACTURAVENTA"),
        QStringLiteral("    WHERE LG.DOCUMENTOCOBRO = D.IDDOCUMENTOSCOBRO ORDER BY FV.IDFACTURASVENTA + 0),"),
        QStringLiteral("    CL.REGIMENCRITERIOCAJA_SN) AS REGIMENCAJA"),
        QStringLiteral("FROM DOCUMENTOSCOBRO D"),
        QStringLiteral("  LEFT JOIN CLIENTES CL ON D.CLIENTEORIGEN = CL.IDCLIENTES"),
        QStringLiteral("  %1 SERIESFACTURAS S ON D.SERIEFACTURA = S.IDSERIESFACTURAS").arg(interna),
        QStringLiteral("  LEFT JOIN EMPRESAS E ON D.EMPRESA = E.IDEMPRESAS")};
    // Picks the earliest matching movement by date, then by id. A document with no movement
    // passing the conditions gets a NULL M, which the IS NOT NULL test below drops.
    if (porDocumento)
        sql << QStringLiteral("  LEFT JOIN MOVIMIENTOSCOBRO M ON M.IDMOVIMIENTOSCOBRO = (SELECT FIRST 1")
            << QStringLiteral("    M1.IDMOVIMIENTOSCOBRO FROM MOVIMIENTOSCOBRO M1")
            << QStringLiteral("    WHERE M1.DOCUMENTOORIGENCOBRO = D.IDDOCUMENTOSCOBRO") << movimiento
            << QStringLiteral("    ORDER BY M1.FECHAMOVIMIENTO, M1.IDMOVIMIENTOSCOBRO)");
    else
        sql << QStringLiteral("  INNER JOIN MOVIMIENTOSCOBRO M ON M.DOCUMENTOORIGENCOBRO = D.IDDOCUMENTOSCOBRO");
    // B is the document's remittance bank and BM is the movement's bank; both are read so the bank
    // side can be chosen from either.
    sql << QStringLiteral("  LEFT JOIN BANCOS B ON D.BANCOREMESA = B.IDBANCOS")
        << QStringLiteral("  LEFT JOIN BANCOS BM ON M.ID_BANCO = BM.IDBANCOS")
        << QStringLiteral("  %1 CARTERAS C ON D.CARTERADOCUMENTO = C.IDCARTERAS").arg(interna)
        << QStringLiteral("WHERE D.ESTADO = 'X' AND D.REMESA IS NULL AND D.NUEVODOCPORDEVOLUCION IS NULL")
        << QStringLiteral("  AND D.EMPRESA = :Empresa AND D.CONTABILIZADO = :Contabilizado");
    if (porDocumento)
        sql << QStringLiteral("  AND S.IDSERIESFACTURAS IS NOT NULL AND M.IDMOVIMIENTOSCOBRO IS NOT NULL")
            << QStringLiteral("  AND C.IDCARTERAS IS NOT NULL");
    else
        sql << movimiento;
    // A document collected in a collection part is posted by the part's window.
    sql << QStringLiteral("  AND NOT EXISTS (SELECT 1 FROM MOVIMIENTOSCOBRO MP")
        << QStringLiteral("    WHERE MP.DOCUMENTOORIGENCOBRO = D.IDDOCUMENTOSCOBRO AND MP.IDPARTEDECOBRO IS NOT NULL)");
    CondicionesSeleccion condiciones(sql);
    // These conditions land after the NOT EXISTS lines, so the ORDER BY is appended only once they
    // are all in.
    condiciones.Intervalo(C.Documentos, QStringLiteral("S.CODIGO"), QStringLiteral("D.NUMERODOCUMENTO"));
    condiciones.Rango(C.Clientes, QStringLiteral("CL.CODIGO"), QStringLiteral("Cliente"));
    condiciones.Rango(C.Carteras, QStringLiteral("C.CODIGO"), QStringLiteral("Cartera"));
    // The first row of a document is its earliest movement, the first recorded among those of
    // one date.
    sql << (porDocumento ? QStringLiteral("ORDER BY D.IDDOCUMENTOSCOBRO")
                         : QStringLiteral("ORDER BY S.CODIGO, D.NUMERODOCUMENTO, M.FECHAMOVIMIENTO, M.IDMOVIMIENTOSCOBRO"));

    // The query is closed before its text and parameters change.
    Q.Close();
    Q.SQL().SetText(sql.join(QLatin1Char('\n')));
    Q.ParamByName(QStringLiteral("Empresa")).SetAsInteger(C.IdEmpresa);
    Q.ParamByName(QStringLiteral("Contabilizado")).SetAsInteger(C.Contabilizados);
    // The movement parameters appear once in the text either way, in the subquery or in the outer
    // WHERE, so binding them once is enough.
    condicionesMovimiento.Aplicar(Q);
    condiciones.Aplicar(Q);
}

void PrepararAnticipos(db::IBQuery& Q, const CriteriosCobros& C)
{
    // SoloLibres 0 takes the A states, 1 the CA states, and any other value both.
    const QString estados = C.SoloLibres == 0   ? QStringLiteral("'AL', 'AA', 'AP'")
                            : C.SoloLibres == 1 ? QStringLiteral("'CAL', 'CAA', 'CAP'")
                                                : QStringLiteral("'AL', 'AA', 'AP', 'CAL', 'CAA', 'CAP'");
    QStringList sql = {
        QStringLiteral("SELECT M.IDMOVIMIENTOSCOBRO, M.NUMEROMOVIMIENTO, M.FECHAMOVIMIENTO,"),
        QStringLiteral("  M.IMPORTEMOVIMIENTO, M.ESTADO,"),
        QStringLiteral("  M.DOCUMENTOORIGENCOBRO, SP.CODIGO AS CODIGOSERIEPEDIDO, PV.NUMERO AS NUMEROPEDIDO,"),
        QStringLiteral("  SA.CODIGO AS CODIGOSERIEALBARAN, AV.NUMERO AS NUMEROALBARAN,"),
        QStringLiteral("  FV.NUMERO AS NUMEROFACTURA, SF.CODIGO AS SERIEFACTURA,"),
        QString::fromLatin1(ColumnasCliente),
        QStringLiteral("  B.CODIGO AS CODIGOBANCO, B.NOMBRE AS NOMBREBANCO,"),
        QStringLiteral("  B.CUENTACONTABLE AS CUENTACONTABLEBANCO, E.CUENTACONTADOVENTAS, E.PREFIJOANTICIPOS,"),
        QStringLiteral("  COALESCE(FV.REGIMENCRITERIOCAJA_SN, CL.REGIMENCRITERIOCAJA_SN) AS REGIMENCAJA"),
        QStringLiteral("FROM MOVIMIENTOSCOBRO M"),
        QStringLiteral("  LEFT JOIN CLIENTES CL ON M.CLIENTEORIGEN = CL.IDCLIENTES"),
        QStringLiteral("  LEFT JOIN BANCOS B ON M.ID_BANCO = B.IDBANCOS"),
        QStringLiteral("  LEFT JOIN EMPRESAS E ON M.EMPRESA = E.IDEMPRESAS"),
        QStringLiteral("  LEFT JOIN PEDIDOSVENTA PV ON M.PEDIDOORIGEN = PV.IDPEDIDOSVENTA"),
        QStringLiteral("  LEFT JOIN SERIESDOCUMENTOS SP ON PV.SERIE = SP.IDSERIESDOCUMENTOS"),
        QStringLiteral("  LEFT JOIN ALBARANESVENTA AV ON M.ALBARANORIGEN = AV.IDALBARANESVENTA"),
        QStringLiteral("  LEFT JOIN SERIESDOCUMENTOS SA ON AV.SERIE = SA.IDSERIESDOCUMENTOS"),
        QStringLiteral("  LEFT JOIN FACTURASVENTA FV ON M.FACTURALIQUIDACION = FV.IDFACTURASVENTA"),
        QStringLiteral("  LEFT JOIN SERIESFACTURAS SF ON FV.SERIEFACTURA = SF.IDSERIESFACTURAS"),
        QStringLiteral("WHERE M.EMPRESA = :Empresa AND M.ESTADO IN (%1)").arg(estados),
        C.AnticiposContabilizados == 0 ? QStringLiteral("  AND M.CONTABILIZADO IS NULL")
                                       : QStringLiteral("  AND M.CONTABILIZADO = 'C'")};
    CondicionesSeleccion condiciones(sql);
    condiciones.Fechas(C.FechasAnticipos, QStringLiteral("M.FECHAMOVIMIENTO"));
    // Uses the default alias M, the only movement alias of this select.
    ParteCobro(condiciones, C.ParteCobro);
    condiciones.Rango(C.ClientesAnticipos, QStringLiteral("CL.CODIGO"), QStringLiteral("Cliente"));
    condiciones.Rango(C.Bancos, QStringLiteral("B.CODIGO"), QStringLiteral("Banco"));
    // By the document the selection files an advance under (SeleccionCobros::Abrir): its
    // collection document, or the movement itself when it is free.
    sql << QStringLiteral("ORDER BY CASE WHEN COALESCE(M.DOCUMENTOORIGENCOBRO, 0) < 1")
        << QStringLiteral("  THEN M.IDMOVIMIENTOSCOBRO ELSE M.DOCUMENTOORIGENCOBRO END, M.IDMOVIMIENTOSCOBRO");

    Q.Close();
    Q.SQL().SetText(sql.join(QLatin1Char('\n')));
    Q.ParamByName(QStringLiteral("Empresa")).SetAsInteger(C.IdEmpresa);
    condiciones.Aplicar(Q);
}

// One parameter, :ParDocumentoCobro, selects the document. The inner join to CARTERAS leaves out
// invoices without a portfolio, while the left join keeps invoices without a client.
QString SqlLineasGiro()
{
    return QStringLiteral(
        "SELECT DISTINCT FV.IDFACTURASVENTA, S.CODIGO, FV.NUMERO,\n"
        "  FV.REGIMENCRITERIOCAJA_SN, LG.FECHAVTO, LG.IMPORTEVTO, LG.NUMEROVTO,\n%1"
        "  C.NOMBRE AS NOMBRECARTERA, C.CUENTACONTABLE AS CUENTACONTABLECARTERA\n"
        "FROM FACTURASVENTA FV\n"
        "  JOIN LINEASGIROSFACTURAVENTA LG ON LG.FACTURAVENTA = FV.IDFACTURASVENTA\n"
        "  JOIN SERIESFACTURAS S ON FV.SERIEFACTURA = S.IDSERIESFACTURAS\n"
        "  LEFT JOIN CLIENTES CL ON FV.CLIENTE = CL.IDCLIENTES\n"
        "  INNER JOIN CARTERAS C ON FV.CARTERA = C.IDCARTERAS\n"
        "WHERE LG.DOCUMENTOCOBRO = :ParDocumentoCobro\n"
        "ORDER BY S.CODIGO, FV.NUMERO, LG.NUMEROVTO")
        .arg(QString::fromLatin1(ColumnasCliente));
}

} // namespace SeleccionCobros
