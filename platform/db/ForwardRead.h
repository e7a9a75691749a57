#pragma once

#include "db/Error.h"

namespace db {

// A select read forward, row after row (IBSQL, and the datasets read once from first row to
// last): whether a hard end of its transaction (commit, rollback, a lost connection) cut it off
// while rows were still to come. A retaining commit or rollback keeps the cursor and cuts
// nothing. Reading on after a cut throws ReadCutOff: a reader that took the cut for the last
// row would lose the rows not read yet. Executing the select again starts over.
class ForwardRead {
public:
    // The transaction ends hard; RowsLeft: the select was open and had not reached its end.
    void transactionEnded(bool RowsLeft) { m_cutOff = m_cutOff || RowsLeft; }
    // The select runs again: nothing is lost any more.
    void restart() { m_cutOff = false; }
    bool cutOff() const { return m_cutOff; }

    // Throws ReadCutOff naming the select (Name() gives its name) once it was cut off.
    template <class Name>
    void check(Name&& name) const
    {
        if (m_cutOff)
            throw ReadCutOff(name());
    }

private:
    bool m_cutOff = false;
};

} // namespace db
