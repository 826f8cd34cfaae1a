// The random terrain generator: every interior height becomes a sum of four sine waves (along the
// rows, the columns and both diagonals) times a random Amplitude, plus noise and an offset. The
// parameters are drawn afresh at each call, in a fixed order, from the shared generator.
#include "tools/terrain_generator.h"

#include <cmath>
#include <cstdint>

#include "platform/int16.h"
#include "platform/runtime.h"

namespace {

struct WaveParameters {
  double RowFreq = 0;
  double ColFreq = 0;
  double RowPhase = 0;
  double ColPhase = 0;
  int16_t DiagSign = 0;
  double Amplitude = 0;
  uint16_t NoiseRange = 0;
  uint16_t FloorRange = 0;
  int16_t HeightOffset = 0;
};

// Each real parameter takes a Random(0) draw before its own: the draws are part of the sequence.
double DrawWithZero(uint16_t range) {
  const int first = Random(0);
  const int second = Random(range);
  return first + second;
}

WaveParameters DrawParameters() {
  WaveParameters p;
  p.RowFreq = (DrawWithZero(3) + 1) / 10.0;
  p.ColFreq = (DrawWithZero(3) + 1) / 10.0;
  p.RowPhase = DrawWithZero(3);
  p.ColPhase = DrawWithZero(3);
  p.DiagSign = Random(2) == 0 ? int16_t{-1} : int16_t{1};
  p.Amplitude = Random(20) + 15.0;
  p.NoiseRange = static_cast<uint16_t>(Random(8) + 1);
  p.FloorRange = static_cast<uint16_t>(Random(4) + 2);
  const int below = Random(10);
  const int above = Random(20);
  p.HeightOffset = Wrap16(above - below);
  return p;
}

// The height of one vertex; its noise draw comes first, and a negative result takes a fresh
// small draw in its place.
int16_t VertexHeight(const WaveParameters& p, int r, int c) {
  const int noise = Random(p.NoiseRange);
  const int s = p.DiagSign;
  const double u = s * std::sin(c * p.ColFreq + p.ColPhase);
  const double w2 = std::sin(r * p.RowFreq - p.RowPhase);
  const double w3 = std::sin((c - s * r) * (p.ColFreq - s * p.RowFreq) + p.ColPhase);
  const double w4 = std::sin((s * c + r) * (s * p.ColFreq + p.RowFreq) - p.RowPhase);
  const double sum = ((w4 + w3) - w2) + u;
  int h = Round(sum * p.Amplitude + noise) + p.HeightOffset;
  if (h < 0) h = Random(p.FloorRange);
  return Wrap16(h);
}

}  // namespace

void GenerateRelief(Relief& relief) {
  const WaveParameters p = DrawParameters();
  for (int c = FirstInterior; c <= LastInterior; ++c) {
    for (int r = FirstInterior; r <= LastInterior; ++r) relief(r, c).H = VertexHeight(p, r, c);
  }
}
