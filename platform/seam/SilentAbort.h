#pragma once

#include <exception>

namespace ui {

// Ends the running operation after its error was already shown to the user. The event loop
// (ui::Application::notify) and the slot wrapper (ui::guarded) swallow it, so no caller goes on
// and nobody reports the error a second time. Throw it only after mensaje showed the error.
class SilentAbort : public std::exception {
public:
    const char* what() const noexcept override { return "Operación cancelada"; }
};

} // namespace ui
