#pragma once

class QLineEdit;

// The check of the invoice windows' first Golden entry number (EditAsientoInicial), made before
// anything is selected or stored: empty, or not a whole number from 1 to 999999, is told with a
// notice and puts the focus in the edit. True when the number can be used.
bool AsientoInicialGoldenAceptado(QLineEdit& Edit);
