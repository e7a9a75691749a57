#pragma once

#include "run/DocumentoTraspaso.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <utility>
#include <vector>

// Columns of a journal line (LINEASTRASPASOCONTABLE names) and their values, in the order they
// are set.
using ColumnasApunte = ColumnasFila;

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
    QString OrigenCuenta; // the setting the account comes from, for notices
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

// The entry as the run stores it: its lines (the counterpart among their columns) under the
// invoice's name. A refused entry throws RechazoDocumento with its reason.
DocumentoTraspaso DocumentoDeAsiento(const AsientoFactura& Asiento);
