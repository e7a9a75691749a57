#include "ui/ReportException.h"

#include "seam/Dialogs.h"
#include "seam/SilentAbort.h"

#include <QtGlobal>

#include <atomic>

namespace ui {

namespace {

std::atomic<ErrorWording> s_wording{nullptr};

QString worded(const std::exception& e)
{
    if (const ErrorWording wording = s_wording.load()) {
        if (std::optional<QString> texto = wording(e))
            return *texto;
    }
    return QString::fromUtf8(e.what());
}

// The box for `error` (null: an exception that is no std::exception).
void show(const std::exception* error) noexcept
{
    // Wording or showing the box may itself fail (a handler that throws); the program must
    // still live on.
    try {
        mensaje(QStringLiteral("Error"), error ? worded(*error) : QStringLiteral("Error desconocido"),
                Icono::Error);
    } catch (const std::exception& e) {
        qCritical("Error while reporting an error: %s", e.what());
    } catch (...) {
        qCritical("Error while reporting an error");
    }
}

} // namespace

void reportException(std::exception_ptr error) noexcept
{
    try {
        std::rethrow_exception(error);
    } catch (const SilentAbort&) {
    } catch (const std::exception& e) {
        show(&e);
    } catch (...) {
        show(nullptr);
    }
}

void setErrorWording(ErrorWording wording) noexcept
{
    s_wording.store(wording);
}

} // namespace ui
