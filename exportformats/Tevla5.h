#pragma once

#include "Exportacion.h"
#include "Fila.h"
#include "VariantesExportacion.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class ProveedorFilas;

// The 710-character record of the Tevla5 import, one per journal line, in the form of the
// window's variant: positions 1-235 from the line (and the withholding data of its invoice),
// then the portfolio block (VAT slots of the invoice, portfolio data, due dates) or the zero
// block. Throws ErrorFormato when a value does not fit its field.
class RegistroTevla5 {
public:
    static constexpr int kLongitud = 710;

    // `Proveedor` gives each invoice's bases and due dates; it must outlive this object.
    // `CarteraActiva`: the company's portfolio setting of the window's side is "1".
    RegistroTevla5(const VarianteTevla5& Variante, ProveedorFilas& Proveedor,
                   const QString& CuentaRetencion, bool CarteraActiva);

    // The line's columns a record reads (besides the invoice's withholding data).
    static QStringList ColumnasLinea();

    QString Formar(const Fila& Linea);

    // What the progress and the notices name the line by: "12/1" (invoice id / number) ...
    QString Referencia(const Fila& Linea) const;

private:
    // The parts of the record, each appended to `r` in the record's order.
    void cabecera(const Fila& l, QString& r) const;
    void bloqueCartera(const Fila& l, QString& r);
    void bloqueCeros(const Fila& l, QString& r) const;
    void slotsIva(const Fila& l, QString& r);
    void slotIva(const Fila& l, const Fila& base, bool intracom, QString& r) const;
    void vencimientos(const Fila& l, QString& r);
    void banco(const Fila& l, QString& r);
    QString tipoCartera(const Fila& l) const;
    bool llevaCartera(const Fila& l) const;
    // The due dates of the line's sales invoice, read once per record.
    const std::vector<Fila>& girosVenta(const Fila& l);

    const VarianteTevla5& m_variante;
    ProveedorFilas& m_proveedor;
    QString m_cuentaRetencion;
    bool m_carteraActiva;
    std::optional<std::vector<Fila>> m_giros;  // of the record being formed
};
