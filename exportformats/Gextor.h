#pragma once

#include "Exportacion.h"
#include "Fila.h"

#include <QString>
#include <QStringList>

#include <vector>

class ProveedorFilas;

// The comma-separated record of the Gextor import, one per journal line: 80 fields for a
// credit line; a debit line adds its invoice's party, the first due date (98 fields with one,
// 101 without, when the company transfers the portfolio) and the VAT bases. Commas, quotes and
// line breaks inside values become blanks, so a value never splits its field.
class RegistroGextor {
public:
    // `Compras`: the purchases form (supplier, dd/mm/yy dates, reference from AMPLIACION).
    RegistroGextor(bool Compras, ProveedorFilas& Proveedor, bool CarteraActiva);

    // The records of the lines of one invoice, in order. The invoice's due dates are read once
    // and go to each of its debit lines when the company transfers the portfolio and the
    // invoice has its party's debit line (an account "43…"/"44…" in sales, "400…" in
    // purchases), as the line that fills the due-date table leaves it for the lines after it.
    QStringList Registros(const std::vector<Fila>& LineasFactura);
    // The fields of the line's record, in order (each is followed by "," in the file), with the
    // due dates of its invoice as Registros gives them.
    QStringList Campos(const Fila& Linea, const std::vector<Fila>& Vencimientos);
    static QString Unir(const QStringList& Campos);

private:
    QString fecha(const QDate& f) const;
    QString referencia(const Fila& l, const QString& numero) const;
    Fila tercero(int factura);
    bool lineaDelTercero(const Fila& l) const;
    QStringList vencimiento(const Fila& l, const std::vector<Fila>& vencimientos);
    QStringList bases(const Fila& l);

    bool m_compras;
    ProveedorFilas& m_proveedor;
    bool m_carteraActiva;
};
