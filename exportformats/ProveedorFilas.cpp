/*
 * Reads transfer lines and invoice data through named queries that are prepared once and cached in
 * m_consultas. RecorrerLineas streams the lines with a single query. recorrerPorFacturas gathers
 * lines into blocks of invoice ids and reads the bases, due dates and payment forecasts of the
 * whole block with range selects, storing them in the member maps. While a block's lines are being
 * handed on, BasesIvaVenta and the other per-invoice readers answer from those maps through
 * enBloque; outside a walk, or for other invoices, they run a query per invoice. The VAT type and
 * bank lookups are read once per walk and dropped when it ends.
 */
#include "ProveedorFilas.h"

#include "db/IBDatabase.h"
#include "db/IBSQL.h"
#include "db/IBTransaction.h"
#include "db/IdBlock.h"
#include "db/Param.h"

ProveedorFilas::ProveedorFilas(db::IBDatabase& Base, db::IBTransaction& Transaccion)
    : m_base(Base), m_transaccion(Transaccion)
{
}

ProveedorFilas::~ProveedorFilas() = default;

// Selects the listed line columns (for example {A, B} gives "Select L.A, L.B") or all of them. The
// invoice columns and the inner join are added only when the lines must have an invoice. Pending
// lines are kept unless TodasLasLineas is set, and the order by line id returns lines in stored
// order.
QString ProveedorFilas::SqlLineas(const ConsultaLineas& Consulta)
{
    QString select = Consulta.ColumnasLinea.isEmpty()
                         ? QStringLiteral("Select L.*")
                         : QStringLiteral("Select L.") + Consulta.ColumnasLinea.join(QStringLiteral(", L."));
    QString join;
    if (Consulta.Lineas != LineasLeidas::Todas) {
        for (const QString& c : Consulta.ColumnasFactura)
            select += QStringLiteral(", F.") + c;
        join = Consulta.Lineas == LineasLeidas::ConFacturaVenta
                   ? QStringLiteral("Inner Join FacturasVenta F On (L.FacturaVenta = F.IdFacturasVenta)\n")
                   : QStringLiteral(
                         "Inner Join FacturasCompra F On (L.FacturaCompra = F.IdFacturasCompra)\n");
    }
    QString where = QStringLiteral("Where (L.TraspasoContable = :IdTraspaso)");
    if (!Consulta.TodasLasLineas)
        where += QStringLiteral(" and (L.Status = 0)");
    return select + QStringLiteral("\nFrom LineasTraspasoContable L\n") + join + where +
           QStringLiteral("\nOrder By L.IdLineasTraspasoContable");
}

// A query is prepared only on its name's first use. Later calls with the same name keep the first
// SQL text and ignore the one passed, so each name must always come with the same statement.
ProveedorFilas::ConsultaPreparada& ProveedorFilas::consulta(const QString& nombre,
                                                            const QString& sql)
{
    auto& q = m_consultas[nombre];
    if (!q.sql) {
        q.sql = std::make_unique<db::IBSQL>();
        q.sql->SetDatabase(&m_base);
        q.sql->SetTransaction(&m_transaccion);
        q.sql->SQL().SetText(sql);
    }
    return q;
}

// Uses its own statement instead of a cached one. The rows of the walk share one column list.
void ProveedorFilas::RecorrerLineas(const ConsultaLineas& Consulta,
                                    const std::function<void(const Fila&)>& porLinea)
{
    db::IBSQL q;
    q.SetDatabase(&m_base);
    q.SetTransaction(&m_transaccion);
    q.SQL().SetText(SqlLineas(Consulta));
    q.ParamByName(QStringLiteral("IdTraspaso")).SetAsInteger(Consulta.IdTraspaso);
    Fila::Columnas columnas;
    for (q.ExecQuery(); !q.Eof(); q.Next())
        porLinea(Fila::DeLaFilaActual(q, columnas));
    q.Close();
}

// Each side names the invoice table, its key, the line's invoice column, the ConsultaLineas value
// that asks for the join, and the member that reads a block.
const ProveedorFilas::LadoFacturas ProveedorFilas::Ventas{
    "FacturasVenta", "IdFacturasVenta", "FACTURAVENTA", LineasLeidas::ConFacturaVenta,
    &ProveedorFilas::leerFacturasVenta};
const ProveedorFilas::LadoFacturas ProveedorFilas::Compras{
    "FacturasCompra", "IdFacturasCompra", "FACTURACOMPRA", LineasLeidas::ConFacturaCompra,
    &ProveedorFilas::leerFacturasCompra};

