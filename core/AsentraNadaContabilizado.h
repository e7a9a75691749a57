#pragma once

#include "seam/SilentAbort.h"

namespace Varios {

// The posting library posted nothing of the transfer (it could not load, or said so with its
// notice): the user was told, and every document the library did not mark is unposted.
class AsentraNadaContabilizado : public ui::SilentAbort {};

} // namespace Varios
