#pragma once

#include "ui/ReportException.h"

#include <QObject>

#include <functional>
#include <type_traits>
#include <utility>

namespace ui {

// Wraps a slot so that no exception reaches Qt's signal machinery: a SilentAbort ends the slot
// quietly, anything else is reported through mensaje ("Error"). The callable takes either all
// of the signal's arguments or none.
//     connect(boton, &QPushButton::clicked, this, ui::guarded([this] { Traspasar(); }));
template <typename F>
auto guarded(F f)
{
    return [f = std::move(f)](auto&&... args) mutable {
        try {
            if constexpr (std::is_invocable_v<F&, decltype(args)...>)
                std::invoke(f, std::forward<decltype(args)>(args)...);
            else
                std::invoke(f);
        } catch (...) {
            reportException(std::current_exception());
        }
    };
}

// connect() with the slot wrapped by guarded().
template <typename Sender, typename Signal, typename F>
QMetaObject::Connection connectGuarded(const Sender* sender, Signal signal, const QObject* context,
                                       F f, Qt::ConnectionType type = Qt::AutoConnection)
{
    return QObject::connect(sender, signal, context, guarded(std::move(f)), type);
}

} // namespace ui
