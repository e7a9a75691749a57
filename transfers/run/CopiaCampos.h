#pragma once

#include <QString>

#include <utility>
#include <vector>

namespace db {
class DataSet;
class Field;
}

// Copies columns of the current row of a query into fields of the row being written in another
// dataset, as Destino.FieldByName(a).SetValue(Origen.FieldByName(b).Value()) does, with every
// field found by name once (names in any case): a row then costs no search by name. Built once
// the query is open, used while it stays open; an unknown name throws db::FieldNotFound.
class CopiaCampos {
public:
    // {field of Destino, column of Origen}
    using Par = std::pair<QString, const char*>;

    CopiaCampos(db::DataSet& Destino, const db::DataSet& Origen, const std::vector<Par>& Pares);

    void operator()() const;

private:
    std::vector<std::pair<db::Field*, const db::Field*>> m_campos;
};
