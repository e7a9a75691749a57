#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace fb {
class Database;
}

// The indexes the transfer windows and the posting library rely on to find one document's rows
// and the next number of a book without scanning. A company's own databases were not made from
// our scripts, so they may lack them: nothing fails then, but each look-up reads a whole table.

// An index as the program needs it: its table, its columns in order and its direction. `nombre`
// is the name it gets when it is created.
struct IndiceNecesario {
    QString nombre;
    QString tabla;
    QStringList columnas;
    bool descendente = false;
};

// Every index of the management, accounting administration and fiscal-year databases the
// program relies on (a fixed list: the only identifiers that reach the DDL).
const std::vector<IndiceNecesario>& IndicesNecesarios();

// A needed index whose table and columns the database has, and the name of the active index that serves it
// there (same table, columns and direction, whatever its name), or none when it is missing.
struct EstadoIndice {
    const IndiceNecesario* indice;
    std::optional<QString> existente;
};

// The state of each needed index whose table and columns `db` has, in the order of IndicesNecesarios().
// Throws fb::Error.
std::vector<EstadoIndice> EstadoIndices(fb::Database& db);

// Creates the needed indexes `db` lacks, each committed on its own; one already there under
// any name is left alone, so running it again changes nothing. A missing index whose name is
// taken by another index gets the first free name of the same stem. Returns what it created,
// with the name it used. Throws fb::Error (what was committed before stays).
std::vector<IndiceNecesario> CrearIndicesQueFaltan(fb::Database& db);
