// The rasteriser's pixel rules, checked against plain reference versions of each rule that know
// nothing of clipping: a classic Bresenham walk over the whole unclipped line and a per-pixel
// inside test for triangles, on a small canvas that shapes reach far beyond.
#include "platform/raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using raster::Point;

constexpr uint8_t kBackground = 1;
constexpr uint8_t kInk = 9;
constexpr uint8_t kGuard = 0xEE;
constexpr size_t kGuardBytes = 256;

// A small surface with guard bytes before and after it, so that a write outside shows.
class Canvas {
 public:
  Canvas(int width, int height)
      : width_(width),
        height_(height),
        memory_(kGuardBytes * 2 + static_cast<size_t>(width * height), kGuard) {
    std::fill(Begin(), Begin() + width * height, kBackground);
  }

  raster::Surface surface() { return {width_, height_, &*Begin()}; }
  int width() const { return width_; }
  int height() const { return height_; }
  uint8_t At(int x, int y) const {
    return memory_[kGuardBytes + static_cast<size_t>(y * width_ + x)];
  }

  bool GuardsIntact() const {
    const auto end = memory_.end() - static_cast<std::ptrdiff_t>(kGuardBytes);
    return std::all_of(memory_.begin(), memory_.begin() + kGuardBytes,
                       [](uint8_t value) { return value == kGuard; }) &&
           std::all_of(end, memory_.end(), [](uint8_t value) { return value == kGuard; });
  }

  // Every pixel that differs from what `expected_inked(x, y)` says, as text for the failure.
  template <typename Predicate>
  std::string Mismatches(Predicate expected_inked) const {
    std::string report;
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        const uint8_t expected = expected_inked(x, y) ? kInk : kBackground;
        if (At(x, y) != expected && report.size() < 400) {
          report += "(" + std::to_string(x) + "," + std::to_string(y) + ") ";
        }
      }
    }
    return report;
  }

 private:
  std::vector<uint8_t>::iterator Begin() { return memory_.begin() + kGuardBytes; }

  int width_;
  int height_;
  std::vector<uint8_t> memory_;
};

// The set of pixels on the canvas that a reference drew, as a lookup for Mismatches.
class PixelSet {
 public:
  PixelSet(int width, int height)
      : width_(width), height_(height), set_(static_cast<size_t>(width * height), false) {}
  void Add(int64_t x, int64_t y) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_)
      set_[static_cast<size_t>(y * width_ + x)] = true;
  }
  bool operator()(int x, int y) const { return set_[static_cast<size_t>(y * width_ + x)]; }

 private:
  int width_;
  int height_;
  std::vector<bool> set_;
};

// The textbook integer Bresenham walk over the whole line: decide with the error term, step by
// step from the first point, a tie staying on the first point's side.
PixelSet ReferenceLine(const Canvas& canvas, Point from, Point to) {
  PixelSet pixels(canvas.width(), canvas.height());
  const int64_t dx = std::abs(int64_t{to.x} - from.x);
  const int64_t dy = std::abs(int64_t{to.y} - from.y);
  const int64_t step_x = to.x >= from.x ? 1 : -1;
  const int64_t step_y = to.y >= from.y ? 1 : -1;
  int64_t x = from.x;
  int64_t y = from.y;
  if (dx >= dy) {
    int64_t error = 2 * dy - dx;
    for (int64_t i = 0; i <= dx; ++i, x += step_x) {
      pixels.Add(x, y);
      if (error > 0) {
        y += step_y;
        error -= 2 * dx;
      }
      error += 2 * dy;
    }
  } else {
    int64_t error = 2 * dx - dy;
    for (int64_t i = 0; i <= dy; ++i, y += step_y) {
      pixels.Add(x, y);
      if (error > 0) {
        x += step_x;
        error -= 2 * dy;
      }
      error += 2 * dx;
    }
  }
  return pixels;
}

