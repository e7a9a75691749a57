// SIGTERM, SIGHUP and SIGINT reach the watcher instead of ending the process or interrupting a thread.
#include "os/TerminationSignals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <thread>
#include <unistd.h>

namespace {

// Each case runs in a child process (a death test): the signals stay untouched in the runner.
void signalAWatchedProcess(int signal)
{
    os::blockTerminationSignals();
    // A thread started after the block, as the engine's and Qt's are, keeps them blocked too.
    std::thread busy([] { pause(); });
    busy.detach();
    os::watchTerminationSignals([] { std::_Exit(7); });
    kill(getpid(), signal);
    for (;;)
        pause();
}

TEST(TerminationSignalsDeathTest, TheWatcherHearsEachSignalAndTheProcessEndsOnlyThroughIt)
{
    // GoogleTest keeps what a death test's child writes in a file of /tmp, whatever TMPDIR says.
    if (::access("/tmp", W_OK | X_OK) != 0)
        GTEST_SKIP() << "this user may not write /tmp, where GoogleTest keeps a death test's output";
    GTEST_FLAG_SET(death_test_style, "fast");
    for (const int signal : {SIGTERM, SIGHUP, SIGINT})
        EXPECT_EXIT(signalAWatchedProcess(signal), testing::ExitedWithCode(7), "") << signal;
}

} // namespace
