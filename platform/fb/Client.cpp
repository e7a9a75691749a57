#include <firebird/Interface.h>

#include "fb/Client.h"
#include "fb/Error.h"
#include "fb/SharedAccess.h"

#include <array>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <mutex>

namespace fb::detail {

Firebird::IMaster* master()
{
    // The engine reads its configuration once, when it is first used.
    static std::once_flag shared;
    std::call_once(shared, useSharedAccess);
    return Firebird::fb_get_master_interface();
}

void check(Firebird::CheckStatusWrapper& status)
{
    if (!(status.getState() & Firebird::IStatus::STATE_ERRORS))
        return;
    // The vector is (isc_arg_gds, code, args...)*; the first code names the failure.
    long code = 0;
    const intptr_t* vector = status.getErrors();
    if (vector && vector[0] == isc_arg_gds)
        code = static_cast<long>(vector[1]);
    // fbclient formats from the status vector alone: it never sees the parameter block, so no
    // password can reach the text.
    std::array<char, 2048> buffer{};
    const unsigned length = master()->getUtilInterface()->formatStatus(
        buffer.data(), static_cast<unsigned>(buffer.size()), &status);
    const QString message = fromDb(buffer.data(), static_cast<qsizetype>(length)).trimmed();
    status.clearException();
    throw Error(code, message);
}

void countWrite()
{
    static const long limit = [] {
        const char* value = std::getenv("TRAVESAN_KILL_AFTER_WRITES");
        return value ? std::atol(value) : 0L;
    }();
    if (limit <= 0)
        return;
    static std::atomic<long> writes{0};
    if (++writes >= limit)
        std::raise(SIGKILL);
}

StatusHolder::StatusHolder() : m_status(master()->getStatus()) {}

StatusHolder::~StatusHolder() noexcept
{
    m_status->dispose();
}

} // namespace fb::detail
