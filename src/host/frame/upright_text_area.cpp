// The text screen taller than 4:3 in an upright output; every other case the 4:3 fit.
#include "host/frame/upright_text_area.h"

#include <algorithm>

namespace upright_text_area {

display_area::Rect Place(int output_width, int output_height, int screen_width, int screen_height) {
  const bool four_by_three = screen_width * 3 == screen_height * 4;
  if (four_by_three || output_height <= output_width) {
    return display_area::Fit(output_width, output_height);
  }
  const int height = std::min(output_height, static_cast<int>(output_width * kTallestRatio));
  return {0, (output_height - height) / 2, output_width, height};
}

}  // namespace upright_text_area
