#pragma once

#include <functional>

namespace os {

// SIGTERM, SIGHUP and SIGINT, taken out of the hands of whatever thread they would interrupt.
// SIGHUP comes when the terminal the program was started from closes, and to every process of
// a session that is stopped: a request to end, as SIGTERM is, never an abrupt end.
//
// The embedded database engine installs its own handlers for SIGTERM and SIGINT, which shut every
// attachment down and leave the program running on dead connections; and a handler of ours
// would run on whichever thread the kernel picks, interrupting an engine thread in the middle of
// a lock wait. So the signals are blocked in every thread and one watcher thread waits for them.

// Blocks the signals in the calling thread and in every thread it starts afterwards: call it
// first thing in main, before any other thread exists.
void blockTerminationSignals();

// Starts (once) the watcher thread, which calls the latest `onSignal` from that thread each time
// one of the signals arrives. Signals that arrive before it starts wait for it.
void watchTerminationSignals(std::function<void()> onSignal);

} // namespace os
