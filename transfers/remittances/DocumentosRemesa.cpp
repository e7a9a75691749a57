/*
 * Reads, from the given database and transaction, the remittance of collections, the remittance of
 * payments or the collection part a run posts, together with its documents. sqlRemesa gives the
 * one header row that Remesa reads. SqlDocumentosRemesa::De splits the documents' query into its
 * pieces: Completa joins them with every party column for the grid and the writers, and Leidas
 * joins the narrower columns a run reads and ends the order with the key. Documentos reads those
 * rows forward once and, when asked for the breakdown, puts a grouped document's invoice due dates
 * from desglose in its place. It then sorts the rows stably into posting order. Every query
 * restricts to the company id given at construction through :Empresa.
 */
#include "DocumentosRemesa.h"

#include "db/IBQuery.h"
#include "db/IBSQL.h"

#include <algorithm>
#include <iterator>
#include <type_traits>
#include <utility>

namespace {

// Any party other than a customer takes the supplier suffix; the column helpers and
// ColumnasTercero must use the same suffix, or FieldByName finds no column.
QString sufijo(const LadoRemesa& Lado)
{
    return Lado.Parte == Tercero::Cliente ? QStringLiteral("CLIENTE") : QStringLiteral("PROVEEDOR");
}

// The party columns a run reads (CODIGOCLIENTE, NOMBRECLIENTE, CUENTACONTABLECLIENTE).
QString columnasTerceroLeidas(const QString& Alias, const QString& Sufijo)
{
    // %1 is the table alias and %2 the suffix: ("C", "CLIENTE") gives "C.CODIGO AS CODIGOCLIENTE,
    // C.NOMBRE AS NOMBRECLIENTE, C.CUENTACONTABLE AS CUENTACONTABLECLIENTE".
    return QStringLiteral("  %1.CODIGO AS CODIGO%2, %1.NOMBRE AS NOMBRE%2,\n"
                          "  %1.CUENTACONTABLE AS CUENTACONTABLE%2")
        .arg(Alias, Sufijo);
}

// The party columns under the names the grid and the writers read (NIFCLIENTE…).
QString columnasTercero(const QString& Alias, const QString& Sufijo)
{
    // The three read columns plus the tax id and address columns; the run's narrower query
    // (Leidas) leaves these out.
    return columnasTerceroLeidas(Alias, Sufijo)
           + QStringLiteral(", %1.NIF AS NIF%2,\n"
                            "  %1.DIRECCION AS DOMICILIO%2, %1.LOCALIDAD AS LOCALIDAD%2,\n"
                            "  %1.PROVINCIA AS PROVINCIA%2, %1.CODIGOPOSTAL AS CODIGOPOSTAL%2")
                 .arg(Alias, Sufijo);
}

// The cash-basis mark of the invoices a document settles (column CRITERIOCAJA).
QString columnaCriterioCaja(ClaseRemesa Clase)
{
    // MAX over the invoices the document settles, so the highest mark among them decides. A
    // document that settles no invoice gives NULL, which enteroONulo keeps unset and the party
    // line stores as 0. Payments look through PREVISIONESPAGO; collections and collection parts
    // look through LINEASGIROSFACTURAVENTA.
    return Clase == ClaseRemesa::Pagos
               ? QStringLiteral(
                   ",\n  (SELECT MAX(F.REGIMENCRITERIOCAJA_SN) FROM PREVISIONESPAGO PR\n"
                   "    INNER JOIN FACTURASCOMPRA F ON (F.IDFACTURASCOMPRA = PR.FACTURA)\n"
                   "    WHERE PR.DOCUMENTOPAGO = D.IDDOCUMENTOSPAGO) AS CRITERIOCAJA")
               : QStringLiteral(
                   ",\n  (SELECT MAX(F.REGIMENCRITERIOCAJA_SN) FROM LINEASGIROSFACTURAVENTA G\n"
                   "    INNER JOIN FACTURASVENTA F ON (F.IDFACTURASVENTA = G.FACTURAVENTA)\n"
                   "    WHERE G.DOCUMENTOCOBRO = D.IDDOCUMENTOSCOBRO) AS CRITERIOCAJA");
}

QString texto(const db::DataSet& q, const QString& campo) { return q.FieldByName(campo).AsString(); }

template <class Campo>
std::optional<int> enteroONulo(const Campo& f)
{
    // A NULL column becomes an empty optional instead of whatever AsInteger returns for NULL.
    return f.IsNull() ? std::nullopt : std::optional<int>(f.AsInteger());
}

// The party columns of an open query or cursor (suffix "CLIENTE" or "PROVEEDOR"), found by
// name once.
template <class Origen>
class ColumnasTercero {
public:
    using Campo = std::remove_cvref_t<decltype(std::declval<const Origen&>().FieldByName(QString()))>;

