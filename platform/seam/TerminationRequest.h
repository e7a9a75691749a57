#pragma once

namespace ui {

// A request from outside to end the program (SIGTERM at a log-out, SIGINT): from then on nothing
// waits for a person. Every modal window is answered as its cancel without being shown
// (ejecutarModal), and every stoppable wait hears a stop as if "Detener" had been pressed
// (StoppableWait). Kept on the application object, which a loaded module (the posting library,
// with a copy of the platform of its own) shares with the program: its windows and waits hear
// it too. Main thread only.
void requestTermination();
bool terminationRequested();

} // namespace ui
