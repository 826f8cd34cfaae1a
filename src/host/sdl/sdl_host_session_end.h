// The end of the user's session (a sign-out, a shut-down, an update's restart). On Windows the
// window system asks each window whether the session may end (WM_QUERYENDSESSION), then tells it
// that it ends (WM_ENDSESSION) and ends the process once the window has answered; SDL reports
// neither, so the window is watched for them itself, and the end keeps an edited relief as the
// window's close does before the program ends with exit code 0. On a POSIX desktop the end of the
// session comes as an end signal (sdl_host_end_signals.h).
#pragma once

struct SDL_Window;

namespace sdl_host {

// Watches this window for the end of the session from now on.
void WatchSessionEnd(SDL_Window* window);

}  // namespace sdl_host
