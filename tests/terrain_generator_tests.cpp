// Tests of the terrain generator: the draws it takes from the random generator and their order,
// the vertices worked out by hand, the range of the heights, and what it leaves alone.
#include "tools/terrain_generator.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/runtime.h"
#include "state/relief.h"
#include "support/named_case.h"

namespace {

// The results of the parameter draws. The generator also draws Random(0) before each of the first
// four; those always give 0.
struct ParameterDraws {
  uint16_t row_freq = 0;
  uint16_t col_freq = 0;
  uint16_t row_phase = 0;
  uint16_t col_phase = 0;
  uint16_t diag_sign = 0;
  uint16_t amplitude = 0;
  uint16_t noise_range = 0;
  uint16_t floor_range = 0;
  uint16_t offset_below = 0;  // the Random(10) subtracted
  uint16_t offset_above = 0;  // the Random(20) added
};

constexpr std::array<uint16_t, 14> kParameterRanges = {0, 3, 0, 3, 0, 3, 0, 3, 2, 20, 8, 4, 10, 20};

// RowFreq 0.1, ColFreq 0.1, both phases 0, DiagSign +1, Amplitude 15, NoiseRange 1, offset 0.
constexpr ParameterDraws kGentleWaves = {0, 0, 0, 0, 1, 0, 0, 2, 0, 0};
// The same with the offset -9.
constexpr ParameterDraws kGentleWavesLowered = {0, 0, 0, 0, 1, 0, 0, 2, 9, 0};
// RowFreq 0.3, ColFreq 0.1, RowPhase 2, ColPhase 1, DiagSign -1, Amplitude 20, NoiseRange 8,
// FloorRange 5, offset -9.
constexpr ParameterDraws kSteepWaves = {2, 0, 2, 1, 0, 5, 7, 3, 9, 0};
// RowFreq 0.2, ColFreq 0.3, RowPhase 1, ColPhase 2, DiagSign +1, Amplitude 34, NoiseRange 8,
// FloorRange 2, offset 19.
constexpr ParameterDraws kTallWaves = {1, 2, 1, 2, 1, 19, 7, 0, 0, 19};

// What one vertex drew after the parameters: its noise, and whether a replacement followed.
struct VertexDraws {
  int noise_draws = 0;
  bool replaced = false;
};

struct VertexDrawGrid {
  std::array<VertexDraws, GridSize * GridSize> cells{};

  VertexDraws& operator()(int r, int c) { return cells[Index(r, c)]; }
  const VertexDraws& operator()(int r, int c) const { return cells[Index(r, c)]; }
  static size_t Index(int r, int c) { return static_cast<size_t>((r - 1) * GridSize + c - 1); }
};

// Plays the parameter draws, then answers every noise draw with one value and every replacement
// draw with another, and keeps the range of every draw in order. Noise and replacement draws are
// told apart by their ranges, so the two ranges must differ.
class ScriptedDraws {
 public:
  ScriptedDraws(const ParameterDraws& p, uint16_t noise, uint16_t replacement)
      : results_(ResultsInOrder(p)),
        noiseRange_(static_cast<uint16_t>(p.noise_range + 1)),
        floorRange_(static_cast<uint16_t>(p.floor_range + 2)),
        noise_(noise),
        replacement_(replacement) {
    EXPECT_NE(noiseRange_, floorRange_);
    SetRandomScript([this](uint16_t range) { return Draw(range); });
  }
  ~ScriptedDraws() { SetRandomScript({}); }
  ScriptedDraws(const ScriptedDraws&) = delete;
  ScriptedDraws& operator=(const ScriptedDraws&) = delete;

  const std::vector<uint16_t>& Ranges() const { return ranges_; }
  uint16_t Replacement() const { return replacement_; }

  // Walks the draws after the parameters vertex by vertex, column by column: each vertex must
  // begin with a noise draw and may add one replacement draw. Nothing may follow the last vertex.
  VertexDrawGrid PerVertex() const {
    VertexDrawGrid vertices;
    size_t next = kParameterRanges.size();
    for (int c = 2; c <= 43; ++c) {
      for (int r = 2; r <= 43; ++r) {
        if (next < ranges_.size() && ranges_[next] == noiseRange_) {
          vertices(r, c).noise_draws = 1;
          ++next;
        }
        if (next < ranges_.size() && ranges_[next] == floorRange_) {
          vertices(r, c).replaced = true;
          ++next;
        }
      }
    }
    EXPECT_EQ(next, ranges_.size()) << "draws left after the last vertex";
    return vertices;
  }

 private:
  static std::array<uint16_t, 14> ResultsInOrder(const ParameterDraws& p) {
    // clang-format off
    return {0, p.row_freq, 0, p.col_freq, 0, p.row_phase, 0, p.col_phase,
            p.diag_sign, p.amplitude, p.noise_range, p.floor_range, p.offset_below, p.offset_above};
    // clang-format on
  }

  uint16_t Draw(uint16_t range) {
    const size_t index = ranges_.size();
    ranges_.push_back(range);
    if (index < results_.size()) return results_[index];
    return range == noiseRange_ ? noise_ : replacement_;
  }

