#pragma once

#include "LineaTraspaso.h"

#include <QString>

#include <vector>

namespace Asentra {

// A transfer line that gets a journal row, with what the posting decided for it.
struct Apunte {
    const LineaTraspaso* linea = nullptr;
    QString cuenta;          // completed to the company's digits
    QString contrapartida;   // completed; empty: none
    int idGrupo = 0;         // expense or income group of a newly created account
    int idSubgrupo = 0;
    // Set when the row is written.
    int idDiario = 0;
    int lineaAsiento = 0;
};

// The lines posted or refused as a whole: in an invoice transfer one document (same origin,
// document id, series and number); in a collections or payments transfer one entry as the
// window built and balanced it, which may settle several source documents.
struct DocumentoTraspaso {
    std::vector<const LineaTraspaso*> lineas;
    std::vector<Apunte> apuntes;     // the lines with an amount and a stored account
    bool aceptado = true;
    QString referencia;              // delivery-note reference of the invoice (sales, purchases)

    const LineaTraspaso& primera() const { return *lineas.front(); }
    // The source documents of the lines (origin and id, first appearance order).
    std::vector<const LineaTraspaso*> origenes() const;
};

// One journal entry to write: one document, or in single-entry mode the documents up to the
// next that the caller numbered from 1 again.
struct AsientoTraspaso {
    std::vector<DocumentoTraspaso> documentos;
};

// Documents in order of first appearance; lines keep their transfer order inside each. An
// invoice transfer groups by origin, document id, series and number; a collections or payments
// transfer (`caja`) into the window's entries: cut after each line marked as an entry's last,
// or, in a transfer without such marks, at each bank or cash line ("5…") whose document number
// differs from the one before.
std::vector<AsientoTraspaso> AgruparAsientos(const std::vector<LineaTraspaso>& lineas,
                                             bool unSoloAsiento, bool caja);

// Text of the document in DOCUMENTO_DIA: "series/number" for invoice transfers, else the
// document number; cut to the column's 12 characters.
QString TextoDocumentoDiario(const LineaTraspaso& linea, const QString& origenDatos);

// Debit and credit totals of the rows, each amount rounded to `decimales`.
bool Cuadra(const std::vector<Apunte>& apuntes, int decimales, double* debe, double* haber);

} // namespace Asentra
