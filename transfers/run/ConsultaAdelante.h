#pragma once

#include "db/ForwardRead.h"
#include "db/IBQuery.h"

// A select read once, from its first row to its last, that holds only the row it is on: the
// rows behind are let go as it moves on, so that reading a year of documents costs one row of
// memory. Its fields stay the same objects from row to row (bind them once, after Open).
//
// It is read forward as db::IBSQL is (db::ForwardRead): once a hard end of the transaction
// has closed it with rows still to come, Fin and Avanzar throw db::ReadCutOff.
class ConsultaAdelante : public db::IBQuery {
public:
    using db::IBQuery::IBQuery;

    // Whether the rows are all read (a select closed by its owner has none left).
    bool Fin() const;
    // Moves to the next row, letting go of the current one.
    void Avanzar();

protected:
    void InternalOpen() override;
    void transactionEnding() override;
    void transactionLost() override;

private:
    db::ForwardRead m_lectura;
};
