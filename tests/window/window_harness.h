// A program under test in a real window: started on a private X server in a fresh working
// directory, its window found, driven with real X input through xdotool (keys, pointer, buttons,
// resizes), its picture read back and its standard output and exit code collected. Every wait is
// bounded. When the object goes the program is killed if it still runs and its directory removed;
// when the test has failed, the window's last picture is saved as a PNG and the program's
// standard error is printed.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/scratch_directory.h"
#include "window/child_process.h"
#include "window/display_area.h"
#include "window/screenshot.h"
#include "window/window_manager.h"
#include "window/x_server.h"

// Generous bounds: the programs run with sanitizers and the tests may run in parallel.
inline constexpr Milliseconds kWindowTimeout{30'000};
inline constexpr Milliseconds kPictureTimeout{15'000};
inline constexpr Milliseconds kOutputTimeout{15'000};
inline constexpr Milliseconds kExitTimeout{15'000};
// The host takes a press for the click that focuses the window when SDL reports the focus with it:
// up to 350 ms after the press (SDL reports it about 200 ms late on X11) or 50 ms before it. A
// test clicks only this long after the window got the focus.
inline constexpr Milliseconds kFocusSettle{400};

struct Size {
  int width = 0;
  int height = 0;

  bool operator==(const Size&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Size& size) {
  return out << size.width << " x " << size.height;
}

enum class PointerButton { Left = 1, Middle = 2, Right = 3 };

// How a program is started: its command line, what its environment has besides the display, and
// its standard error.
struct ProgramLaunch {
  std::vector<std::string> argv;
  std::vector<std::pair<std::string, std::string>> environment;
  ErrorStream error_stream = ErrorStream::Open;
};

class ProgramWindow {
 public:
  // Starts the program with SDL's X11 driver; Started() says whether it could be, error why not.
  ProgramWindow(XServer& server, const std::string& program_path,
                ErrorStream error_stream = ErrorStream::Open);
  ProgramWindow(XServer& server, const ProgramLaunch& launch);
  ~ProgramWindow();
  ProgramWindow(const ProgramWindow&) = delete;
  ProgramWindow& operator=(const ProgramWindow&) = delete;

  bool Started() const { return process_ && process_->Started(); }
  pid_t ProcessId() const { return process_ ? process_->Pid() : -1; }
  const std::string& Error() const { return error_; }
  const std::filesystem::path& WorkingDirectory() const { return working_directory_; }
  // The program's window, once WaitForWindow found it.
  unsigned long WindowId() const { return window_; }
  // What the program has written to its standard error so far.
  std::string ErrorOutput() const;

  // Waits until the program's window is mapped and shows a picture (something not black), gives
  // it the keyboard focus and lets the focus settle.
  bool WaitForWindow(Milliseconds timeout = kWindowTimeout);
  Size WindowSize() const;
  // The smallest size the window asks the window manager to allow; 0 x 0 when it asks none.
  Size MinimumSize() const;
  // The window's title as the window manager reads it.
  std::string WindowTitle() const;
  // Where the window lies on the desktop.
  Rect WindowOnDesktop() const;
  // The display area in the window as it is now.
  Rect Area() const;
  // Resizes the window as a user would, and waits until it has that size.
  bool Resize(Size size);
  // With a window manager: minimises the window and waits until it is no longer shown; makes it
  // the active window again (restoring it), and waits until it is shown, has the focus and the
  // focus has settled.
  bool Minimise();
  bool Activate();

  // One key press and release through the X test extension, in xdotool's names: "a", "Return",
  // "alt+z", "KP_Add", or a bare keycode such as "29".
  bool Key(const std::string& keys);
  // The same pressed and held, then let go.
  bool HoldKey(const std::string& keys);
  bool ReleaseKey(const std::string& keys);
  // Moves the pointer to this pixel of the window.
  bool MovePointer(Point window_pixel);
  // Moves it to the window pixel that shows the centre of this pixel of a screen of this size.
  bool PointAt(Point screen_pixel, Size screen);
  // Moves it to this pixel of the desktop.
  bool MovePointerOnDesktop(Point desktop_pixel);
  bool PressButton(PointerButton button);
  bool ReleaseButton(PointerButton button);
  // A press and its release in one call of the X tool, so that both reach the program together.
  bool QuickClick(PointerButton button);

  // What the window shows now; nothing when it cannot be read.
  std::optional<Screenshot> Capture();
  // Reads the window until the picture passes the check or the timeout ends; the last picture
  // read either way, and whether it passed.
  bool WaitForPicture(const std::function<bool(const Screenshot&)>& check, Screenshot& picture,
                      Milliseconds timeout = kPictureTimeout);
  // Waits until the window's title is this one; whether it became so within the timeout.
  bool WaitForTitle(const std::string& title, Milliseconds timeout = kPictureTimeout);

  // A line of the program's standard output, or nothing within the timeout.
  std::optional<std::string> ReadLine(Milliseconds timeout = kOutputTimeout);

  // The close request a window manager sends for the window's close button (WM_DELETE_WINDOW).
  bool RequestClose();
  void Signal(int signal_number);
  // The exit code, or nothing when the program still runs after the timeout.
  std::optional<int> WaitForExit(Milliseconds timeout = kExitTimeout);

 private:
  void ReportFailure();
  bool RunXdotool(const std::vector<std::string>& arguments);
  bool WaitUntil(const std::function<bool()>& condition, Milliseconds timeout);

  XServer& server_;
  TemporaryDirectory scratch_;
  std::filesystem::path working_directory_;
  std::filesystem::path error_path_;
  std::unique_ptr<ChildProcess> process_;
  std::string error_;
  unsigned long window_ = 0;
  std::optional<Screenshot> last_picture_;
};

// Writes the picture as <test name>.<label>.png in the temporary directory and prints where, for
// a check that failed.
void SavePictureOfFailure(const Screenshot& picture, const std::string& label);

// The X server of a test with a desktop of this size; nullptr and a test failure when it cannot
// be started.
inline constexpr Size kDefaultDesktop{1280, 1024};
std::unique_ptr<XServer> StartXServer(Size desktop = kDefaultDesktop);
// Starts the window manager on the server; nullptr and a test failure when it cannot be started.
std::unique_ptr<WindowManager> StartWindowManager(const XServer& server);
// Starts the program on the server and waits for its window; nullptr and a test failure when it
// shows none.
std::unique_ptr<ProgramWindow> LaunchProgram(XServer& server, const std::string& program_path,
                                             ErrorStream error_stream = ErrorStream::Open);
std::unique_ptr<ProgramWindow> LaunchProgram(XServer& server, const ProgramLaunch& launch);
