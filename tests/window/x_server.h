// A private X server for one real-window test: Xvfb on a free display number, with one screen of
// the asked size, a connection of the test's own to it, and the X tools (xdotool, setxkbmap) run
// against it. The server keeps its keyboard map for its whole life (no reset when the last client
// leaves), so a layout set before a program starts is the one the program sees.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "window/child_process.h"

struct _XDisplay;

class XServer {
 public:
  // Starts the server and waits until it answers; nullptr with the reason in error otherwise.
  static std::unique_ptr<XServer> Start(int screen_width, int screen_height, std::string& error);
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  const std::string& DisplayName() const { return display_name_; }
  _XDisplay* Connection() const { return connection_; }

  // Runs an X tool against this display, bounded in time; error holds its output when it fails.
  bool RunTool(const std::vector<std::string>& argv, std::string& error) const;
  // Switches the keyboard layout, for example "de"; programs started afterwards type with it.
  bool SetKeyboardLayout(const std::string& layout, std::string& error) const;

  // Stops the server as a hung display would be (SIGSTOP), or lets it go on (SIGCONT). Nothing
  // may be asked of the server while it is stopped, our own connection included.
  void Signal(int signal_number) { process_->Signal(signal_number); }
  // Destroys a window of another client through our connection, as any client may.
  void DestroyWindow(unsigned long window);
  // Ends the server at once, as a crash does; our own connection is closed first, so that its
  // loss does not end the test.
  void Kill();

  // The window that has the keyboard focus now (0 for none or the root).
  unsigned long FocusedWindow() const;

  // Whether the pointer's current image has any visible pixel; nothing when it cannot be read.
  std::optional<bool> PointerImageVisible() const;

  // The last X protocol error on our connection since the previous call, 0 for none. Errors are
  // recorded rather than ending the test process, as Xlib would by default.
  static int TakeLastError();

 private:
  XServer() = default;

  std::unique_ptr<ChildProcess> process_;
  std::string display_name_;
  std::string log_path_;
  _XDisplay* connection_ = nullptr;
};
