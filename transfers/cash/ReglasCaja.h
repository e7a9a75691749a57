#pragma once

#include <QString>

// Rules the cash-side transfer windows (payments, direct collections and advances, remittances,
// collection parts) share when they turn a document into journal lines: the invoice number of
// a due-date reference, the bank side of a collection, the rounding of amounts, the series and
// concept texts of a line, and the closing notice.
namespace ReglasCaja {

// The invoice part of a FACTURAVTO reference ("++FV/12-1" gives "FV"; "**A-7" gives "A";
// "1234" stays): a leading "++" or "**" is dropped, then everything from the first "/" on, or,
// when there is none, from the first "-" on.
QString NumeroFacturaVto(const QString& FacturaVto);

// The digits of NumFact, in order ("FV-0012/3" gives "00123").
QString LimpiarNumeroFactura(const QString& NumFact);

// An amount as the journal lines store it: two decimals, half away from zero, through its
// fixed-point text, so that 0.125 gives 0.13 as the text shows.
double RedondearImporte(double Importe);

// The series code of a line: its last two characters when longer than two, except for the
// target "Tevla5 SQL", which keeps the whole code.
QString SerieApunte(const QString& Serie, const QString& ProgramaContable);

// A concept name and an extension text cut to their 20-character columns: when the concept has
// fewer than 20 characters, the extension fills it up and what it gave is taken off its start.
struct ConceptoAmpliacion {
    QString NombreConcepto;
    QString Ampliacion;
};
ConceptoAmpliacion RepartirAmpliacion(const QString& NombreConcepto, const QString& Extension);

// A bank account side of a collection: bank code and name and the account of the bank line.
struct LadoBanco {
    QString Codigo;
    QString Nombre;
    QString Cuenta;
};

// Only treasury and customer-effect accounts may take a collection: an account beginning with
// none of "572", "570", "520", "431", "432", "552" becomes "572".
QString CuentaTesoreria(const QString& Cuenta);
// Pads an account with "0" on the right to Digitos characters, only when the row has no bank
// code (a bank's own account is never padded); a longer account stays as it is.
QString RellenarCuenta(const QString& Cuenta, bool ConBanco, int Digitos);
// The bank side of a whole collection document: the document's bank when its account is set,
// else the bank of the collection movement when its account is set, else no bank and the
// portfolio account or, lacking that, the company's cash-sales account; then the treasury rule
// and the padding.
LadoBanco LadoBancoCobro(const LadoBanco& BancoDocumento, const LadoBanco& BancoMovimiento,
                         const QString& CuentaCartera, const QString& CuentaContadoVentas,
                         int Digitos);
// The bank side of an advance: the movement's bank, its account or, lacking one, the bank
// prefix followed by the bank code; then the padding (no treasury rule).
LadoBanco LadoBancoAnticipo(const LadoBanco& BancoMovimiento, const QString& PrefijoBancos,
                            int Digitos);

} // namespace ReglasCaja
