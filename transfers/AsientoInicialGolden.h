#pragma once

class QLineEdit;

// The invoice windows' first Golden entry number (EditAsientoInicial), checked before anything
// is selected or stored when the edit is shown (target "Golden"): empty, or not a whole number
// from 1 to 999999, is told with a notice, puts the focus in the edit and ends the click with
// ui::SilentAbort.
void ExigirAsientoInicialGolden(QLineEdit& Edit);
