#pragma once

#include <QtGlobal>

class Fila;

// The entry numbers of the cash windows' lines in the Golden and Conta Plus files. Those windows
// store the lines of each entry together and mark the last one (ULTIMA_LINEA_APUNTE "S"). An
// entry may hold several documents (one fixed-counterpart line for the whole run, with each
// document's own line), so numbering each line by its own document would cut the entry into
// parts that do not balance. In a transfer with marks every line therefore takes the number its
// entry's first line takes by itself; a transfer stored without marks keeps each line's own
// number, a new entry beginning wherever that number changes.
class NumeracionAsientos {
public:
    // `marcas`: the transfer's lines carry the marks (ConsultasContaPlus::AsientosMarcados).
    explicit NumeracionAsientos(bool marcas = false) : m_marcas(marcas) {}

    // The entry number of the next line (lines come in their stored order), given the number
    // the line takes by itself.
    qint64 Numero(const Fila& linea, qint64 propio);
    // Whether the line numbered last began an entry.
    bool Nuevo() const { return m_nuevo; }

private:
    bool m_marcas = false;
    bool m_primera = true;
    bool m_cerrado = false;   // the line before ended its entry
    bool m_nuevo = false;
    qint64 m_numero = 0;
};
