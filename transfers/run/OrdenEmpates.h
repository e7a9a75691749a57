#pragma once

#include "run/CopiaCampos.h"

#include <QVariant>

#include <vector>

namespace db {
class Field;
class MemoryData;
}
class ConsultaAdelante;

// The part of a selection's order that the program gives: the engine hands the rows over in
// the order of one column only (what an index walks, so that the first rows come without the
// whole year read and sorted first), and the rows that tie on it are put in the order of the
// further keys as they are read. The keys compare as the engine compares them in an ORDER BY:
// nulls first, texts as ISO8859-1 codes without their trailing blanks (a text that begins
// another comes first), date-times to their tenth of a millisecond.
struct ClaveEmpate {
    enum class Comparacion {
        Numero,
        Texto,              // code by code
        TextoSinMayusculas, // as the engine's LOWER() of it
    };
    const char* Columna;
    Comparacion Tipo;
};

struct OrdenEmpates {
    const char* Columna = nullptr;    // the column the select is ordered by
    bool PorDia = false;              // rows of one day tie, whatever their time
    std::vector<ClaveEmpate> Claves;  // the order of the rows that tie
};

// Documents by a date column (its exact value, or its day), then by series code without regard
// to case, number, series code and id (the columns CODIGO, NUMERO and Id): one series' codes
// that differ only in case, and whole ties, keep a fixed order.
OrdenEmpates EmpatesPorSerieYNumero(const char* Fecha, bool PorDia, const char* Id);

// Reads a select's rows a group of ties at a time and appends them to a table in the full
// order: a group is held whole before its first row is appended (a year of invoices of one
// date would be read whole). Built once the select is open (its fields are bound by name then; an unknown name
// throws db::FieldNotFound); the select and the table must outlive it.
class LectorEmpates {
public:
    LectorEmpates(db::MemoryData& Destino, const ConsultaAdelante& Origen,
                  const std::vector<CopiaCampos::Par>& Columnas, OrdenEmpates Orden);

    // Appends the rows of the next group, from the select's current row up to the first row
    // of another group (left as the current row), in their order; false when the select was
    // already at its end. Throws what reading the select throws.
    bool LeerGrupo(ConsultaAdelante& Origen);

private:
    struct Fila {
        std::vector<QVariant> valores;  // in the order of the copied columns
        std::vector<QVariant> claves;   // in the order of the keys, ready to compare
    };
    QVariant grupoActual() const;
    Fila leerFila() const;

    db::MemoryData& m_destino;
    OrdenEmpates m_orden;
    std::vector<std::pair<db::Field*, const db::Field*>> m_campos;
    std::vector<const db::Field*> m_claves;
    const db::Field* m_grupo = nullptr;
    std::vector<Fila> m_filas;
};
