// The real-window harness: a program started on the test's X server, found by its _NET_WM_PID,
// driven with xdotool and read back with XGetImage, cleaned up on every path.
#include "window/window_harness.h"

// GoogleTest before Xlib, whose macros (None, Bool) would break its templates.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// The longer step is for WaitForPicture, where each round copies the whole window from the X
// server; the other waits ask only for small things such as attributes or a title.
constexpr Milliseconds kPollStep{20};
constexpr Milliseconds kPictureStep{50};

// The process id a window states for itself; nothing when the property is absent or is not exactly
// one 32-bit item.
std::optional<unsigned long> WindowPid(Display* connection, Window window) {
  Atom pid_atom = XInternAtom(connection, "_NET_WM_PID", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  // The offset 0 and length 1 count 32-bit units. A window without the property still gives
  // Success, with format 0 and count 0, so the check of format and count below is what turns it
  // down.
  if (XGetWindowProperty(connection, window, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format,
                         &count, &remaining, &data) != Success) {
    return std::nullopt;
  }
  std::optional<unsigned long> pid;
  // Xlib hands out format 32 items as C longs, eight bytes each on 64-bit Linux, hence the cast to
  // unsigned long and not to a 32-bit type.
  if (data != nullptr && format == 32 && count == 1) pid = *reinterpret_cast<unsigned long*>(data);
  // Data can be set even when the value was turned down, so it is freed outside that check.
  if (data != nullptr) XFree(data);
  return pid;
}

// The parent of a process, from /proc; 0 when it is gone.
unsigned long ParentOf(unsigned long pid) {
  // For a process that is gone the file does not open, the line stays empty and the search for ")"
  // below gives 0.
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  // The name in parentheses may hold spaces; the state and the parent follow the last ")".
  const size_t end_of_name = line.rfind(')');
  if (end_of_name == std::string::npos) return 0;
  // From "812 (my (app)) S 640 ..." this leaves " S 640 ...", read as state S and parent 640.
  std::istringstream fields(line.substr(end_of_name + 1));
  char state = 0;
  unsigned long parent = 0;
  fields >> state >> parent;
  return parent;
}

// The process itself or one it started: a program run through a loader (wine) draws its window
// from a child process.
bool IsOrDescendsFrom(unsigned long pid, unsigned long ancestor) {
  // The process itself is compared first, then its parents. With ancestor 500, a window of process
  // 520, started by 510, started by 500, matches at depth 2. The walk stops at process 1, at 0 for
  // a process that is gone, or after 16 steps, so it ends even if ids change while /proc is read.
  for (int depth = 0; pid > 1 && depth < 16; ++depth, pid = ParentOf(pid)) {
    if (pid == ancestor) return true;
  }
  return false;
}

// The first mapped window below `parent` whose _NET_WM_PID is pid or a process it started, or 0.
Window FindWindowOfPid(Display* connection, Window parent, unsigned long pid) {
  // Searches depth first, because a window manager puts a program's window inside a frame of its
  // own, below the root's direct children. A failed query counts as no match, and the caller's
  // loop goes on with the siblings.
  Window root = 0;
  Window parent_of_parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(connection, parent, &root, &parent_of_parent, &children, &count) == 0) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < count && found == 0; ++i) {
    XWindowAttributes attributes;
    std::optional<unsigned long> window_pid = WindowPid(connection, children[i]);
    // The window must be viewable as well as owned by the process. One that matches but is not
    // mapped is passed over, and its children are still searched.
    if (window_pid && IsOrDescendsFrom(*window_pid, pid) &&
        XGetWindowAttributes(connection, children[i], &attributes) != 0 &&
        attributes.map_state == IsViewable) {
      found = children[i];
    } else {
      found = FindWindowOfPid(connection, children[i], pid);
    }
  }
  // Only the list is freed; `found` is a window id copied out of it.
  if (children != nullptr) XFree(children);
  return found;
}

// A window can be mapped and replaced before the program draws (SDL makes a new window when the
// renderer needs another visual), so the program's window is the one that shows a picture.
bool ShowsAPicture(Display* connection, Window window) {
  // Rgb{} is black, so a window that is black all over counts as not drawn yet, and one pixel of
  // another colour is enough.
  std::optional<Screenshot> picture = CaptureWindow(connection, window);
  if (!picture) return false;
  return std::any_of(picture->pixels.begin(), picture->pixels.end(),
                     [](const Rgb& pixel) { return !(pixel == Rgb{}); });
}

// IsViewable means that the window and all its ancestors are mapped. A window whose attributes
// cannot be read counts as not viewable, which also satisfies the wait in Minimise.
bool Viewable(Display* connection, Window window) {
  XWindowAttributes attributes;
  return XGetWindowAttributes(connection, window, &attributes) != 0 &&
         attributes.map_state == IsViewable;
}

