#pragma once

#include <exception>

// The files of the grids (column layouts, column filters) are written as the user works: each
// time a grid is left or a filter chosen. One that cannot be written (a read-only folder, a
// full disk) is told the first time only, once per file and run; other errors are reported as
// usual.
void avisarFicheroUnaVez(std::exception_ptr error);
