#pragma once

#include "LineasEntregadas.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace db {
class IBDatabase;
class IBTransaction;
}
namespace ui {
class LockWait;
}

// The statements that mark a window's documents posted, named so that a run's marks can be
// written down as data and done later by another program (MarcasTraspaso).
enum class MarcaDocumentos {
    FacturasVenta = 1,
    FacturasCompra,
    FacturasGastos,
    Remesas,
    RemesasPago,
    PartesCobro,
    DocumentosPago,
    DocumentosCobro,
    // The movements of the collection documents given (the documents' own marks go apart).
    MovimientosDeDocumentosCobro,
    MovimientosCobro
};

struct DocumentosAMarcar {
    MarcaDocumentos Marca = MarcaDocumentos::FacturasVenta;
    std::vector<int> Ids;
};

// Takes the marks of `Documentos` off again, as they stand for a document no run posted, in
// `Transaccion`, which the caller commits; database errors throw.
void QuitarMarcasDocumentos(db::IBDatabase& Base, db::IBTransaction& Transaccion, const DocumentosAMarcar& Documentos);

// What a run to files marks once its files are in place: the journal lines it delivered (STATUS
// 1) and its documents. The run does it itself (Aplicar, in its claim's transaction); written
// into the record of its set (MarcaTraspasoEnConjunto), it lets the next delivery into the folder
// do it should the run die first (TerminarTraspasoAnterior).
struct MarcasTraspaso {
    int IdTraspaso = 0;
    // What tells the run's header from a header of another database with the same id: its type
    // and date, as stored.
    QString Cabecera;
    // The delivered lines, as runs of consecutive ids.
    std::vector<std::pair<int, int>> Lineas;
    // The lines the header held when delivered: when the marking took as many, none of them is
    // left pending and nothing is looked up (-1: unknown).
    int LineasCabecera = -1;
    // Documents marked only when none of the header's lines that name them (IDDOCUMENTO) stayed
    // pending, and documents marked whatever their lines.
    std::vector<DocumentosAMarcar> SiNoQuedanLineas;
    std::vector<DocumentosAMarcar> Siempre;

    // The lines, then the documents, in `Transaccion`, which the caller commits. Returns the
    // number of lines it marked; database errors throw.
    int Aplicar(db::IBDatabase& Base, db::IBTransaction& Transaccion) const;

    QByteArray Texto() const;
    // Nothing when `Texto` is not a whole text of ours.
    static std::optional<MarcasTraspaso> DeTexto(const QByteArray& Texto);
    // What names the run alone (its header, as stored), a few bytes: carried by its files and
    // the opening of its sets' records, so that the run is known where its marks are lost.
    QByteArray Clave() const;
};

// The header a run's key names (MarcasTraspaso::Clave): its id and its type and date as stored.
struct ClaveTraspaso {
    int IdTraspaso = 0;
    QString Cabecera;
    // Nothing when `Clave` is not a whole key of ours.
    static std::optional<ClaveTraspaso> De(const QByteArray& Clave);
};

// The header's type and date as stored, for MarcasTraspaso::Cabecera (with its row held when
// `Retener`); empty when there is no such header.
QString IdentidadCabeceraMarcas(db::IBDatabase& Base, db::IBTransaction& Transaccion, int IdTraspaso, bool Retener);

// The marks of transfer `IdTraspaso` for its `Lineas` (every pending one resolved to their
// keys), read in `Transaccion`: header and lines, no documents yet.
MarcasTraspaso MarcasDeLineas(db::IBDatabase& Base, db::IBTransaction& Transaccion, int IdTraspaso,
                              const LineasEntregadas& Lineas);

// How finishing a run found in a folder with its files in place ended.
enum class FinTraspasoAnterior {
    Marcado,     // its lines and documents are marked now, as that transfer's
    YaMarcado,   // the run had marked them itself (or another program did, finishing it)
    Ajeno,       // not a run of this database: left for its own
    Ilegible     // its marks are no marks of ours: what it delivered cannot be told
};

// Finishes a run that died with its files in place, from the marks written in its record: in a
// transaction of its own, with the run's header row held (two programs finishing it at once take
// turns, and the later one finds it marked). Each try asks the engine without waiting; while
// another transaction holds a row it needs (a killed program's, until the engine sees it gone),
// `Espera` paces the tries and lets the window's messages through. Throws EjecucionDetenida when
// a person stopped that wait, FilasTraspasoAnteriorEnUso when it ran out, and the database's
// errors; nothing is then marked.
FinTraspasoAnterior TerminarTraspasoAnterior(db::IBDatabase& Base, const QByteArray& Etiqueta, ui::LockWait& Espera);

// The rows a dead run's finish marks stayed held by another user for the whole wait.
class FilasTraspasoAnteriorEnUso : public std::runtime_error {
public:
    FilasTraspasoAnteriorEnUso();
};

// Whether `Marcas` marks every document `Documentos` names.
bool MarcaLosDocumentos(const MarcasTraspaso& Marcas, const std::vector<DocumentosAMarcar>& Documentos);

// While a run to files delivers, the marks its delivery is to do once in place, given the lines
// the writer delivered: asked by the delivery just before it puts its files in place, to write
// them into the set's record. Keyed by the run's header: two windows delivering at once each
// give their own.
class MarcasDeLaEntrega {
public:
    using Calcular = std::function<MarcasTraspaso(const LineasEntregadas&)>;
    MarcasDeLaEntrega(int IdTraspaso, Calcular Marcas);
    ~MarcasDeLaEntrega();
    MarcasDeLaEntrega(const MarcasDeLaEntrega&) = delete;
    MarcasDeLaEntrega& operator=(const MarcasDeLaEntrega&) = delete;

    // The run of header `IdTraspaso` delivering now, or null.
    static MarcasDeLaEntrega* De(int IdTraspaso);
    MarcasTraspaso Marcas(const LineasEntregadas& Lineas);
    // Whether a set of the run went to be put in place with these marks in its record.
    bool Anotadas() const { return m_anotadas; }

private:
    int m_idTraspaso;
    Calcular m_marcas;
    bool m_anotadas = false;
};
