#pragma once

#include <QDate>
#include <QString>

namespace Asentra {

// Values of a VAT-book record that depend on nothing but their inputs.

// "7" → "000007": a number of 1 to 5 characters that starts with a digit, zero-padded to 6;
// anything else unchanged.
QString RellenarCerosSeisDigitos(const QString& texto);

// The supplier's invoice number split at its first "/": series before it (its last 4
// characters when longer than 4), number after it (its first 15 characters). Without a "/"
// (or with nothing after it) the whole text is the number.
struct NumeroFacturaProveedor {
    QString serie;
    QString numero;
};
NumeroFacturaProveedor DividirNumeroFacturaProveedor(const QString& texto);

// Filing period of a record. Charged VAT ("R") files in the month of the entry; supported
// VAT ("S") in the month it is recorded (`hoy`), the next one after the 15th for monthly
// filers. Monthly filers (`mensual`: monthly return or immediate reporting) get the month,
// the rest the quarter 1 to 4. December stays 12.
int PeriodoLiquidacion(const QString& soporRepercutido, const QDate& fechaAsiento, const QDate& hoy,
                       bool mensual);

// The keys a record takes from the accounting VAT type of a base.
struct ClavesBase {
    QString claseOperacion;    // CLAVEOPERACION_LIVA
    QString regimenEspecial;   // CLAVE_REG_ESPECIAL_TRANSC_LIVA
    QString tipoFactura;       // TIPOFACTURA_LIVA
};
// A credit note, in either of its forms: bases below zero with a positive journal amount
// ("Traspaso Cta de Abonos"), or negative amounts throughout.
inline bool NotaDeCredito(double sumaBases, double total) { return sumaBases < 0.0 || total < 0.0; }

// `abono`: the record is a credit note (NotaDeCredito).
// `regimenAnterior`: the special-regime key the record holds (a class without its own keeps it).
ClavesBase ClavesDeBase(const QString& soporRepercutido, int claseIva, int basesAceptadas,
                        bool abono, bool rebu, bool rectificativa, bool sinIdentificacion,
                        bool arrendamiento, const QString& regimenAnterior);

// Exemption cause of a base row (empty: none).
QString CausaExencion(const QString& soporRepercutido, int claseIva, double porcentaje,
                      double cuota);

} // namespace Asentra
