#pragma once

// Internal to platform/fb: the holders of fbclient interfaces and the pieces the three public
// classes share. Included only by platform/fb/*.cpp, which include firebird/Interface.h first;
// this header itself only forward-declares fbclient's types.

#include "fb/Database.h"
#include "fb/Transaction.h"

#include <QByteArray>
#include <QString>

#include <utility>

namespace Firebird {
class IMaster;
class IStatus;
class IAttachment;
class ITransaction;
class CheckStatusWrapper;
} // namespace Firebird

namespace fb::detail {

// The process-wide master interface of fbclient (owned by the library, never released). The
// first call sets aside a lock folder of the login's own (fb/LockFolder.h), makes file names cross
// as UTF-8 whatever the login's locale (fb/FileNameCharacters.h) and puts the embedded engine in
// shared-access mode (fb/SharedAccess.h).
Firebird::IMaster* master();

// Throws fb::Error built from the status when it holds an error. The one status check every
// fbclient call goes through.
void check(Firebird::CheckStatusWrapper& status);

// Crash tests set TRAVESAN_KILL_AFTER_WRITES=k: the process kills itself (SIGKILL, no clean-up)
// right after its k-th write, wherever that write falls: an executed write statement, a prepare
// or a commit that ends its transaction (so that a kill also lands between the commits of two
// databases). Unset, it costs one check.
void countWrite();

// Tests of a failed commit set TRAVESAN_FAIL_COMMIT=<kind>:<step> (read once): the first commit
// of that kind in the process throws fb::Error (code isc_network_error), either before it reaches
// the engine ("before": nothing committed, the transaction stays as it was) or after the engine
// committed ("after": the reply lost on its way back; the transaction is ended). Kinds:
// "prepared", the second phase of a prepared transaction; "coordinator", the first commit of an
// unprepared transaction after a prepare in this process (the commit that decides a two-phase
// commit). Unset, it costs one check.
enum class CommitKind { Prepared, Coordinator };
enum class CommitStep { Before, After };
void injectCommitFailure(CommitKind kind, CommitStep step);
// A transaction of this process was prepared: its next unprepared commit is the coordinator's.
void notePrepared();

// Holds one reference of a ref-counted fbclient interface. A call that frees the interface on
// success (commit, rollback, detach, free, close, drop) is followed by dropFreed(): the reference
// is gone with the interface and must not be released again.
template <class T>
class Ref {
public:
    Ref() = default;
    // Takes over a reference that fbclient handed out (attach, startTransaction, prepare...).
    explicit Ref(T* adopted) noexcept : m_p(adopted) {}
    ~Ref() noexcept { reset(); }
    Ref(const Ref& other) noexcept : m_p(other.m_p) { if (m_p) m_p->addRef(); }
    Ref& operator=(const Ref& other) noexcept
    {
        Ref copy(other);
        swap(copy);
        return *this;
    }
    Ref(Ref&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
    Ref& operator=(Ref&& other) noexcept
    {
        Ref moved(std::move(other));
        swap(moved);
        return *this;
    }

    T* get() const noexcept { return m_p; }
    T* operator->() const noexcept { return m_p; }
    explicit operator bool() const noexcept { return m_p != nullptr; }
    void swap(Ref& other) noexcept { std::swap(m_p, other.m_p); }
    void reset() noexcept
    {
        if (m_p)
            std::exchange(m_p, nullptr)->release();
    }
    // The interface was freed by a successful call: forget it without releasing.
    void dropFreed() noexcept { m_p = nullptr; }

private:
    T* m_p = nullptr;
};

// The one place where a call that frees the interface on success (commit, rollback, detach,
// dropDatabase, free, close) gives up the holder's reference: dropped after success, kept when
// the call failed, which then throws fb::Error.
template <class T, class Status, class Call>
void endWith(Ref<T>& ref, Status& status, Call&& call)
{
    call(ref.get(), &status);
    check(status);
    ref.dropFreed();
}

// The same for destructors and clean-ups that must not throw: when the call failed the
// reference is released instead (the interface is of no further use either way).
template <class T, class Status, class Call>
void endQuietly(Ref<T>& ref, Status& status, Call&& call) noexcept
{
    if (!ref)
        return;
    call(ref.get(), &status);
    if (status.getState() & Status::STATE_ERRORS)
        ref.reset();
    else
        ref.dropFreed();
    status.clearException();
}

// Owns one status vector (a disposable interface).
class StatusHolder {
public:
    StatusHolder();
    ~StatusHolder() noexcept;
    StatusHolder(const StatusHolder&) = delete;
    StatusHolder& operator=(const StatusHolder&) = delete;
    Firebird::IStatus* get() const noexcept { return m_status; }

private:
    Firebird::IStatus* m_status;
};

// Text at the database boundary is ISO8859-1 whatever the platform's locale is.
inline QByteArray toDb(const QString& text) { return text.toLatin1(); }
inline QString fromDb(const char* data, qsizetype size) { return QString::fromLatin1(data, size); }

} // namespace fb::detail

namespace fb {

struct Database::Impl {
    detail::StatusHolder status;
    detail::Ref<Firebird::IAttachment> attachment;
};

struct Transaction::Impl {
    Database* database = nullptr;
    Database::Impl* db = nullptr;   // stable while the Database object itself is moved
    Isolation isolation = Isolation::ReadCommitted;
    bool wait = false;
    int lockTimeout = 0;   // seconds; 0: none
    bool prepared = false;
    detail::StatusHolder status;
    detail::Ref<Firebird::ITransaction> transaction;
};

} // namespace fb
