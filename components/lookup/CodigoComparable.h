#pragma once

#include <QString>

// A code the user typed (a range's ends: series, clients, suppliers, portfolios, banks, VAT
// types) compared with a code column of the database.
//
// The engine describes a parameter compared with a column by that column's width, so a code
// typed longer than the column (eight characters for a seven-wide client code) would stop the
// query with a truncation error. Cast to a width no typed code reaches, as the search window
// casts its text, the parameter is compared as typed and selects exactly what it names: no
// stored code is longer, so a long "from" code is past the shorter code it begins with and a
// long "to" code takes it.

// "CAST(:Parametro AS VARCHAR(n))": the typed code's place in a comparison.
QString CodigoComparable(const QString& Parametro);

// "Columna BETWEEN CAST(:Desde …) AND CAST(:Hasta …)", the parameter names without their colon.
QString CondicionRangoCodigos(const QString& Columna, const QString& ParametroDesde,
                              const QString& ParametroHasta);

// The text bound to such a parameter: the typed code, cut to the cast's width when it is longer
// still (a code that long sorts against any stored one as it would uncut).
QString ValorCodigoComparable(const QString& Codigo);
