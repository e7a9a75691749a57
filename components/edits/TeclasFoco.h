#pragma once

#include <QKeyEvent>

#include <functional>

// The key handling the data-entry controls share. With EnterToTab on, Enter and Down move the
// focus to the next control and Up to the previous one; each control says how it moves (some
// finish their text first, some hold Up back), and its OnKeyDown handler still sees the key.
namespace teclas_foco {

template <class Control>
using ManejadorTecla = std::function<void(Control&, int& key, Qt::KeyboardModifiers)>;

// `siguiente` is true for Enter and Down, false for Up.
using Mover = std::function<void(bool siguiente)>;

// True when the key was one of the focus keys under EnterToTab: the focus has moved and the
// handler has seen the key, nothing else is to be done with it.
template <class Control>
bool moverFoco(Control& control, const QKeyEvent& event, bool enterToTab,
               const ManejadorTecla<Control>& onKeyDown, const Mover& mover)
{
    int key = event.key();
    const bool avanzar = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down;
    if (!enterToTab || !(avanzar || key == Qt::Key_Up))
        return false;
    mover(avanzar);
    if (onKeyDown)
        onKeyDown(control, key, event.modifiers());
    return true;
}

// Hands any other key to the handler first; true when the handler set it to 0, which stops
// any further handling.
template <class Control>
bool teclaAnulada(Control& control, const QKeyEvent& event, const ManejadorTecla<Control>& onKeyDown)
{
    if (!onKeyDown)
        return false;
    int key = event.key();
    onKeyDown(control, key, event.modifiers());
    return key == 0;
}

}   // namespace teclas_foco
