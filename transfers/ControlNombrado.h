#pragma once

#include <QLatin1String>
#include <QWidget>

// A new child control of `padre` under the object name `nombre`, by which the tests, the help
// and the saved layouts find it.
template <class Control>
Control* Nuevo(QWidget* padre, const char* nombre)
{
    auto* c = new Control(padre);
    c->setObjectName(QLatin1String(nombre));
    return c;
}
