// The browser host: the program in a web page, drawn into a canvas. Every screen fills the same
// 4:3 area of the page, enlarged sharply; keys come by their place and their text as on the
// desktop; Alt+Enter and F11 toggle fullscreen and Ctrl+F5 downloads a screenshot, none of which
// reach the program. The program's blocking waits suspend it (Asyncify) so that the page runs.
#pragma once

#include <memory>
#include <string>

#include "host/host.h"

class WebHost : public Host {
 public:
  // Starts listening to the page; nullptr with a reason in error when the page lacks its canvas.
  static std::unique_ptr<WebHost> Open(std::string& error);
  ~WebHost() override = default;
  // Ends the run with this exit code, and the page says how it ended. A run that waited for the
  // page ends only so: its main returns into a run resumed by Asyncify, which nothing ends.
  [[noreturn]] static void EndRun(int exit_code);
};
