// Another client's window on the test's X server: a plain window of the test's own connection,
// mapped at a place of the desktop, that a window manager can give the focus to, as a user
// does when turning to another program.
#pragma once

#include <memory>
#include <string>

#include "window/display_area.h"
#include "window/x_server.h"

class OtherWindow {
 public:
  // Maps the window at this place and waits until it is shown; nullptr with the reason in error
  // otherwise.
  static std::unique_ptr<OtherWindow> Open(XServer& server, Rect place, std::string& error);
  ~OtherWindow();
  OtherWindow(const OtherWindow&) = delete;
  OtherWindow& operator=(const OtherWindow&) = delete;

  // Asks the window manager to make this the active window, waits until it has the focus, and
  // lets the focus settle, so that the window that lost it has been told.
  bool Activate(std::string& error);

 private:
  OtherWindow(XServer& server, unsigned long window) : server_(server), window_(window) {}

  XServer& server_;
  unsigned long window_;
};
