// The arithmetic of the shown area: the 4:3 fit, the whole-factor enlargement, the first window
// size and the pointer mapping.
#include "host/frame/display_area.h"

#include <algorithm>

namespace display_area {
namespace {

constexpr int kBaseWidth = 640;
constexpr int kBaseHeight = 480;

// The smallest whole factor that takes `size` to at least `target`.
int WholeFactor(int size, int target) {
  // Rounds the division up, so 640 towards 1440 gives (1440 + 639) / 640 = 3. The floor of 1
  // covers a target of 0; `size` must not be 0.
  return std::max(1, (target + size - 1) / size);
}

}  // namespace

Rect Fit(int output_width, int output_height) {
  Rect area;
  // Cross-multiplied to compare the ratios without rounding. At 1920 x 1080, 5760 >= 4320, so
  // height is the limit and the area is 1440 x 1080 at x = 240.
  if (output_width * 3 >= output_height * 4) {
    area.height = output_height;
    area.width = output_height * 4 / 3;
  } else {
    area.width = output_width;
    area.height = output_width * 3 / 4;
  }
  area.x = (output_width - area.width) / 2;
  area.y = (output_height - area.height) / 2;
  return area;
}

Size WholeFactorSize(int screen_width, int screen_height, const Rect& area) {
  return {screen_width * WholeFactor(screen_width, area.width),
          screen_height * WholeFactor(screen_height, area.height)};
}

Size FirstWindowSize(int usable_width, int usable_height) {
  if (usable_width <= 0 || usable_height <= 0) return {kBaseWidth, kBaseHeight};
  // The tighter axis decides: 1920 x 1040 gives min(3, 2) = 2, so 1280 x 960.
  const int factor = std::min(usable_width / kBaseWidth, usable_height / kBaseHeight);
  if (factor >= 2) return {kBaseWidth * factor, kBaseHeight * factor};
  // Whole 4 x 3 steps keep the size exactly 4:3.
  const int steps = std::min(usable_width / 4, usable_height / 3);
  // At 1366 x 728 the factor is 1 and steps is min(341, 242) = 242, giving 968 x 726.
  return {4 * steps, 3 * steps};
}

Size FitInsideFrame(Size first, int room_width, int room_height) {
  if (first.width <= room_width && first.height <= room_height) return first;
  // At least one step, so even an empty or negative room yields 4 x 3 rather than a zero or
  // negative size.
  const int steps = std::max(1, std::min(room_width / 4, room_height / 3));
  return {4 * steps, 3 * steps};
}

Size MinimumWindowSize(int usable_width, int usable_height) {
  const Size first = FirstWindowSize(usable_width, usable_height);
  return {std::min(kBaseWidth, first.width), std::min(kBaseHeight, first.height)};
}

double Fraction(int position, int window_size, int output_size, int area_start, int area_size) {
  if (window_size <= 0 || area_size <= 0) return 0.0;
  const double pixels_per_point = static_cast<double>(output_size) / window_size;
  // Half a point is added before scaling: with 2 pixels per point, position 100 becomes pixel 201.
  // The result is not clamped, so a pointer outside the area gives a value below 0 or above 1.
  const double pixel = (position + 0.5) * pixels_per_point;
  return (pixel - area_start) / area_size;
}

}  // namespace display_area
