// The wait of the SDL host: on X11 a poll() on the display's connection, elsewhere SDL's own wait.
#include "host/sdl/sdl_host_event_wait.h"

#include <SDL_syswm.h>

#include "host/sdl/sdl_library.h"

#if defined(SDL_VIDEO_DRIVER_X11)
#include <poll.h>
#endif

namespace sdl_host {

EventWait::EventWait(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    x11_connection_ = ConnectionNumber(info.info.x11.display);
  }
#else
  static_cast<void>(window);
#endif
}

void EventWait::Wait(int timeout_ms) {
  if (x11_connection_ < 0) {
    SDL_WaitEventTimeout(nullptr, timeout_ms);
    return;
  }
#if defined(SDL_VIDEO_DRIVER_X11)
  // Pumping reads everything the connection holds and flushes our requests, so a poll() that
  // finds nothing to read sleeps until the server sends the next event. A signal cuts it short,
  // and the next pump turns SDL's note of it into SDL_QUIT.
  SDL_PumpEvents();
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE) return;
  pollfd connection{x11_connection_, POLLIN, 0};
  poll(&connection, 1, timeout_ms);
#endif
}

}  // namespace sdl_host
