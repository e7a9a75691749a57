#pragma once

#include "os/ExclusiveFile.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>
#include <stdexcept>

namespace os {

// Another delivery held the folder for longer than the caller would wait, or the caller gave
// up waiting: nothing of this delivery was written there.
class FolderBusy : public std::runtime_error {
public:
    enum class Reason { TimedOut, Stopped };
    FolderBusy(const QString& folder, Reason reason);
    const QString& folder() const { return m_folder; }
    Reason reason() const { return m_reason; }

private:
    QString m_folder;
    Reason m_reason;
};

// The program's right to deliver into one folder: one delivery at a time, whichever process
// or workstation runs it. A delivery holds it from the recovery of interrupted sets, through
// the writing under temporary names and the renames, to the folder's sync, so that two sets
// never mix and no recovery takes a running delivery's files for leftovers.
// The lock is an exclusive file lock (flock) on a file of ours in the folder (".travesan.entrega",
// a name no temporary file or record has, so a recovery never takes it for one). The holder
// removes the file before it lets the lock go, and a taker checks that the name still holds
// the file it locked, so the lock stays exclusive although its file comes and goes and a
// delivery leaves nothing behind. It works between workstations only where the folder's file
// system carries file locks between them.
class DeliveryLock {
public:
    // Takes the lock of `folder`. While another delivery holds it, `keepWaiting` (when given) is
    // called at once and then about every tenth of a second; the wait ends with FolderBusy
    // (Stopped) when it returns false, or (TimedOut) once `patience` has passed. Throws
    // FileError naming the folder when the lock file cannot be opened or locked at all.
    DeliveryLock(const QString& folder, std::chrono::milliseconds patience,
                 const std::function<bool()>& keepWaiting = {});
    ~DeliveryLock();
    DeliveryLock(const DeliveryLock&) = delete;
    DeliveryLock& operator=(const DeliveryLock&) = delete;

    const QString& folder() const { return m_folder; }
    // Whether this lock belongs to the folder `path` names (by identity, whatever the spelling).
    bool covers(const QString& path) const;

private:
    bool tryTake();

    QString m_folder;
    QByteArray m_path;
    FileIdentity m_folderIdentity;
    int m_fd = -1;
};

// Whether a delivery of this process holds the lock of `folder` now.
bool holdsDeliveryLock(const QString& folder);

// The bare name of the lock file in every folder.
const QByteArray& deliveryLockName();

} // namespace os