// XSetInputFocus only queues a request, and its error, such as BadMatch for a window not viewable,
// comes back later. XSync waits until the server has handled it, so the second TakeLastError
// speaks for this request; the first drops an error left by an earlier one.
bool Focus(Display* connection, Window window) {
  XServer::TakeLastError();
  XSetInputFocus(connection, window, RevertToPointerRoot, CurrentTime);
  XSync(connection, False);
  return XServer::TakeLastError() == 0;
}

// A file that does not exist gives an empty string, for which ReportFailure prints nothing.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The X and GL libraries leave allocations behind at exit, some in drivers already unloaded
// (so no suppression can name them), and LeakSanitizer would turn a clean exit into a failing one.
// Leaks of our own code are the business of the in-process tests, which run it all under
// LeakSanitizer; here every other sanitizer check stays on.
std::string AddressSanitizerOptions() {
  // The sanitizer lets the later of two equal options win, so ours goes last: an inherited
  // "detect_leaks=1" becomes "detect_leaks=1:detect_leaks=0", and the leak check is off.
  const char* inherited = std::getenv("ASAN_OPTIONS");
  std::string options = inherited != nullptr ? std::string(inherited) + ":" : std::string();
  return options + "detect_leaks=0";
}

std::string CurrentTestName() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  if (test == nullptr) return "window-test";
  std::string name = std::string(test->test_suite_name()) + "." + test->name();
  // Names of parameterized tests hold slashes, which would read as folders in the picture's file
  // name: "Sizes/Drag.Moves/0" becomes "Sizes_Drag.Moves_0".
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  return name;
}

}  // namespace

ProgramWindow::ProgramWindow(XServer& server, const std::string& program_path,
                             ErrorStream error_stream)
    : ProgramWindow(server,
                    ProgramLaunch{{program_path}, {{"SDL_VIDEODRIVER", "x11"}}, error_stream}) {}

ProgramWindow::ProgramWindow(XServer& server, const ProgramLaunch& launch)
    : server_(server), scratch_("vrchovar-window") {
  // Without the directory process_ stays null, so Started() is false and WaitForWindow returns at
  // once.
  if (!scratch_.Made()) {
    error_ = "cannot make a scratch directory";
    return;
  }
  working_directory_ = scratch_.path() / "work";
  error_path_ = scratch_.path() / "stderr.txt";
  std::filesystem::create_directory(working_directory_);

  ProcessOptions options;
  options.argv = launch.argv;
  // SDL's dummy audio driver lets the program run on a machine without a sound device.
  options.set_environment = {{"DISPLAY", server.DisplayName()},
                             {"SDL_AUDIODRIVER", "dummy"},
                             {"ASAN_OPTIONS", AddressSanitizerOptions()}};
  options.set_environment.insert(options.set_environment.end(), launch.environment.begin(),
                                 launch.environment.end());
  // Values inherited from the desktop session that runs the tests would otherwise reach the
  // program, which has to meet only the private X server.
  options.unset_environment = {"SDL_VIDEO_X11_WMCLASS", "WAYLAND_DISPLAY"};
  options.working_directory = working_directory_.string();
  options.error_path = error_path_.string();
  options.error_stream = launch.error_stream;
  process_ = std::make_unique<ChildProcess>(options, error_);
}

ProgramWindow::~ProgramWindow() {
  // The report comes before the reset because a fresh picture can be taken only while the program
  // still runs. The process is then let go before the members' destructors remove its scratch
  // directory.
  if (::testing::Test::HasFailure()) ReportFailure();
  process_.reset();
}

std::string ProgramWindow::ErrorOutput() const {
  return ReadText(error_path_);
}

void ProgramWindow::ReportFailure() {
  // Capture renews last_picture_ when it can; if the program has ended or the read fails, the
  // picture from the test's last successful read is saved instead.
  if (window_ != 0 && process_ && process_->Running()) Capture();
  if (last_picture_) SavePictureOfFailure(*last_picture_, "last");
  std::string errors = ReadText(error_path_);
  if (!errors.empty()) std::cout << "standard error of the program:\n" << errors << "\n";
}

bool ProgramWindow::WaitForWindow(Milliseconds timeout) {
  if (!Started()) return false;
  Display* connection = server_.Connection();
  Clock::time_point deadline = Clock::now() + timeout;
  auto pid = static_cast<unsigned long>(process_->Pid());
  for (;;) {
    // The search starts anew each round, since the window found a round ago may have been
    // replaced. The focus is asked for only once a picture shows, and a refusal just leads to
    // another round.
    window_ = FindWindowOfPid(connection, DefaultRootWindow(connection), pid);
    if (window_ != 0 && ShowsAPicture(connection, window_) && Focus(connection, window_)) {
      std::this_thread::sleep_for(kFocusSettle);
      return true;
    }
    // The deadline is checked after a try, so even a zero timeout looks once. A program that has
    // exited ends the wait early, and window_ goes back to 0 so that later calls see no window.
    if (Clock::now() >= deadline || !process_->Running()) {
      error_ = "the program showed no window";
      window_ = 0;
      return false;
    }
    std::this_thread::sleep_for(kPollStep);
  }
}

