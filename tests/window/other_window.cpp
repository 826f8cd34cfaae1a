// The other window: made and mapped on the test's own connection with a position the window
// manager keeps (USPosition), activated through xdotool and the window manager.
#include "window/other_window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <thread>

#include "window/window_harness.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr Milliseconds kTimeout{15'000};

// A failed query counts as not viewable. IsViewable also needs every ancestor mapped, so a window
// manager's frame around the window must be mapped too.
bool Viewable(Display* connection, Window window) {
  XWindowAttributes attributes;
  return XGetWindowAttributes(connection, window, &attributes) != 0 &&
         attributes.map_state == IsViewable;
}

}  // namespace

std::unique_ptr<OtherWindow> OtherWindow::Open(XServer& server, Rect place, std::string& error) {
  Display* connection = server.Connection();
  Window root = DefaultRootWindow(connection);
  Window window = XCreateSimpleWindow(
      connection, root, place.x, place.y, static_cast<unsigned>(place.width),
      static_cast<unsigned>(place.height), 0, BlackPixel(connection, DefaultScreen(connection)),
      WhitePixel(connection, DefaultScreen(connection)));
  // Ownership starts here, before the wait, so the nullptr return on a timeout also destroys the
  // window.
  std::unique_ptr<OtherWindow> other(new OtherWindow(server, window));
  XStoreName(connection, window, "other window");
  XSizeHints hints{};
  // Set before XMapWindow, because a window manager reads the hints when it handles the map
  // request.
  hints.flags = USPosition | USSize;
  hints.x = place.x;
  hints.y = place.y;
  hints.width = place.width;
  hints.height = place.height;
  XSetWMNormalHints(connection, window, &hints);
  XMapWindow(connection, window);
  // Sends the buffered requests and waits until the server has handled them; events stay queued.
  XSync(connection, False);

  Clock::time_point deadline = Clock::now() + kTimeout;
  while (!Viewable(connection, window)) {
    if (Clock::now() >= deadline) {
      error = "the other window was not shown";
      return nullptr;
    }
    std::this_thread::sleep_for(Milliseconds{20});
  }
  return other;
}

// Uses the server's connection, so the XServer must outlive this object.
OtherWindow::~OtherWindow() {
  XDestroyWindow(server_.Connection(), window_);
  XSync(server_.Connection(), False);
}

bool OtherWindow::Activate(std::string& error) {
  if (!server_.RunTool({"xdotool", "windowactivate", "--sync", std::to_string(window_)}, error)) {
    return false;
  }
  Clock::time_point deadline = Clock::now() + kTimeout;
  // Being active for the window manager is not yet holding the keyboard focus, so the server
  // itself is asked.
  while (server_.FocusedWindow() != window_) {
    if (Clock::now() >= deadline) {
      error = "the other window did not get the focus";
      return false;
    }
    std::this_thread::sleep_for(Milliseconds{20});
  }
  std::this_thread::sleep_for(kFocusSettle);
  return true;
}
