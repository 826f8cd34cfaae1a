// The random terrain generator: every interior height becomes a sum of four sine waves (along the
// rows, the columns and both diagonals) times a random amplitude, plus noise and an offset. The
// parameters are drawn afresh at each call, in a fixed order, from the shared generator.
#include "tools/terrain_generator.h"

#include <cmath>
#include <cstdint>

#include "platform/int16.h"
#include "platform/runtime.h"

namespace {

struct WaveParameters {
  double rowFreq = 0;
  double colFreq = 0;
  double rowPhase = 0;
  double colPhase = 0;
  int diagSign = 0;
  double amplitude = 0;
  uint16_t noiseRange = 0;
  uint16_t floorRange = 0;
  int heightOffset = 0;
};

// Each real parameter takes a Random(0) draw before its own: the draws are part of the sequence.
double DrawWithZero(uint16_t range) {
  const int first = Random(0);
  const int second = Random(range);
  return first + second;
}

WaveParameters DrawParameters() {
  WaveParameters p;
  p.rowFreq = (DrawWithZero(3) + 1) / 10.0;
  p.colFreq = (DrawWithZero(3) + 1) / 10.0;
  p.rowPhase = DrawWithZero(3);
  p.colPhase = DrawWithZero(3);
  p.diagSign = Random(2) == 0 ? -1 : 1;
  p.amplitude = Random(20) + 15.0;
  p.noiseRange = static_cast<uint16_t>(Random(8) + 1);
  p.floorRange = static_cast<uint16_t>(Random(4) + 2);
  const int below = Random(10);
  const int above = Random(20);
  p.heightOffset = above - below;
  return p;
}

// The height of one vertex; its noise draw comes first, and a negative result takes a fresh
// small draw in its place.
int16_t VertexHeight(const WaveParameters& p, int r, int c) {
  const int noise = Random(p.noiseRange);
  const int s = p.diagSign;
  const double u = s * std::sin(c * p.colFreq + p.colPhase);
  const double w2 = std::sin(r * p.rowFreq - p.rowPhase);
  const double w3 = std::sin((c - s * r) * (p.colFreq - s * p.rowFreq) + p.colPhase);
  const double w4 = std::sin((s * c + r) * (s * p.colFreq + p.rowFreq) - p.rowPhase);
  const double sum = ((w4 + w3) - w2) + u;
  int h = Round(sum * p.amplitude + noise) + p.heightOffset;
  if (h < 0) h = Random(p.floorRange);
  return Wrap16(h);
}

}  // namespace

void GenerateRelief(Relief& relief) {
  const WaveParameters p = DrawParameters();
  for (int c = 2; c <= 43; ++c) {
    for (int r = 2; r <= 43; ++r) relief(r, c).H = VertexHeight(p, r, c);
  }
}
