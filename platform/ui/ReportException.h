#pragma once

#include <QString>

#include <exception>
#include <optional>

namespace ui {

// The event loop's last word on an exception that left an operation: a SilentAbort passes
// without a word (its error was already shown); anything else is shown through mensaje with the
// title "Error" and the text the installed wording gives it, or else its what(). Never throws,
// so it is safe inside notify and slots.
void reportException(std::exception_ptr error) noexcept;

// How the program words an exception for a person, when it has words for it (none: what()).
// Installed by the layer that owns the system's texts, so that an engine error reaching the
// event loop from any window is told as every other notice tells it.
using ErrorWording = std::optional<QString> (*)(const std::exception& error);
void setErrorWording(ErrorWording wording) noexcept;

} // namespace ui
