#pragma once

namespace fb::detail {

// fbclient hands a database's file name to the engine in the process's character type: it
// converts the UTF-8 name it is given (isc_dpb_utf8_filename) with a converter it makes once, at
// its first conversion. A login without a UTF-8 locale (LANG unset: the POSIX locale, ASCII)
// cannot carry "ñ" that way, and every company in a folder with Spanish letters would fail to
// "transliterate". This makes the process's character type UTF-8 when it is not (only that
// category: the login's numbers, dates and messages stay), the way Qt already reads and writes
// every file name. It changes the process's locale: call it before fbclient's first use and
// before other threads read the locale (fb::detail::master() does, on its first call).
void useUtf8FileNames();

} // namespace fb::detail
