// The session's end on Windows, seen by a window procedure put in front of SDL's (SDL's message
// hook sees only the messages posted to the queue, and these two are sent to the window). The
// query is always answered yes: nothing is lost by the end. Once the session ends, the run keeps
// its work and the process ends (sdl_host::EndAtOnce): Windows may end it as soon as the window
// has answered, so the run cannot wait for its next look at the events.
#include "host/sdl/sdl_host_session_end.h"

#include <SDL_syswm.h>
#include <windows.h>

#include "host/sdl/sdl_host_end_signals.h"
#include "host/sdl/sdl_library.h"

namespace sdl_host {
namespace {

WNDPROC sdl_procedure = nullptr;

LRESULT CALLBACK SessionEndProcedure(HWND window, UINT message, WPARAM w_param, LPARAM l_param) {
  if (message == WM_QUERYENDSESSION) return TRUE;
  if (message == WM_ENDSESSION && w_param == TRUE) EndAtOnce();
  return CallWindowProcW(sdl_procedure, window, message, w_param, l_param);
}

}  // namespace

void WatchSessionEnd(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_WINDOWS) return;
  HWND handle = info.info.win.window;
  sdl_procedure = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(handle, GWLP_WNDPROC));
  SetWindowLongPtrW(handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SessionEndProcedure));
}

}  // namespace sdl_host
