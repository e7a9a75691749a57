#pragma once

#include "ApunteCaja.h"
#include "AsientosCaja.h"

#include <functional>
#include <optional>
#include <utility>
#include <vector>

// The walk the cash windows share, over the selection rows as a window reads them (Lector:
// built on the selection, its Leer reads the current row). A window gives its rules: the lines
// of one document's rows and whether it takes them; the walk finds the documents, numbers
// their entries and builds an entry's lines again when the run asks for them.
template <class Lector>
class RecorridoCaja : public AsientosCaja {
public:
    using Fila = decltype(std::declval<const Lector&>().Leer());

protected:
    explicit RecorridoCaja(db::DataSet& Seleccion) : AsientosCaja(Seleccion), m_lector(Seleccion) {}

    // The lines of one document's rows, in selection order (one row, or those of its breakdown).
    virtual std::vector<ApunteCaja> LineasDocumento(const std::vector<Fila>& Filas) const = 0;
    // Records the lines of the document begun by Primera as entry Asiento when they may be
    // stored (a difference within rounding absorbed), or its notice when they may not.
    virtual bool AceptarDocumento(std::vector<ApunteCaja>& Lineas, const Fila& Primera, int Asiento) = 0;

    // Whether row f belongs to the document whose first row is Primera.
    using MismoDocumento = std::function<bool(const Fila& Primera, const Fila& f)>;

    // Walks the selection a document at a time: the rows that follow a document's first row
    // while Mismo keeps them with it (none when Mismo is empty: a row is a document). Each
    // document that is taken becomes the next entry.
    void RecorrerDocumentos(const MismoDocumento& Mismo = {})
    {
        std::vector<Fila> documento;
        for (int i = 0, desde = 0;; ++i) {
            std::optional<Fila> f;
            if (HayFila(i))
                f = LeerFila(i);
            if (!documento.empty() && (!f || !Mismo || !Mismo(documento.front(), *f))) {
                std::vector<ApunteCaja> lineas = LineasDocumento(documento);
                if (AceptarDocumento(lineas, documento.front(), m_asientos + 1)) {
                    m_tramos.push_back({desde, i});
                    ++m_asientos;
                }
                documento.clear();
                desde = i;
            }
            if (!f)
                break;
            documento.push_back(std::move(*f));
        }
    }

    Fila LeerFila(int i)
    {
        Situar(i);
        return m_lector.Leer();
    }

    // The lines of an accepted document built again: the same rules give the same lines,
    // and the same rounding absorbed.
    static std::vector<ApunteCaja> Aceptadas(std::vector<ApunteCaja> Lineas)
    {
        ReglasCaja::ComprobarApuntes(Lineas, true);
        return Lineas;
    }

    std::vector<ApunteCaja> LineasTramo(TramoFilas Tramo) override
    {
        std::vector<Fila> documento;
        for (int i = Tramo.Desde; i < Tramo.Hasta; ++i)
            documento.push_back(LeerFila(i));
        return Aceptadas(LineasDocumento(documento));
    }

private:
    const Lector m_lector;
};
