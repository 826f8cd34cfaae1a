// The program's own picture of a relief, drawn without a window: the Edit or View screen, as a
// wireframe or in triangles, at a scale and an origin. Unless given, the origin is where the
// program has it after loading this relief: on the Edit screen where the start-up put it, on the
// View screen where Enter puts it for this relief and scale. Fitted, the picture is the whole
// relief cropped to what is drawn, at the scale asked for or the largest smaller one at which the
// relief fits the screen.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "host/host.h"
#include "state/relief.h"

struct ReliefView {
  bool view_screen = false;
  bool triangles = false;
  bool fit = false;
  int16_t scale = 3;
  std::optional<int16_t> origin_x;  // not with fit
  std::optional<int16_t> origin_y;
};

// The screen as the program left it: its colour indices and the palette they name.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> indices;  // one a pixel, row by row; 0 is the background, which the View
                                 // screen's relief never has
  Palette palette{};
};

Picture DrawReliefPicture(const Relief& relief, const ReliefView& view);
