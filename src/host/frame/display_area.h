// Where a screen appears in the window: every screen fills the same 4:3 area, fitted to the window
// and centred, and is enlarged in two steps (whole-pixel enlargement, then a smooth fit) so that it
// stays sharp at any window size. Also the window's first size, and the pointer's place as a
// fraction of the area. Sizes are in output pixels unless they say otherwise.
#pragma once

namespace display_area {

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

struct Size {
  int width = 0;
  int height = 0;
};

// The largest 4:3 rectangle inside an output of this size, centred.
Rect Fit(int output_width, int output_height);

// The intermediate image: the screen enlarged on each axis by the smallest whole factor that
// reaches the area (at least 1), before the smooth fit to the area.
Size WholeFactorSize(int screen_width, int screen_height, const Rect& area);

// The window's first size: the largest whole multiple of 640 x 480 that fits the usable desktop;
// where only 1x fits (or nothing) but a larger (or any) 4:3 size does, the largest 4:3 size that
// fits instead. 640 x 480 when the desktop's size is unknown (zero).
Size FirstWindowSize(int usable_width, int usable_height);

// The first size once the window manager's frame is known: the size itself where it fits the room
// that the frame leaves of the usable desktop, else the largest 4:3 size (whole 4 x 3 steps) that
// fits that room.
Size FitInsideFrame(Size first, int room_width, int room_height);

// The smallest the window may become: 640 x 480, or where the desktop is smaller the first size,
// the largest 4:3 size that fits it.
Size MinimumWindowSize(int usable_width, int usable_height);

// A pointer at window coordinate `position` (the centre of that point) as a fraction of the area
// along one axis: 0 at the area's first pixel, 1 past its last, outside while captured.
// `window_size` and `output_size` are the window's extent in window coordinates and in pixels.
double Fraction(int position, int window_size, int output_size, int area_start, int area_size);

}  // namespace display_area
