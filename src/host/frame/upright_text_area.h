// Where a screen goes in an output that may stand upright (a phone held upright): every screen
// fills the largest 4:3 area, but the text screen, whose 80 columns are too small to read on a
// narrow upright output, is shown taller there: the full width and up to kTallestRatio times as
// high, as the height allows, centred.
#pragma once

#include "host/frame/display_area.h"

namespace upright_text_area {

inline constexpr double kTallestRatio = 1.6;

display_area::Rect Place(int output_width, int output_height, int screen_width, int screen_height);

}  // namespace upright_text_area
