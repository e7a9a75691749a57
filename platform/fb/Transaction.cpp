/*
 * Wraps an engine transaction on one attachment behind an Impl that holds the Database, its impl,
 * the isolation and wait settings, a status object, the transaction reference and a prepared flag.
 * The constructor only records settings. start() turns them into a parameter block and begins the
 * transaction, and isActive() holds exactly while the reference is set. prepare() sets the flag;
 * after that the retaining calls and a second prepare are refused, and only commit, rollback or
 * leaveInLimbo end it. reconnect() returns an object that is active and prepared from the outset,
 * without start().
 */
#include <firebird/Interface.h>

#include "fb/Transaction.h"
#include "fb/Client.h"
#include "fb/Error.h"

#include <array>
#include <cstdint>
#include <vector>

namespace fb {

using namespace Firebird;

Transaction::Transaction() = default;

Transaction::Transaction(Database& db, Isolation isolation, bool wait)
    : m_impl(std::make_unique<Impl>())
{
    // Checked here so later calls can use db.impl(); start() checks the attachment again on its
    // own.
    if (!db.isAttached())
        throw UsageError(QStringLiteral("Transaction: database not attached"));
    m_impl->database = &db;
    m_impl->db = db.impl();
    m_impl->isolation = isolation;
    m_impl->wait = wait;
}

Transaction::~Transaction() noexcept
{
    if (!isActive())
        return;
    if (m_impl->prepared) {
        leaveInLimbo();
        return;
    }
    CheckStatusWrapper st(m_impl->status.get());
    detail::endQuietly(m_impl->transaction, st, [](ITransaction* t, CheckStatusWrapper* s) {
        t->rollback(s);
    });
}

Transaction::Transaction(Transaction&&) noexcept = default;

Transaction& Transaction::operator=(Transaction&& other) noexcept
{
    if (this != &other) {
        // The current state moves into a temporary whose destructor ends it (rolled back, or left
        // in limbo when prepared) before this object takes the other's state; the other is left
        // with no Impl.
        Transaction old(std::move(*this));
        m_impl = std::move(other.m_impl);
    }
    return *this;
}

bool Transaction::isValid() const
{
    return m_impl != nullptr;
}

bool Transaction::isActive() const
{
    return m_impl && m_impl->transaction;
}

bool Transaction::isPrepared() const
{
    return isActive() && m_impl->prepared;
}

Database* Transaction::database() const
{
    return m_impl ? m_impl->database : nullptr;
}

void Transaction::start()
{
    if (!m_impl)
        throw UsageError(QStringLiteral("Transaction::start: no database"));
    if (isActive())
        throw UsageError(QStringLiteral("Transaction::start: already active"));
    if (!m_impl->db->attachment)
        throw UsageError(QStringLiteral("Transaction::start: database not attached"));
    // The block opens with the version and the access mode: read for ReadOnlySnapshot, write for
    // every other isolation.
    const bool soloLectura = m_impl->isolation == Isolation::ReadOnlySnapshot;
    std::vector<unsigned char> tpb{isc_tpb_version3,
                                   static_cast<unsigned char>(soloLectura ? isc_tpb_read : isc_tpb_write)};
    // Both snapshot kinds use concurrency, and the two read-committed kinds differ only in the
    // record-version item. For example, the defaults (ReadCommitted, no wait) give version3,
    // write, read_committed, rec_version, nowait.
    if (m_impl->isolation == Isolation::Snapshot || soloLectura) {
        tpb.push_back(isc_tpb_concurrency);
    } else {
        tpb.push_back(isc_tpb_read_committed);
        tpb.push_back(m_impl->isolation == Isolation::ReadCommittedLatest ? isc_tpb_no_rec_version
                                                                         : isc_tpb_rec_version);
    }
    tpb.push_back(m_impl->wait ? isc_tpb_wait : isc_tpb_nowait);
    // Sent only with wait on and a positive value; 300 seconds (0x12C) is appended as length 4,
    // then 2C 01 00 00. A timeout set while wait is off has no effect.
    if (m_impl->wait && m_impl->lockTimeout > 0) {
        // The clumplet's value: four bytes, least significant first.
        tpb.push_back(isc_tpb_lock_timeout);
        tpb.push_back(4);
        const auto seconds = static_cast<std::uint32_t>(m_impl->lockTimeout);
        for (int shift = 0; shift < 32; shift += 8)
            tpb.push_back(static_cast<unsigned char>((seconds >> shift) & 0xffU));
    }
    CheckStatusWrapper st(m_impl->status.get());
    ITransaction* tra = m_impl->db->attachment->startTransaction(
        &st, static_cast<unsigned>(tpb.size()), tpb.data());
    // The reference is stored only after the check, so a failed start leaves the object inactive
    // and start() may be called again.
    detail::check(st);
    m_impl->transaction = detail::Ref<ITransaction>(tra);
}

// Takes effect at the next start(); an active transaction keeps the block it began with.
void Transaction::setWait(bool wait, int lockTimeoutSeconds)
{
    if (!m_impl)
        throw UsageError(QStringLiteral("Transaction::setWait: no database"));
    m_impl->wait = wait;
    m_impl->lockTimeout = lockTimeoutSeconds;
}

namespace {

void requireActive(const Transaction& tr, const char* what)
{
    if (!tr.isActive())
        throw UsageError(QStringLiteral("Transaction::%1: not active").arg(QLatin1String(what)));
}

// A prepared transaction can only be ended: retaining it is refused by the engine too, but
// after the caller has been told nothing of it.
void requireUnprepared(const Transaction& tr, const char* what)
{
    if (tr.isPrepared())
        throw UsageError(QStringLiteral("Transaction::%1: prepared").arg(QLatin1String(what)));
}

} // namespace

void Transaction::commit()
{
    requireActive(*this, "commit");
    // The kind is taken before committing because prepared is cleared afterwards, so both hook
    // calls get the same kind.
    const auto kind = m_impl->prepared ? detail::CommitKind::Prepared : detail::CommitKind::Coordinator;
    detail::injectCommitFailure(kind, detail::CommitStep::Before);
    CheckStatusWrapper st(m_impl->status.get());
    detail::endWith(m_impl->transaction, st, [](ITransaction* t, CheckStatusWrapper* s) {
        t->commit(s);
    });
    // Reached only when the commit did not throw, so a prepared transaction whose commit failed
    // stays prepared and can be retried or rolled back.
    m_impl->prepared = false;
    detail::countWrite();
    detail::injectCommitFailure(kind, detail::CommitStep::After);
}

void Transaction::commitRetaining()
{
    requireActive(*this, "commitRetaining");
    requireUnprepared(*this, "commitRetaining");
    detail::injectCommitFailure(detail::CommitKind::Coordinator, detail::CommitStep::Before);
    CheckStatusWrapper st(m_impl->status.get());
    m_impl->transaction->commitRetaining(&st);
    detail::check(st);
    detail::injectCommitFailure(detail::CommitKind::Coordinator, detail::CommitStep::After);
}

void Transaction::prepare(const QByteArray& description)
{
    requireActive(*this, "prepare");
    requireUnprepared(*this, "prepare");
    CheckStatusWrapper st(m_impl->status.get());
    m_impl->transaction->prepare(&st, static_cast<unsigned>(description.size()),
                                 reinterpret_cast<const unsigned char*>(description.constData()));
    detail::check(st);
    // Set only once the engine accepted the prepare; a failed prepare leaves an ordinary active
    // transaction.
    m_impl->prepared = true;
    detail::notePrepared();
    detail::countWrite();
}

void Transaction::leaveInLimbo()
{
    requireActive(*this, "leaveInLimbo");
    // The engine leaves a prepared transaction whose last reference goes in limbo.
    m_impl->transaction.reset();
    m_impl->prepared = false;
}

Transaction Transaction::reconnect(Database& db, qint64 id)
{
    if (id <= 0)
        throw UsageError(QStringLiteral("Transaction::reconnect: no transaction number"));
    // This object's isolation and wait settings go unused: it is never started, and its engine
    // transaction comes from reconnectTransaction.
    Transaction tr(db);
    // Little-endian, in four bytes while the number fits (what every engine reads), else in
    // eight, which Firebird 3 reads whole (its numbers go beyond 32 bits); four bytes of a
    // larger number would name another transaction.
    const auto value = static_cast<quint64>(id);
    // For example, id 5 is sent as 05 00 00 00, and id 0x100000002 is sent as 02 00 00 00 01 00 00
    // 00.
    std::vector<unsigned char> number(value > 0xFFFFFFFFULL ? 8 : 4);
    for (std::size_t i = 0; i < number.size(); ++i)
        number[i] = static_cast<unsigned char>((value >> (8 * i)) & 0xFF);
    CheckStatusWrapper st(tr.m_impl->status.get());
    ITransaction* reconnected = db.impl()->attachment->reconnectTransaction(
        &st, static_cast<unsigned>(number.size()), number.data());
    try {
        detail::check(st);
    } catch (const Error& e) {
        // Only the engine's not-in-limbo code becomes NotInLimbo; every other error is rethrown
        // unchanged.
        if (e.code() == isc_no_recon)
            throw NotInLimbo(e.code(), e.message());
        throw;
    }
    tr.m_impl->transaction = detail::Ref<ITransaction>(reconnected);
    // Marked prepared so that dropping the object leaves the transaction in limbo again instead of
    // rolling it back.
    tr.m_impl->prepared = true;
    return tr;
}

qint64 Transaction::id() const
{
    requireActive(*this, "id");
    const unsigned char items[] = {isc_info_tra_id};
    std::array<unsigned char, 32> buffer{};
    CheckStatusWrapper st(m_impl->status.get());
    m_impl->transaction->getInfo(&st, sizeof items, items, static_cast<unsigned>(buffer.size()),
                                 buffer.data());
    detail::check(st);
    // isc_info_tra_id, a two-byte length, then the number.
    if (buffer[0] != isc_info_tra_id)
        throw UsageError(QStringLiteral("Transaction::id: no number in the answer"));
    // For example, an answer of isc_info_tra_id, 04 00, 2A 00 00 00 gives a length of 4 and the
    // number 42. The loop stops at the end of the 32-byte buffer whatever the length says.
    const unsigned length = buffer[1] | (buffer[2] << 8);
    qint64 number = 0;
    for (unsigned i = 0; i < length && 3 + i < buffer.size(); ++i)
        number |= static_cast<qint64>(buffer[3 + i]) << (8 * i);
    return number;
}

void Transaction::rollback()
{
    requireActive(*this, "rollback");
    CheckStatusWrapper st(m_impl->status.get());
    detail::endWith(m_impl->transaction, st, [](ITransaction* t, CheckStatusWrapper* s) {
        t->rollback(s);
    });
    m_impl->prepared = false;
}

void Transaction::rollbackRetaining()
{
    requireActive(*this, "rollbackRetaining");
    requireUnprepared(*this, "rollbackRetaining");
    CheckStatusWrapper st(m_impl->status.get());
    m_impl->transaction->rollbackRetaining(&st);
    detail::check(st);
}

} // namespace fb
