#pragma once

#include "os/ExclusiveFile.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <system_error>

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

// The folder's lock file is there but cannot serve as one: another user's file this user may
// not write (a program that did not open it to everyone), something that is no plain file, or
// a file system that refuses file locks. path() is the lock file. Not a FileError on purpose:
// no writer takes it for a failure of its own file.
class DeliveryLockUnusable : public std::runtime_error {
public:
    enum class Reason {
        Refused,       // the system refused this user the file: code() says why, owner() whose it is
        NotALockFile,  // something else stands at the name: a file with content or with other
                       // names, or no plain file (a link, a folder, a pipe); code() tells which
                       // kind where the system named it (ELOOP, EISDIR…)
        Unlockable     // the file is ours but the system would not lock it: code() says why
    };
    DeliveryLockUnusable(const QString& lockFile, const std::error_code& code,
                         Reason reason = Reason::Unlockable, const QString& owner = {});
    const QString& path() const { return m_path; }
    const std::error_code& code() const { return m_code; }
    Reason reason() const { return m_reason; }
    // The login name (or, without an account, the number) of the file's owner when it is another
    // user's; empty when it is this user's or unknown.
    const QString& owner() const { return m_owner; }

private:
    QString m_path;
    std::error_code m_code;
    Reason m_reason;
    QString m_owner;
};

// The program's right to deliver into one folder: one delivery at a time, whichever process,
// user or workstation runs it. A delivery holds it from the recovery of interrupted sets
// through the renames of its set to the folder's sync, so that two sets never mix and no
// recovery takes a running delivery's files for leftovers; its files are written before, under
// their locked temporary names, which no recovery touches.
// The lock is an exclusive file lock (flock) on a file of ours in the folder (".travesan.entrega",
// a name no temporary file or record has, so a recovery never takes it for one). The file
// holds nothing and is made readable and writable by everyone, whatever the creator's umask:
// every user who may deliver into the folder opens it for writing (a file system shared over
// the network grants an exclusive lock only on a descriptor open for writing). The holder
// removes the file before it lets the lock go, and a taker checks that the name still holds
// the file it locked, so the lock stays exclusive although its file comes and goes and a
// delivery leaves nothing behind; a holder that died leaves the file, which the next taker
// simply locks. It works between workstations only where the folder's file system carries
// file locks between them.
class DeliveryLock {
public:
    // Takes the lock of `folder`. While another delivery holds it, `keepWaiting` (when given) is
    // called at once and then about every tenth of a second; the wait ends with FolderBusy
    // (Stopped) when it returns false, or (TimedOut) once one and the same delivery has held
    // the folder for the whole `patience`: deliveries that take turns meanwhile start the
    // patience again. Throws DeliveryLockUnusable when the lock file stayed unusable for the
    // whole patience (an unusable file that cannot change: at once), FileError naming the folder
    // when no lock file can be made there.
    DeliveryLock(const QString& folder, std::chrono::milliseconds patience,
                 const std::function<bool()>& keepWaiting = {});
    ~DeliveryLock();
    DeliveryLock(const DeliveryLock&) = delete;
    DeliveryLock& operator=(const DeliveryLock&) = delete;

    const QString& folder() const { return m_folder; }
    // Whether this lock belongs to the folder `path` names (by identity, whatever the spelling).
    bool covers(const QString& path) const;

private:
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
