/*
 * Turns a number edit's text into a header number, limited to the int range.
 */
#include "GrabacionCaja.h"

#include <limits>

namespace GrabacionCaja {

int NumeroCabecera(const QString& Texto)
{
    bool ok = false;
    const qint64 n = Texto.trimmed().toLongLong(&ok);
    // E.g. " 12 " gives 12; "-3" or "abc" gives 0; "9999999999" gives 2147483647.
    if (!ok || n < 0)
        return 0;
    return n > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                               : static_cast<int>(n);
}

} // namespace GrabacionCaja
