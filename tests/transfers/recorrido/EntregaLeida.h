#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

// What the demo walk reads back from a delivery, whatever the target: the journal records, the
// invoice records with their VAT bases and due dates, and the party accounts with their tax ids.
// Every reader fills it from the layout alone, never from the program's own code.
namespace recorrido {

struct BaseLeida {
    double porcentajeIva = 0;
    double base = 0;
};

struct VencimientoLeido {
    QDate fecha;
    double importe = 0;
};

// The management document a record came from: its origin code and id, as the stored lines and
// the accounting journal name it ("V" sales invoice, "C" purchase invoice, "CO" collection...).
struct DocumentoRef {
    QString origen;
    int id = 0;
    friend bool operator==(const DocumentoRef&, const DocumentoRef&) = default;
    friend bool operator<(const DocumentoRef& a, const DocumentoRef& b)
    {
        return a.origen != b.origen ? a.origen < b.origen : a.id < b.id;
    }
};

inline size_t qHash(const DocumentoRef& d, size_t seed = 0)
{
    return qHashMulti(seed, d.origen, d.id);
}

struct ApunteLeido {
    QString cuenta;
    bool haber = false;
    double importe = 0;
    // The entry the record belongs to, where the layout numbers entries (0: not numbered).
    int asiento = 0;
    // The document, where the layout names it (the accounting journal); files are matched to
    // the stored lines by their order.
    std::optional<DocumentoRef> documento;
    // What the record carries of its invoice, where the layout has room for it: its number
    // (as the layout cuts it), the party's tax id, the bases and the due dates.
    std::optional<int> numero;
    std::optional<QString> nif;
    QList<BaseLeida> bases;
    QList<VencimientoLeido> vencimientos;
};

// An invoice record of its own (Golden .FAC, Ls-Conta CR with its LR records).
struct FacturaLeida {
    QString cuenta;
    double importe = 0;
    std::optional<QString> nif;
    QList<BaseLeida> bases;
};

// A VAT line of a Conta Plus journal: its rate and base, and the invoice and amount it carries.
struct LineaIvaLeida {
    QString cuenta;
    int factura = 0;
    double importe = 0;
    double iva = 0;
    double base = 0;
};

struct CuentaLeida {
    QString cuenta;
    QString nif;
};

struct EntregaLeida {
    QList<ApunteLeido> apuntes;
    QList<FacturaLeida> facturas;
    QList<LineaIvaLeida> lineasIva;
    QList<CuentaLeida> cuentas;                       // subaccount, .CUE and IC records
    QList<QPair<QString, VencimientoLeido>> vencimientos;   // .VEN and PC records, by account
    QStringList errores;   // records that break their layout (length, line breaks, fields)
};

} // namespace recorrido
