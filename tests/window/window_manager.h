// A window manager on the test's X server, for the tests that need one: minimising a window and
// moving the focus between windows are a window manager's work, which a bare X server does not
// do. It is started before the program, so that it manages the program's window, and ended when
// the object goes.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "support/scratch_directory.h"
#include "window/child_process.h"
#include "window/x_server.h"

class WindowManager {
 public:
  // Starts the window manager with a configuration of its own defaults (none of the user's) and
  // waits until it manages the screen; nullptr with the reason in error otherwise.
  static std::unique_ptr<WindowManager> Start(const XServer& server, std::string& error);
  ~WindowManager();
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

 private:
  WindowManager() = default;

  TemporaryDirectory scratch_{"vrchovar-wm"};
  std::unique_ptr<ChildProcess> process_;
};
