#include "db/HeldRowProbe.h"

#include "db/IBDatabase.h"
#include "db/IBSQL.h"
#include "fb/Database.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

namespace db {

namespace {

// The probe's wait in the engine: long enough for the engine's lock timeout to run out (it
// counts whole seconds), short enough for a dead holder to be noticed within a few seconds.
constexpr int kLockTimeoutSeconds = 1;

} // namespace

// What a probe runs: where, and the statement with its values.
struct HeldRowProbe::Probe {
    QString database;
    QStringList params;
    QString sql;
    std::vector<std::pair<QString, QVariant>> values;
};

// What the probe's thread shares with its owner: the attachment to cancel, and whether the
// owner has stopped it.
struct HeldRowProbe::State {
    std::mutex mutex;
    const fb::Database* attachment = nullptr;
    bool stopped = false;
    std::atomic<bool> running{false};
};

HeldRowProbe::HeldRowProbe() : m_state(std::make_shared<State>()) {}

HeldRowProbe::~HeldRowProbe()
{
    stop();
}

void HeldRowProbe::stop() noexcept
{
    {
        const std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->stopped = true;
        if (m_state->attachment)
            m_state->attachment->cancelOperation();
    }
    if (m_thread.joinable())
        m_thread.join();
}

void HeldRowProbe::probe(IBSQL& held) noexcept
{
    if (m_state->running)
        return;
    try {
        if (m_thread.joinable())
            m_thread.join();
        IBDatabase* database = held.Database();
        if (!database)
            return;
        Probe probe{database->DatabaseName(), database->Params(), held.SQL().Text(), {}};
        const Params& params = held.GetParams();
        for (int i = 0; i < params.Count(); ++i)
            probe.values.emplace_back(params[i].Name(), params[i].Value());
        m_state->running = true;
        m_thread = std::thread([state = m_state, probe = std::move(probe)] {
            run(*state, probe);
            state->running = false;
        });
    } catch (...) {
        m_state->running = false;
    }
}

void HeldRowProbe::run(State& state, const Probe& probe) noexcept
{
    try {
        fb::Database db = fb::Database::attach(probe.database, probe.params);
        {
            const std::lock_guard<std::mutex> lock(state.mutex);
            if (state.stopped)
                return;
            state.attachment = &db;
        }
        try {
            fb::Transaction tr(db, fb::Transaction::Isolation::ReadCommitted, true);
            tr.setWait(true, kLockTimeoutSeconds);
            tr.start();
            fb::Statement statement(db, tr, probe.sql);
            for (const auto& [name, value] : probe.values)
                if (statement.hasParameter(name))
                    statement.setParameter(name, value);
            statement.execute(tr);
            // A locking select waits for a row when it fetches it.
            while (statement.hasOpenCursor() && statement.fetch()) {
            }
            statement.closeCursor();
            tr.rollback();
        } catch (...) {
            // Still held (the wait ran out, as it does for a live holder), cancelled, or gone:
            // the probe has done its part either way.
        }
        const std::lock_guard<std::mutex> lock(state.mutex);
        state.attachment = nullptr;
    } catch (...) {
        // No attachment: nothing to probe with; the caller's wait goes on as it was.
    }
}

} // namespace db
