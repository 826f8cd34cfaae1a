// The first window made smaller and moved inside the usable desktop when its frame reaches past.
#include "host/sdl/sdl_host_first_fit.h"

#include <algorithm>

namespace sdl_host {

bool FirstWindowFit::TryFit(SDL_Window* window) {
  if (usable_.w <= 0 || usable_.h <= 0) return true;
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
  if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) return true;
  // No frame yet: a busy window manager frames the window when it gets to it, however late.
  if (top == 0 && left == 0 && bottom == 0 && right == 0) return false;
  FitInside(window, left, top, right, bottom);
  return true;
}

// A window whose frame reaches past the usable desktop is made the largest 4:3 size that fits
// with its frame and put inside it; the minimum size follows where it would not let it fit.
void FirstWindowFit::FitInside(SDL_Window* window, int left, int top, int right, int bottom) {
  int x = 0;
  int y = 0;
  display_area::Size size;
  SDL_GetWindowPosition(window, &x, &y);
  SDL_GetWindowSize(window, &size.width, &size.height);
  const bool inside = x - left >= usable_.x && y - top >= usable_.y &&
                      x + size.width + right <= usable_.x + usable_.w &&
                      y + size.height + bottom <= usable_.y + usable_.h;
  if (inside) return;
  const int room_width = usable_.w - left - right;
  const int room_height = usable_.h - top - bottom;
  const display_area::Size fitted = display_area::FitInsideFrame(size, room_width, room_height);
  if (fitted.width < minimum_.width || fitted.height < minimum_.height) {
    SDL_SetWindowMinimumSize(window, std::min(minimum_.width, fitted.width),
                             std::min(minimum_.height, fitted.height));
  }
  SDL_SetWindowSize(window, fitted.width, fitted.height);
  SDL_SetWindowPosition(window, usable_.x + left + (room_width - fitted.width) / 2,
                        usable_.y + top + (room_height - fitted.height) / 2);
}

}  // namespace sdl_host