void ProveedorFilas::RecorrerLineasPorFacturasVenta(
    const ConsultaLineas& Consulta, const std::function<void(const Fila&)>& porLinea,
    std::size_t PorBloque)
{
    recorrerPorFacturas(Ventas, Consulta, porLinea, PorBloque);
}

void ProveedorFilas::RecorrerLineasPorFacturasCompra(
    const ConsultaLineas& Consulta, const std::function<void(const Fila&)>& porLinea,
    std::size_t PorBloque)
{
    recorrerPorFacturas(Compras, Consulta, porLinea, PorBloque);
}

// The invoice's columns come with the block's selects instead of a join to every line (which
// fetches the invoice once per line); a line whose invoice is missing is left out, as the join
// leaves it out.
void ProveedorFilas::recorrerPorFacturas(const LadoFacturas& Lado, const ConsultaLineas& Consulta,
                                         const std::function<void(const Fila&)>& porLinea,
                                         std::size_t PorBloque)
{
    // When the caller asked for this side's join, the lines are read without it. The invoice
    // columns then come from one range select per block and are joined in memory.
    const bool conFactura = Consulta.Lineas == Lado.conFactura;
    ConsultaLineas soloLineas = Consulta;
    if (conFactura)
        soloLineas.Lineas = LineasLeidas::Todas;
    const QString clave = QLatin1String(Lado.clave);
    // For sales with ColumnasFactura {TOTALBASE} this gives "Select IdFacturasVenta, TOTALBASE
    // From FacturasVenta Where IdFacturasVenta between :Desde and :Hasta".
    const QString sqlFacturas =
        QStringLiteral("Select ") + clave
        + (Consulta.ColumnasFactura.isEmpty()
               ? QString()
               : QStringLiteral(", ") + Consulta.ColumnasFactura.join(QStringLiteral(", ")))
        + QStringLiteral("\nFrom %1 Where %2 between :Desde and :Hasta")
              .arg(QLatin1String(Lado.tabla), clave);
    const QString columnaFactura = QLatin1String(Lado.columnaLinea);

    std::vector<Fila> lineas;
    db::IdBlock facturas(PorBloque);
    Fila::Columnas unidas;
    // First publishes the block for enBloque and reads its data, then hands its lines on. This
    // way, any calls porLinea makes for invoices in this block are answered from memory. Finally
    // it empties the line list and the block for the next block.
    const auto entregar = [&] {
        // The block is copied because facturas is cleared after each delivery while the readers
        // still need the published ids.
        m_facturasLeidas = std::make_unique<db::IdBlock>(facturas);
        m_ladoLeido = &Lado;
        (this->*Lado.leerBloque)(facturas);
        if (!conFactura) {
            for (const Fila& l : lineas)
                porLinea(l);
        } else {
            const FilasPorFactura datos =
                porFacturas(QStringLiteral("q%1Bloque").arg(QLatin1String(Lado.tabla)), sqlFacturas,
                            clave.toUpper(), facturas);
            for (Fila& l : lineas) {
                // A line whose invoice did not come back is dropped, as the join would drop it;
                // each invoice key yields one row, which is taken with front().
                const auto it = datos.find(l.Entero(columnaFactura));
                if (it != datos.end())
                    porLinea(Fila::Unir(std::move(l), it->second.front(), unidas));
            }
        }
        lineas.clear();
        facturas.clear();
    };
    db::IBSQL q;
    q.SetDatabase(&m_base);
    q.SetTransaction(&m_transaccion);
    q.SQL().SetText(SqlLineas(soloLineas));
    q.ParamByName(QStringLiteral("IdTraspaso")).SetAsInteger(Consulta.IdTraspaso);
    Fila::Columnas columnas;
    for (q.ExecQuery(); !q.Eof(); q.Next()) {
        Fila linea = Fila::DeLaFilaActual(q, columnas);
        // With the join requested, a line that has no invoice is skipped, as the inner join would
        // skip it.
        if (conFactura && linea.EsNulo(columnaFactura))
            continue;
        const int factura = linea.Entero(columnaFactura);
        // When the block refuses the id, the lines gathered so far are handed on first, and the id
        // then starts the new, empty block.
        if (!facturas.add(factura)) {
            entregar();
            facturas.add(factura);
        }
        lineas.push_back(std::move(linea));
    }
    q.Close();
    // Hands on the last, partial block.
    entregar();
    // From here enBloque is false, so the readers go back to per-invoice queries. The lookups are
    // reset so that the next walk reads them again.
    m_facturasLeidas.reset();
    m_ladoLeido = nullptr;
    m_tiposIva.reset();
    m_bancos.reset();
}