Size ProgramWindow::WindowSize() const {
  XWindowAttributes attributes;
  if (window_ == 0 || XGetWindowAttributes(server_.Connection(), window_, &attributes) == 0) {
    return {};
  }
  return {attributes.width, attributes.height};
}

Size ProgramWindow::MinimumSize() const {
  XSizeHints hints{};
  long supplied = 0;
  // Size hints may be present without a minimum; min_width and min_height mean something only when
  // the PMinSize flag is set.
  if (window_ == 0 || XGetWMNormalHints(server_.Connection(), window_, &hints, &supplied) == 0 ||
      (hints.flags & PMinSize) == 0) {
    return {};
  }
  return {hints.min_width, hints.min_height};
}

std::string ProgramWindow::WindowTitle() const {
  char* name = nullptr;
  if (window_ == 0 || XFetchName(server_.Connection(), window_, &name) == 0 || name == nullptr) {
    return {};
  }
  // The title is copied before Xlib's buffer is freed.
  std::string title(name);
  XFree(name);
  return title;
}

Rect ProgramWindow::WindowOnDesktop() const {
  Display* connection = server_.Connection();
  Size size = WindowSize();
  int x = 0;
  int y = 0;
  Window child = 0;
  // Translates the window's own corner (0, 0) to root coordinates, so a frame added by a window
  // manager is not counted in the position.
  XTranslateCoordinates(connection, window_, DefaultRootWindow(connection), 0, 0, &x, &y, &child);
  return {x, y, size.width, size.height};
}

Rect ProgramWindow::Area() const {
  Size size = WindowSize();
  return display_area::Fit(size.width, size.height);
}

bool ProgramWindow::Resize(Size size) {
  if (!RunXdotool({"windowsize", std::to_string(window_), std::to_string(size.width),
                   std::to_string(size.height)})) {
    return false;
  }
  // The tool can return before the new size is in force, so the size is polled. If the window
  // settles at another size, for instance one held to its minimum, this ends false after the
  // timeout.
  Clock::time_point deadline = Clock::now() + kPictureTimeout;
  while (WindowSize() != size) {
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kPollStep);
  }
  return true;
}

bool ProgramWindow::Minimise() {
  if (!RunXdotool({"windowminimize", std::to_string(window_)})) return false;
  Display* connection = server_.Connection();
  return WaitUntil([&] { return !Viewable(connection, window_); }, kPictureTimeout);
}

bool ProgramWindow::Activate() {
  if (!RunXdotool({"windowactivate", std::to_string(window_)})) return false;
  Display* connection = server_.Connection();
  if (!WaitUntil(
          [&] { return Viewable(connection, window_) && server_.FocusedWindow() == window_; },
          kPictureTimeout)) {
    return false;
  }
  std::this_thread::sleep_for(kFocusSettle);
  return true;
}

// The condition is tested before the deadline, so it runs at least once, and once more after the
// last sleep. A wait can therefore outlast its timeout by one step and the condition's own time.
bool ProgramWindow::WaitUntil(const std::function<bool()>& condition, Milliseconds timeout) {
  Clock::time_point deadline = Clock::now() + timeout;
  while (!condition()) {
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kPollStep);
  }
  return true;
}

