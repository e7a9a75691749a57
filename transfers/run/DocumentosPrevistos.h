#pragma once

#include "db/IdBlock.h"

#include <QString>

#include <cstddef>
#include <exception>
#include <functional>
#include <vector>

namespace db {
class DataSet;
}

// The documents a reader is going to be asked for, in the order it will be asked (some may be
// skipped, others asked unannounced), cut into the blocks of ids whose rows are read together
// (db::IdBlock): the block of a document is that document followed by the announced ones after
// it that fit. Only one block is current at a time.
class DocumentosPrevistos {
public:
    static constexpr std::size_t kPorBloque = 100;

    explicit DocumentosPrevistos(std::vector<int> Ids = {}, std::size_t PorBloque = kPorBloque);

    // Makes the block of document Id current; false when it already was (its rows are read).
    bool Avanzar(int Id);
    const db::IdBlock& Bloque() const { return m_bloque; }
    // Makes the block of document Id current and, when it was not, reads its rows with `Leer`.
    // A block whose reading failed fails every one of its documents alike: its failure is
    // thrown again for each document of the block asked afterwards, not only for the one that
    // asked first (the others would find no rows, and be refused for a cause they do not have).
    void Leer(int Id, const std::function<void(const db::IdBlock&)>& Leer);

private:
    std::vector<int> m_ids;
    std::size_t m_siguiente = 0; // in m_ids, after the current block
    db::IdBlock m_bloque;
    std::exception_ptr m_fallo;  // of the current block's reading
};

// The ids in field Campo of the rows of Seleccion, in its order (a run's documents to
// announce); its controls are not told, and it is left on its first row.
std::vector<int> IdsDeSeleccion(db::DataSet& Seleccion, const QString& Campo);
