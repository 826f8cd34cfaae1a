// What a user of the real program feels, measured in its window on the X display in DISPLAY: the
// time from exec to the first frame, the resident memory with the window open, the time from a
// key press to the frame it causes in Edit and View mode with the key held as a hand holds it,
// and the time from a one-pixel mouse step of a height drag to its frame. Keys and pointer go
// through XTest, as a keyboard's and a mouse's do; the X DAMAGE extension tells when the program's
// pixels reach the window. Also the help box's opening, from "h" to its last frame. Prints one
// line per figure: "<median> <name>", times in microseconds.
//
// With --large, on a display of 3840 x 2160, the window is made that size and the frame's way to
// it is measured instead: Enter to the View screen's first frame (every row of the window new)
// and a drag step's frame (a few rows), each with the program's CPU time for it, all its threads
// together (from /proc/PID/task/*/schedstat).
//
//   vrchovar_window_bench PROGRAM [--large]
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kStarts = 5;
constexpr int kKeyPresses = 15;
constexpr int kDragSteps = 15;
constexpr auto kKeyHeld = std::chrono::milliseconds(100);
constexpr auto kSettle = std::chrono::milliseconds(400);
constexpr auto kTimeout = std::chrono::seconds(5);
constexpr int kHelpOpenings = 3;
// Longer than any pause of the help's growing box (its steps wait 1 ms each).
constexpr auto kHelpQuiet = std::chrono::milliseconds(300);
// The drag's vertex in Edit mode on the 640 x 480 screen: the anchor, where the relief starts.
constexpr int kAnchorX = 599;
constexpr int kAnchorY = 250;

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "vrchovar_window_bench: %s\n", why.c_str());
  std::exit(1);
}

