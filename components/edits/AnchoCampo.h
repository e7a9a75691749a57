#pragma once

class QLineEdit;
class QString;

// A text field wide enough for the widest text it shows, whatever room its row leaves it: that
// text in the field's font made bold (as a focused field shows it), the edit's side margins and
// its frame. A field that would cut its text shows a part with nothing to tell it is cut.
void AnchoCampoTexto(QLineEdit& Campo, const QString& MasAncho);

// An amount as the windows write it, with thousands and two decimals: up to "-99.999.999,99",
// the fourteen characters the search lists give an amount.
void AnchoCampoImporte(QLineEdit& Campo);

// A whole number of an INTEGER column, as written without thousands: up to "-2147483648".
void AnchoCampoEntero(QLineEdit& Campo);
