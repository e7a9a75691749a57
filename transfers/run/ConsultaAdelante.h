#pragma once

#include "db/IBQuery.h"

// A select read once, from its first row to its last, that holds only the row it is on: the
// rows behind are let go as it moves on, so that reading a year of documents costs one row of
// memory. Its fields stay the same objects from row to row (bind them once, after Open).
//
// Fin and Avanzar throw db::Error once a hard end of the transaction has closed the cursor:
// a reader that took that for the last row would lose the rows not read yet.
class ConsultaAdelante : public db::IBQuery {
public:
    using db::IBQuery::IBQuery;

    // Whether the rows are all read.
    bool Fin() const;
    // Moves to the next row, letting go of the current one.
    void Avanzar();

private:
    void exigirAbierta() const;
};
