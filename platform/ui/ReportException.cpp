#include "ui/ReportException.h"

#include "seam/Dialogs.h"
#include "seam/SilentAbort.h"

#include <QString>
#include <QtGlobal>

namespace ui {

namespace {

void show(const QString& texto) noexcept
{
    // Showing the box may itself fail (a handler that throws); the program must still live on.
    try {
        mensaje(QStringLiteral("Error"), texto, Icono::Error);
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
        show(QString::fromUtf8(e.what()));
    } catch (...) {
        show(QStringLiteral("Error desconocido"));
    }
}

} // namespace ui
