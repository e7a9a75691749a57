#pragma once

#include <QString>

namespace ui {

// Types a key sequence into whichever widget has the keyboard focus, key by key, each key
// processed before the next is sent (a focus move by one key redirects the keys after it).
// Syntax of the keystroke-sending routine the windows were written for: a character types
// itself; "+", "^" and "%" hold Shift, Ctrl or Alt for the next key or for a group in "( )";
// "~" is Enter; "{NAME}" is a named key (TAB, ENTER, ESC, BS, DEL, INS, HOME, END, UP, DOWN,
// LEFT, RIGHT, PGUP, PGDN, F1 to F16) or, for "{+}", "{^}", "{%}", "{~}", "{(}", "{)}", "{{}"
// and "{}}", the character itself; "{NAME n}" repeats it n times. "{TAB}" and "+{TAB}" thus
// move the focus to the next and the previous widget of the window.
// Throws std::invalid_argument for a sequence it cannot read (unknown name, unclosed brace),
// before sending anything. Without a focused widget the keys are dropped.
void sendKeys(const QString& keys);

} // namespace ui
