/*
 * Keeps SIGTERM, SIGHUP and SIGINT blocked and hands them to one detached watcher thread, which
 * waits for them with sigwait and calls the latest registered action. The action is replaced under
 * a mutex and copied out before it runs, so a new registration can happen while an earlier action
 * runs.
 */
#include "os/TerminationSignals.h"

#include <csignal>
#include <mutex>
#include <pthread.h>
#include <thread>

namespace os {

namespace {

sigset_t terminationSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    sigaddset(&set, SIGINT);
    return set;
}

std::mutex guard;
std::function<void()> current;

} // namespace

void blockTerminationSignals()
{
    const sigset_t set = terminationSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void watchTerminationSignals(std::function<void()> onSignal)
{
    {
        const std::lock_guard lock(guard);
        current = std::move(onSignal);
    }
    static std::once_flag started;
    // Only the first registration starts the thread; later calls just replace the action it reads.
    std::call_once(started, [] {
        std::thread([] {
            const sigset_t set = terminationSignals();
            for (;;) {
                int received = 0;
                // A failed wait is retried, so the watcher never ends.
                if (sigwait(&set, &received) != 0)
                    continue;
                std::function<void()> action;
                {
                    const std::lock_guard lock(guard);
                    action = current;
                }
                if (action)
                    action();
            }
        }).detach();
    });
}

} // namespace os
