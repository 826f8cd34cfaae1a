// Where a logical screen appears in a window: every screen fills the same 4:3 area, the largest
// 4:3 rectangle that fits the window, centred in it.
#pragma once

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

struct Point {
  int x = 0;
  int y = 0;
};

Rect DisplayArea(int window_width, int window_height);

// The window pixel that shows the centre of logical pixel (x, y) of a screen of this size.
Point WindowPixel(const Rect& area, int screen_width, int screen_height, int x, int y);
