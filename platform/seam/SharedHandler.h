#pragma once

#include <QCoreApplication>
#include <QVariant>

namespace ui {

// A module loaded into the process (the posting library Asentra) links its own copy of the
// platform, so its copy of a seam's handler variable stays empty. The program publishes each
// handler it installs on the application object, which Qt shares with every module; a copy
// without a handler of its own uses the published one. Both sides are built from the same
// sources, so the handler's layout is the same on both.
inline void publishSharedHandler(const char* name, void* handler)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->setProperty(name, QVariant::fromValue(reinterpret_cast<quintptr>(handler)));
}

template <typename Handler>
Handler* sharedHandler(const char* name)
{
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return nullptr;
    return reinterpret_cast<Handler*>(app->property(name).value<quintptr>());
}

} // namespace ui