// A failed tool call is recorded as a test failure here, so callers need only pass on the false.
// Key("ctrl+z") runs `xdotool key ctrl+z`.
bool ProgramWindow::RunXdotool(const std::vector<std::string>& arguments) {
  std::vector<std::string> argv = {"xdotool"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  if (server_.RunTool(argv, error_)) return true;
  ADD_FAILURE() << error_;
  return false;
}

// No window is named, so the key goes to whichever window has the focus; WaitForWindow or Activate
// must have given it to this one.
bool ProgramWindow::Key(const std::string& keys) {
  return RunXdotool({"key", keys});
}

bool ProgramWindow::HoldKey(const std::string& keys) {
  return RunXdotool({"keydown", keys});
}

bool ProgramWindow::ReleaseKey(const std::string& keys) {
  return RunXdotool({"keyup", keys});
}

bool ProgramWindow::MovePointer(Point window_pixel) {
  return RunXdotool({"mousemove", "--window", std::to_string(window_),
                     std::to_string(window_pixel.x), std::to_string(window_pixel.y)});
}

bool ProgramWindow::PointAt(Point screen_pixel, Size screen) {
  // The area is worked out from the present window size on each call, so pointing stays right
  // after a Resize.
  return MovePointer(
      WindowPixel(Area(), screen.width, screen.height, screen_pixel.x, screen_pixel.y));
}

bool ProgramWindow::MovePointerOnDesktop(Point desktop_pixel) {
  return RunXdotool(
      {"mousemove", std::to_string(desktop_pixel.x), std::to_string(desktop_pixel.y)});
}

bool ProgramWindow::PressButton(PointerButton button) {
  // The enumerators are the X button numbers, so Left gives "mousedown 1".
  return RunXdotool({"mousedown", std::to_string(static_cast<int>(button))});
}

bool ProgramWindow::ReleaseButton(PointerButton button) {
  return RunXdotool({"mouseup", std::to_string(static_cast<int>(button))});
}

bool ProgramWindow::QuickClick(PointerButton button) {
  const std::string number = std::to_string(static_cast<int>(button));
  return RunXdotool({"mousedown", number, "mouseup", number});
}

std::optional<Screenshot> ProgramWindow::Capture() {
  if (window_ == 0) return std::nullopt;
  std::optional<Screenshot> picture = CaptureWindow(server_.Connection(), window_);
  // A failed read keeps the earlier picture, so that a failure report still has one to save.
  if (picture) last_picture_ = picture;
  return picture;
}

bool ProgramWindow::WaitForPicture(const std::function<bool(const Screenshot&)>& check,
                                   Screenshot& picture, Milliseconds timeout) {
  Clock::time_point deadline = Clock::now() + timeout;
  for (;;) {
    // A failed read is skipped and tried again; `picture` is left as the caller passed it if no
    // read succeeds before the deadline.
    if (std::optional<Screenshot> shot = Capture()) {
      picture = std::move(*shot);
      if (check(picture)) return true;
    }
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kPictureStep);
  }
}

bool ProgramWindow::WaitForTitle(const std::string& title, Milliseconds timeout) {
  // The whole title must match: "* - Vrchovar" does not pass for "Vrchovar". A title that cannot
  // be read compares as empty.
  return WaitUntil([&] { return WindowTitle() == title; }, timeout);
}

std::optional<std::string> ProgramWindow::ReadLine(Milliseconds timeout) {
  return process_->ReadLine(timeout);
}

bool ProgramWindow::RequestClose() {
  Display* connection = server_.Connection();
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window_;
  event.xclient.message_type = XInternAtom(connection, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(connection, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XServer::TakeLastError();
  // With no event mask the server delivers the event to the client that created the window. True
  // means only that the server took the request; whether the program then closes is for
  // WaitForExit to tell.
  XSendEvent(connection, window_, False, NoEventMask, &event);
  XSync(connection, False);
  return XServer::TakeLastError() == 0;
}

void ProgramWindow::Signal(int signal_number) {
  process_->Signal(signal_number);
}

std::optional<int> ProgramWindow::WaitForExit(Milliseconds timeout) {
  return process_->WaitForExit(timeout);
}

void SavePictureOfFailure(const Screenshot& picture, const std::string& label) {
  // The picture goes to the system's temporary directory and not to the program's scratch
  // directory, which is removed with the ProgramWindow.
  std::filesystem::path png =
      std::filesystem::temp_directory_path() / (CurrentTestName() + "." + label + ".png");
  if (picture.WritePng(png.string())) std::cout << "window picture: " << png.string() << "\n";
}

std::unique_ptr<XServer> StartXServer(Size desktop) {
  std::string error;
  std::unique_ptr<XServer> server = XServer::Start(desktop.width, desktop.height, error);
  // ADD_FAILURE does not stop the test, so the caller has to check for nullptr before using the
  // server.
  if (!server) ADD_FAILURE() << error;
  return server;
}

std::unique_ptr<WindowManager> StartWindowManager(const XServer& server) {
  std::string error;
  std::unique_ptr<WindowManager> manager = WindowManager::Start(server, error);
  if (!manager) ADD_FAILURE() << error;
  return manager;
}

std::unique_ptr<ProgramWindow> LaunchProgram(XServer& server, const std::string& program_path,
                                             ErrorStream error_stream) {
  return LaunchProgram(server,
                       ProgramLaunch{{program_path}, {{"SDL_VIDEODRIVER", "x11"}}, error_stream});
}

std::unique_ptr<ProgramWindow> LaunchProgram(XServer& server, const ProgramLaunch& launch) {
  auto program = std::make_unique<ProgramWindow>(server, launch);
  if (!program->WaitForWindow()) {
    // The failure is recorded before `program` is destroyed on return, so its destructor sees a
    // failed test and prints the program's standard error.
    ADD_FAILURE() << launch.argv.front() << ": " << program->Error();
    return nullptr;
  }
  return program;
}
