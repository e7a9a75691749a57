/*
 * Builds, for one purchase invoice of a run, the side rows that go with its supplier line: one row
 * per VAT base, one per payment forecast and one with the supplier's data, all appended to
 * Documento.Laterales and tied to the line's index. The three steps share AltaPorFila, which opens
 * a named query from the run's ConsultasPreparadas with the invoice id as its parameter, makes one
 * FilaLateral per result row and lets each step's lambda fill the columns through Poner (a given
 * value) and Copiar (field-to-column copies). Each step first reads the supplier line's account
 * and series-number text with LeerLinea, so that line must already be in the document. The
 * constructor publishes the instance in the global DatosCompras.
 */
#include "TDatosCompras.h"

#include "ConsultaTraspaso.h"
#include "ModuloDatos.h"

#include "db/IBQuery.h"

// Set by the constructor; the destructor clears it only while it still points at the instance
// being destroyed.
TDatosCompras* DatosCompras = nullptr;

// Each side table is given by its table name, its key column and a generator, taken as they stand;
// every row AltaPorFila adds points at one of these three statics, which live for the whole
// program.
const TablaLateral TDatosCompras::LineasIva{QStringLiteral("LINEASIVA_TRASPASOCONTABLE"),
                                            QStringLiteral("IDLINEASIVA_TRASPASOCONTABLE"),
                                            QStringLiteral("GENIDLINEASIVA_TRAPASOCONTABLE")};
const TablaLateral TDatosCompras::Vencimientos{QStringLiteral("VTOS_TRASPASOCONTABLE"),
                                               QStringLiteral("IDVTOS_TRASPASOCONTABLE"),
                                               QStringLiteral("GENIDVTOS_TRAPASOCONTABLE")};
const TablaLateral TDatosCompras::DatosAuxiliares{
    QStringLiteral("DATOSAUXILIARES_TRASPASOCONTA"), QStringLiteral("IDDATOSAUXILIARES_TRAPASO"),
    QStringLiteral("GENIDDATOSAUXILIARES_TRAPASO")};

namespace {

// What the side rows copy of the supplier line.
struct LineaTercero {
    // Stays empty when the line has no FACTURA_SERIENUMERO column, and the side rows then get an
    // empty text.
    QString SerieNumero;
    // Used only by the supplier-data row, as its CODIGOCUENTA.
    QString Cuenta;
};

// at() throws std::out_of_range for a bad index, so a wrong Linea stops the step before any row is
// added. The column name is matched ignoring case, and if it appears twice the last value wins.
LineaTercero LeerLinea(const DocumentoTraspaso& Documento, int Linea)
{
    const LineaApunte& L = Documento.Lineas.at(static_cast<std::size_t>(Linea));
    LineaTercero T{{}, L.CuentaContable};
    for (const auto& [Columna, Valor] : L.Campos)
        if (Columna.compare(QLatin1String("FACTURA_SERIENUMERO"), Qt::CaseInsensitive) == 0)
            T.SerieNumero = Valor.toString();
    return T;
}

// The raw value of the current row's field, nulls included, so a null in the database stays null
// in the side row.
QVariant V(const db::DataSet& q, const char* Campo)
{
    return q.FieldByName(QLatin1String(Campo)).Value();
}

// A column of a side row copied from a field of its query's row.
struct Copia {
    // The side table's column name.
    const char* Columna;
    // The query's field name, as the select list names it (aliases included).
    const char* Campo;
};

// One side row of Tabla, owned by the line Linea, per row of the query (Nombre, Sql) of the
// invoice IdFactura: Rellenar(Poner, Fila, Copiar) fills its columns from the query's row
// Fila, Copiar taking a list of copies (the run adds the key, the line and the header).
template <class Rellenar>
void AltaPorFila(ConsultasPreparadas& Consultas, DocumentoTraspaso& Documento,
                 const TablaLateral& Tabla, int Linea, const QString& Nombre, const QString& Sql,
                 int IdFactura, Rellenar&& rellenar)
{
    // The query is opened with the invoice id as ParFacturaCompra; an invoice with no rows adds no
    // side rows. The same query object is walked with Next, so each pass of the loop fills one
    // side row from the current row.
    for (db::IBQuery& q = Consultas.Abrir(Nombre, Sql, QStringLiteral("ParFacturaCompra"),
                                          IdFactura);
         !q.Eof(); q.Next()) {
        FilaLateral Fila;
        // At every call site this is one of the static TablaLateral objects, so the pointer stays
        // valid.
        Fila.Tabla = &Tabla;
        Fila.Linea = Linea;
        // Columns are added in call order, so a row's columns follow the order the fill lambda
        // names them; naming a column twice adds it twice.
        const auto Poner = [&Fila](const char* Columna, const QVariant& Valor) {
            Fila.Campos.emplace_back(QLatin1String(Columna), Valor);
        };
        // Copiar reads the query's current row on each call, so it only gives the right values
        // inside the fill lambda, before the loop moves on with Next.
        const auto Copiar = [&](std::initializer_list<Copia> Copias) {
            for (const Copia& c : Copias)
                Poner(c.Columna, V(q, c.Campo));
        };
        // The lambda gets the query as a const DataSet: it can read fields but cannot move the
        // cursor.
        rellenar(Poner, q, Copiar);
        // The row is moved in only once it is full; the rows of one invoice keep the query's
        // order.
        Documento.Laterales.push_back(std::move(Fila));
    }
}

} // namespace

