#pragma once

#include "TempFolder.h"

#include "fb/Database.h"

#include <QString>

namespace test {

// What a fiscal year of the accounting product starts with.
struct FiscalYearOptions {
    QString companyName = QStringLiteral("EMPRESA DEMO");
    int year = 2022;                 // 1 January to 31 December of this year
    int accountDigits = 10;          // NUMERODIGITOSCTA__EMP
    int userId = 1;                  // id of the user "SYSDBA" in both databases
    QString sysdbaKey = QStringLiteral("masterkey");   // CLAVE_USU of "SYSDBA"
};

// An accounting installation in a test folder: the administration database and one fiscal year
// that it lists for the company, both built from db/ and detached.
struct AccountingInstallation {
    QString administration;   // ".../AdministradorTevla5SQL.GDB"
    QString fiscalYear;       // ".../<COMPANY>_<year>.GDB" (blanks of the name become "_")
    int companyId = 0;        // IDEMPRESAS in the administration database
    int fiscalYearId = 0;     // IDEJERCICIOS
    int userId = 0;
};

// Builds the fiscal-year database in `folder` and fills it with the company row (counters at
// 0), the user, the journal types "1" (ordinary, type 0) and "9" (closing, type 9) and the ledger
// accounts 400, 410, 430, 440, 472, 473, 477, 4751, 570, 572, 600, 700. Returns its path.
QString createFiscalYearDatabase(const TempFolder& folder, const FiscalYearOptions& options = {});
// The same in any existing folder.
QString createFiscalYearDatabase(const QString& folder, const FiscalYearOptions& options = {});

// Both databases, the administration one registering the fiscal year under its file path.
AccountingInstallation createAccountingInstallation(const TempFolder& folder,
                                                    const FiscalYearOptions& options = {});
AccountingInstallation createAccountingInstallation(const QString& folder,
                                                    const FiscalYearOptions& options = {});

// Adds an auxiliary account (with no party data) to an attached fiscal-year database; returns
// its IDCUENTASAUXILIARES_CTA. The database's triggers give every user access to it.
int addAuxiliaryAccount(fb::Database& fiscalYear, const QString& code, const QString& name);

} // namespace test
