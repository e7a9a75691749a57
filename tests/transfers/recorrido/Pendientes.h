#pragma once

#include <QList>
#include <QString>

// Faults of the program that the walk finds and that are being fixed apart: their checks are
// reported but do not fail the walk. Each row names the case (a window, which covers its
// grouping options, or "window/grouping"; "*" any), the target ("*" any), the checks (separated
// by commas) and the fault; a row that no longer fails is reported so that it can go.
namespace recorrido {

struct Pendiente {
    const char* ventana;
    const char* programa;
    const char* comprobacion;   // "registros,marcas"
    const char* falta;
};

const Pendiente* pendiente(const QString& ventana, const QString& programa, const QString& comprobacion);
// The rows that excuse some check of a case.
QList<const Pendiente*> pendientesDelCaso(const QString& ventana, const QString& programa);

} // namespace recorrido
