// On a POSIX desktop the session's end reaches the program as SIGTERM or SIGHUP, which the end
// signals handle: the window has nothing to watch.
#include "host/sdl/sdl_host_session_end.h"

namespace sdl_host {

void WatchSessionEnd(SDL_Window* /*window*/) {}

}  // namespace sdl_host
