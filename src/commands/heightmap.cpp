// Heights to samples and back by linear maps rounded to the nearest step.
#include "commands/heightmap.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace {

constexpr double kTopSample = 65535.0;

}  // namespace

Heightmap HeightmapOf(const Relief& relief) {
  Heightmap map;
  // The ends start crossed over, so the first height read sets both of them and no special first
  // case is needed.
  map.range = {std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
  for (int row = FirstInterior; row <= LastInterior; ++row) {
    for (int column = FirstInterior; column <= LastInterior; ++column) {
      const int h = relief(row, column).H;
      map.range.lowest = std::min(map.range.lowest, h);
      map.range.highest = std::max(map.range.highest, h);
    }
  }
  const double span = map.range.highest - map.range.lowest;
  for (int row = FirstInterior; row <= LastInterior; ++row) {
    for (int column = FirstInterior; column <= LastInterior; ++column) {
      const double above = relief(row, column).H - map.range.lowest;
      // A flat relief has span 0 and takes sample 0 everywhere instead of dividing by zero. With
      // heights 0 to 119, height 60 gives 60 * 65535 / 119 = 33042.86, stored as 33043.
      const double sample = span == 0 ? 0 : std::round(above * kTopSample / span);
      map.samples.push_back(static_cast<uint16_t>(sample));
    }
  }
  return map;
}

Relief ReliefFromHeightmap(const Samples& interior, HeightRange range) {
  Relief relief;
  // The loops below overwrite only the interior, so the ring keeps this value.
  for (ReliefPoint& point : relief.points) point.H = NoHeight;
  const double span = range.highest - range.lowest;
  size_t next = 0;
  for (int row = FirstInterior; row <= LastInterior; ++row) {
    for (int column = FirstInterior; column <= LastInterior; ++column) {
      // Samples are taken in the row by row order in which HeightmapOf writes them, so sample
      // 33043 over 0 to 119 gives 60.0003 and rounds back to 60.
      const double h = range.lowest + std::round(interior.values[next++] * span / kTopSample);
      relief(row, column).H = static_cast<int16_t>(h);
    }
  }
  return relief;
}
