#pragma once

#include <QString>

// The Conta Plus journal and subaccount tables are two files of one folder: a journal named
// like the subaccount table (also when only the case differs, as shares that ignore case see
// it) would replace it. When they would share a name, one notice names both fields and
// ui::SilentAbort ends the run before anything is written or marked.
void ExigirNombresDistintosContaPlus(const QString& Diario, const QString& Subcuentas);
