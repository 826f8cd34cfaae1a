// The end signals: a handler that sets a flag and wakes the watch thread through a pipe (a write
// is all a signal handler may safely do), and the watch, which waits for the run to end after a
// signal and ends the process itself when it does not.
#include "host/sdl/sdl_host_end_signals.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <thread>
#include <utility>

namespace sdl_host {
namespace {

// How long the run has to end its own way after a signal.
constexpr std::chrono::milliseconds kGrace{500};
constexpr std::array<int, 3> kEndSignals = {SIGTERM, SIGINT, SIGHUP};

std::atomic<bool> signalled{false};
std::atomic<bool> run_ended{false};
int wake_descriptor = -1;
std::function<void()> last_chance_of_run;

void OnEndSignal(int) {
  const int saved_errno = errno;
  signalled.store(true);
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = write(wake_descriptor, &byte, 1);
  errno = saved_errno;
}

void Watch(int wait_descriptor) {
  char byte = 0;
  ssize_t count = 0;
  do {
    count = read(wait_descriptor, &byte, 1);
  } while (count < 0 && errno == EINTR);
  if (count != 1) return;
  std::this_thread::sleep_for(kGrace);
  EndAtOnce();
}

}  // namespace

void WatchEndSignals(std::function<void()> last_chance) {
  std::array<int, 2> ends{};
  if (pipe2(ends.data(), O_CLOEXEC) != 0) return;
  // The handler must never block, even should many signals fill the pipe.
  fcntl(ends[1], F_SETFL, O_NONBLOCK);
  wake_descriptor = ends[1];
  last_chance_of_run = std::move(last_chance);
  std::thread(Watch, ends[0]).detach();
  struct sigaction action {};
  action.sa_handler = OnEndSignal;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (int signal_number : kEndSignals) sigaction(signal_number, &action, nullptr);
}

bool EndSignalled() {
  return signalled.load();
}

void RunEnded() {
  run_ended.store(true);
}

void EndAtOnce() {
  if (!run_ended.load() && last_chance_of_run) last_chance_of_run();
  _exit(0);
}

}  // namespace sdl_host
