#pragma once

#include <memory>
#include <thread>

namespace db {

class IBSQL;

// Lets go, for a wait that tries rows without the engine's lock wait, of the rows that a
// process that died was holding. The engine's lock manager looks for lock owners whose process
// is gone only when one of its requests has waited (its lock timeout ran out, or its deadlock
// scan came round) or when a new process starts: tries that never wait find a killed program's
// rows held for as long as they go on trying.
//
// probe() makes a request wait: the statement that found a row held runs again, on a thread and
// an attachment of its own, in a transaction that waits in the engine for at most a second and
// is rolled back whatever happened. When that wait runs out the engine looks for dead owners
// and their locks go with them; the caller's next try finds the row free (the dead holder's
// changes undone). A live holder is only waited for, in the probe's thread: the caller's window
// stays live, its own wait (patience, stop button) is unchanged, and the probe changes nothing.
//
// The statement must be one that may run again and be rolled back without leaving anything
// behind: a locking select, an update, an insert of a row of no generator or trigger.
class HeldRowProbe {
public:
    HeldRowProbe();
    // Cancels the probe under way (its wait in the engine ends at once) and waits for its thread.
    ~HeldRowProbe();
    HeldRowProbe(const HeldRowProbe&) = delete;
    HeldRowProbe& operator=(const HeldRowProbe&) = delete;

    // `held`, prepared on a connected database, has just met a row another transaction holds:
    // unless a probe is under way, a probe of it starts, with its text and the values of its
    // parameters as bound now. Its own failures (it cannot attach, the row is still held) end
    // the probe quietly; it never throws.
    void probe(IBSQL& held) noexcept;

private:
    struct State;
    struct Probe;
    void stop() noexcept;
    // The probe's thread.
    static void run(State& state, const Probe& probe) noexcept;

    std::shared_ptr<State> m_state;
    std::thread m_thread;
};

} // namespace db
