#include "seam/TerminationRequest.h"

#include <QCoreApplication>
#include <QVariant>

namespace ui {

namespace {
constexpr char kPropertyName[] = "travesan.ui.terminationRequested";
}

void requestTermination()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->setProperty(kPropertyName, true);
}

bool terminationRequested()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && app->property(kPropertyName).toBool();
}

} // namespace ui
