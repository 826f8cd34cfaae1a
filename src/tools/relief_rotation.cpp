// Turning the relief a quarter turn about the centre of the grid. Only heights move; the ring
// comes out as NoHeight whatever it held.
#include "tools/relief_rotation.h"

#include <cstddef>

void RotateRelief(Relief& relief, char direction) {
  Relief turned;
  for (ReliefPoint& point : turned.points) point.H = NoHeight;
  // Row or column i of the interior mirrors to this sum less i.
  constexpr int kMirror = FirstInterior + LastInterior;
  for (int c = FirstInterior; c <= LastInterior; ++c) {
    for (int r = FirstInterior; r <= LastInterior; ++r) {
      turned(r, c).H = direction == 'L' ? relief(c, kMirror - r).H : relief(kMirror - c, r).H;
    }
  }
  // The old screen positions do not belong to the turned heights, so X and Y become zero: the next
  // drawing writes the interior ones, and the ring's only reach saved files.
  for (size_t i = 0; i < relief.points.size(); ++i) {
    relief.points[i] = ReliefPoint{.X = 0, .Y = 0, .H = turned.points[i].H};
  }
}
