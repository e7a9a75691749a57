#include "seam/TerminationRequest.h"

#include "seam/SharedHandler.h"

#include <QCoreApplication>
#include <QVariant>

#include <atomic>

namespace ui {

namespace {

constexpr char kPropertyName[] = "travesan.ui.terminationRequested";
constexpr char kSharedFlagName[] = "travesan.ui.terminationFlag";

// Set from the signal watcher's thread: a plain store, safe wherever it comes from.
std::atomic<bool> g_requested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

} // namespace

void requestTermination()
{
    g_requested.store(true);
    if (QCoreApplication* app = QCoreApplication::instance())
        app->setProperty(kPropertyName, true);
}

void requestTerminationFromAnyThread()
{
    g_requested.store(true);
}

void shareTerminationFlag()
{
    publishSharedHandler(kSharedFlagName, &g_requested);
}

bool terminationRequested()
{
    if (g_requested.load())
        return true;
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return false;
    if (app->property(kPropertyName).toBool())
        return true;
    // A module's copy: the program's own flag, which a signal sets before the loop turns.
    const auto* shared = sharedHandler<const std::atomic<bool>>(kSharedFlagName);
    return shared && shared->load();
}

} // namespace ui
