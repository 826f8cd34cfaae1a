// The relief's interior as a heightmap: 42 x 42 samples of 16 bits, the lowest interior height at
// 0 and the highest at 65535, with the range they stand for. Importing maps samples back onto a
// range; with the exported range every height comes back exactly, since a sample step is never
// larger than one height unit.
#pragma once

#include <cstdint>
#include <vector>

#include "commands/area_average.h"
#include "state/relief.h"

inline constexpr int kInteriorSize = LastInterior - FirstInterior + 1;

struct HeightRange {
  int lowest = 0;
  int highest = 0;
};

// The range an import uses when neither the command line nor the file gives one: four bands of
// the renderer's colours, green to light red.
inline constexpr HeightRange kDefaultImportRange{0, 119};

struct Heightmap {
  std::vector<uint16_t> samples;  // kInteriorSize x kInteriorSize, row 2 first, column 2 first
  HeightRange range;
};

Heightmap HeightmapOf(const Relief& relief);

// A relief whose interior takes the grey samples (42 x 42, one channel, 0 to 65535, as a picture
// area-averaged to the interior gives them) mapped onto the range; the ring is NoHeight.
Relief ReliefFromHeightmap(const Samples& interior, HeightRange range);