bool ProveedorFilas::enBloque(const LadoFacturas& Lado, int Factura) const
{
    // True only while a walk of the same side is delivering a block. m_facturasLeidas is set and
    // reset together with m_ladoLeido, so it is not null here.
    return m_ladoLeido == &Lado && m_facturasLeidas->contains(Factura);
}

std::vector<Fila> ProveedorFilas::deBloque(const FilasPorFactura& Filas, int Factura)
{
    const auto it = Filas.find(Factura);
    // An invoice of the block with no rows gets an empty list without any new query.
    return it == Filas.end() ? std::vector<Fila>{} : it->second;
}

// One range select from the block's lowest id to its highest. Rows of ids that fall in that range
// but not in the block are dropped: with block {10, 15}, the rows of 11 to 14 are discarded. An
// empty block runs no query.
ProveedorFilas::FilasPorFactura ProveedorFilas::porFacturas(const QString& nombre,
                                                            const QString& sql,
                                                            const QString& columna,
                                                            const db::IdBlock& bloque)
{
    FilasPorFactura filas;
    if (bloque.empty())
        return filas;
    for (Fila& f : Consulta(nombre, sql,
                            {{QStringLiteral("Desde"), bloque.low()},
                             {QStringLiteral("Hasta"), bloque.high()}})) {
        const int factura = f.Entero(columna);
        if (bloque.contains(factura))
            filas[factura].push_back(std::move(f));
    }
    return filas;
}

std::unique_ptr<ProveedorFilas::FilasPorId>
ProveedorFilas::filasPorId(const QString& nombre, const QString& sql,
                           std::initializer_list<const char*> columnas)
{
    // Each joined row carries the same columns in the same order (Fila::Unir shares them).
    auto filas = std::make_unique<FilasPorId>();
    // Only the named columns are copied, so every lookup row has the same columns. Rows are keyed
    // by the column aliased ID, and for a repeated id emplace keeps the first row.
    for (const Fila& leida : Consulta(nombre, sql, {})) {
        Fila f;
        for (const char* c : columnas)
            f.Poner(QLatin1String(c), leida.Valor(QLatin1String(c)));
        filas->emplace(leida.Entero(QStringLiteral("ID")), std::move(f));
    }
    return filas;
}

// Joins each base to its VAT type by the IVA column. A base with a null IVA, or with a type not in
// the lookup, is dropped. The joined rows of every invoice share one column list.
ProveedorFilas::FilasPorFactura ProveedorFilas::basesConTipo(const QString& nombre,
                                                             const QString& sql,
                                                             const QString& columna,
                                                             const db::IdBlock& bloque)
{
    FilasPorFactura porFactura = porFacturas(nombre, sql, columna, bloque);
    Fila::Columnas conTipo;
    for (auto& [factura, bases] : porFactura) {
        std::vector<Fila> unidas;
        unidas.reserve(bases.size());
        for (Fila& b : bases) {
            const std::optional<int> iva = b.EnteroOpcional(QStringLiteral("IVA"));
            const auto tipo = iva ? m_tiposIva->find(*iva) : m_tiposIva->end();
            if (tipo != m_tiposIva->end())
                unidas.push_back(Fila::Unir(std::move(b), tipo->second, conTipo));
        }
        bases = std::move(unidas);
    }
    return porFactura;
}

