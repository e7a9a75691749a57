#pragma once

#include "fb/Timestamp.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

// One journal line of a cash-side transfer (a payment, a collection, an advance) before it is
// stored in LINEASTRASPASOCONTABLE. NUMEROLINEA, the header id and the journal are given when the
// line is stored.
struct ApunteCaja {
    int Documento = 0;                  // document (or movement) number
    std::optional<int> NumeroFactura;   // empty: stored null
    fb::Timestamp FechaFactura;         // the document's, as stored (or the run's fixed date)
    QString CodigoConcepto;
    QString NombreConcepto;
    QString Ampliacion;
    QString AmpliacionTotal;
    QString CodigoSerieFactura;
    int MonedaFactura = 0;
    QString OrigenDatos;                // "PA", "CO", "AN"
    int IdDocumento = 0;
    int DebeHaber = 0;                  // 0 debit, 1 credit
    QString CuentaContable;
    QString NombreCuentaContable;
    QString Contrapartida;
    double ImporteApunte = 0.0;
    // Cash-basis VAT regime of the invoice the line settles (the posting library's cash book).
    std::optional<int> RegimenCriterioCaja;
    // The entry the line belongs to: its lines balance and are stored together.
    int Asiento = 0;
};

// The source of a transferred selection row, marked once its lines were delivered: a document
// (Procedencia 0) or a free advance movement (Procedencia 1).
struct DocumentoTraspasado {
    int IdDocumento = 0;
    int Procedencia = 0;
    int Asiento = 0;   // the entry that holds its lines
    // Shown posted when the person chose it (a repetition she asked for): the run does not
    // claim it.
    bool Contabilizado = false;
    // How notices name it (ReglasCaja::NombreDocumento).
    QString Nombre = {};
    bool operator==(const DocumentoTraspasado& o) const
    {
        return IdDocumento == o.IdDocumento && Procedencia == o.Procedencia;
    }
};

// What a window's line generation gives: the lines in storing order, the sources they cover and
// one notice per document left out because its lines would be wrong.
struct ApuntesTraspaso {
    std::vector<ApunteCaja> Apuntes;
    std::vector<DocumentoTraspasado> Documentos;
    std::vector<QString> Rechazos;
};

namespace ReglasCaja {

// The date of a line: the run's fixed date when it has one, else the document's own as stored.
inline fb::Timestamp FechaApunte(const std::optional<QDateTime>& Fija, const fb::Timestamp& Propia)
{
    return Fija ? fb::Timestamp::fromDateTime(*Fija) : Propia;
}


// Longest account the line columns hold.
inline constexpr int AnchoCuenta = 10;

// Why the lines of one document must not be stored, or nothing when they may: an account that
// is empty under a non-zero amount, an account or counterpart wider than its column, or (with
// Cuadrar) debit and credit apart by more than the rounding of one cent per line. A difference
// within that rounding is absorbed by the last line (debit: amount − d, credit: amount + d).
std::optional<QString> ComprobarApuntes(std::vector<ApunteCaja>& Apuntes, bool Cuadrar);

// How notices name a document: "El documento FV/1 (its customer or supplier)", as the invoice
// windows name an invoice with its customer; without the party when it has none.
QString NombreDocumento(const QString& Serie, qint64 Numero, const QString& Tercero = {});
// The notice of a refused document, named by NombreDocumento.
QString AvisoRechazo(const QString& Documento, const QString& Motivo);

double TotalDebe(const std::vector<ApunteCaja>& Apuntes);
double TotalHaber(const std::vector<ApunteCaja>& Apuntes);

} // namespace ReglasCaja
