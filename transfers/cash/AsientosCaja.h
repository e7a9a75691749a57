#pragma once

#include "ApunteCaja.h"

#include "run/DocumentoTraspaso.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class SinControles;
namespace db {
class DataSet;
}

// Where the lines of an entry given one at a time go.
using DestinoApunteCaja = std::function<void(const ApunteCaja&)>;

// One entry of a cash run, built from its selection rows when the run asks for it.
struct AsientoCaja {
    // The entry's lines, when it holds one document's (a few lines).
    std::vector<ApunteCaja> Lineas;
    // An entry that gathers many documents (one bank line per account and day, one fixed
    // counterpart for the whole transfer) gives its lines one at a time instead, each as soon
    // as it is built, to the destination it is called with; Primera is its first line, which
    // names the entry.
    std::function<void(const DestinoApunteCaja&)> Flujo;
    ApunteCaja Primera;
};

// Rows [Desde, Hasta) of the selection make one entry each: one document's rows, in
// selection order.
struct TramoFilas {
    int Desde = 0;
    int Hasta = 0;
};

// The rows of an entry that gathers documents and the sum of the lines that balance its first
// line, in the order they will be stored.
struct GrupoFilas {
    ApunteCaja Primera;
    double Total = 0.0;
    std::vector<int> Filas;
};

// The entries of a cash run from its confirmed selection, so that a year of documents never
// has its lines in memory at once. Built, it has walked the selection once: it knows the
// documents left out (their notices), the number of entries and the entry of every source
// document, which the run needs before it stores anything. Asiento(n) then builds the lines of
// entry n again from its rows, by the same rules, so they are the ones that walk accepted.
//
// The selection is read row by row, never held: it must keep its rows until Terminar. Until
// then the controls bound to it do not follow its rows (SinControles): a grid need not move
// with every row the entries read.
class AsientosCaja {
public:
    explicit AsientosCaja(db::DataSet& Seleccion);
    virtual ~AsientosCaja();
    AsientosCaja(const AsientosCaja&) = delete;
    AsientosCaja& operator=(const AsientosCaja&) = delete;

    int NumeroAsientos() const { return m_asientos; }
    // The notice of every document left out, in the order of the selection.
    const std::vector<QString>& Rechazos() const { return m_rechazos; }
    // The source documents whose lines the entries hold, each with its entry.
    const std::vector<DocumentoTraspasado>& Documentos() const { return m_documentos; }

    // Entry n (1 ... NumeroAsientos()), its lines numbered with it (ApunteCaja::Asiento). The
    // Flujo of an entry must be walked before the next entry is asked for.
    AsientoCaja Asiento(int n);

    // Every entry's lines in one list, as a preview shows them.
    ApuntesTraspaso Reunir();

    // The entries are no longer read: the selection's controls follow it again and what
    // Asiento needed is let go. Rechazos and Documentos stay.
    void Terminar();

protected:
    // A window's rules: the lines of an entry that gathers documents (given one at a time, see
    // AsientoCaja::Flujo) and of one document's rows.
    virtual AsientoCaja AsientoGrupo(const GrupoFilas& Grupo) = 0;
    virtual std::vector<ApunteCaja> LineasTramo(TramoFilas Tramo) = 0;

    // Whether the selection has a row Fila (0-based), read only as far as that row: a walk
    // asks row after row instead of counting them first, which would read the whole selection
    // before its first entry. Then a move to row Fila before it is read.
    bool HayFila(int Fila) const;
    void Situar(int Fila);

    db::DataSet& m_seleccion;
    std::vector<QString> m_rechazos;
    std::vector<DocumentoTraspasado> m_documentos;
    int m_asientos = 0;
    // The rows of each entry, as the walk found them: one document's (m_tramos) or, when the
    // entries gather documents, a group's (m_grupos).
    std::vector<TramoFilas> m_tramos;
    std::vector<GrupoFilas> m_grupos;

private:
    std::unique_ptr<SinControles> m_sinControles;
};

// An entry as the run stores it (NUMERODIARIO Diario), named by its first line ("El documento
// series/number"), its last line closing the entry; an entry given line by line stays so.
DocumentoTraspaso DocumentoAsientoCaja(AsientoCaja Asiento, const QString& Diario);
