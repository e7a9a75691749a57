#pragma once

namespace ui {

// Qt's own texts in Spanish (standard buttons, the folder chooser) and the Spanish locale for
// what Qt writes by itself (month and day names of calendars and date pickers). The system's own
// texts do not depend on it. Returns false when Qt's Spanish translations are not installed
// (package qt6-translations-l10n); the locale is set all the same.
bool usarIdiomaEspanol();

} // namespace ui