TDatosCompras::TDatosCompras(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DatosCompras"));
    // A second instance would take the global over from the first.
    DatosCompras = this;
}

TDatosCompras::~TDatosCompras()
{
    // Destroying an older instance after a newer one registered leaves the newer one in the
    // global.
    if (DatosCompras == this)
        DatosCompras = nullptr;
}

// The VAT rows come first, then the due dates, then the supplier row; each step reads the supplier
// line again for itself.
void TDatosCompras::ProcesoGenerarTablasAdicionesCompras(ConsultasPreparadas& Consultas,
                                                         DocumentoTraspaso& Documento, int Linea,
                                                         int IdFacturaCompra) const
{
    ProcesoGenerarTablaLineasIva(Consultas, Documento, Linea, IdFacturaCompra);
    ProcesoGenerarTablaVTOS(Consultas, Documento, Linea, IdFacturaCompra);
    ProcesoGenerarTablaDatosAuxiliares(Consultas, Documento, Linea, IdFacturaCompra);
}

// Because TABLAIVA is joined with an inner join, a base whose rate has no TABLAIVA row gives no
// VAT row.
void TDatosCompras::ProcesoGenerarTablaLineasIva(ConsultasPreparadas& Consultas,
                                                 DocumentoTraspaso& Documento, int Linea,
                                                 int IdFacturaCompra) const
{
    const LineaTercero Tercero = LeerLinea(Documento, Linea);
    AltaPorFila(
        Consultas, Documento, LineasIva, Linea, QStringLiteral("qBuscarDatosRegistroIva"),
        QStringLiteral(
            "SELECT B.IDBASESFACTURACOMPRA, B.IMPORTEIVA, B.IMPORTERECARGO, B.BASEIMPONIBLE,\n"
            "  B.CLASEIVA, T.CODIGO AS CODIGOIVA, T.NOMBRE AS NOMBREIVA, T.PORCENTAJEIVA,\n"
            "  T.PORCENTAJERECARGO, T.CUENTAIVASOPORTADO, T.CUENTARECARGOSOPORTADO,\n"
            "  T.CODIGO_IVA_CONTA_VENTA, T.CODIGO_RECIVA_CONTA_VENTA, T.CODIGO_IVA_CONTA_COMPRA,\n"
            "  T.CODIGO_RECIVA_CONTA_COMPRA, T.CODIGO_IVA_CONTA_ISP, T.CODIGO_IVA_CONTA_INTRA,\n"
            "  T.CODIGO_IVA_CONTABILIDAD, T.CONTAPLUS_CTAIVARECARGOREPER,\n"
            "  T.CONTAPLUS_CTAIVARECARGOSOPOR, T.CUENTAIVA_REPER_ISP, T.CUENTAIVA_REPER_INTRA,\n"
            "  T.A3_CUENTA_INGRESOS, T.A3_CUENTA_GASTOS\n"
            "FROM BASESFACTURACOMPRA B\n"
            "INNER JOIN TABLAIVA T ON B.IVA = T.IDTABLAIVA\n"
            "WHERE B.FACTURA = :ParFacturaCompra\n"
            // "+ 0": read by the invoice's index, not by walking the whole key index.
            "ORDER BY B.IDBASESFACTURACOMPRA + 0"),
        IdFacturaCompra, [&](auto Poner, const db::DataSet& q, auto Copiar) {
            // Several columns are renamed on the way, for example CODIGO_CUENTA_COMUNITARIO takes
            // the rate's CODIGO_IVA_CONTA_INTRA and TEVLA5_CODIGOIVA_REP its
            // CODIGO_IVA_CONTA_VENTA.
            Copiar({{"CLASEIVA", "CLASEIVA"},
                    {"CODIGO_CUENTA_COMUNITARIO", "CODIGO_IVA_CONTA_INTRA"},
                    {"CODIGO_CUENTA_ISP", "CODIGO_IVA_CONTA_ISP"},
                    {"CODIGO_IVA", "CODIGOIVA"},
                    {"TEVLA5_CODIGOIVA_REP", "CODIGO_IVA_CONTA_VENTA"},
                    {"CONTAPLUS_CUENTA_IVARECARGOSOP", "CONTAPLUS_CTAIVARECARGOSOPOR"},
                    {"CUENTA_IVACONTRAPUNTECOMUNITA", "CUENTAIVA_REPER_INTRA"},
                    {"CUENTA_IVASOPORTADO", "CUENTAIVASOPORTADO"},
                    {"CUENTA_IVASUJETOPASIVO", "CUENTAIVA_REPER_ISP"},
                    {"CUENTA_RECARGOSOP", "CUENTARECARGOSOPORTADO"},
                    {"A3_CUENTA_INGRESOS", "A3_CUENTA_INGRESOS"},
                    {"A3_CUENTA_GASTOS", "A3_CUENTA_GASTOS"}});
            // Copied from the supplier line, so every VAT row of one invoice carries the same
            // series-number text.
            Poner("FACTURA_SERIENUMERO", Tercero.SerieNumero);
            Copiar({{"BASEIMPONIBLE", "BASEIMPONIBLE"},
                    {"IVA_IMPORTE", "IMPORTEIVA"},
                    {"RECARGO_IMPORTE", "IMPORTERECARGO"},
                    {"IVA_PORCENTAJE", "PORCENTAJEIVA"},
                    {"RECARGO_PORCENTAJE", "PORCENTAJERECARGO"}});
            // A 0 % rate (for example base 100, VAT 0) adds FACTURASII_TIPOEXENCION with E1; a
            // rate of 21 adds no such column at all, so the column is missing rather than empty.
            if (q.FieldByName(QStringLiteral("PORCENTAJEIVA")).AsFloat() == 0)
                Poner("FACTURASII_TIPOEXENCION", QStringLiteral("E1"));
        });
}

