// The program's own picture of a relief, drawn without a window: the Edit or View screen, as a
// wireframe or in triangles, at a scale and an origin. Unless given, the origin is where the
// program has it after loading this relief: on the Edit screen where the start-up put it, on the
// View screen where Enter puts it for this relief and scale.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "host/host.h"
#include "state/relief.h"

struct ReliefView {
  bool view_screen = false;
  bool triangles = false;
  int16_t scale = 3;
  std::optional<int16_t> origin_x;
  std::optional<int16_t> origin_y;
};

// The screen as the program left it: its colour indices and the palette they name.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> indices;  // one a pixel, row by row
  Palette palette{};
};

Picture DrawReliefPicture(const Relief& relief, const ReliefView& view);
