// SIGTERM, SIGINT and SIGHUP end the program as closing its window does: the host reports a quit
// at its next wait for events, and the run ends its normal way. When the display has stopped
// answering, the program may be blocked in the display's library and never wait again: a watch
// thread then gives the program one last chance to keep its work and ends the process with exit
// code 0, within a second of the signal. It also ends a start that hangs on a display that does
// not answer.
#pragma once

#include <functional>

namespace sdl_host {

// Installs the signal handlers and starts the watch; last_chance runs on the watch thread, only
// when the run has not ended its own way half a second after the first signal. Call before the
// display is opened.
void WatchEndSignals(std::function<void()> last_chance);
// Whether an end signal has come.
bool EndSignalled();
// The run has ended its own way (its work is kept): a signal from now on only ends the process.
void RunEnded();
// For an end that leaves the run no time to end its own way (a signal's when the display no
// longer answers, the end of a Windows session, after which Windows ends the process): the last
// chance runs unless the run has ended already, then the process ends with exit code 0.
[[noreturn]] void EndAtOnce();

}  // namespace sdl_host