double Micros(Clock::duration duration) {
  return std::chrono::duration<double, std::micro>(duration).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The program, started in a fresh empty directory; ended (SIGTERM, then SIGKILL) with the object.
class Program {
 public:
  Program(const std::string& path, const std::filesystem::path& directory) {
    pid_ = fork();
    if (pid_ < 0) Fail("cannot fork");
    if (pid_ == 0) {
      if (chdir(directory.c_str()) != 0) _exit(127);
      setenv("SDL_VIDEODRIVER", "x11", 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      // The relief it ends with is kept for recovery there, never in the user's state folder.
      setenv("XDG_STATE_HOME", (directory / ".state").c_str(), 1);
      execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~Program() {
    kill(pid_, SIGTERM);
    for (int tries = 0; tries < 50; ++tries) {
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  pid_t pid() const { return pid_; }

  // The CPU time of all the program's threads so far, in microseconds.
  double CpuMicros() const {
    double nanoseconds = 0;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid_) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks)) {
      std::ifstream schedstat(task.path() / "schedstat");
      double on_cpu = 0;
      if (schedstat >> on_cpu) nanoseconds += on_cpu;
    }
    return nanoseconds / 1000;
  }

  // VmRSS from /proc, in megabytes.
  double ResidentMegabytes() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.rfind("VmRSS:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024;
    }
    Fail("no VmRSS for the program");
  }

 private:
  pid_t pid_ = -1;
};

class XDisplay {
 public:
  XDisplay() : display_(XOpenDisplay(nullptr)) {
    if (!display_) Fail("cannot open the display in DISPLAY");
    int error_base = 0;
    if (!XDamageQueryExtension(display_, &damage_event_base_, &error_base)) {
      Fail("the display has no DAMAGE extension");
    }
    int event_base = 0;
    int major = 0;
    int minor = 0;
    if (!XTestQueryExtension(display_, &event_base, &error_base, &major, &minor)) {
      Fail("the display has no XTEST extension");
    }
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    pid_atom_ = XInternAtom(display_, "_NET_WM_PID", False);
  }
  ~XDisplay() { XCloseDisplay(display_); }
  XDisplay(const XDisplay&) = delete;
  XDisplay& operator=(const XDisplay&) = delete;

  // Waits for the program's window to be mapped and watches its pixels from then on.
  void WatchWindowOf(pid_t pid) {
    const Clock::time_point end = Clock::now() + kTimeout;
    while (Clock::now() < end) {
      XEvent event;
      if (!NextEvent(end, event)) break;
      if (event.type == MapNotify && WindowPid(event.xmap.window) == pid) {
        window_ = event.xmap.window;
        damage_ = XDamageCreate(display_, window_, XDamageReportNonEmpty);
        XSync(display_, False);
        return;
      }
    }
    Fail("no window of the program was mapped");
  }

  void StopWatching() {
    if (damage_) XDamageDestroy(display_, damage_);
    damage_ = 0;
    window_ = 0;
    XSync(display_, False);
  }

  // Waits for pixels that are not all black: the first frame.
  Clock::time_point WaitForPicture() {
    const Clock::time_point end = Clock::now() + kTimeout;
    while (true) {
      const std::optional<Clock::time_point> damaged = WaitForDamage(end);
      if (!damaged) Fail("the window showed no picture");
      if (!AllBlack()) return *damaged;
    }
  }

  // Forgets what was drawn so far, then waits for the next drawing; nothing when none came.
  std::optional<Clock::time_point> WaitForDamage(Clock::time_point end) {
    while (true) {
      XEvent event;
      if (!NextEvent(end, event)) return std::nullopt;
      if (event.type == damage_event_base_ + XDamageNotify) {
        const Clock::time_point at = Clock::now();
        XDamageSubtract(display_, damage_, None, None);
        return at;
      }
    }
  }

  // Takes in whatever the window drew for this long.
  void Drain(Clock::duration duration) {
    const Clock::time_point end = Clock::now() + duration;
    while (WaitForDamage(end)) {
    }
  }

  void Resize(int width, int height) {
    XMoveResizeWindow(display_, window_, 0, 0, static_cast<unsigned>(width),
                      static_cast<unsigned>(height));
    XSync(display_, False);
  }

  void Focus() {
    XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
    XSync(display_, False);
  }

  void Key(KeySym key, bool down) {
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, key), down ? True : False, CurrentTime);
    XFlush(display_);
  }

  // The pointer to this pixel of the window.
  void MovePointer(int x, int y) {
    int root_x = 0;
    int root_y = 0;
    Window child = 0;
    XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), x, y, &root_x, &root_y,
                          &child);
    XTestFakeMotionEvent(display_, DefaultScreen(display_), root_x, root_y, CurrentTime);
    XFlush(display_);
  }

  void Button(bool down) {
    XTestFakeButtonEvent(display_, 1, down ? True : False, CurrentTime);
    XFlush(display_);
  }

 private:
  // The next event, waiting for it until `end`.
  bool NextEvent(Clock::time_point end, XEvent& event) {
    while (XPending(display_) == 0) {
      const Clock::time_point now = Clock::now();
      if (now >= end) return false;
      fd_set readable;
      FD_ZERO(&readable);
      const int fd = ConnectionNumber(display_);
      FD_SET(fd, &readable);
      const auto left = std::chrono::duration_cast<std::chrono::microseconds>(end - now);
      timeval timeout{static_cast<time_t>(left.count() / 1'000'000),
                      static_cast<suseconds_t>(left.count() % 1'000'000)};
      select(fd + 1, &readable, nullptr, nullptr, &timeout);
    }
    XNextEvent(display_, &event);
    return true;
  }

  pid_t WindowPid(Window window) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    pid_t pid = -1;
    if (XGetWindowProperty(display_, window, pid_atom_, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data != nullptr && count == 1 && format == 32) {
      pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
    }
    if (data) XFree(data);
    return pid;
  }

  bool AllBlack() {
    XWindowAttributes attributes;
    XGetWindowAttributes(display_, window_, &attributes);
    XImage* image = XGetImage(display_, window_, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image) return true;
    bool black = true;
    for (int y = 0; y < image->height && black; ++y) {
      for (int x = 0; x < image->width && black; ++x) black = XGetPixel(image, x, y) == 0;
    }
    XDestroyImage(image);
    return black;
  }

  ::Display* display_;
  int damage_event_base_ = 0;
  Atom pid_atom_ = 0;
  Window window_ = 0;
  Damage damage_ = 0;
};

