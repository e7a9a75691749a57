#include "os/PendingRun.h"

#include <sys/xattr.h>

namespace os {

namespace {

constexpr char kPendingAttribute[] = "user.travesan.pendiente";
// A key names a run's header in a few lines; anything longer is no key of ours.
constexpr size_t kLargestKey = 4096;

} // namespace

void markPendingRun(const QByteArray& path, const QByteArray& key) noexcept
{
    ::lsetxattr(path.constData(), kPendingAttribute, key.constData(), static_cast<size_t>(key.size()), 0);
}

void clearPendingRun(const QByteArray& path) noexcept
{
    ::lremovexattr(path.constData(), kPendingAttribute);
}

std::optional<QByteArray> pendingRunOf(const QByteArray& path)
{
    char buffer[kLargestKey];
    const ssize_t size = ::lgetxattr(path.constData(), kPendingAttribute, buffer, sizeof buffer);
    if (size <= 0)
        return std::nullopt;
    return QByteArray(buffer, static_cast<qsizetype>(size));
}

} // namespace os
