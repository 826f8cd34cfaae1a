// Where a logical screen's pixels appear in a window: in the program's 4:3 display area
// (display_area::Fit, tested on its own), each at the centre of the window pixels that show it.
#pragma once

#include "host/frame/display_area.h"

using display_area::Rect;

struct Point {
  int x = 0;
  int y = 0;
};

// The window pixel that shows the centre of logical pixel (x, y) of a screen of this size.
Point WindowPixel(const Rect& area, int screen_width, int screen_height, int x, int y);
