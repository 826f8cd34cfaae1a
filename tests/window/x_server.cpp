// Xvfb for the real-window tests: the server picks a free display itself and writes its number to
// a pipe once it accepts connections (-displayfd), so parallel tests never race for a number.
#include "window/x_server.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr Milliseconds kStartTimeout{30'000};
constexpr Milliseconds kStopTimeout{5'000};
constexpr Milliseconds kToolTimeout{15'000};

// Xlib error handlers get no user data, so the code passes through this global. All XServer
// objects in the process share it, and a later error overwrites an earlier one.
int last_error_code = 0;

// Takes the place of Xlib's default handler, which would print the error and exit the test
// process.
int RecordError(Display*, XErrorEvent* event) {
  last_error_code = event->error_code;
  return 0;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Reads the display number the server writes once it is ready; empty on timeout or exit.
std::string ReadDisplayNumber(int descriptor, ChildProcess& server) {
  std::string number;
  Clock::time_point deadline = Clock::now() + kStartTimeout;
  while (Clock::now() < deadline && server.Running()) {
    pollfd ready{descriptor, POLLIN, 0};
    // The short poll lets the loop recheck Running(), so a server that dies at once is noticed
    // within about 100 ms instead of after the full start timeout.
    if (poll(&ready, 1, 100) <= 0) continue;
    char chunk[16];
    ssize_t count = read(descriptor, chunk, sizeof chunk);
    if (count <= 0) break;
    // The number may arrive in pieces, and only the newline shows it is whole: "1" followed by
    // "02\n" gives "102".
    number.append(chunk, static_cast<size_t>(count));
    if (number.find('\n') != std::string::npos) {
      return number.substr(0, number.find('\n'));
    }
  }
  return {};
}

Display* Connect(const std::string& display_name) {
  Clock::time_point deadline = Clock::now() + kStartTimeout;
  for (;;) {
    if (Display* connection = XOpenDisplay(display_name.c_str())) return connection;
    if (Clock::now() >= deadline) return nullptr;
    std::this_thread::sleep_for(Milliseconds{20});
  }
}

}  // namespace

std::unique_ptr<XServer> XServer::Start(int screen_width, int screen_height, std::string& error) {
  std::unique_ptr<XServer> server(new XServer());
  int pipe_ends[2];
  if (pipe2(pipe_ends, O_CLOEXEC) != 0) {
    error = std::string("pipe: ") + std::strerror(errno);
    return nullptr;
  }
  std::string log_pattern =
      (std::filesystem::temp_directory_path() / "vrchovar-xvfb-XXXXXX").string();
  // mkstemp replaces the XXXXXX in place, so log_pattern holds the real file name from here on.
  // Only the name is needed, hence the descriptor is closed.
  int log_descriptor = mkstemp(log_pattern.data());
  if (log_descriptor >= 0) close(log_descriptor);
  server->log_path_ = log_pattern;

  ProcessOptions options;
  options.argv = {"Xvfb",
                  "-displayfd",
                  std::to_string(pipe_ends[1]),
                  "-screen",
                  "0",
                  std::to_string(screen_width) + "x" + std::to_string(screen_height) + "x24",
                  "-nolisten",
                  "tcp",
                  "-noreset"};
  options.error_path = server->log_path_;
  options.inherited_descriptor = pipe_ends[1];
  server->process_ = std::make_unique<ChildProcess>(options, error);
  // With this copy of the write end left open, read would never report end of file after the
  // server's exit.
  close(pipe_ends[1]);
  if (!server->process_->Started()) {
    close(pipe_ends[0]);
    return nullptr;
  }
  std::string number = ReadDisplayNumber(pipe_ends[0], *server->process_);
  close(pipe_ends[0]);
  if (number.empty()) {
    // The log has to be read before returning, because destroying server deletes it.
    error = "Xvfb did not start: " + ReadFile(server->log_path_);
    return nullptr;
  }
  server->display_name_ = ":" + number;
  XSetErrorHandler(RecordError);
  server->connection_ = Connect(server->display_name_);
  if (server->connection_ == nullptr) {
    error = "cannot connect to Xvfb on " + server->display_name_;
    return nullptr;
  }
  return server;
}

XServer::~XServer() {
  // The connection goes before the server: Xlib's default reaction to a lost connection is to exit
  // the whole process.
  if (connection_ != nullptr) XCloseDisplay(connection_);
  if (process_) {
    process_->Signal(SIGTERM);
    if (!process_->WaitForExit(kStopTimeout)) process_->Kill();
  }
  if (!log_path_.empty()) std::remove(log_path_.c_str());
}

void XServer::DestroyWindow(unsigned long window) {
  XDestroyWindow(connection_, window);
  // Waits until the server has handled the request, so that an error it causes is already recorded
  // for TakeLastError.
  XSync(connection_, False);
}

void XServer::Kill() {
  if (connection_ != nullptr) XCloseDisplay(connection_);
  // Keeps the destructor from closing the connection a second time. The methods that use
  // connection_ must not be called after this.
  connection_ = nullptr;
  process_->Kill();
}

bool XServer::RunTool(const std::vector<std::string>& argv, std::string& error) const {
  ToolResult result = ::RunTool(argv, {{"DISPLAY", display_name_}}, kToolTimeout);
  if (result.Succeeded()) return true;
  // An empty exit_code is reported as a timeout.
  error = argv[0] + (result.exit_code ? " failed: " : " timed out: ") + result.output;
  return false;
}

bool XServer::SetKeyboardLayout(const std::string& layout, std::string& error) const {
  return RunTool({"setxkbmap", "-display", display_name_, layout}, error);
}

unsigned long XServer::FocusedWindow() const {
  Window focus = 0;
  int revert_to = 0;
  XGetInputFocus(connection_, &focus, &revert_to);
  // PointerRoot is a special value and no window's id, so it becomes 0, the same as no focus at
  // all.
  return focus == PointerRoot ? 0 : focus;
}

std::optional<bool> XServer::PointerImageVisible() const {
  XFixesCursorImage* image = XFixesGetCursorImage(connection_);
  if (image == nullptr) return std::nullopt;
  bool visible = false;
  size_t count = static_cast<size_t>(image->width) * image->height;
  // The top byte of each 32-bit ARGB pixel is its alpha: 0x80FFFFFF >> 24 is 0x80, which counts as
  // visible. One such pixel is enough and ends the loop.
  for (size_t i = 0; i < count && !visible; ++i) visible = (image->pixels[i] >> 24) != 0;
  XFree(image);
  return visible;
}

int XServer::TakeLastError() {
  int code = last_error_code;
  // Reading clears the code, so the next call reports only errors that came after this one, or 0.
  last_error_code = 0;
  return code;
}
