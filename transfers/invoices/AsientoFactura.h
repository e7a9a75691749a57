#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <utility>
#include <vector>

namespace db {
class DataSet;
}

// Columns of a journal line (LINEASTRASPASOCONTABLE names) and their values, in the order they
// are set.
using ColumnasApunte = std::vector<std::pair<QString, QVariant>>;

// What a line of an invoice's entry stands for: balancing may only touch a base line.
enum class ClaseApunte {
    Tercero,
    Retencion,
    ProntoPago,
    Financiacion,
    Gastos,
    Portes,
    IvaSoportado,
    IvaRepercutido,
    Recargo,
    Base
};

// One journal line before it is stored.
struct ApunteFactura {
    ClaseApunte Clase = ClaseApunte::Base;
    int DebeHaber = 0; // 0 debit ("Debe"), 1 credit ("Haber")
    QString CuentaContable;
    QString Contrapartida;
    double ImporteApunte = 0;
    // The columns shared by the invoice's lines and the line's own ones, set in this order
    // after the side, account, counterpart and amount.
    ColumnasApunte Columnas;
};

// The entry of one invoice: its lines in the order they are stored, or why it is refused.
struct AsientoFactura {
    int IdDocumento = 0;
    QString Documento; // how notices name the invoice: "Factura FC/12 (PROVEEDOR DEMO)"
    std::vector<ApunteFactura> Apuntes;
    QString Rechazo;   // not empty: why the invoice is not transferred ("falta la cuenta...")

    bool Rechazado() const { return !Rechazo.isEmpty(); }
    // Keeps the first reason given.
    void Rechazar(const QString& Motivo);
};

// Debit minus credit of the entry's lines.
double DescuadreAsiento(const AsientoFactura& Asiento);

// Every entry stored balances. A difference of at most one cent per line is rounding: it goes
// to the entry's last base line (a debit line takes amount - d, a credit line amount + d). A
// larger difference, or one with no base line to take it, refuses the invoice with a notice
// naming it. An account or counterpart longer than the line's 10 characters refuses it too:
// a cut account would post to someone else's.
void CuadrarAsiento(AsientoFactura& Asiento);

// Appends the entry's lines to a preview table (the listing's line table): the side, account,
// counterpart and amount, and every column of the line the table has (names compared without
// regard to case). Nothing is written to the database.
void ListarAsiento(const AsientoFactura& Asiento, db::DataSet& Tabla);

// Stores entries through the purchase-side line dataset of the data module for the header
// IdTraspaso. Each line is committed when posted; the line number is the count of the
// header's stored lines + 1. When a line fails to store, the lines (and the side rows) already
// stored for that invoice are removed, the user is told which invoice, and Grabar returns
// false; nothing of that invoice stays stored.
class GrabadorAsiento {
public:
    GrabadorAsiento(db::DataSet& Lineas, int IdTraspaso);

    // TrasTercero runs right after the party line is stored, on that stored line (its side
    // rows); it is not called when the entry has no party line.
    bool Grabar(const AsientoFactura& Asiento,
                const std::function<void(int IdLinea)>& TrasTercero = {});

private:
    int lineasGrabadas() const;
    void deshacer(const std::vector<int>& Ids) const;

    db::DataSet& m_lineas;
    int m_idTraspaso;
};
