#pragma once

#include <QString>

#include <chrono>
#include <functional>
#include <memory>

namespace os {

class DeliveryLock;

// A delivery's lock of its folder, taken only when its files are written and ready to be put
// in place: the folder is held for the recovery, the renames and the sync, never while a large
// set is written (another workstation's delivery waits a minute at most). While it exists,
// whatever puts a set in place in that folder in this process (commitAll) takes it
// through `take`, which may wait, tell, recover the folder, and throw; the lock then stays held
// until this object goes, so that a delivery's later sets and its last steps stay inside it.
class DeferredDeliveryLock {
public:
    using Take = std::function<std::unique_ptr<DeliveryLock>()>;
    DeferredDeliveryLock(const QString& folder, Take take);
    ~DeferredDeliveryLock();
    DeferredDeliveryLock(const DeferredDeliveryLock&) = delete;
    DeferredDeliveryLock& operator=(const DeferredDeliveryLock&) = delete;

    // Takes the lock now unless it is held already. Throws what `take` throws.
    const DeliveryLock& take();
    bool taken() const { return m_lock != nullptr; }
    const QString& folder() const { return m_folder; }

private:
    QString m_folder;
    Take m_take;
    std::unique_ptr<DeliveryLock> m_lock;
};

// What puts files in place in `folder` holds the folder's lock first: the latest waiting
// DeferredDeliveryLock of that folder taken now (it stays with its owner), else nothing to take
// when this process holds the lock already, or else one taken for the caller alone, waiting up to `patience`
// (FolderBusy when another delivery keeps the folder longer) and returned.
std::unique_ptr<DeliveryLock> holdFolderForPlacing(const QString& folder, std::chrono::milliseconds patience);

} // namespace os
