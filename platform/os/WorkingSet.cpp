/*
 * Wraps glibc malloc_trim; padding 0 keeps no spare memory at the heap top.
 */
#include "os/WorkingSet.h"

#include <malloc.h>

namespace os {

void trimWorkingSet() noexcept
{
    malloc_trim(0);
}

} // namespace os