// The left outer joins keep a forecast that has no payment document, which then gets null
// portfolio columns. Ordering by the forecast's id after its number gives two forecasts with the
// same number a fixed order.
void TDatosCompras::ProcesoGenerarTablaVTOS(ConsultasPreparadas& Consultas,
                                            DocumentoTraspaso& Documento, int Linea,
                                            int IdFacturaCompra) const
{
    const LineaTercero Tercero = LeerLinea(Documento, Linea);
    AltaPorFila(Consultas, Documento, Vencimientos, Linea, QStringLiteral("qBuscarVencimientos"),
                QStringLiteral("SELECT P.NUMEROVENCIMIENTO AS NUMEROVTO, P.FECHA AS FECHAVTO,\n"
                               "  P.IMPORTEPREVISION AS IMPORTEVTO, D.BANCO AS BANCOREMESA,\n"
                               "  P.OBSERVACIONES, C.CODIGO AS CODIGOCARTERA,\n"
                               "  C.NOMBRE AS NOMBRECARTERA, B.CODIGO AS CODIGOBANCO,\n"
                               "  B.CUENTACONTABLE AS CUENTACONTABLEBANCO\n"
                               "FROM PREVISIONESPAGO P\n"
                               "LEFT OUTER JOIN DOCUMENTOSPAGO D\n"
                               "  ON P.DOCUMENTOPAGO = D.IDDOCUMENTOSPAGO\n"
                               "LEFT OUTER JOIN CARTERAS C ON D.CARTERA = C.IDCARTERAS\n"
                               "LEFT OUTER JOIN BANCOS B ON D.BANCO = B.IDBANCOS\n"
                               "WHERE P.FACTURA = :ParFacturaCompra\n"
                               "ORDER BY P.NUMEROVENCIMIENTO, P.IDPREVISIONESPAGO"),
                IdFacturaCompra, [&](auto Poner, const db::DataSet&, auto Copiar) {
                    // The series-number text goes first, ahead of the copied columns.
                    Poner("FACTURA_SERIENUMERO", Tercero.SerieNumero);
                    Copiar({{"NUMEROVTO", "NUMEROVTO"},
                            {"FECHAVTO", "FECHAVTO"},
                            {"IMPORTEVTO", "IMPORTEVTO"},
                            {"CARTERA_CODIGO", "CODIGOCARTERA"},
                            {"CARTERA_NOMBRE", "NOMBRECARTERA"}});
                });
}

