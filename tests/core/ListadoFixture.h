#pragma once

#include <QDate>
#include <QString>

#include <vector>

class TFormListadoApuntes;

namespace prueba {

// One line of the listing's line table, with the columns the listing prints.
struct Linea {
    int factura = 0;            // FacturaVenta: the group
    int debeHaber = 0;          // 0 debit, 1 credit
    QString cuenta;
    double importe = 0;
    int documento = 0;
    QString procedencia = QStringLiteral("V");
    QString ampliacion = QStringLiteral("Fra. A/123");
    QString concepto = QStringLiteral("01");
    QDate fecha = QDate(2026, 3, 2);
};

// Opens the listing's line table (which empties it) and appends the lines, as a calling
// window does.
void Rellenar(TFormListadoApuntes& listado, const std::vector<Linea>& lineas,
              const QString& fichero = QStringLiteral("TRASPASO.TXT"));

// Two invoices: 10 with a debit of 1.234,50 (document 123) and two credits; 11 with a debit
// of 50,25 and no credit.
std::vector<Linea> LineasDeEjemplo();

} // namespace prueba