void Print(double value, const char* name) {
  std::printf("%.1f %s\n", value, name);
  std::fflush(stdout);
}

// Each press held as a hand holds it; the latency is from the press to the first drawing after it.
double KeyToFrame(XDisplay& display, KeySym there, KeySym back) {
  std::vector<double> latencies;
  for (int press = 0; press < kKeyPresses; ++press) {
    const KeySym key = press % 2 == 0 ? there : back;
    display.Drain(std::chrono::milliseconds(50));
    const Clock::time_point down = Clock::now();
    display.Key(key, true);
    const std::optional<Clock::time_point> shown = display.WaitForDamage(down + kTimeout);
    if (!shown) Fail("a key press showed no frame");
    latencies.push_back(Micros(*shown - down));
    std::this_thread::sleep_until(down + kKeyHeld);
    display.Key(key, false);
  }
  return Median(latencies);
}

// A height drag one pixel up and down, each step on its own after the last one's frame.
double DragStep(XDisplay& display) {
  display.MovePointer(kAnchorX, kAnchorY);
  display.Drain(std::chrono::milliseconds(100));
  display.Button(true);
  display.Drain(std::chrono::milliseconds(100));
  std::vector<double> latencies;
  for (int step = 0; step < kDragSteps; ++step) {
    display.Drain(std::chrono::milliseconds(50));
    const Clock::time_point moved = Clock::now();
    display.MovePointer(kAnchorX, step % 2 == 0 ? kAnchorY - 1 : kAnchorY);
    const std::optional<Clock::time_point> shown = display.WaitForDamage(moved + kTimeout);
    if (!shown) Fail("a drag step showed no frame");
    latencies.push_back(Micros(*shown - moved));
  }
  display.Button(false);
  return Median(latencies);
}

// The help box's opening: from the press of "h" to the last frame of its growing box (the frame
// after which none comes for kHelpQuiet), then a key closes it.
double HelpOpening(XDisplay& display) {
  std::vector<double> openings;
  for (int opening = 0; opening < kHelpOpenings; ++opening) {
    display.Drain(kSettle);
    const Clock::time_point pressed = Clock::now();
    display.Key(XK_h, true);
    display.Key(XK_h, false);
    Clock::time_point last = pressed;
    while (const std::optional<Clock::time_point> shown =
               display.WaitForDamage(Clock::now() + kHelpQuiet)) {
      last = *shown;
    }
    if (last == pressed) Fail("the help showed no frame");
    openings.push_back(Micros(last - pressed));
    display.Key(XK_space, true);
    display.Key(XK_space, false);
  }
  display.Drain(kSettle);
  return Median(openings);
}

void Tap(XDisplay& display, KeySym key) {
  display.Key(key, true);
  display.Key(key, false);
  display.Drain(kSettle);
}

// The latency from a press to its frame and the program's CPU time from the press until the
// frame has been shown and the program is idle again.
struct FrameCost {
  std::vector<double> latencies;
  std::vector<double> cpu;
};

// Enter, which changes the screen and so every row of the window: the presses that open the
// View screen are kept.
FrameCost ModeSwitches(XDisplay& display, const Program& run) {
  FrameCost cost;
  for (int press = 0; press < 2 * kKeyPresses; ++press) {
    display.Drain(std::chrono::milliseconds(100));
    const double cpu_before = run.CpuMicros();
    const Clock::time_point down = Clock::now();
    display.Key(XK_Return, true);
    const std::optional<Clock::time_point> shown = display.WaitForDamage(down + kTimeout);
    if (!shown) Fail("Enter showed no frame");
    display.Key(XK_Return, false);
    display.Drain(std::chrono::milliseconds(30));
    if (press % 2 == 1) continue;  // back to the Edit screen
    cost.latencies.push_back(Micros(*shown - down));
    cost.cpu.push_back(run.CpuMicros() - cpu_before);
  }
  return cost;
}