// Whether the point (x, y) lies inside the triangle or on an edge: no edge has it strictly on
// the side away from the third vertex.
bool InsideTriangle(Point a, Point b, Point c, int x, int y) {
  const auto cross = [](Point p, Point q, int64_t rx, int64_t ry) {
    return (int64_t{q.x} - p.x) * (ry - p.y) - (int64_t{q.y} - p.y) * (rx - p.x);
  };
  const int64_t area = cross(a, b, c.x, c.y);
  if (area == 0) return false;
  const int64_t sign = area > 0 ? 1 : -1;
  return cross(a, b, x, y) * sign >= 0 && cross(b, c, x, y) * sign >= 0 &&
         cross(c, a, x, y) * sign >= 0;
}

// A fixed pseudo-random sequence, so that the sweeps below are the same on every run.
class Sequence {
 public:
  int Next(int low, int high) {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return low + static_cast<int>((state_ >> 33) % static_cast<uint64_t>(high - low + 1));
  }

 private:
  uint64_t state_ = 12345;
};

void ExpectLineMatchesReference(Point from, Point to, int width = 64, int height = 48) {
  Canvas canvas(width, height);
  raster::DrawLine(canvas.surface(), from, to, kInk);
  const PixelSet expected = ReferenceLine(canvas, from, to);
  EXPECT_EQ(canvas.Mismatches(expected), "")
      << "line (" << from.x << "," << from.y << ") to (" << to.x << "," << to.y << ")";
  EXPECT_TRUE(canvas.GuardsIntact());
}

TEST(RasterLine, DrawsEveryOctantFromTheFirstPointWithBothEndPoints) {
  const Point centre{30, 24};
  const std::array<Point, 16> ends = {{
      {50, 31},
      {37, 44},
      {23, 44},
      {10, 31},
      {10, 17},
      {23, 4},
      {37, 4},
      {50, 17},
      {40, 29},
      {20, 19},
      {35, 34},
      {25, 14},  // ties: slopes 1/2 and 2 in both directions
      {45, 39},
      {15, 9},  // diagonals
      {55, 24},
      {30, 2},  // axis-parallel
  }};
  for (const Point end : ends) {
    ExpectLineMatchesReference(centre, end);
    ExpectLineMatchesReference(end, centre);
    Canvas canvas(64, 48);
    raster::DrawLine(canvas.surface(), centre, end, kInk);
    EXPECT_EQ(canvas.At(centre.x, centre.y), kInk);
    EXPECT_EQ(canvas.At(end.x, end.y), kInk);
  }
}

TEST(RasterLine, HalvesRoundTowardTheFirstPoint) {
  Canvas forward(8, 4);
  raster::DrawLine(forward.surface(), {0, 0}, {2, 1}, kInk);
  EXPECT_EQ(forward.At(1, 0), kInk);
  Canvas backward(8, 4);
  raster::DrawLine(backward.surface(), {2, 1}, {0, 0}, kInk);
  EXPECT_EQ(backward.At(1, 1), kInk);
}

TEST(RasterLine, FarOffScreenDrawsExactlyTheVisiblePixelsOfTheUnclippedLine) {
  const std::array<std::array<Point, 2>, 10> lines = {{
      {{{-32768, -32768}, {32767, 32767}}},
      {{{-32768, 32767}, {32767, -32768}}},
      {{{-32768, 20}, {32767, 30}}},
      {{{-30000, -100}, {100, 60}}},
      {{{10, -32768}, {40, 32767}}},
      {{{32767, -1000}, {-32768, 1200}}},
      {{{-32767, -32000}, {32001, 32767}}},
      {{{63, -32768}, {0, 32767}}},
      {{{-1, -1}, {64, 48}}},
      {{{-20000, 47}, {20000, 0}}},
  }};
  for (const auto& line : lines) {
    ExpectLineMatchesReference(line[0], line[1]);
    ExpectLineMatchesReference(line[1], line[0]);
  }
}

