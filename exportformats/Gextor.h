#pragma once

#include "Exportacion.h"
#include "Fila.h"

#include <QString>
#include <QStringList>

class ProveedorFilas;

// The comma-separated record of the Gextor import, one per journal line: 80 fields for a
// credit line; a debit line adds its invoice's party, the first due date (98 fields with one,
// 101 without, when the company transfers the portfolio) and the VAT bases. Commas, quotes and
// line breaks inside values become blanks, so a value never splits its field.
class RegistroGextor {
public:
    // `Compras`: the purchases form (supplier, dd/mm/yy dates, reference from AMPLIACION).
    RegistroGextor(bool Compras, ProveedorFilas& Proveedor, bool CarteraActiva);

    // The fields of the line's record, in order (each is followed by "," in the file).
    QStringList Campos(const Fila& Linea);
    static QString Unir(const QStringList& Campos);

private:
    QString fecha(const QDate& f) const;
    QString referencia(const Fila& l, const QString& numero) const;
    Fila tercero(int factura);
    QStringList vencimiento(const Fila& l);
    QStringList bases(const Fila& l);

    bool m_compras;
    ProveedorFilas& m_proveedor;
    bool m_carteraActiva;
};

namespace Exportacion {

// Gextor, sales and purchases: the file link folder + FicheroTraspaso() of the host.
void GenerarFicheroAsciiGextor(AnfitrionTraspaso& Anfitrion, TipoVentanaTraspaso Ventana,
                               const AjustesExportacion& Ajustes);

} // namespace Exportacion
