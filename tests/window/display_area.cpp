// The mapping from logical screen pixels to window pixels through the 4:3 display area.
#include "window/display_area.h"

Rect DisplayArea(int window_width, int window_height) {
  Rect area;
  if (window_width * 3 >= window_height * 4) {
    area.height = window_height;
    area.width = window_height * 4 / 3;
  } else {
    area.width = window_width;
    area.height = window_width * 3 / 4;
  }
  area.x = (window_width - area.width) / 2;
  area.y = (window_height - area.height) / 2;
  return area;
}

Point WindowPixel(const Rect& area, int screen_width, int screen_height, int x, int y) {
  // (x + 1/2) * area / screen, in integers.
  return {area.x + (2 * x + 1) * area.width / (2 * screen_width),
          area.y + (2 * y + 1) * area.height / (2 * screen_height)};
}