// Each invoice's rows in the order of the per-invoice queries below, with the same columns.
// The VAT types and banks are few: they are read once per walk and joined here, instead of
// Firebird joining one to every base and due date (several page fetches each, the greater part
// of reading a block). A base without its VAT type is left out, as the inner join leaves it out.
void ProveedorFilas::leerFacturasVenta(const db::IdBlock& bloque)
{
    // The lookups are loaded on the first block of a walk, and banks are loaded together with the
    // VAT types.
    if (!m_tiposIva) {
        m_tiposIva = filasPorId(QStringLiteral("qTiposIvaVenta"),
                                QStringLiteral("Select IdTablaIva As Id, CODIGO_IVA_CONTA_VENTA, "
                                               "CODIGO_RECIVA_CONTA_VENTA From TablaIva"),
                                {"CODIGO_IVA_CONTA_VENTA", "CODIGO_RECIVA_CONTA_VENTA"});
        m_bancos = filasPorId(QStringLiteral("qBancosGiros"),
                              QStringLiteral("Select IdBancos As Id, Codigo As CodigoBanco, "
                                             "CuentaContable As CuentaContableBanco, "
                                             "Nombre As NombreBanco From Bancos"),
                              {"CODIGOBANCO", "CUENTACONTABLEBANCO", "NOMBREBANCO"});
    }
    m_basesVenta = basesConTipo(
        QStringLiteral("qbasesfacturaVentaBloque"),
        QStringLiteral("Select B.Factura, B.IdBasesFacturaVenta, B.ImporteIva, B.ImporteRecargo, "
                       "B.PorcentajeIva, B.PorcentajeRecargo, B.BaseImponible, B.ClaseIva, B.Iva\n"
                       "From BasesFacturaVenta B\n"
                       "Where B.Factura between :Desde and :Hasta\n"
                       "Order By B.IdBasesFacturaVenta + 0"),
        QStringLiteral("FACTURA"), bloque);
    m_girosVenta = porFacturas(
        QStringLiteral("qLineasGiroBloque"),
        QStringLiteral("Select G.FacturaVenta, G.NumeroVto, G.FechaVto, G.ImporteVto, "
                       "G.BancoRemesa, G.Observaciones\n"
                       "From LineasGirosFacturaVenta G\n"
                       "Where G.FacturaVenta between :Desde and :Hasta\n"
                       "Order By G.NumeroVto, G.IdLineasGirosFacturaVenta"),
        QStringLiteral("FACTURAVENTA"), bloque);
    // A due date without its bank reads the bank's columns as null, as the outer join does.
    static const Fila sinBanco = [] {
        Fila f;
        for (const char* c : {"CODIGOBANCO", "CUENTACONTABLEBANCO", "NOMBREBANCO"})
            f.Poner(QLatin1String(c), QVariant());
        return f;
    }();
    Fila::Columnas conBanco;
    for (auto& [factura, giros] : m_girosVenta)
        for (Fila& g : giros) {
            const std::optional<int> banco = g.EnteroOpcional(QStringLiteral("BANCOREMESA"));
            const auto b = banco ? m_bancos->find(*banco) : m_bancos->end();
            const Fila& datos = b != m_bancos->end() ? b->second : sinBanco;
            g = Fila::Unir(std::move(g), datos, conBanco);
        }
}

// As for sales: the VAT types joined here. A forecast's payment document is few rows away
// (by its key), so the bank of each forecast comes with the block's one select.
void ProveedorFilas::leerFacturasCompra(const db::IdBlock& bloque)
{
    // Purchases need only the VAT types from the lookups; each forecast's bank comes from the
    // outer join to DocumentosPago in the select below.
    if (!m_tiposIva)
        m_tiposIva = filasPorId(
            QStringLiteral("qTiposIvaCompra"),
            QStringLiteral("Select IdTablaIva As Id, CODIGO_IVA_CONTA_COMPRA, "
                           "CODIGO_RECIVA_CONTA_COMPRA, CODIGO_IVA_CONTA_ISP, "
                           "CODIGO_IVA_CONTA_INTRA From TablaIva"),
            {"CODIGO_IVA_CONTA_COMPRA", "CODIGO_RECIVA_CONTA_COMPRA", "CODIGO_IVA_CONTA_ISP",
             "CODIGO_IVA_CONTA_INTRA"});
    m_basesCompra = basesConTipo(
        QStringLiteral("qbasesfacturaCompraBloque"),
        QStringLiteral("Select B.Factura, B.IdBasesFacturaCompra, B.ImporteIva, B.ImporteRecargo, "
                       "B.PorcentajeIva, B.PorcentajeRecargo, B.BaseImponible, B.ClaseIva, B.Iva\n"
                       "From BasesFacturaCompra B\n"
                       "Where B.Factura between :Desde and :Hasta\n"
                       "Order By B.IdBasesFacturaCompra + 0"),
        QStringLiteral("FACTURA"), bloque);
    m_basesCompraIntracom = basesConTipo(
        QStringLiteral("qbasesfacturaCompraIntracomBloque"),
        QStringLiteral("Select B.Factura, B.IdBasesFacturaCompraIntra, B.ImporteIva, "
                       "B.ImporteRecargo, B.PorcentajeIva, B.PorcentajeRecargo, B.BaseImponible, "
                       "B.ClaseIva, B.Iva\n"
                       "From BasesFacturaCompraIntracom B\n"
                       "Where (B.Factura between :Desde and :Hasta) and (B.REBU_SN = 0)\n"
                       "Order By B.IdBasesFacturaCompraIntra + 0"),
        QStringLiteral("FACTURA"), bloque);
    // Forecasts come ordered by due number, so the first row of each invoice is its earliest due
    // date; BancoDocumentoPago relies on this.
    m_previsionesPago = porFacturas(
        QStringLiteral("qPrevisionesPagosBloque"),
        QStringLiteral("Select P.Factura, P.NumeroVencimiento, P.Fecha, P.ImportePrevision, "
                       "P.DocumentoPago, P.Observaciones, D.Banco\n"
                       "From PrevisionesPago P\n"
                       "Left Outer Join DocumentosPago D On (P.DocumentoPago = D.IdDocumentosPago)\n"
                       "Where P.Factura between :Desde and :Hasta\n"
                       "Order By P.NumeroVencimiento, P.IdPrevisionesPago"),
        QStringLiteral("FACTURA"), bloque);
}

