#pragma once

#include <exception>

namespace ui {

// The event loop's last word on an exception that left an operation: a SilentAbort passes
// without a word (its error was already shown); anything else is shown through mensaje with the
// title "Error" and its what(). Never throws, so it is safe inside notify and slots.
void reportException(std::exception_ptr error) noexcept;

} // namespace ui