// A height drag on the Edit screen, one screen pixel up and down at the anchor, `scale` window
// pixels a screen pixel, the area starting at `left`.
FrameCost DragSteps(XDisplay& display, const Program& run, double scale, int left) {
  const int x = left + static_cast<int>((kAnchorX + 0.5) * scale);
  const int y = static_cast<int>((kAnchorY + 0.5) * scale);
  const int step = static_cast<int>(scale + 0.5);
  display.MovePointer(x, y);
  display.Drain(std::chrono::milliseconds(100));
  display.Button(true);
  display.Drain(std::chrono::milliseconds(100));
  FrameCost cost;
  for (int move = 0; move < kDragSteps; ++move) {
    display.Drain(std::chrono::milliseconds(50));
    const double cpu_before = run.CpuMicros();
    const Clock::time_point moved = Clock::now();
    display.MovePointer(x, move % 2 == 0 ? y - step : y);
    const std::optional<Clock::time_point> shown = display.WaitForDamage(moved + kTimeout);
    if (!shown) Fail("a drag step showed no frame");
    display.Drain(std::chrono::milliseconds(30));
    cost.latencies.push_back(Micros(*shown - moved));
    cost.cpu.push_back(run.CpuMicros() - cpu_before);
  }
  display.Button(false);
  return cost;
}

// The window made 3840 x 2160, where the 4:3 area is 2880 x 2160 from x = 480.
void MeasureLargeWindow(XDisplay& display, const std::string& program,
                        const std::filesystem::path& directory) {
  constexpr int kWidth = 3840;
  constexpr int kHeight = 2160;
  Program run(program, directory);
  display.WatchWindowOf(run.pid());
  display.WaitForPicture();
  display.Resize(kWidth, kHeight);
  display.Drain(kSettle);
  display.Focus();
  Tap(display, XK_space);
  const FrameCost full = ModeSwitches(display, run);
  Print(Median(full.latencies), "FullFrame/3840x2160/view");
  Print(Median(full.cpu), "FullFrameCpu/3840x2160/view");
  Tap(display, XK_g);
  const FrameCost drag = DragSteps(display, run, kHeight / 480.0, (kWidth - kHeight * 4 / 3) / 2);
  Print(Median(drag.latencies), "DragFrame/3840x2160/polygons");
  Print(Median(drag.cpu), "DragFrameCpu/3840x2160/polygons");
  display.StopWatching();
}

}  // namespace

int main(int argc, char** argv) {
  const bool large = argc == 3 && std::string(argv[2]) == "--large";
  if (argc != 2 && !large) {
    std::fprintf(stderr, "usage: vrchovar_window_bench PROGRAM [--large]\n");
    return 2;
  }
  const std::string program = std::filesystem::absolute(argv[1]).string();
  const std::filesystem::path directory = std::filesystem::temp_directory_path() /
                                          ("vrchovar-window-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(directory);
  XDisplay display;
  if (large) {
    MeasureLargeWindow(display, program, directory);
    std::filesystem::remove_all(directory);
    return 0;
  }

  std::vector<double> starts;
  std::vector<double> resident;
  for (int start = 0; start < kStarts; ++start) {
    const Clock::time_point exec = Clock::now();
    Program run(program, directory);
    display.WatchWindowOf(run.pid());
    starts.push_back(Micros(display.WaitForPicture() - exec));
    display.Drain(kSettle);
    resident.push_back(run.ResidentMegabytes());
    display.StopWatching();
  }
  Print(Median(starts), "ExecToFirstFrame");
  Print(Median(resident), "ResidentMemory/MB");

  {
    Program run(program, directory);
    display.WatchWindowOf(run.pid());
    display.WaitForPicture();
    display.Focus();
    Tap(display, XK_space);
    Print(KeyToFrame(display, XK_Left, XK_Right), "KeyToFrame/640x480/edit");
    Print(HelpOpening(display), "HelpOpen/640x480");
    Tap(display, XK_g);
    Print(DragStep(display), "DragStepInWindow/640x480/polygons");
    Tap(display, XK_g);
    Tap(display, XK_Return);
    Print(KeyToFrame(display, XK_Left, XK_Right), "KeyToFrame/640x480/view");
    display.StopWatching();
  }
  std::filesystem::remove_all(directory);
  return 0;
}
