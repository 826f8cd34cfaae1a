// The end signals on Windows: Ctrl+C (SIGINT) and SIGTERM set the flag, and the run ends its
// normal way at the host's next wait for events. The window system's own requests to end (the
// close button, the end of the session) come as SDL's quit event; Windows has no hangup and no
// display that could stop answering, so no watch is needed.
#include "host/sdl/sdl_host_end_signals.h"

#include <signal.h>

#include <atomic>

namespace sdl_host {
namespace {

std::atomic<bool> signalled{false};

void OnEndSignal(int signal_number) {
  signalled.store(true);
  signal(signal_number, OnEndSignal);
}

}  // namespace

void WatchEndSignals(std::function<void()> /*last_chance*/) {
  signal(SIGINT, OnEndSignal);
  signal(SIGTERM, OnEndSignal);
}

bool EndSignalled() {
  return signalled.load();
}

void RunEnded() {}

}  // namespace sdl_host
