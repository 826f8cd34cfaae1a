// The mapping from logical screen pixels to window pixels through the 4:3 display area.
#include "window/display_area.h"

Point WindowPixel(const Rect& area, int screen_width, int screen_height, int x, int y) {
  // (x + 1/2) * area / screen, in integers.
  return {area.x + (2 * x + 1) * area.width / (2 * screen_width),
          area.y + (2 * y + 1) * area.height / (2 * screen_height)};
}