TEST(RasterLine, MatchesTheReferenceOverASweepOfLinesAcrossTheEdges) {
  Sequence random;
  for (int index = 0; index < 1500; ++index) {
    const Point from{random.Next(-80, 144), random.Next(-60, 108)};
    const Point to{random.Next(-80, 144), random.Next(-60, 108)};
    ExpectLineMatchesReference(from, to);
  }
}

// Lines of about 1024 steps, on either side of the longest one walked in fixed point, with rises
// whose fractions come closest to a half, and lines reaching far beyond 16-bit coordinates.
TEST(RasterLine, MatchesTheReferenceAtEveryLengthTheWalksSwitchBetween) {
  const std::array<std::array<Point, 2>, 8> shallow = {{
      {{{0, 0}, {1099, 39}}},
      {{{1099, 0}, {0, 39}}},
      {{{2, 39}, {1024, 0}}},
      {{{0, 5}, {1023, 6}}},
      {{{0, 5}, {1024, 6}}},
      {{{0, 0}, {1023, 37}}},
      {{{5, 3}, {1022, 36}}},
      {{{1098, 38}, {75, 1}}},
  }};
  for (const auto& line : shallow) {
    ExpectLineMatchesReference(line[0], line[1], 1100, 40);
    ExpectLineMatchesReference({line[0].y, line[0].x}, {line[1].y, line[1].x}, 40, 1100);
  }
  ExpectLineMatchesReference({-(1 << 20), 3}, {1 << 20, 40});
  ExpectLineMatchesReference({30, 1 << 20}, {20, -(1 << 20)});
}

TEST(RasterLine, WritesNothingWhenTheLineMissesTheSurface) {
  Canvas canvas(64, 48);
  raster::DrawLine(canvas.surface(), {-32768, -5}, {32767, -1}, kInk);
  raster::DrawLine(canvas.surface(), {-10, -32768}, {-1, 32767}, kInk);
  raster::DrawLine(canvas.surface(), {-200, 30}, {60, -300}, kInk);  // passes the corner outside
  EXPECT_EQ(canvas.Mismatches([](int, int) { return false; }), "");
  EXPECT_TRUE(canvas.GuardsIntact());
}

TEST(RasterRect, FillsTheInclusiveRectangleInAnyCornerOrderAndClips) {
  struct Case {
    Point corner1;
    Point corner2;
  };
  const std::array<Case, 5> cases = {{
      {{3, 4}, {10, 9}},
      {{10, 9}, {3, 4}},
      {{10, 4}, {3, 9}},
      {{5, 5}, {5, 5}},
      {{-32768, 20}, {32767, 32767}},
  }};
  for (const Case& test : cases) {
    Canvas canvas(64, 48);
    raster::FillRect(canvas.surface(), test.corner1, test.corner2, kInk);
    const auto inside = [&](int x, int y) {
      return x >= std::min(test.corner1.x, test.corner2.x) &&
             x <= std::max(test.corner1.x, test.corner2.x) &&
             y >= std::min(test.corner1.y, test.corner2.y) &&
             y <= std::max(test.corner1.y, test.corner2.y);
    };
    EXPECT_EQ(canvas.Mismatches(inside), "");
    EXPECT_TRUE(canvas.GuardsIntact());
  }
}

void ExpectTriangleMatchesReference(Point a, Point b, Point c) {
  Canvas canvas(64, 48);
  raster::FillTriangle(canvas.surface(), a, b, c, kInk);
  EXPECT_EQ(canvas.Mismatches([&](int x, int y) { return InsideTriangle(a, b, c, x, y); }), "")
      << "triangle (" << a.x << "," << a.y << ") (" << b.x << "," << b.y << ") (" << c.x << ","
      << c.y << ")";
  EXPECT_TRUE(canvas.GuardsIntact());
}

