#pragma once

#include <QString>
#include <QStringList>

namespace test {

// Builds the demo company in a folder: the management database ("gestion.fdb") with a year of
// documents of every kind the transfer windows deliver (the regular trade of every month and, in
// November, one document for each case of the transfer rules: credit notes, withholding,
// surcharge, discounts, freight, exports, intra-community and reverse-charge purchases, excess
// collections...), the link folder "enlace", and under "contabilidad" the accounting
// administration database with this fiscal year and the previous one. Returns the command
// line the management program would start Travesan with (arguments 1 to 9; argument 9 opens the
// sales window). `programa` is the company's accounting program, the target of every transfer
// window: "Tevla5", "Tevla5 SQL", "Golden", "Conta Plus", "Gextor", "A3 Conta", "Ls-Conta" or
// "Zorun". Throws when a database cannot be made.
QStringList crearEmpresaDemo(const QString& carpeta,
                             const QString& programa = QStringLiteral("Tevla5 SQL"));

} // namespace test
