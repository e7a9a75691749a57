#pragma once

namespace ui {

// A request from outside to end the program (SIGTERM at a log-out, SIGHUP when its terminal or
// session closes, SIGINT): from then on nothing waits for a person. Every modal window is
// answered as its cancel without being shown (ejecutarModal), every stoppable wait hears a stop
// as if "Detener" had been pressed (StoppableWait), and a run's walk stops before its next
// document.

// Main thread only. Also kept on the application object, which a loaded module (the posting
// library, with a copy of the platform of its own) shares with the program.
void requestTermination();

// Any thread, a signal handler too (it only stores to a lock-free atomic): terminationRequested()
// answers true from now on, without waiting for the main thread to turn its event loop, so that
// work that holds the main thread (a run's walk) hears the request between two of its steps.
void requestTerminationFromAnyThread();

// Lets a loaded module's copy of terminationRequested() read the program's flag of
// requestTerminationFromAnyThread too. The program calls it once, on the main thread, before it
// watches for the signals.
void shareTerminationFlag();

bool terminationRequested();

} // namespace ui
