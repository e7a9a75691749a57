#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

// Column values of one row: {"COLUMNA", valor}; a null QVariant stores NULL.
using ColumnasFila = std::vector<std::pair<QString, QVariant>>;

// Where a window's lines go: the run stores them; the preview lists them, built by the
// preview's own rules where the window's differ (its shared part, its party line...).
enum class DestinoApuntes { Traspaso, VistaPrevia };

// One journal line of a document, as a window builds it, before it is stored in
// LINEASTRASPASOCONTABLE. The run fills the header, line id, line number and status; a window
// column in Campos wins over the run's defaults.
struct LineaApunte {
    QString CuentaContable;
    int DebeHaber = 0;   // 0 debit ("Debe"), 1 credit ("Haber")
    double Importe = 0;  // already rounded by the window's rule
    // What the account was taken from, named when it is empty ("la cuenta de Portes").
    QString OrigenCuenta;
    ColumnasFila Campos;
};

// A table of side rows owned by a journal line (VAT bases, due dates, party data): the run
// fills its key from Generador and IDLINEASTRASPASOCONTABLE / IDTRASPASOCONTABLE.
struct TablaLateral {
    QString Tabla;
    QString Clave;
    QString Generador;
};

struct FilaLateral {
    const TablaLateral* Tabla = nullptr;  // static tables of the window; not owned
    int Linea = 0;                        // index into DocumentoTraspaso::Lineas
    ColumnasFila Campos;
};

// Where a document's lines produced one at a time go.
using DestinoLinea = std::function<void(const LineaApunte&)>;

// Everything one source document (an invoice, a payment, a remittance...) adds to a run. It is
// stored whole or not at all.
struct DocumentoTraspaso {
    // How notices name it: "Factura FV/57 (DISTRIBUCIONES NORTE)".
    QString Nombre;
    std::vector<LineaApunte> Lineas;
    std::vector<FilaLateral> Laterales;
    // A document too large to hold (a remittance of many thousand documents) gives its lines
    // here instead, one at a time, to the destination it is called with; it has no side rows,
    // and its window checked and balanced it before (CuadrarDocumento sees no lines).
    std::function<void(const DestinoLinea&)> Flujo;
};

// Marks the document's last line as the last of its journal entry (ULTIMA_LINEA_APUNTE "S"),
// for the windows whose stored document is one entry: the posting library then keeps the
// entry whole whatever the accounts, document numbers and series of its lines.
void MarcarFinAsiento(DocumentoTraspaso& Documento);
void MarcarFinAsiento(LineaApunte& Ultima);

// Hands each line that Lineas gives on to Destino once the next one exists, the last one
// marked as the end of its entry (MarcarFinAsiento): one entry given a line at a time.
void EntregarAsientoPorLineas(const std::function<void(const DestinoLinea&)>& Lineas,
                              const DestinoLinea& Destino);

// Why a document cannot be stored, in words for the user ("el debe y el haber difieren en
// 0,05"). Thrown by the storing step; the run tells the user and goes on with the next one.
struct RechazoDocumento {
    QString Causa;
    // How notices name the document, when it is refused before its lines exist (empty: the
    // name of the document built, or its id).
    QString Nombre = {};
};

// The entry of a document must balance before it is stored:
//  - a line with a non-zero amount and an empty account refuses the document (its OrigenCuenta
//    is named);
//  - debit minus credit, rounded to three decimals, of zero leaves the lines as they are;
//  - a difference of at most one cent per line is rounding: the last line absorbs it (a debit
//    becomes amount - d, a credit amount + d, rounded to cents);
//  - anything larger means the document's own figures disagree: it is refused.
// Returns the cause of a refusal, or nothing when the lines (possibly adjusted) can be stored.
std::optional<QString> CuadrarDocumento(DocumentoTraspaso& Documento);
