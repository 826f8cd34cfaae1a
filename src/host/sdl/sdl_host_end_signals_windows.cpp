// The end signals on Windows: Ctrl+C (SIGINT) and SIGTERM set the flag, and the run ends its
// normal way at the host's next wait for events; the close button comes as SDL's quit event.
// Windows has no hangup and no display that could stop answering, so no watch is needed. The end
// of the session is no signal and no SDL event: the window's own watch for it
// (sdl_host_session_end.h) ends the run at once.
#include <signal.h>
#include <stdlib.h>

#include <atomic>
#include <utility>

#include "host/sdl/sdl_host_end_signals.h"
#include "host/system/standard_error_flush_windows.h"

namespace sdl_host {
namespace {

std::atomic<bool> signalled{false};
std::atomic<bool> run_ended{false};
std::function<void()> last_chance_of_run;

void OnEndSignal(int signal_number) {
  signalled.store(true);
  signal(signal_number, OnEndSignal);
}

}  // namespace

void WatchEndSignals(std::function<void()> last_chance) {
  last_chance_of_run = std::move(last_chance);
  signal(SIGINT, OnEndSignal);
  signal(SIGTERM, OnEndSignal);
}

bool EndSignalled() {
  return signalled.load();
}

void RunEnded() {
  run_ended.store(true);
}

void EndAtOnce() {
  if (!run_ended.load() && last_chance_of_run) last_chance_of_run();
  FinishStandardError();
  _exit(0);
}

}  // namespace sdl_host
