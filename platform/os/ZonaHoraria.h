#pragma once

#include <QDateTime>

namespace os {

// Local time reads the zone once. With TZ unset the C library looks at /etc/localtime again on
// every local-time conversion (one file check per date read from the database or written to a
// file); naming that same file in TZ keeps the zone and drops the checks. A TZ already set is
// left as it is. Call first thing in main.
void leerZonaHorariaUnaVez();

// The local date-time of a day (its Julian day number) and a time of day (milliseconds since
// midnight). Building one asks the C library for the zone, which checks the zone file on disk
// each time; rows repeat a few stamps (a document's date on each of its lines), so the last
// few built by the thread are kept.
QDateTime fechaHoraLocal(qint64 diaJuliano, int milisegundos);

} // namespace os