TEST(RasterTriangle, FillsThePixelsWhoseCentresLieInsideOrOnAnEdge) {
  const std::array<std::array<Point, 3>, 7> triangles = {{
      {{{5, 5}, {30, 10}, {12, 40}}},
      {{{5, 5}, {12, 40}, {30, 10}}},  // the other orientation
      {{{0, 0}, {63, 0}, {0, 47}}},    // edges along the surface's edges
      {{{10, 10}, {20, 10}, {15, 20}}},
      {{{2, 3}, {60, 5}, {61, 6}}},  // a sliver
      {{{7, 7}, {8, 7}, {7, 8}}},    // three pixels
      {{{40, 2}, {41, 45}, {39, 30}}},
  }};
  for (const auto& triangle : triangles) {
    ExpectTriangleMatchesReference(triangle[0], triangle[1], triangle[2]);
  }
}

TEST(RasterTriangle, FarOffScreenFillsExactlyTheVisiblePixels) {
  const std::array<std::array<Point, 3>, 6> triangles = {{
      {{{-32768, -32768}, {32767, -32768}, {0, 32767}}},
      {{{-32768, 20}, {32767, 25}, {30, 32767}}},
      {{{-30000, -100}, {100, 60}, {-30000, 200}}},
      {{{32767, 32767}, {-32768, 32767}, {32767, -32768}}},
      {{{-32768, -32768}, {32767, 32766}, {32766, 32767}}},  // a sliver along the diagonal
      {{{-500, -500}, {-400, -300}, {-600, -200}}},          // wholly off the surface
  }};
  for (const auto& triangle : triangles) {
    ExpectTriangleMatchesReference(triangle[0], triangle[1], triangle[2]);
  }
}

// Edges on either side of the limits of the fixed-point walk (1024 rows, 65536 columns), the
// steepest slopes within it, and corners as far out as the rasteriser takes them.
TEST(RasterTriangle, FillsExactlyAtTheLimitsOfItsEdgeWalks) {
  constexpr int kFar = 1 << 28;
  const std::array<std::array<Point, 3>, 9> triangles = {{
      {{{-70000, 10}, {70000, 20}, {30, 40}}},
      {{{20, -1000}, {40, 47}, {-2000, 23}}},
      {{{20, -975}, {40, 47}, {-2000, 23}}},
      {{{0, -1000}, {65535, 23}, {-10, 23}}},
      {{{63, -1000}, {-65472, 23}, {70, 23}}},
      {{{5, -1000}, {6, 23}, {-65530, 22}}},
      {{{-kFar, -kFar}, {kFar, 0}, {0, kFar}}},
      {{{-kFar, 5}, {kFar, 6}, {30, 40}}},
      {{{kFar, kFar}, {-kFar, 47}, {17, -kFar}}},
  }};
  for (const auto& triangle : triangles) {
    ExpectTriangleMatchesReference(triangle[0], triangle[1], triangle[2]);
  }
}

TEST(RasterTriangle, MatchesTheReferenceOverASweepOfTriangles) {
  Sequence random;
  for (int index = 0; index < 600; ++index) {
    const Point a{random.Next(-60, 124), random.Next(-50, 98)};
    const Point b{random.Next(-60, 124), random.Next(-50, 98)};
    const Point c{random.Next(-60, 124), random.Next(-50, 98)};
    ExpectTriangleMatchesReference(a, b, c);
  }
}

TEST(RasterTriangle, MatchesTheReferenceOverASweepOfLongSlopedEdges) {
  Sequence random;
  for (int index = 0; index < 400; ++index) {
    const Point a{random.Next(-70000, 70000), random.Next(-1100, -1)};
    const Point b{random.Next(-70000, 70000), random.Next(48, 1100)};
    const Point c{random.Next(-10, 73), random.Next(-10, 57)};
    ExpectTriangleMatchesReference(a, b, c);
  }
}

