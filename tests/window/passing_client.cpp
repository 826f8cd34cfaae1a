// The passing client: a connection of its own, one window, the focus taken and left.
#include "window/passing_client.h"

#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <thread>

#include "window/window_harness.h"

namespace {

using Clock = std::chrono::steady_clock;

bool WaitUntil(const std::function<bool()>& condition) {
  const Clock::time_point deadline = Clock::now() + kWindowTimeout;
  while (!condition()) {
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(Milliseconds{20});
  }
  return true;
}

}  // namespace

bool PassingClientTakesTheFocus(XServer& server, std::string& error) {
  Display* client = XOpenDisplay(server.DisplayName().c_str());
  if (client == nullptr) {
    error = "the passing client cannot connect";
    return false;
  }
  const Window window = XCreateSimpleWindow(client, DefaultRootWindow(client), 0, 0, 100, 50, 0,
                                            BlackPixel(client, DefaultScreen(client)),
                                            WhitePixel(client, DefaultScreen(client)));
  XMapWindow(client, window);
  XSync(client, False);
  // The focus can be given only to a window that is viewable: retried until the server took it.
  const bool took = WaitUntil([&] {
    XSetInputFocus(client, window, RevertToPointerRoot, CurrentTime);
    XSync(client, False);
    return server.FocusedWindow() == window;
  });
  if (took) std::this_thread::sleep_for(kFocusSettle);
  XCloseDisplay(client);
  if (!took) {
    error = "the passing client did not get the focus";
    return false;
  }
  if (!WaitUntil([&] { return server.FocusedWindow() == 0; })) {
    error = "the focus did not go back to PointerRoot";
    return false;
  }
  std::this_thread::sleep_for(kFocusSettle);
  return true;
}
