/*
 * Gives the current time from a process-wide fixed moment when one is set, otherwise from the real
 * clock.
 */
#include "os/Reloj.h"

namespace os {

namespace {

std::optional<QDateTime>& fijado()
{
    static std::optional<QDateTime> momento;
    return momento;
}

} // namespace

QDateTime ahora()
{
    return fijado().value_or(QDateTime::currentDateTime());
}

void setAhora(std::optional<QDateTime> momento)
{
    fijado() = std::move(momento);
}

} // namespace os
