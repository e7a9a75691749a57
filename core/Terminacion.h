#pragma once

// A request from outside to end the program: SIGTERM (a log-out, a shutdown), SIGHUP (its
// terminal closed, its session stopped) or SIGINT. The program ends once what is under way has
// ended or been stopped safely, as "Detener" stops it:
// - a window that waits for a person (the confirmation list, a repetition question, a notice) is
//   answered as cancelled, and none is shown from then on (ui::requestTermination);
// - a wait for another workstation, and a direct posting between its entries, stop as their
//   "Detener" stops them; a run's walk stops before its next document, its stored lines left
//   pending and nothing of it delivered or marked; a delivery or a marking under way ends
//   first;
// - then the program closes as closing its main window does, databases closed in order: at
//   once when no run is under way, else when the run ends (EjecucionUnica).

// Main thread only.
void PedirTerminacion();

// Hears SIGTERM, SIGHUP and SIGINT from now on and answers each with PedirTerminacion on the
// main thread; what holds the main thread without turning its loop (a run's walk) hears the
// request at once (ui::requestTerminationFromAnyThread). The signals must have been blocked
// first thing in main (os::blockTerminationSignals).
void VigilarTerminacion();