// The inner joins to PROVEEDORES, CARTERAS, SERIESFACTURAS and REGIMENESIVA mean that an invoice
// missing any of them gets no supplier row. The bank is joined with a left outer join, so its code
// and name may be null.
void TDatosCompras::ProcesoGenerarTablaDatosAuxiliares(ConsultasPreparadas& Consultas,
                                                       DocumentoTraspaso& Documento, int Linea,
                                                       int IdFacturaCompra) const
{
    const LineaTercero Tercero = LeerLinea(Documento, Linea);
    // Read from the current row of Datos->TEmpresas, once per invoice, before the query runs; when
    // that table is closed the supplier's own name is used.
    const bool RazonSocialComoNombre =
        Datos->TEmpresas.Active()
        && Datos->TEmpresas.FieldByName(QStringLiteral("T5_RAZONSOCIALCOMONOMBRESN")).AsInteger() == 1;
    AltaPorFila(
        Consultas, Documento, DatosAuxiliares, Linea,
        QStringLiteral("qBuscarDatosFacturaProveedor"),
        QStringLiteral(
            "SELECT F.NOMBREPROVEEDOR, F.NIFPROVEEDOR, F.DOMICILIOPROVEEDOR,\n"
            "  F.PROVINCIAPROVEEDOR, F.LOCALIDADPROVEEDOR, F.CODIGOPOSTALPROVEEDOR,\n"
            "  F.APLICARRECARGOSN, F.REGIMENCRITERIOCAJA_SN, R.TIPOREGIMENIVA,\n"
            "  P.TELEFONO1, P.TELEFONO2, P.NIF_CLAVE_IDENT_PAIS_RESI, P.NIF_CODIGOPAIS,\n"
            "  P.NIF_NUM_IDENT_PAIS_RESI, P.NIF_EXTRANJERO, P.RAZONSOCIAL, P.EMAIL1, P.EMAIL2,\n"
            "  P.FAX, B.CODIGO AS CODIGOBANCO, B.NOMBRE AS NOMBREBANCO\n"
            "FROM FACTURASCOMPRA F\n"
            "INNER JOIN PROVEEDORES P ON F.PROVEEDOR = P.IDPROVEEDORES\n"
            "INNER JOIN CARTERAS C ON F.CARTERA = C.IDCARTERAS\n"
            "INNER JOIN SERIESFACTURAS S ON F.SERIEFACTURA = S.IDSERIESFACTURAS\n"
            "INNER JOIN REGIMENESIVA R ON F.REGIMENIVA = R.IDREGIMENESIVA\n"
            "LEFT OUTER JOIN BANCOS B ON F.BANCOREMESA = B.IDBANCOS\n"
            "WHERE F.IDFACTURASCOMPRA = :ParFacturaCompra"),
        IdFacturaCompra, [&](auto Poner, const db::DataSet& q, auto Copiar) {
            // Taken from the supplier line's account and not from the query.
            Poner("CODIGOCUENTA", Tercero.Cuenta);
            // With the company's flag at 1 the supplier's RAZONSOCIAL names the account, otherwise
            // the NOMBREPROVEEDOR stored on the invoice does.
            Poner("NOMBRECUENTA", V(q, RazonSocialComoNombre ? "RAZONSOCIAL" : "NOMBREPROVEEDOR"));
            Copiar({{"RAZONSOCIAL", "RAZONSOCIAL"},
                    {"BANCO_CODIGO", "CODIGOBANCO"},
                    {"BANCO_NOMBRE", "NOMBREBANCO"},
                    {"CODIGOPOSTAL", "CODIGOPOSTALPROVEEDOR"},
                    {"DIRECCION", "DOMICILIOPROVEEDOR"},
                    {"LOCALIDAD", "LOCALIDADPROVEEDOR"},
                    {"PROVINCIA", "PROVINCIAPROVEEDOR"},
                    {"NIF", "NIFPROVEEDOR"},
                    {"EMAIL1", "EMAIL1"},
                    {"EMAIL2", "EMAIL2"},
                    {"FAX", "FAX"},
                    {"TELEFONO1", "TELEFONO1"},
                    {"TELEFONO2", "TELEFONO2"},
                    {"NIFEXTRANJERO_CLAVEIDENTIFICA", "NIF_CLAVE_IDENT_PAIS_RESI"},
                    {"NIFEXTRANJERO_NUMIDENTIFICA", "NIF_NUM_IDENT_PAIS_RESI"},
                    {"NIFEXTRANJERO_SN", "NIF_EXTRANJERO"},
                    {"NIFEXTRANJERO_CODIGOPAIS", "NIF_CODIGOPAIS"},
                    {"APLICARRECARGO_SN", "APLICARRECARGOSN"},
                    {"REGIMENCRITERIOCAJA_SN", "REGIMENCRITERIOCAJA_SN"}});
            // A constant 0 for every purchase invoice, whatever the query returns.
            Poner("REGIMEN_INV_SUJETO_PASIVO_SN", 0);
            Poner("TIPOREGIMENIVA", V(q, "TIPOREGIMENIVA"));
        });
}
