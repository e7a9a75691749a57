#pragma once

#include "Fila.h"
#include "VariantesExportacion.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace db {
class IBDatabase;
class IBSQL;
class IBTransaction;
class IdBlock;
}

// Which lines of a run a writer reads.
struct ConsultaLineas {
    int IdTraspaso = 0;
    LineasLeidas Lineas = LineasLeidas::Todas;
    // Every line of the run (a repetition) instead of the pending ones only.
    bool TodasLasLineas = false;
    // Columns of the joined invoice read beside the line's ("PORCENTAJERETENCION" ...); only
    // with ConFacturaVenta and ConFacturaCompra.
    QStringList ColumnasFactura;
    // The line's columns the writer reads; empty: all of them. Each column costs Firebird
    // work on every line, and a line has some seventy.
    QStringList ColumnasLinea;
};

// The rows the writers read, by queries on the management database: the run's journal lines
// and, per invoice, its VAT bases and due dates. Each query is prepared once and reopened per
// invoice (or per block of invoices, see RecorrerLineasPorFacturas); every value reaches the
// SQL as a parameter. Rows that a layout takes "in order" come
// in the order they were stored (bases by id, due dates by number). Errors of Firebird reach
// the caller as fb::Error. Database and transaction are not owned and must outlive it.
class ProveedorFilas {
public:
    ProveedorFilas(db::IBDatabase& Base, db::IBTransaction& Transaccion);
    ~ProveedorFilas();
    ProveedorFilas(const ProveedorFilas&) = delete;
    ProveedorFilas& operator=(const ProveedorFilas&) = delete;

    // The SQL of a lines selection (for the tests and the writers that read through a query).
    static QString SqlLineas(const ConsultaLineas& Consulta);
    // Calls `porLinea` with each line, in IDLINEASTRASPASOCONTABLE order, reading them as it
    // goes and keeping none (a transfer may hold hundreds of thousands).
    void RecorrerLineas(const ConsultaLineas& Consulta,
                        const std::function<void(const Fila&)>& porLinea);
    // The same walk, holding the lines of a block of sales invoices (column FACTURAVENTA; at
    // most PorBloque invoices whose ids lie close together, see db::IdBlock) at a time: their
    // VAT bases and due dates are read with one select each before the block's lines go to
    // `porLinea`, and BasesIvaVenta and GirosVenta answer them from there until the next block.
    static constexpr std::size_t kFacturasPorBloque = 100;
    void RecorrerLineasPorFacturasVenta(const ConsultaLineas& Consulta,
                                        const std::function<void(const Fila&)>& porLinea,
                                        std::size_t PorBloque = kFacturasPorBloque);
    // The same for purchase invoices (column FACTURACOMPRA): their VAT bases (intra-community
    // ones too), payment forecasts and the bank of each one's first forecast are read per
    // block, and BasesIvaCompra, BasesIvaCompraIntracom, PrevisionesPago and
    // BancoDocumentoPago answer them from there until the next block.
    void RecorrerLineasPorFacturasCompra(const ConsultaLineas& Consulta,
                                         const std::function<void(const Fila&)>& porLinea,
                                         std::size_t PorBloque = kFacturasPorBloque);

    // VAT bases of a sales invoice joined to their VAT type (the base's CLASEIVA).
    std::vector<Fila> BasesIvaVenta(int Factura);
    // VAT bases of a purchase invoice; the intra-community ones without REBU.
    std::vector<Fila> BasesIvaCompra(int Factura);
    std::vector<Fila> BasesIvaCompraIntracom(int Factura);
    // Due dates of a sales invoice with their bank's CODIGO, CUENTACONTABLE and NOMBRE, by NUMEROVTO.
    std::vector<Fila> GirosVenta(int Factura);
    // Payment forecasts of a purchase invoice, by NUMEROVENCIMIENTO.
    std::vector<Fila> PrevisionesPago(int Factura);
    // BANCO of the payment document of the purchase invoice's first forecast; 0 when none.
    int BancoDocumentoPago(int FacturaCompra);
    // The company row.
    Fila Empresa(int IdEmpresa);
    // Whether the company keeps the accounting portfolio of its purchases (Compras) or sales.
    bool CarteraActiva(int IdEmpresa, bool Compras);

    // Any other query of a writer, by name: prepared on first use with `sql`, then reopened
    // with the parameters.
    std::vector<Fila> Consulta(const QString& Nombre, const QString& Sql,
                               const std::vector<std::pair<QString, QVariant>>& Parametros);

private:
    // A writer's query, prepared once, and the column positions its rows share.
    struct ConsultaPreparada {
        std::unique_ptr<db::IBSQL> sql;
        Fila::Columnas columnas;
    };
    ConsultaPreparada& consulta(const QString& nombre, const QString& sql);
    using FilasPorFactura = std::unordered_map<int, std::vector<Fila>>;
    // What a walk by blocks of invoices differs in per side: the invoices' table and key, the
    // line's column naming its invoice, the join it stands for, and what is read per block.
    struct LadoFacturas {
        const char* tabla;
        const char* clave;
        const char* columnaLinea;
        LineasLeidas conFactura;
        void (ProveedorFilas::*leerBloque)(const db::IdBlock&);
    };
    static const LadoFacturas Ventas;
    static const LadoFacturas Compras;
    void recorrerPorFacturas(const LadoFacturas& Lado, const ConsultaLineas& Consulta,
                             const std::function<void(const Fila&)>& porLinea, std::size_t PorBloque);
    // Whether the rows of invoice Factura of Lado are those of the block being walked.
    bool enBloque(const LadoFacturas& Lado, int Factura) const;
    // The rows of a per-invoice map of the block (none when the invoice has none).
    static std::vector<Fila> deBloque(const FilasPorFactura& Filas, int Factura);
    // The rows of `sql` for the invoices of `bloque` (their range in the parameters Desde and
    // Hasta), by the invoice in `columna`.
    FilasPorFactura porFacturas(const QString& nombre, const QString& sql, const QString& columna,
                                const db::IdBlock& bloque);
    void leerFacturasVenta(const db::IdBlock& bloque);
    void leerFacturasCompra(const db::IdBlock& bloque);
    // The rows of `sql` by the invoice in `columna`, each joined to the VAT type named by its
    // column IVA (those without one left out, as an inner join leaves them).
    FilasPorFactura basesConTipo(const QString& nombre, const QString& sql, const QString& columna,
                                 const db::IdBlock& bloque);
    // The rows of a small table by their ID, with the given columns (read once per walk).
    using FilasPorId = std::unordered_map<int, Fila>;
    std::unique_ptr<FilasPorId> filasPorId(const QString& nombre, const QString& sql,
                                           std::initializer_list<const char*> columnas);

    db::IBDatabase& m_base;
    db::IBTransaction& m_transaccion;
    std::map<QString, ConsultaPreparada> m_consultas;
    // The invoices of the block being walked and their side; for sales their bases and due
    // dates, for purchases their bases and forecasts (with the bank of each one's document).
    std::unique_ptr<db::IdBlock> m_facturasLeidas;
    const LadoFacturas* m_ladoLeido = nullptr;
    FilasPorFactura m_basesVenta;
    FilasPorFactura m_girosVenta;
    FilasPorFactura m_basesCompra;
    FilasPorFactura m_basesCompraIntracom;
    FilasPorFactura m_previsionesPago;
    // During that walk: the VAT types (their codes for the side) and the banks, by id.
    std::unique_ptr<FilasPorId> m_tiposIva;
    std::unique_ptr<FilasPorId> m_bancos;
};