// Parameters are set by name on the cached statement. The rows share the prepared query's column
// list, and the statement is closed before the rows are returned.
std::vector<Fila> ProveedorFilas::Consulta(
    const QString& Nombre, const QString& Sql,
    const std::vector<std::pair<QString, QVariant>>& Parametros)
{
    ConsultaPreparada& c = consulta(Nombre, Sql);
    db::IBSQL& q = *c.sql;
    for (const auto& [nombre, valor] : Parametros)
        q.ParamByName(nombre).SetValue(valor);
    std::vector<Fila> filas;
    for (q.ExecQuery(); !q.Eof(); q.Next())
        filas.push_back(Fila::DeLaFilaActual(q, c.columnas));
    q.Close();
    return filas;
}

// An invoice's bases are sorted on "key + 0": found through the invoice's index and then
// sorted, rather than by walking the key's index through the whole table for each invoice.
std::vector<Fila> ProveedorFilas::BasesIvaVenta(int Factura)
{
    // During a sales walk, an invoice of the current block is answered from the block's bases;
    // otherwise one query reads this invoice's bases joined to their VAT types.
    if (enBloque(Ventas, Factura))
        return deBloque(m_basesVenta, Factura);
    return Consulta(QStringLiteral("qbasesfacturaVenta"),
                    QStringLiteral(
                        "Select B.IdBasesFacturaVenta, B.ImporteIva, B.ImporteRecargo, "
                        "B.PorcentajeIva, B.PorcentajeRecargo, B.BaseImponible, B.ClaseIva,\n"
                        "T.CODIGO_IVA_CONTA_VENTA, T.CODIGO_RECIVA_CONTA_VENTA\n"
                        "From BasesFacturaVenta B\n"
                        "Inner Join TablaIva T On (B.Iva = T.IdTablaIva)\n"
                        "Where B.Factura = :ParFacturaVenta\n"
                        "Order By B.IdBasesFacturaVenta + 0"),
                    {{QStringLiteral("ParFacturaVenta"), Factura}});
}

std::vector<Fila> ProveedorFilas::BasesIvaCompra(int Factura)
{
    // Same as sales: the block's bases when the invoice is in the current purchase block, and
    // otherwise a query for this invoice.
    if (enBloque(Compras, Factura))
        return deBloque(m_basesCompra, Factura);
    return Consulta(QStringLiteral("qbasesfacturaCompra"),
                    QStringLiteral(
                        "Select B.IdBasesFacturaCompra, B.ImporteIva, B.ImporteRecargo, "
                        "B.PorcentajeIva, B.PorcentajeRecargo, B.BaseImponible, B.ClaseIva,\n"
                        "T.CODIGO_IVA_CONTA_COMPRA, T.CODIGO_RECIVA_CONTA_COMPRA, "
                        "T.CODIGO_IVA_CONTA_ISP\n"
                        "From BasesFacturaCompra B\n"
                        "Inner Join TablaIva T On (B.Iva = T.IdTablaIva)\n"
                        "Where B.Factura = :ParFacturaCompra\n"
                        "Order By B.IdBasesFacturaCompra + 0"),
                    {{QStringLiteral("ParFacturaCompra"), Factura}});
}

