#pragma once

namespace os {

// Hands the memory the allocator keeps free back to the system; the datasets call it after
// opening, committing and closing, where a large result set has just been released.
void trimWorkingSet() noexcept;

} // namespace os
