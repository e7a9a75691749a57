#pragma once

#include <QString>

#include <stdexcept>

namespace db {
class IBDatabase;
}

// The tables this program keeps in a company's management database beside the management
// program's own. No company database made by the management program has them: the program
// makes each one the first time it needs it, without a step of the bookkeeper's.
enum class TablaPrograma {
    // A direct posting under way (TraspasoDirectoEnCurso).
    TraspasosDirectos,
    // A delivery to files under way, from before its first file is written until its marks.
    EntregasEnCurso
};

// The table's name in the database.
QString NombreTablaPrograma(TablaPrograma Tabla);

// The connected user may not create the table: one Spanish sentence that says who must do what
// (Mensaje), and the engine's own words (Detalle).
class TablaProgramaNoCreada : public std::runtime_error {
public:
    TablaProgramaNoCreada(const QString& Mensaje, const QString& Detalle);
    QString Mensaje() const { return QString::fromStdString(what()); }
    const QString& Detalle() const { return m_detalle; }

private:
    QString m_detalle;
};

// Makes sure `Tabla` exists in `Base` (connected), creating it, with its rights for every user of
// the company, when it does not: in a transaction of its own, committed before it returns (never
// call it with a transaction of the caller's holding rows the table's use will need). Two
// programs doing it at the same moment both return with the table there: a creation that meets
// another's (the table already there, in use, its system rows held) looks again, a few times at
// most. Throws TablaProgramaNoCreada when the user may not create it, and the database's other
// errors.
void AsegurarTablaPrograma(db::IBDatabase& Base, TablaPrograma Tabla);
