// The first window's fit inside the usable desktop, frame included. A window manager of X
// announces the frame it puts around a window a moment after the window is mapped, and SDL learns
// it from the events it takes in, as late as a busy window manager gets to it; so the fit waits
// for it without holding up anything: each wait of the host for events looks once (a look at what
// SDL already knows), until the frame is known or SDL cannot tell frames at all. With no window
// manager the frame stays unknown and nothing is changed.
#pragma once

#include "host/frame/display_area.h"
#include "host/sdl/sdl_library.h"

namespace sdl_host {

class FirstWindowFit {
 public:
  FirstWindowFit(const SDL_Rect& usable, display_area::Size minimum)
      : usable_(usable), minimum_(minimum) {}

  // Fits the window once its frame is known; true when nothing is left to do (fitted, or SDL
  // cannot tell the frame).
  bool TryFit(SDL_Window* window);

 private:
  void FitInside(SDL_Window* window, int left, int top, int right, int bottom);

  SDL_Rect usable_;
  display_area::Size minimum_;
};

}  // namespace sdl_host
