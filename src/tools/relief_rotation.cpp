// Turning the relief a quarter turn about the centre of the grid. Only heights move; the ring
// comes out as NoHeight whatever it held.
#include "tools/relief_rotation.h"

#include <cstddef>

void RotateRelief(Relief& relief, char direction) {
  Relief turned;
  for (ReliefPoint& point : turned.points) point.H = NoHeight;
  for (int c = 2; c <= 43; ++c) {
    for (int r = 2; r <= 43; ++r) {
      turned(r, c).H = direction == 'L' ? relief(c, 45 - r).H : relief(45 - c, r).H;
    }
  }
  // The old screen positions do not belong to the turned heights, so X and Y become zero: the next
  // drawing writes the interior ones, and the ring's only reach saved files.
  for (size_t i = 0; i < relief.points.size(); ++i) {
    relief.points[i] = ReliefPoint{.X = 0, .Y = 0, .H = turned.points[i].H};
  }
}