TEST(RasterTriangle, FillsNothingWhenDegenerate) {
  const std::array<std::array<Point, 3>, 4> triangles = {{
      {{{10, 10}, {10, 10}, {10, 10}}},
      {{{5, 5}, {20, 20}, {40, 40}}},
      {{{3, 7}, {50, 7}, {20, 7}}},
      {{{-32768, -32768}, {0, 0}, {32767, 32767}}},
  }};
  for (const auto& triangle : triangles) {
    Canvas canvas(64, 48);
    raster::FillTriangle(canvas.surface(), triangle[0], triangle[1], triangle[2], kInk);
    EXPECT_EQ(canvas.Mismatches([](int, int) { return false; }), "");
  }
}

TEST(RasterGlyph, SetsOnlyTheGlyphsPixelsMagnifiedAndClipped) {
  const std::array<uint8_t, 3> rows = {0b10000001, 0b01000000, 0b00000000};
  struct Case {
    Point at;
    int magnify;
  };
  for (const Case test :
       {Case{{4, 3}, 1}, Case{{4, 3}, 3}, Case{{-10, -2}, 2}, Case{{60, 46}, 2}}) {
    Canvas canvas(64, 48);
    raster::DrawGlyph(canvas.surface(), test.at, rows, test.magnify, kInk);
    const auto inked = [&](int x, int y) {
      const int column = x - test.at.x;
      const int row = y - test.at.y;
      if (column < 0 || row < 0 || column >= 8 * test.magnify) return false;
      if (row >= static_cast<int>(rows.size()) * test.magnify) return false;
      return (rows[static_cast<size_t>(row / test.magnify)] & (0x80 >> (column / test.magnify))) !=
             0;
    };
    EXPECT_EQ(canvas.Mismatches(inked), "") << "at " << test.at.x << "," << test.at.y;
    EXPECT_TRUE(canvas.GuardsIntact());
  }
}

// Rows further apart than the surface is wide, as the wide screen's: every shape sets the pixels it
// sets on a surface whose rows lie side by side, and never a byte between the rows.
TEST(RasterStride, ShapesOnRowsFurtherApartDrawWhatTheyDrawOnRowsSideBySide) {
  constexpr int kWidth = 64;
  constexpr int kHeight = 48;
  constexpr int kStride = 80;
  const std::array<uint8_t, 2> glyph = {0b11000011, 0b00111100};
  const auto draw = [&](raster::Surface surface) {
    for (const auto& [from, to] : {std::pair{Point{3, 4}, Point{60, 40}},
                                   {{60, 2}, {5, 45}},
                                   {{10, 47}, {12, 0}},
                                   {{-500, -300}, {900, 700}},
                                   {{-20, 30}, {100, 31}},
                                   {{0, 0}, {63, 0}}}) {
      raster::DrawLine(surface, from, to, kInk);
    }
    raster::FillRect(surface, {50, 40}, {70, 60}, kInk);
    raster::FillTriangle(surface, {5, 5}, {40, 12}, {20, 44}, kInk);
    raster::FillTriangle(surface, {-30, 10}, {90, 20}, {30, 200}, kInk);
    raster::DrawGlyph(surface, {30, 30}, glyph, 2, kInk);
    raster::DrawStrokedText(surface, {2, 20}, "Az", 2, kInk);
  };
  Canvas side_by_side(kWidth, kHeight);
  draw(side_by_side.surface());
  std::vector<uint8_t> apart(static_cast<size_t>(kStride * kHeight), kGuard);
  for (int y = 0; y < kHeight; ++y) {
    std::fill_n(apart.begin() + y * kStride, kWidth, kBackground);
  }
  draw({kWidth, kHeight, apart.data(), kStride});
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kStride; ++x) {
      const uint8_t want = x < kWidth ? side_by_side.At(x, y) : kGuard;
      ASSERT_EQ(apart[static_cast<size_t>(y * kStride + x)], want) << "at " << x << "," << y;
    }
  }
}

}  // namespace
