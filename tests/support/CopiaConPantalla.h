#pragma once

// A copy of the running test program whose only screen is one of a given size: the offscreen
// platform takes its screens from a file when it starts, so a size other than the tests' own
// needs a process of its own.

#include <QProcessEnvironment>
#include <QSize>
#include <QString>

namespace test {

struct SalidaCopia {
    int codigo = -1;   // the copy's exit code; -1 when it did not end
    QString salida;    // what it wrote, its errors too
};

// Runs the cases of this program that `filtro` names (disabled ones too) in a copy of it whose
// only screen is `pantalla`, `entorno` added to its environment.
SalidaCopia EjecutarConPantalla(QSize pantalla, const QString& filtro,
                                const QProcessEnvironment& entorno = {});

} // namespace test
