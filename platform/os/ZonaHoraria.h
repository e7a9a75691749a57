#pragma once

namespace os {

// Local time reads the zone once. With TZ unset the C library looks at /etc/localtime again on
// every local-time conversion (one file check per date read from the database or written to a
// file); naming that same file in TZ keeps the zone and drops the checks. A TZ already set is
// left as it is. Call first thing in main.
void leerZonaHorariaUnaVez();

} // namespace os
