#pragma once

#include <QString>

namespace os {

// Where the running program and its user live. Each answer can be replaced for tests (a test
// puts the program folder in a temporary folder, or names the user "contable"); an empty text
// restores the real answer.

// The folder of the running executable, absolute, without a trailing separator. The INI files
// and companion programs the system keeps beside itself are looked for here.
QString programFolder();
void setProgramFolder(const QString& folder);

// The user's documents folder as the desktop declares it; may be empty.
QString documentsFolder();
void setDocumentsFolder(const QString& folder);

// The login name of the user running the program, blanks trimmed; empty when it cannot be read.
QString userName();
void setUserName(const QString& name);

} // namespace os