  std::array<uint16_t, 14> results_;
  uint16_t noiseRange_;
  uint16_t floorRange_;
  uint16_t noise_;
  uint16_t replacement_;
  std::vector<uint16_t> ranges_;
};

// A relief whose every field differs from its neighbours', ring included.
Relief Patterned() {
  Relief relief;
  for (int r = 1; r <= GridSize; ++r) {
    for (int c = 1; c <= GridSize; ++c) {
      relief(r, c) = {static_cast<int16_t>(r * 97 - c), static_cast<int16_t>(c * 89 - r * 3),
                      static_cast<int16_t>(r * 100 + c)};
    }
  }
  return relief;
}

bool IsRing(int r, int c) {
  return r == 1 || r == GridSize || c == 1 || c == GridSize;
}

TEST(TerrainGenerator, DrawsTheParametersInOrderThenOneNoisePerVertexAndOneMorePerNegative) {
  ScriptedDraws draws(kSteepWaves, 3, 4);
  Relief relief = Patterned();
  GenerateRelief(relief);

  const std::vector<uint16_t>& ranges = draws.Ranges();
  ASSERT_GT(ranges.size(), kParameterRanges.size());
  EXPECT_EQ(std::vector<uint16_t>(ranges.begin(), ranges.begin() + 14),
            std::vector<uint16_t>(kParameterRanges.begin(), kParameterRanges.end()));

  int replacements = 0;
  const auto vertices = draws.PerVertex();
  for (int c = 2; c <= 43; ++c) {
    for (int r = 2; r <= 43; ++r) {
      EXPECT_EQ(vertices(r, c).noise_draws, 1) << "row " << r << ", column " << c;
      if (vertices(r, c).replaced) {
        ++replacements;
        EXPECT_EQ(relief(r, c).H, draws.Replacement()) << "row " << r << ", column " << c;
      }
    }
  }
  EXPECT_GT(replacements, 0);
  EXPECT_EQ(ranges.size(), 14u + 1764u + static_cast<size_t>(replacements));
}

struct WorkedVertex : NamedCase {
  ParameterDraws parameters;
  uint16_t noise;
  int row;
  int column;
  int16_t height;
  bool replaced;
};

// Each vertex was worked out by hand from the four waves. A replacement draw answers 4.
constexpr WorkedVertex kWorkedVertices[] = {
    {"RisesToElevenAtTheFirstInteriorVertex", kGentleWaves, 0, 2, 2, 11, false},
    {"AddsTheOffsetAfterRounding", kGentleWavesLowered, 0, 2, 2, 2, false},
    {"KeepsAResultOfExactlyZeroWithoutADraw", kGentleWavesLowered, 0, 6, 7, 0, false},
    {"ReplacesANegativeResultByAFreshDraw", kSteepWaves, 3, 5, 7, 4, true},
    {"KeepsAPositiveResultOfTheFlippedColumnWave", kSteepWaves, 3, 23, 7, 21, false},
    {"ReachesAboveOneHundredWithAllPhasesAtWork", kTallWaves, 5, 3, 2, 121, false},
    {"SubtractsTheRowWave", kTallWaves, 5, 16, 2, 67, false},
};

class TerrainGeneratorWorkedVertex : public ::testing::TestWithParam<WorkedVertex> {};

TEST_P(TerrainGeneratorWorkedVertex, ComesOutAsWorkedByHand) {
  const WorkedVertex& vertex = GetParam();
  ScriptedDraws draws(vertex.parameters, vertex.noise, 4);
  Relief relief = Patterned();
  GenerateRelief(relief);
  EXPECT_EQ(relief(vertex.row, vertex.column).H, vertex.height);
  EXPECT_EQ(draws.PerVertex()(vertex.row, vertex.column).replaced, vertex.replaced);
}

INSTANTIATE_TEST_SUITE_P(, TerrainGeneratorWorkedVertex, ::testing::ValuesIn(kWorkedVertices),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(TerrainGenerator, KeepsEveryHeightWithinZeroTo160OverManySeeds) {
  Relief relief = Patterned();
  for (uint32_t seed = 0; seed < 400; ++seed) {
    RandSeed = seed * 2654435761u;
    GenerateRelief(relief);
    for (int c = 2; c <= 43; ++c) {
      for (int r = 2; r <= 43; ++r) {
        ASSERT_GE(relief(r, c).H, 0) << "seed " << RandSeed << ", row " << r << ", column " << c;
        ASSERT_LE(relief(r, c).H, 160) << "seed " << RandSeed << ", row " << r << ", column " << c;
      }
    }
  }
}

TEST(TerrainGenerator, ChangesNoPositionAndNothingOfTheRing) {
  const Relief before = Patterned();
  Relief relief = before;
  RandSeed = 12345;
  GenerateRelief(relief);
  for (int r = 1; r <= GridSize; ++r) {
    for (int c = 1; c <= GridSize; ++c) {
      EXPECT_EQ(relief(r, c).X, before(r, c).X) << "row " << r << ", column " << c;
      EXPECT_EQ(relief(r, c).Y, before(r, c).Y) << "row " << r << ", column " << c;
      if (IsRing(r, c)) {
        EXPECT_EQ(relief(r, c).H, before(r, c).H) << "row " << r << ", column " << c;
      }
    }
  }
}

TEST(TerrainGenerator, IgnoresTheHeightsItReplaces) {
  Relief patterned = Patterned();
  Relief flat;
  RandSeed = 777;
  GenerateRelief(patterned);
  RandSeed = 777;
  GenerateRelief(flat);
  for (int c = 2; c <= 43; ++c) {
    for (int r = 2; r <= 43; ++r) {
      ASSERT_EQ(patterned(r, c).H, flat(r, c).H) << "row " << r << ", column " << c;
    }
  }
}

}  // namespace
