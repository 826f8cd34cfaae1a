// The loss of an X display: Xlib calls the I/O error handler when the connection breaks (the
// server ended, or the window was killed, which closes the connection) and the error handler for
// a request on a window that is no more; the window's own destruction by another client comes as
// a DestroyNotify among SDL's system events. Each of them ends the process here, after the work
// is kept. Xlib is the one SDL opened for its X11 driver, looked up, not linked, as SDL itself is
// (sdl_library.h). Under another display system (Wayland) SDL reports a lost connection as a quit.
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <utility>

#include "host/sdl/sdl_host_display_loss.h"
#include "host/sdl/sdl_library.h"

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

namespace sdl_host {
namespace {

std::function<std::string()>& KeepWork() {
  static std::function<std::string()> keep_work;
  return keep_work;
}

[[noreturn]] void EndWithLostDisplay(const char* how) {
  const std::string kept = KeepWork() ? KeepWork()() : std::string();
  std::fprintf(stderr, "vrchovar: the display was lost (%s)%s%s\n", how, kept.empty() ? "" : "; ",
               kept.c_str());
  _exit(1);
}

#if defined(SDL_VIDEO_DRIVER_X11)

unsigned long watched_window = 0;

int OnBrokenConnection(Display* /*display*/) {
  EndWithLostDisplay("the connection to the X server broke");
}

// An error that reaches this handler would have ended the process by Xlib's default; SDL's own
// checks catch the errors they expect with handlers of their own.
int OnError(Display* /*display*/, XErrorEvent* event) {
  if (event->resourceid == watched_window) EndWithLostDisplay("the window is gone");
  EndWithLostDisplay("the X server refused a request");
}

bool IsX11(SDL_Window* window, SDL_SysWMinfo& info) {
  SDL_VERSION(&info.version);
  return SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11;
}

// Installs the handlers in the Xlib that SDL opened; false when it cannot be found.
bool InstallHandlers() {
  void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (xlib == nullptr) return false;
  const auto set_io_handler =
      reinterpret_cast<decltype(&XSetIOErrorHandler)>(dlsym(xlib, "XSetIOErrorHandler"));
  const auto set_handler =
      reinterpret_cast<decltype(&XSetErrorHandler)>(dlsym(xlib, "XSetErrorHandler"));
  if (set_io_handler == nullptr || set_handler == nullptr) return false;
  set_io_handler(OnBrokenConnection);
  set_handler(OnError);
  return true;
}

#endif

}  // namespace

void OnDisplayLoss(std::function<std::string()> keep_work) {
  KeepWork() = std::move(keep_work);
}

void WatchDisplayLoss([[maybe_unused]] SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  if (!IsX11(window, info)) return;
  watched_window = info.info.x11.window;
  if (!InstallHandlers()) return;
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
#endif
}

void NoteDisplayEvent([[maybe_unused]] const SDL_Event& event) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (event.type != SDL_SYSWMEVENT || event.syswm.msg->subsystem != SDL_SYSWM_X11) return;
  const XEvent& x_event = event.syswm.msg->msg.x11.event;
  if (x_event.type == DestroyNotify && x_event.xdestroywindow.window == watched_window) {
    EndWithLostDisplay("another program destroyed the window");
  }
#endif
}

}  // namespace sdl_host