std::vector<Fila> ProveedorFilas::BasesIvaCompraIntracom(int Factura)
{
    // Only bases with REBU_SN 0 are read, both here and in the block select.
    if (enBloque(Compras, Factura))
        return deBloque(m_basesCompraIntracom, Factura);
    return Consulta(QStringLiteral("qbasesfacturaCompraIntracom"),
                    QStringLiteral(
                        "Select B.IdBasesFacturaCompraIntra, B.ImporteIva, B.ImporteRecargo, "
                        "B.PorcentajeIva, B.PorcentajeRecargo, B.BaseImponible, B.ClaseIva,\n"
                        "T.CODIGO_IVA_CONTA_INTRA, T.CODIGO_IVA_CONTA_ISP\n"
                        "From BasesFacturaCompraIntracom B\n"
                        "Inner Join TablaIva T On (B.Iva = T.IdTablaIva)\n"
                        "Where (B.Factura = :ParFacturaCompra) and (B.REBU_SN = 0)\n"
                        "Order By B.IdBasesFacturaCompraIntra + 0"),
                    {{QStringLiteral("ParFacturaCompra"), Factura}});
}

std::vector<Fila> ProveedorFilas::GirosVenta(int Factura)
{
    // Due dates come with their bank's columns, from the block or from the outer join below; the
    // columns are null when there is no bank.
    if (enBloque(Ventas, Factura))
        return deBloque(m_girosVenta, Factura);
    return Consulta(QStringLiteral("qLineasGiro"),
                    QStringLiteral(
                        "Select G.NumeroVto, G.FechaVto, G.ImporteVto, G.BancoRemesa, "
                        "G.Observaciones, B.Codigo As CodigoBanco, "
                        "B.CuentaContable As CuentaContableBanco, B.Nombre As NombreBanco\n"
                        "From LineasGirosFacturaVenta G\n"
                        "Left Outer Join Bancos B On (G.BancoRemesa = B.IdBancos)\n"
                        "Where G.FacturaVenta = :ParFacturaVenta\n"
                        "Order By G.NumeroVto, G.IdLineasGirosFacturaVenta"),
                    {{QStringLiteral("ParFacturaVenta"), Factura}});
}

std::vector<Fila> ProveedorFilas::PrevisionesPago(int Factura)
{
    // The per-invoice select has no bank column; the block rows also carry BANCO.
    if (enBloque(Compras, Factura))
        return deBloque(m_previsionesPago, Factura);
    return Consulta(QStringLiteral("qPrevisionesPagos"),
                    QStringLiteral("Select NumeroVencimiento, Fecha, ImportePrevision, "
                                   "DocumentoPago, Observaciones\n"
                                   "From PrevisionesPago\n"
                                   "Where Factura = :ParFacturaCompra\n"
                                   "Order By NumeroVencimiento, IdPrevisionesPago"),
                    {{QStringLiteral("ParFacturaCompra"), Factura}});
}

int ProveedorFilas::BancoDocumentoPago(int FacturaCompra)
{
    // Gives the bank of the invoice's earliest forecast, and 0 when the invoice has no forecasts.
    if (enBloque(Compras, FacturaCompra)) {
        const auto it = m_previsionesPago.find(FacturaCompra);
        return it == m_previsionesPago.end() ? 0 : it->second.front().Entero(QStringLiteral("BANCO"));
    }
    const std::vector<Fila> filas = Consulta(
        QStringLiteral("qBancoRemesaFacturaCompra"),
        QStringLiteral("Select D.Banco\n"
                       "From PrevisionesPago P\n"
                       "Left Outer Join DocumentosPago D On (P.DocumentoPago = D.IdDocumentosPago)\n"
                       "Where P.Factura = :ParFacturaCompra\n"
                       "Order By P.NumeroVencimiento, P.IdPrevisionesPago"),
        {{QStringLiteral("ParFacturaCompra"), FacturaCompra}});
    return filas.empty() ? 0 : filas.front().Entero(QStringLiteral("BANCO"));
}

bool ProveedorFilas::CarteraActiva(int IdEmpresa, bool Compras)
{
    // The portfolio is transferred only when the chosen column reads exactly "1".
    return Empresa(IdEmpresa).Texto(Compras ? QStringLiteral("TRASPASOCARTERACOMPRAS")
                                            : QStringLiteral("TRASPASOCARTERAVENTAS"))
           == QLatin1String("1");
}

Fila ProveedorFilas::Empresa(int IdEmpresa)
{
    const std::vector<Fila> filas =
        Consulta(QStringLiteral("qEmpresa"),
                 QStringLiteral("Select * From Empresas Where IdEmpresas = :IdEmpresa"),
                 {{QStringLiteral("IdEmpresa"), IdEmpresa}});
    // A company id that matches no row gives an empty Fila.
    return filas.empty() ? Fila() : filas.front();
}
