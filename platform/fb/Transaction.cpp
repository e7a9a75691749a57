#include <firebird/Interface.h>

#include "fb/Transaction.h"
#include "fb/Client.h"
#include "fb/Error.h"

#include <cstdint>
#include <vector>

namespace fb {

using namespace Firebird;

Transaction::Transaction() = default;

Transaction::Transaction(Database& db, Isolation isolation, bool wait)
    : m_impl(std::make_unique<Impl>())
{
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
    CheckStatusWrapper st(m_impl->status.get());
    detail::endQuietly(m_impl->transaction, st, [](ITransaction* t, CheckStatusWrapper* s) {
        t->rollback(s);
    });
}

Transaction::Transaction(Transaction&&) noexcept = default;

Transaction& Transaction::operator=(Transaction&& other) noexcept
{
    if (this != &other) {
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
    std::vector<unsigned char> tpb{isc_tpb_version3, isc_tpb_write};
    if (m_impl->isolation == Isolation::Snapshot) {
        tpb.push_back(isc_tpb_concurrency);
    } else {
        tpb.push_back(isc_tpb_read_committed);
        tpb.push_back(isc_tpb_rec_version);
    }
    tpb.push_back(m_impl->wait ? isc_tpb_wait : isc_tpb_nowait);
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
    detail::check(st);
    m_impl->transaction = detail::Ref<ITransaction>(tra);
}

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

} // namespace

void Transaction::commit()
{
    requireActive(*this, "commit");
    CheckStatusWrapper st(m_impl->status.get());
    detail::endWith(m_impl->transaction, st, [](ITransaction* t, CheckStatusWrapper* s) {
        t->commit(s);
    });
}

void Transaction::commitRetaining()
{
    requireActive(*this, "commitRetaining");
    CheckStatusWrapper st(m_impl->status.get());
    m_impl->transaction->commitRetaining(&st);
    detail::check(st);
}

void Transaction::rollback()
{
    requireActive(*this, "rollback");
    CheckStatusWrapper st(m_impl->status.get());
    detail::endWith(m_impl->transaction, st, [](ITransaction* t, CheckStatusWrapper* s) {
        t->rollback(s);
    });
}

void Transaction::rollbackRetaining()
{
    requireActive(*this, "rollbackRetaining");
    CheckStatusWrapper st(m_impl->status.get());
    m_impl->transaction->rollbackRetaining(&st);
    detail::check(st);
}

} // namespace fb
