// The first window's fit inside the usable desktop, frame included. A window manager of X
// announces the frame it puts around a window a moment after the window is mapped, and SDL learns
// it from the events it takes in; so the fit waits for it without holding up anything: each wait
// of the host for events looks once, until the frame is known or a while has passed with none
// (no window manager, or a system whose frames SDL cannot tell).
#pragma once

#include <cstdint>

#include "host/frame/display_area.h"
#include "host/sdl/sdl_library.h"

namespace sdl_host {

class FirstWindowFit {
 public:
  FirstWindowFit(const SDL_Rect& usable, display_area::Size minimum, uint32_t shown_ms)
      : usable_(usable), minimum_(minimum), shown_ms_(shown_ms) {}

  // Fits the window once its frame is known; true when nothing is left to do (fitted, or no
  // frame came in time).
  bool TryFit(SDL_Window* window, uint32_t now_ms);

 private:
  void FitInside(SDL_Window* window, int left, int top, int right, int bottom);

  SDL_Rect usable_;
  display_area::Size minimum_;
  uint32_t shown_ms_;
};

}  // namespace sdl_host
