#pragma once

#include "db/DataSet.h"

// While it lives, the controls bound to a dataset do not follow its rows (DisableControls):
// loading or walking thousands of rows of a table a grid shows need not move the grid's
// current row each time. The controls see the table again when it ends.
class SinControles {
public:
    explicit SinControles(db::DataSet& Tabla) : m_tabla(Tabla) { m_tabla.DisableControls(); }
    ~SinControles() { m_tabla.EnableControls(); }
    SinControles(const SinControles&) = delete;
    SinControles& operator=(const SinControles&) = delete;

private:
    db::DataSet& m_tabla;
};
