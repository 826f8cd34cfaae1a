// Openbox for the real-window tests: started with empty configuration and cache directories and
// its messages in a log of its own; ready once the root window names it as the screen's manager
// (_NET_SUPPORTING_WM_CHECK).
#include "window/window_manager.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <signal.h>

#include <fstream>
#include <sstream>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr Milliseconds kStartTimeout{30'000};
// How long the destructor waits after SIGTERM before it kills the process.
constexpr Milliseconds kStopTimeout{5'000};

bool ManagesTheScreen(Display* connection) {
  Atom check = XInternAtom(connection, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  int status = XGetWindowProperty(connection, DefaultRootWindow(connection), check, 0, 1, False,
                                  XA_WINDOW, &type, &format, &count, &remaining, &data);
  // Only the property's presence counts, not which window it names. When it is missing the call
  // still succeeds, with count 0.
  bool managed = status == Success && data != nullptr && format == 32 && count == 1;
  if (data != nullptr) XFree(data);
  return managed;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

std::unique_ptr<WindowManager> WindowManager::Start(const XServer& server, std::string& error) {
  // The constructor is private, so std::make_unique cannot reach it.
  std::unique_ptr<WindowManager> manager(new WindowManager());
  if (!manager->scratch_.Made()) {
    error = "cannot make a scratch directory for the window manager";
    return nullptr;
  }
  const std::filesystem::path& scratch = manager->scratch_.path();
  std::filesystem::path log = scratch / "openbox.log";

  ProcessOptions options;
  options.argv = {"openbox", "--sm-disable"};
  // Both directories lie in the scratch directory, so the user's own configuration and cache stay
  // out of the tests.
  options.set_environment = {{"DISPLAY", server.DisplayName()},
                             {"XDG_CONFIG_HOME", (scratch / "config").string()},
                             {"XDG_CACHE_HOME", (scratch / "cache").string()}};
  options.error_path = log.string();
  manager->process_ = std::make_unique<ChildProcess>(options, error);
  if (!manager->process_->Started()) return nullptr;

  Clock::time_point deadline = Clock::now() + kStartTimeout;
  while (!ManagesTheScreen(server.Connection())) {
    // An early exit ends the wait at once instead of using up the 30 seconds.
    if (Clock::now() >= deadline || !manager->process_->Running()) {
      // The log has to be read before returning, since destroying manager takes the scratch
      // directory with it.
      error = "the window manager did not start: " + ReadFile(log);
      return nullptr;
    }
    std::this_thread::sleep_for(Milliseconds{20});
  }
  return manager;
}

WindowManager::~WindowManager() {
  if (process_) {
    // Asks first and kills only when the process outlasts the wait. scratch_ is declared before
    // process_ and so is destroyed after it, which keeps the directories in place while the
    // process can still use them.
    process_->Signal(SIGTERM);
    if (!process_->WaitForExit(kStopTimeout)) process_->Kill();
  }
}
