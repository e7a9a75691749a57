#include "os/DeferredDeliveryLock.h"

#include "os/DeliveryLock.h"

#include <QFile>

#include <algorithm>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <vector>

namespace os {

namespace {

struct Pending {
    std::mutex mutex;
    std::vector<DeferredDeliveryLock*> locks;
};

Pending& pending()
{
    static Pending p;
    return p;
}

// Two spellings of one folder are one folder; a folder that cannot be read is known by name.
bool sameFolder(const QString& a, const QString& b)
{
    struct stat sa {};
    struct stat sb {};
    if (::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    return a == b;
}

// The delivery in hand is the latest one registered: another window's delivery can only run
// inside this one's waits (they let the event loop through), so deliveries of one process nest.
DeferredDeliveryLock* pendingFor(const QString& folder)
{
    Pending& p = pending();
    const std::lock_guard guard(p.mutex);
    const auto found = std::find_if(p.locks.rbegin(), p.locks.rend(), [&folder](DeferredDeliveryLock* lock) {
        return sameFolder(lock->folder(), folder);
    });
    return found == p.locks.rend() ? nullptr : *found;
}

} // namespace

DeferredDeliveryLock::DeferredDeliveryLock(const QString& folder, Take take)
    : m_folder(folder), m_take(std::move(take))
{
    Pending& p = pending();
    const std::lock_guard guard(p.mutex);
    p.locks.push_back(this);
}

DeferredDeliveryLock::~DeferredDeliveryLock()
{
    Pending& p = pending();
    const std::lock_guard guard(p.mutex);
    std::erase(p.locks, this);
}

const DeliveryLock& DeferredDeliveryLock::take()
{
    if (!m_lock)
        m_lock = m_take();
    return *m_lock;
}

std::unique_ptr<DeliveryLock> holdFolderForPlacing(const QString& folder, std::chrono::milliseconds patience)
{
    // The delivery's own lock comes first: a lock of this process held by another window's
    // delivery is that delivery's, and this one waits for it as another workstation would.
    if (DeferredDeliveryLock* deferred = pendingFor(folder)) {
        deferred->take();
        return nullptr;
    }
    if (holdsDeliveryLock(folder))
        return nullptr;
    return std::make_unique<DeliveryLock>(folder, patience);
}

} // namespace os