    // The field objects are looked up by name once and kept by reference, so the query or cursor
    // must stay open, with its fields in place, for as long as Leer is called row after row. Campo
    // is deduced from FieldByName, so one template serves both an IBSQL cursor and a DataSet.
    ColumnasTercero(const Origen& q, const QString& s)
        : m_codigo(q.FieldByName(QStringLiteral("CODIGO") + s)),
          m_nombre(q.FieldByName(QStringLiteral("NOMBRE") + s)),
          m_cuenta(q.FieldByName(QStringLiteral("CUENTACONTABLE") + s))
    {
    }

    // Only the code column is tested: a LEFT JOIN that found no party leaves it NULL.
    bool Nulo() const { return m_codigo.IsNull(); }
    void Leer(DocumentoRemesa& d) const
    {
        d.CodigoTercero = m_codigo.AsString();
        d.NombreTercero = m_nombre.AsString();
        // Trimmed so that an account of blanks reads as empty, and the line builder then falls
        // back to the party prefix plus the party code.
        d.CuentaContableTercero = m_cuenta.AsString().trimmed();
    }

private:
    const Campo& m_codigo;
    const Campo& m_nombre;
    const Campo& m_cuenta;
};

// Returns at most one row. The EXISTS keeps out a remittance or part with no document or movement
// of this company, so Remesa returns nothing for it. A part has no number of its own, so it reads
// its id as NUMERO, and its portfolio columns are typed NULLs so that the same names can be read.
// A bank or portfolio that is missing leaves its columns NULL through the LEFT JOIN.
QString sqlRemesa(ClaseRemesa Clase)
{
    switch (Clase) {
    case ClaseRemesa::Pagos:
        return QStringLiteral(
            "SELECT R.IDREMESASPAGO AS ID, R.NUMERO, R.TOTALREMESA AS TOTAL,\n"
            "  R.FECHA_CONFIRMACION AS FECHA, R.BANCOREMESA AS IDBANCO,\n"
            "  R.TRASPASADACONTABILIDAD, B.CODIGO AS CODIGOBANCO, B.NOMBRE AS NOMBREBANCO,\n"
            "  B.CUENTACONTABLE AS CUENTABANCO, CA.CODIGO AS CODIGOCARTERA,\n"
            "  CA.NOMBRE AS NOMBRECARTERA\n"
            "FROM REMESASPAGO R\n"
            "LEFT JOIN BANCOS B ON (R.BANCOREMESA = B.IDBANCOS)\n"
            "LEFT JOIN CARTERAS CA ON (R.CARTERAREMESA = CA.IDCARTERAS)\n"
            "WHERE (R.IDREMESASPAGO = :Remesa) AND EXISTS (SELECT 1 FROM DOCUMENTOSPAGO D\n"
            "  WHERE (D.REMESA = R.IDREMESASPAGO) AND (D.EMPRESA = :Empresa))");
    case ClaseRemesa::ParteCobro:
        return QStringLiteral(
            "SELECT P.IDPARTESDECOBRO AS ID, P.IDPARTESDECOBRO AS NUMERO, P.TOTALCOBRO AS TOTAL,\n"
            "  P.FECHACOBRO AS FECHA, P.IDBANCO, P.TRASPASADACONTABILIDAD,\n"
            "  B.CODIGO AS CODIGOBANCO, B.NOMBRE AS NOMBREBANCO,\n"
            "  P.CUENTACONTABLE AS CUENTABANCO, CAST(NULL AS VARCHAR(4)) AS CODIGOCARTERA,\n"
            "  CAST(NULL AS VARCHAR(35)) AS NOMBRECARTERA\n"
            "FROM PARTESDECOBRO P\n"
            "LEFT JOIN BANCOS B ON (P.IDBANCO = B.IDBANCOS)\n"
            "WHERE (P.IDPARTESDECOBRO = :Remesa) AND EXISTS (SELECT 1 FROM MOVIMIENTOSCOBRO M\n"
            "  WHERE (M.IDPARTEDECOBRO = P.IDPARTESDECOBRO) AND (M.EMPRESA = :Empresa))");
    // Collections fall out of the switch to the final return, which also serves any value the
    // switch does not name.
    case ClaseRemesa::Cobros:
        break;
    }
    return QStringLiteral(
        "SELECT R.IDREMESAS AS ID, R.NUMERO, R.TOTALREMESA AS TOTAL,\n"
        "  R.FECHA_CONTABILIZACION AS FECHA, R.BANCOREMESA AS IDBANCO,\n"
        "  R.TRASPASADACONTABILIDAD, B.CODIGO AS CODIGOBANCO, B.NOMBRE AS NOMBREBANCO,\n"
        "  B.CUENTACONTABLE AS CUENTABANCO, CA.CODIGO AS CODIGOCARTERA,\n"
        "  CA.NOMBRE AS NOMBRECARTERA\n"
        "FROM REMESAS R\n"
        "LEFT JOIN BANCOS B ON (R.BANCOREMESA = B.IDBANCOS)\n"
        "LEFT JOIN CARTERAS CA ON (R.CARTERAREMESA = CA.IDCARTERAS)\n"
        "WHERE (R.IDREMESAS = :Remesa) AND EXISTS (SELECT 1 FROM DOCUMENTOSCOBRO D\n"
        "  WHERE (D.REMESA = R.IDREMESAS) AND (D.EMPRESA = :Empresa))");
}

// The invoice due dates a grouped document collects or pays (parameter :Documento).
QString sqlDesglose(ClaseRemesa Clase)
{
    // Every due date of every invoice the grouped document settles, ordered by series, invoice
    // number and due-date number. The party comes from the invoice's own customer or supplier and
    // may be NULL through the LEFT JOIN.
    if (Clase == ClaseRemesa::Pagos)
        return QStringLiteral(
                   "SELECT FC.IDFACTURASCOMPRA AS IDFACTURA, SF.CODIGO, FC.NUMERO,\n"
                   "  PR.IMPORTEPREVISION AS IMPORTEVTO, PR.NUMEROVENCIMIENTO AS NUMEROVTO,\n"
                   "  FC.NOTASFACTURA, FC.REGIMENCRITERIOCAJA_SN,\n")
               + columnasTercero(QStringLiteral("P"), QStringLiteral("PROVEEDOR"))
               + QStringLiteral(
                   "\nFROM FACTURASCOMPRA FC\n"
                   "INNER JOIN PREVISIONESPAGO PR ON (FC.IDFACTURASCOMPRA = PR.FACTURA)\n"
                   "LEFT JOIN SERIESFACTURAS SF ON (FC.SERIEFACTURA = SF.IDSERIESFACTURAS)\n"
                   "LEFT JOIN PROVEEDORES P ON (FC.PROVEEDOR = P.IDPROVEEDORES)\n"
                   "WHERE (PR.DOCUMENTOPAGO = :Documento)\n"
                   "ORDER BY SF.CODIGO, FC.NUMERO, PR.NUMEROVENCIMIENTO");
    return QStringLiteral("SELECT FV.IDFACTURASVENTA AS IDFACTURA, SF.CODIGO, FV.NUMERO,\n"
                          "  LG.IMPORTEVTO, LG.NUMEROVTO, FV.NOTASFACTURA,\n"
                          "  FV.REGIMENCRITERIOCAJA_SN,\n")
           + columnasTercero(QStringLiteral("C"), QStringLiteral("CLIENTE"))
           + QStringLiteral(
               "\nFROM FACTURASVENTA FV\n"
               "INNER JOIN LINEASGIROSFACTURAVENTA LG ON (FV.IDFACTURASVENTA = LG.FACTURAVENTA)\n"
               "LEFT JOIN SERIESFACTURAS SF ON (FV.SERIEFACTURA = SF.IDSERIESFACTURAS)\n"
               "LEFT JOIN CLIENTES C ON (FV.CLIENTE = C.IDCLIENTES)\n"
               "WHERE (LG.DOCUMENTOCOBRO = :Documento)\n"
               "ORDER BY SF.CODIGO, FV.NUMERO, LG.NUMEROVTO");
}

// The query is prepared but not opened; its parameters are still to be set, and the caller owns
// it.
std::unique_ptr<db::IBQuery> consulta(db::IBDatabase& Base, db::IBTransaction& Transaccion,
                                      const QString& Nombre, const QString& Sql)
{
    auto q = std::make_unique<db::IBQuery>(Nombre);
    q->SetDatabase(&Base);
    q->SetTransaction(&Transaccion);
    q->SQL().SetText(Sql);
    return q;
}

// Case-insensitive ordering used by the sorts in Documentos: "a1" and "A1" tie.
bool menorTexto(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

} // namespace

// Only references are kept: Lado, Base and Transaccion must outlive this object and every query it
// opens.
DocumentosRemesa::DocumentosRemesa(const LadoRemesa& Lado, db::IBDatabase& Base,
                                   db::IBTransaction& Transaccion, int IdEmpresa)
    : m_lado(Lado), m_base(Base), m_transaccion(Transaccion), m_empresa(IdEmpresa)
{
}

// Gives the full column list, the run's narrower list, the FROM and WHERE, the order and the key
// for the side's documents. Payments cast MOVIMIENTODEVOLUCION to a NULL integer so that
// Documentos finds the column; a payment document therefore counts as grouped unless it is manual.
SqlDocumentosRemesa SqlDocumentosRemesa::De(const LadoRemesa& Lado)
{
    const QString s = sufijo(Lado);
    if (Lado.Clase == ClaseRemesa::Pagos)
        return {QStringLiteral(
                    "D.IDDOCUMENTOSPAGO AS IDDOCUMENTO, D.NUMERODOCUMENTO,\n"
                    "  D.FECHA AS FECHAVTOREAL, D.IMPORTEDOCUMENTO, D.IMPORTEDOCUMENTO AS IMPORTE,\n"
                    "  D.OBSERVACIONES, D.REMESA, D.DOCUMENTOMANUAL, D.DIVISA, D.FACTURAVTO,\n"
                    "  CAST(NULL AS INTEGER) AS MOVIMIENTODEVOLUCION, S.CODIGO,\n")
                    + columnasTercero(QStringLiteral("P"), s) + columnaCriterioCaja(Lado.Clase),
                QStringLiteral("D.IDDOCUMENTOSPAGO AS IDDOCUMENTO, D.NUMERODOCUMENTO,\n"
                               "  D.FECHA AS FECHAVTOREAL, D.IMPORTEDOCUMENTO AS IMPORTE,\n"
                               "  D.DOCUMENTOMANUAL, D.DIVISA, D.FACTURAVTO,\n"
                               "  CAST(NULL AS INTEGER) AS MOVIMIENTODEVOLUCION, S.CODIGO,\n")
                    + columnasTerceroLeidas(QStringLiteral("P"), s) + columnaCriterioCaja(Lado.Clase),
                QStringLiteral("FROM DOCUMENTOSPAGO D\n"
                               "INNER JOIN SERIESFACTURAS S ON (D.SERIE = S.IDSERIESFACTURAS)\n"
                               "INNER JOIN PROVEEDORES P ON (D.PROVEEDOR = P.IDPROVEEDORES)\n"
                               "WHERE (D.REMESA = :Remesa) AND (D.EMPRESA = :Empresa)"),
                QStringLiteral("S.CODIGO, D.FACTURAVTO, D.NUMERODOCUMENTO, D.FECHA"),
                QStringLiteral("D.IDDOCUMENTOSPAGO")};
    const bool parte = Lado.Clase == ClaseRemesa::ParteCobro;
    // A document of a collection part is what the part's movements of it collected: one
    // grouped read of the part's movements leads, each document is then read by its key.
    const QString importe = parte ? QStringLiteral("P.IMPORTE") : QStringLiteral("D.IMPORTEDOCUMENTO");
    // For a part, the derived table sums the part's movements per document, so IMPORTE is what the
    // part collected of each document rather than the document's own amount. For example,
    // movements of 40 and 60 on one document give one row of 100.
    const QString documentos =
        parte ? QStringLiteral("FROM (SELECT M.DOCUMENTOORIGENCOBRO + 0 AS DOCUMENTO,\n"
                               "    SUM(M.IMPORTEMOVIMIENTO) AS IMPORTE FROM MOVIMIENTOSCOBRO M\n"
                               "    WHERE (M.IDPARTEDECOBRO = :Remesa) AND (M.EMPRESA = :Empresa)\n"
                               "    GROUP BY 1) P\n"
                               "INNER JOIN DOCUMENTOSCOBRO D ON (D.IDDOCUMENTOSCOBRO = P.DOCUMENTO)\n")
              : QStringLiteral("FROM DOCUMENTOSCOBRO D\n");
    // The part's filter on :Remesa and :Empresa sits inside the derived table, so the outer query
    // needs no WHERE; both parameters still exist for Documentos to set.
    const QString donde =
        parte ? QString() : QStringLiteral("WHERE (D.REMESA = :Remesa) AND (D.EMPRESA = :Empresa)");
    return {QStringLiteral("D.IDDOCUMENTOSCOBRO AS IDDOCUMENTO, D.NUMERODOCUMENTO,\n"
                           "  D.FECHAVTOREAL, D.IMPORTEDOCUMENTO, %1 AS IMPORTE,\n"
                           "  D.OBSERVACIONES, D.REMESA, D.DOCUMENTOMANUAL, D.DIVISA, D.FACTURAVTO,\n"
                           "  D.NUEVODOCPORDEVOLUCION, D.MOVIMIENTODEVOLUCION, S.CODIGO,\n")
                    .arg(importe)
                + columnasTercero(QStringLiteral("C"), s) + columnaCriterioCaja(Lado.Clase),
            QStringLiteral("D.IDDOCUMENTOSCOBRO AS IDDOCUMENTO, D.NUMERODOCUMENTO,\n"
                           "  D.FECHAVTOREAL, %1 AS IMPORTE,\n"
                           "  D.DOCUMENTOMANUAL, D.DIVISA, D.FACTURAVTO,\n"
                           "  D.MOVIMIENTODEVOLUCION, S.CODIGO,\n")
                    .arg(importe)
                + columnasTerceroLeidas(QStringLiteral("C"), s) + columnaCriterioCaja(Lado.Clase),
            documentos
                + QStringLiteral("INNER JOIN SERIESFACTURAS S ON (D.SERIEFACTURA = S.IDSERIESFACTURAS)\n"
                                 "INNER JOIN CLIENTES C ON (D.CLIENTEORIGEN = C.IDCLIENTES)\n")
                + donde,
            parte ? QStringLiteral("D.NUMERODOCUMENTO, D.FECHAVTOREAL")
                  : QStringLiteral("S.CODIGO, D.FACTURAVTO, D.NUMERODOCUMENTO, D.FECHAVTOREAL"),
            QStringLiteral("D.IDDOCUMENTOSCOBRO")};
}

// The order has no key, so rows that tie on it come in whatever order the server returns.
QString SqlDocumentosRemesa::Completa() const
{
    return QStringLiteral("SELECT ") + Columnas + QLatin1Char('\n') + Origen
           + QStringLiteral("\nORDER BY ") + Orden;
}

// The key ends the order, so ties come in the same order on every read. This matters because the
// stable sorts in Documentos keep ties in the order they were read.
QString SqlDocumentosRemesa::Leidas() const
{
    return QStringLiteral("SELECT ") + ColumnasLeidas + QLatin1Char('\n') + Origen
           + QStringLiteral("\nORDER BY ") + Orden + QStringLiteral(", ") + Clave;
}

QString DocumentosRemesa::SqlDocumentos(const LadoRemesa& Lado)
{
    return SqlDocumentosRemesa::De(Lado).Completa();
}

// Option 2 lists every remittance or part. Any other option adds the :ParTraspasada filter, which
// the caller must then set. Inner joins leave out any entry whose bank or portfolio is missing. A
// remittance is listed only once its confirmation date (payments) or posting date (collections) is
// set.
QString DocumentosRemesa::SqlBusqueda(const LadoRemesa& Lado, int Opcion)
{
    const QString estado = Opcion == 2 ? QString()
                                       : QStringLiteral("  AND (R.TRASPASADACONTABILIDAD = "
                                                        ":ParTraspasada)\n");
    switch (Lado.Clase) {
    case ClaseRemesa::ParteCobro:
        return QStringLiteral("SELECT R.IDPARTESDECOBRO, R.IDREMESA, R.TOTALCOBRO, R.FECHACOBRO,\n"
                              "  R.IDBANCO, R.TRASPASADACONTABILIDAD, R.CUENTACONTABLE,\n"
                              "  B.CODIGO, B.NOMBRE\n"
                              "FROM PARTESDECOBRO R\n"
                              "INNER JOIN BANCOS B ON (R.IDBANCO = B.IDBANCOS)\n"
                              "WHERE EXISTS (SELECT 1 FROM MOVIMIENTOSCOBRO M\n"
                              "  WHERE (M.IDPARTEDECOBRO = R.IDPARTESDECOBRO)\n"
                              "  AND (M.EMPRESA = :ParEmpresa))\n")
               + estado + QStringLiteral("ORDER BY R.FECHACOBRO, R.IDPARTESDECOBRO");
    case ClaseRemesa::Pagos:
        return QStringLiteral("SELECT R.NUMERO, R.IDREMESASPAGO, R.TOTALREMESA, R.FECHAREMESA,\n"
                              "  R.BANCOREMESA, R.FECHA_CONFIRMACION, R.TRASPASADACONTABILIDAD,\n"
                              "  CA.CODIGO AS CODIGOCARTERA, B.CUENTACONTABLE, B.CODIGO, B.NOMBRE\n"
                              "FROM REMESASPAGO R\n"
                              "INNER JOIN CARTERAS CA ON (R.CARTERAREMESA = CA.IDCARTERAS)\n"
                              "INNER JOIN BANCOS B ON (R.BANCOREMESA = B.IDBANCOS)\n"
                              "WHERE (R.FECHA_CONFIRMACION IS NOT NULL)\n")
               + estado
               + QStringLiteral("  AND EXISTS (SELECT 1 FROM DOCUMENTOSPAGO D\n"
                                "  WHERE (D.REMESA = R.IDREMESASPAGO) AND (D.EMPRESA = :ParEmpresa))\n"
                                "ORDER BY R.FECHA_CONFIRMACION, R.NUMERO");
    case ClaseRemesa::Cobros:
        break;
    }
    return QStringLiteral("SELECT R.NUMERO, R.IDREMESAS, R.TOTALREMESA, R.FECHAREMESA,\n"
                          "  R.BANCOREMESA, R.FECHA_CONTABILIZACION, R.TRASPASADACONTABILIDAD,\n"
                          "  CA.CODIGO AS CODIGOCARTERA, B.CUENTACONTABLE, B.CODIGO, B.NOMBRE\n"
                          "FROM REMESAS R\n"
                          "INNER JOIN CARTERAS CA ON (R.CARTERAREMESA = CA.IDCARTERAS)\n"
                          "INNER JOIN BANCOS B ON (R.BANCOREMESA = B.IDBANCOS)\n"
                          "WHERE (R.FECHA_CONTABILIZACION IS NOT NULL)\n")
           + estado
           + QStringLiteral("  AND EXISTS (SELECT 1 FROM DOCUMENTOSCOBRO D\n"
                            "  WHERE (D.REMESA = R.IDREMESAS) AND (D.EMPRESA = :ParEmpresa))\n"
                            "ORDER BY R.FECHA_CONTABILIZACION, R.NUMERO");
}

// Nothing is returned when the id does not exist or has no document of this company, because of
// the EXISTS in sqlRemesa.
std::optional<RemesaElegida> DocumentosRemesa::Remesa(int Id) const
{
    auto q = consulta(m_base, m_transaccion, QStringLiteral("qRemesa"), sqlRemesa(m_lado.Clase));
    q->ParamByName(QStringLiteral("Remesa")).SetAsInteger(Id);
    q->ParamByName(QStringLiteral("Empresa")).SetAsInteger(m_empresa);
    q->Open();
    if (q->Eof())
        return std::nullopt;
    RemesaElegida r;
    r.Id = q->FieldByName(QStringLiteral("ID")).AsInteger();
    r.Numero = q->FieldByName(QStringLiteral("NUMERO")).AsInteger();
    r.Total = q->FieldByName(QStringLiteral("TOTAL")).AsFloat();
    // Only the calendar date of the timestamp is kept.
    r.Fecha = q->FieldByName(QStringLiteral("FECHA")).AsDateTime().date();
    r.IdBanco = q->FieldByName(QStringLiteral("IDBANCO")).AsInteger();
    r.CodigoBanco = texto(*q, QStringLiteral("CODIGOBANCO"));
    r.NombreBanco = texto(*q, QStringLiteral("NOMBREBANCO"));
    r.CuentaBanco = texto(*q, QStringLiteral("CUENTABANCO")).trimmed();
    r.CodigoCartera = texto(*q, QStringLiteral("CODIGOCARTERA"));
    r.NombreCartera = texto(*q, QStringLiteral("NOMBRECARTERA"));
    r.Traspasada = q->FieldByName(QStringLiteral("TRASPASADACONTABILIDAD")).AsInteger();
    return r;
}

std::vector<DocumentoRemesa> DocumentosRemesa::Documentos(const RemesaElegida& Remesa,
                                                          bool Desglose) const
{
    const bool parte = m_lado.Clase == ClaseRemesa::ParteCobro;
    // Read forward once in their order, each row let go as soon as it is copied: a remittance
    // may hold many thousand documents.
    db::IBSQL q;
    q.SetDatabase(&m_base);
    q.SetTransaction(&m_transaccion);
    q.SQL().SetText(SqlDocumentosRemesa::De(m_lado).Leidas());
    q.ParamByName(QStringLiteral("Remesa")).SetAsInteger(Remesa.Id);
    q.ParamByName(QStringLiteral("Empresa")).SetAsInteger(m_empresa);
    q.ExecQuery();
    // Found once: a remittance may hold many thousand documents.
    const auto campo = [&q](const char* nombre) -> const db::Param& {
        return q.FieldByName(QLatin1String(nombre));
    };
    const db::Param& id = campo("IDDOCUMENTO");
    const db::Param& serie = campo("CODIGO");
    const db::Param& numero = campo("NUMERODOCUMENTO");
    const db::Param& facturaVto = campo("FACTURAVTO");
    const db::Param& importe = campo("IMPORTE");
    const db::Param& fechaVto = campo("FECHAVTOREAL");
    const db::Param& divisa = campo("DIVISA");
    const db::Param& criterioCaja = campo("CRITERIOCAJA");
    const db::Param& devolucion = campo("MOVIMIENTODEVOLUCION");
    const db::Param& manual = campo("DOCUMENTOMANUAL");
    const ColumnasTercero<db::IBSQL> tercero(q, sufijo(m_lado));
    // Each document gives its own row, or its due dates.
    std::vector<DocumentoRemesa> filas;
    for (; !q.Eof(); q.Next()) {
        DocumentoRemesa d;
        d.IdDocumento = id.AsInteger();
        d.CodigoSerieFactura = serie.AsString();
        d.Documento = numero.AsLargeInt();
        d.FacturaVto = facturaVto.AsString();
        // A part's document is numbered by its document number. Otherwise NumeroDeFacturaVto
        // derives the number from FACTURAVTO and the document number.
        d.Numero = parte ? QString::number(d.Documento)
                         : NumeroDeFacturaVto(m_lado.Clase, d.FacturaVto, d.Documento);
        d.Importe = importe.AsFloat();
        d.FechaVtoReal = fechaVto.AsDateTime();
        tercero.Leer(d);
        d.Divisa = divisa.AsInteger();
        d.CriterioCaja = enteroONulo(criterioCaja);
        // Only a remittance's document that has no return movement and is not manual counts as
        // grouped. Only a grouped document is replaced by its due dates, and only when Desglose is
        // asked for.
        const bool agrupado = !parte && devolucion.IsNull() && manual.AsInteger() == 0;
        std::vector<DocumentoRemesa> vencimientos;
        if (Desglose && agrupado)
            vencimientos = desglose(d);
        // A grouped document that yields no due dates, because it has none or none of them has an
        // invoice, keeps its own row.
        if (vencimientos.empty())
            filas.push_back(std::move(d));
        else
            filas.insert(filas.end(), std::make_move_iterator(vencimientos.begin()),
                         std::make_move_iterator(vencimientos.end()));
    }
    // A part sorts by due date (calendar day), then series, then number. A remittance sorts by
    // series, then number, then the full due timestamp. Because the sort runs after the breakdown,
    // due-date rows of different documents interleave by invoice series and number. Rows that tie
    // keep the order of Leidas.
    if (parte)
        std::stable_sort(filas.begin(), filas.end(), [](const auto& a, const auto& b) {
            if (a.FechaVtoReal.date() != b.FechaVtoReal.date())
                return a.FechaVtoReal < b.FechaVtoReal;
            if (a.CodigoSerieFactura.compare(b.CodigoSerieFactura, Qt::CaseInsensitive) != 0)
                return menorTexto(a.CodigoSerieFactura, b.CodigoSerieFactura);
            return menorTexto(a.Numero, b.Numero);
        });
    else
        std::stable_sort(filas.begin(), filas.end(), [](const auto& a, const auto& b) {
            if (a.CodigoSerieFactura.compare(b.CodigoSerieFactura, Qt::CaseInsensitive) != 0)
                return menorTexto(a.CodigoSerieFactura, b.CodigoSerieFactura);
            if (a.Numero.compare(b.Numero, Qt::CaseInsensitive) != 0)
                return menorTexto(a.Numero, b.Numero);
            return a.FechaVtoReal < b.FechaVtoReal;
        });
    return filas;
}

// Opens one query per grouped document. Each due date starts as a copy of the document and takes
// its own number, amount, series, party and cash-basis mark; everything else, the id included,
// stays the document's.
std::vector<DocumentoRemesa> DocumentosRemesa::desglose(const DocumentoRemesa& Documento) const
{
    auto q = consulta(m_base, m_transaccion, QStringLiteral("qCargarlineasGiro"),
                      sqlDesglose(m_lado.Clase));
    q->ParamByName(QStringLiteral("Documento")).SetAsInteger(Documento.IdDocumento);
    q->Open();
    const ColumnasTercero<db::DataSet> tercero(*q, sufijo(m_lado));
    std::vector<DocumentoRemesa> filas;
    for (; !q->Eof(); q->Next()) {
        // A due-date row with no invoice is skipped.
        if (q->FieldByName(QStringLiteral("IDFACTURA")).IsNull())
            continue;
        DocumentoRemesa d = Documento;
        d.Desglosado = true;
        d.Numero = texto(*q, QStringLiteral("NUMERO"));
        d.Importe = q->FieldByName(QStringLiteral("IMPORTEVTO")).AsFloat();
        d.CodigoSerieFactura = texto(*q, QStringLiteral("CODIGO"));
        // An invoice without a party keeps the document's.
        if (!tercero.Nulo())
            tercero.Leer(d);
        // The invoice's own mark replaces the document's MAX over all the invoices it settles.
        d.CriterioCaja = enteroONulo(q->FieldByName(QStringLiteral("REGIMENCRITERIOCAJA_SN")));
        filas.push_back(std::move(d));
    }
    return filas;
}
