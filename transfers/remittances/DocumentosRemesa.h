#pragma once

#include "LadoRemesa.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace db {
class IBDatabase;
class IBTransaction;
} // namespace db

// The remittance or collection part chosen for a run, with its bank and portfolio.
struct RemesaElegida {
    int Id = 0;
    int Numero = 0;       // a collection part has no number of its own: its id
    double Total = 0.0;
    QDate Fecha;          // date of the journal entry
    int IdBanco = 0;
    QString CodigoBanco;
    QString NombreBanco;
    // The account of the bank side: the bank's, or for a collection part the part's own.
    QString CuentaBanco;
    QString CodigoCartera;
    QString NombreCartera;
    int Traspasada = 0;
};

// One row of the selection: a document of the remittance, or one invoice due date of a grouped
// document when the run breaks them down.
struct DocumentoRemesa {
    int IdDocumento = 0;
    QString CodigoSerieFactura;
    QString Numero;              // invoice number, as text
    qint64 Documento = 0;        // document number
    double Importe = 0.0;
    QDateTime FechaVtoReal;
    QString CodigoTercero;
    QString NombreTercero;
    QString CuentaContableTercero;   // empty: prefix + code
    int Divisa = 0;
    QString FacturaVto;
    bool Desglosado = false;         // a due date of a broken-down document
    std::optional<int> CriterioCaja; // cash-basis mark of the invoice it settles
};

// The documents select of one side, in parts: the grid's columns (after SELECT), the run's
// own, its FROM and WHERE, its order and the documents' key.
struct SqlDocumentosRemesa {
    QString Columnas;
    // Only what a run reads: the grid's long texts (observations, the party's address) would
    // make the engine sort rows of several kilobytes.
    QString ColumnasLeidas;
    QString Origen;
    QString Orden;
    QString Clave;

    static SqlDocumentosRemesa De(const LadoRemesa& Lado);
    // The rows in their order (the window's grid).
    QString Completa() const;
    // The run's columns in the rows' order, ties by key.
    QString Leidas() const;
};

// Reads remittances, collection parts and their documents on the management connection. Every
// value reaches the statements as a parameter.
class DocumentosRemesa {
public:
    DocumentosRemesa(const LadoRemesa& Lado, db::IBDatabase& Base, db::IBTransaction& Transaccion,
                     int IdEmpresa);

    // The remittance or part Id, with its bank and portfolio; nullopt when it does not exist.
    std::optional<RemesaElegida> Remesa(int Id) const;

    // The documents of the remittance or part, sorted as the run takes them. With Desglose a
    // grouped document (neither manual nor a returned one) gives one row per invoice due date
    // it collects or pays; one with no due dates keeps its own row.
    std::vector<DocumentoRemesa> Documentos(const RemesaElegida& Remesa, bool Desglose) const;

    // The documents query of the window's grid (parameters :Remesa and :Empresa).
    static QString SqlDocumentos(const LadoRemesa& Lado);
    // The lookup of remittances or parts of the company (:ParEmpresa) in posting state Opcion
    // (0 not transferred, 1 transferred, 2 all; parameter :ParTraspasada).
    static QString SqlBusqueda(const LadoRemesa& Lado, int Opcion);

private:
    std::vector<DocumentoRemesa> desglose(const DocumentoRemesa& Documento) const;

    const LadoRemesa& m_lado;
    db::IBDatabase& m_base;
    db::IBTransaction& m_transaccion;
    int m_empresa;
};
