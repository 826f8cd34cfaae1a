// The rasteriser behind the graphics operations. Every shape is clipped to the surface before its
// loop: a line jumps its error term to the first step on the surface, a triangle walks only the
// rows and spans that lie on it. Coordinates are computed in 64 bits, so shapes that reach far off
// the surface stay exact; lines and triangle edges of the sizes a screen shows step in exact 32-bit
// fixed point, and a triangle's short spans are written without a branch on their length.
#include "platform/raster.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "platform/fonts.h"

namespace raster {
namespace {

using Wide = int64_t;

// Division rounding toward minus and plus infinity; the divisor is positive.
Wide FloorDiv(Wide dividend, Wide divisor) {
  const Wide quotient = dividend / divisor;
  return dividend % divisor != 0 && dividend < 0 ? quotient - 1 : quotient;
}
Wide CeilDiv(Wide dividend, Wide divisor) {
  return -FloorDiv(-dividend, divisor);
}

// Marks a condition that is true about as often as not, so that the compiler selects rather than
// branches on it.
bool AsLikelyAsNot(bool condition) {
#if defined(__GNUC__)
  return __builtin_expect_with_probability(condition, true, 0.5);
#else
  return condition;
#endif
}

bool IsEmpty(const Surface& surface) {
  return surface.width <= 0 || surface.height <= 0 || surface.pixels == nullptr;
}

// Also false on a surface of no width or height.
bool OnSurface(const Surface& surface, Point point) {
  return static_cast<unsigned>(point.x) < static_cast<unsigned>(std::max(surface.width, 0)) &&
         static_cast<unsigned>(point.y) < static_cast<unsigned>(std::max(surface.height, 0));
}

// Both points lie beyond the same edge of the surface, so nothing between them is on it.
bool BeyondOneEdge(const Surface& surface, Point a, Point b) {
  return std::max(a.x, b.x) < 0 || std::max(a.y, b.y) < 0 || std::min(a.x, b.x) >= surface.width ||
         std::min(a.y, b.y) >= surface.height;
}

uint8_t* RowAt(const Surface& surface, Wide y) {
  return surface.pixels + y * surface.RowStride();
}

// Sets `count` bytes from `at`. Short runs, the common ones, are written with two overlapping
// stores of a repeated byte instead of a call.
void Fill(uint8_t* at, size_t count, uint8_t colour) {
  const uint64_t pattern = colour * 0x0101010101010101ull;
  if (count >= 8) {
    if (count > 32) {
      std::memset(at, colour, count);
      return;
    }
    const size_t half = count > 16 ? 8 : 0;  // 17 to 32 bytes take four stores
    std::memcpy(at, &pattern, 8);
    std::memcpy(at + half, &pattern, 8);
    std::memcpy(at + count - 8 - half, &pattern, 8);
    std::memcpy(at + count - 8, &pattern, 8);
  } else if (count >= 4) {
    const auto word = static_cast<uint32_t>(pattern);
    std::memcpy(at, &word, 4);
    std::memcpy(at + count - 4, &word, 4);
  } else {
    at[0] = colour;
    at[count / 2] = colour;
    at[count - 1] = colour;
  }
}

// Fills x from first to last (first <= last) of a row, both on the surface.
void FillRun(uint8_t* row, Wide first, Wide last, uint8_t colour) {
  Fill(row + first, static_cast<size_t>(last - first + 1), colour);
}

#if defined(__SSE2__) || defined(__wasm_simd128__)
constexpr Wide kShortRun = 16;

// Sixteen set bytes, then sixteen clear ones: the 16 bytes from 16 - n select the first n lanes.
constexpr std::array<int8_t, 2 * kShortRun> kLaneSelect = [] {
  std::array<int8_t, 2 * kShortRun> select{};
  for (size_t lane = 0; lane < kShortRun; ++lane) select[lane] = -1;
  return select;
}();

// Sets the first `count` (at most 16) of the 16 bytes from `at`, none when count <= 0, by
// rewriting all 16, the others with the values they hold: a short span without a branch on its
// length. The 16 bytes must lie in the surface's memory.
void BlendShortRun(uint8_t* at, Wide count, uint8_t colour) {
  using Bytes = int8_t __attribute__((vector_size(kShortRun)));
  const Wide lanes = std::max<Wide>(count, 0);
  Bytes set;
  std::memcpy(&set, kLaneSelect.data() + kShortRun - lanes, sizeof set);
  Bytes bytes;
  std::memcpy(&bytes, at, sizeof bytes);
  bytes = (bytes & ~set) | (static_cast<int8_t>(colour) & set);
  std::memcpy(at, &bytes, sizeof bytes);
}

// Fills `count` bytes from `at` (at least one); short runs through the blend.
void FillBlended(uint8_t* at, Wide count, uint8_t colour) {
  if (count <= kShortRun) {
    BlendShortRun(at, count, colour);
  } else {
    Fill(at, static_cast<size_t>(count), colour);
  }
}
constexpr bool kCanBlend = true;
#else
constexpr Wide kShortRun = 0;
constexpr bool kCanBlend = false;
void FillBlended(uint8_t* at, Wide count, uint8_t colour) {
  if (count > 0) Fill(at, static_cast<size_t>(count), colour);
}
#endif

// Fills x from x1 to x2 (x1 <= x2) on row y, whatever part of it lies on the surface.
void FillSpan(const Surface& surface, Wide y, Wide x1, Wide x2, uint8_t colour) {
  if (y < 0 || y >= surface.height) return;
  const Wide first = std::max<Wide>(x1, 0);
  const Wide last = std::min<Wide>(x2, surface.width - 1);
  if (first <= last) FillRun(RowAt(surface, y), first, last, colour);
}

void FillColumn(const Surface& surface, Wide x, Wide y1, Wide y2, uint8_t colour) {
  if (x < 0 || x >= surface.width) return;
  const Wide first = std::max<Wide>(y1, 0);
  const Wide last = std::min<Wide>(y2, surface.height - 1);
  uint8_t* pixel = RowAt(surface, first) + x;
  for (Wide y = first; y <= last; ++y, pixel += surface.RowStride()) *pixel = colour;
}

// The Bresenham steps of a sloped line from a pixel on the surface: `count` pixels, each one major
// step after the previous one, with a minor step too whenever the residue reaches twice the
// length.
struct LineWalk {
  Wide index = 0;
  Wide count = 0;
  Wide major_step = 0;
  Wide minor_step = 0;
  Wide residue = 0;
  Wide twice_rise = 0;
  Wide twice_length = 0;
};

// Steep lines and triangle edges shorter than this are walked in fixed point; longer ones, which on
// a screen only reach far off it, exactly by their remainders.
constexpr Wide kFixedPointLengthLimit = 1024;
constexpr int kReciprocalExtraBits = 10;

// ceil(2^(32 + extra) / length) for each length below the limit, so that a slope in 32-bit fixed
// point takes a multiply, not a division.
constexpr std::array<uint64_t, kFixedPointLengthLimit> kReciprocals = [] {
  std::array<uint64_t, kFixedPointLengthLimit> table{};
  for (uint64_t length = 1; length < table.size(); ++length) {
    table[length] = ((uint64_t{1} << (32 + kReciprocalExtraBits)) + length - 1) / length;
  }
  return table;
}();

// Sets `count` pixels (at least one), pixel t at index(t), four a round. The last round ends on the
// last pixel and may set again some pixels of the round before, which is harmless since they get
// the same colour; a short line repeats its own pixels instead of reaching back before its start.
template <typename Index>
void SetPixels(uint8_t* pixels, Wide count, Index index, uint8_t colour) {
  Wide round = 0;
  for (; round + 4 < count; round += 4) {
    pixels[index(round)] = colour;
    pixels[index(round + 1)] = colour;
    pixels[index(round + 2)] = colour;
    pixels[index(round + 3)] = colour;
  }
  const Wide last = count - 1;
  pixels[index(std::max<Wide>(last - 3, 0))] = colour;
  pixels[index(std::max<Wide>(last - 2, 0))] = colour;
  pixels[index(std::max<Wide>(last - 1, 0))] = colour;
  pixels[index(last)] = colour;
}

// After t steps the minor offset is floor(u(t)), u(t) = (residue + 2 t rise) / (2 length), whose
// fraction is a multiple of 1 / (2 length). In 32-bit fixed point u is rounded up at the start and
// in the slope, each by less than 2 units, so after t steps it is at most 2 (t + 1) units above
// u(t): less than 2^31 / length, never enough to reach the next integer.
struct FixedOffset {
  uint64_t start = 0;
  uint64_t slope = 0;

  FixedOffset(Wide residue, Wide rise, Wide length) {
    const uint64_t reciprocal = kReciprocals[static_cast<size_t>(length)];
    constexpr uint64_t kRoundUp = (uint64_t{1} << kReciprocalExtraBits) - 1;
    slope = (static_cast<uint64_t>(rise) * reciprocal + kRoundUp) >> kReciprocalExtraBits;
    start = (static_cast<uint64_t>(residue) * reciprocal + 2 * kRoundUp + 1) >>
            (kReciprocalExtraBits + 1);
  }
};

// For a steep line, whose minor step is one pixel, the pixel's index itself is kept in fixed
// point: index + u(t) for a step right, and for a step left index + 1 - u(t) lowered by one more
// unit, whose floor is index - floor(u(t)) since the fraction of u is at most 1 - 1 / (2 length).
// A pixel then costs a shift and an add. Indices below 2^32 and lengths below the limit keep every
// value in 64 bits.
void WalkSteepFixedPoint(uint8_t* pixels, Wide first_index, Wide count, Wide major_step, bool right,
                         FixedOffset offset, uint8_t colour) {
  constexpr uint64_t kOne = uint64_t{1} << 32;
  // Unsigned arithmetic wraps, so the negative steps need no casts; every sum is an index.
  const auto index = static_cast<uint64_t>(first_index);
  const auto major = static_cast<uint64_t>(major_step);
  const uint64_t fixed = index * kOne + (right ? offset.start : kOne - offset.start - 1);
  const uint64_t step = major * kOne + (right ? offset.slope : 0 - offset.slope);
  const auto pixel = [&](Wide t) { return (fixed + static_cast<uint64_t>(t) * step) >> 32; };
  SetPixels(pixels, count, pixel, colour);
}

// Any line below the length limit: each pixel's index from its step and its minor offset, with no
// state carried from pixel to pixel but u, so the stores do not wait on each other.
void WalkFixedPoint(uint8_t* pixels, Wide first_index, Wide count, Wide major_step, Wide minor_step,
                    FixedOffset offset, uint8_t colour) {
  const auto pixel = [&](Wide t) {
    const uint64_t u = offset.start + static_cast<uint64_t>(t) * offset.slope;
    return first_index + t * major_step + static_cast<Wide>(u >> 32) * minor_step;
  };
  SetPixels(pixels, count, pixel, colour);
}

// The walk for lines of any length: both next residues are formed at each pixel and one is picked.
void WalkResidue(uint8_t* pixels, const LineWalk& walk, uint8_t colour) {
  const Wide excess = walk.twice_rise - walk.twice_length;
  const Wide diagonal_step = walk.major_step + walk.minor_step;
  Wide index = walk.index;
  Wide residue = walk.residue;
  for (Wide step = 0; step < walk.count; ++step) {
    pixels[index] = colour;
    const Wide stepped = residue + excess;
    const bool minor = stepped >= 0;
    residue = minor ? stepped : residue + walk.twice_rise;
    index += minor ? diagonal_step : walk.major_step;
  }
}

// Whether every pixel index of the surface fits the 32 integer bits of the fixed-point walks.
bool FixedPointIndices(const Surface& surface) {
  return Wide{surface.RowStride()} * surface.height <= (Wide{1} << 32);
}

// Lines of the sizes a screen shows in fixed point (a steep one by its index alone), longer ones by
// their remainders: the walk by remainders carries the residue from pixel to pixel and its minor
// step is as likely as not, which measured slower on both screens and reliefs.
void Walk(const Surface& surface, const LineWalk& walk, uint8_t colour) {
  uint8_t* const pixels = surface.pixels;
  if (walk.twice_length >= 2 * kFixedPointLengthLimit) {
    WalkResidue(pixels, walk, colour);
    return;
  }
  const FixedOffset offset(walk.residue, walk.twice_rise / 2, walk.twice_length / 2);
  const bool steep = walk.minor_step == 1 || walk.minor_step == -1;
  if (steep && FixedPointIndices(surface)) {
    WalkSteepFixedPoint(pixels, walk.index, walk.count, walk.major_step, walk.minor_step == 1,
                        offset, colour);
  } else {
    WalkFixedPoint(pixels, walk.index, walk.count, walk.major_step, walk.minor_step, offset,
                   colour);
  }
}

// One axis of a sloped line: where it starts, which way it steps, the surface's extent along it
// and how far a pixel index moves for one step.
struct Axis {
  Wide start = 0;
  Wide direction = 1;
  Wide size = 0;
  Wide stride = 0;

  // The steps t (0 to length) whose coordinate start + direction * t lies on the surface.
  void Visible(Wide length, Wide& first, Wide& last) const {
    const Wide low = direction > 0 ? -start : start - (size - 1);
    const Wide high = direction > 0 ? size - 1 - start : start;
    first = std::max<Wide>(low, 0);
    last = std::min(high, length);
  }
};

// A line of `length` steps along `major` and `rise` (0 < rise <= length) along `minor`. After i
// major steps the minor offset is k(i) = floor((2 i rise + length - 1) / (2 length)): the nearest
// to i rise / length, halves down. The residue r = 2 i rise + length - 1 - 2 length k(i) lies in
// [0, 2 length), so the walk can start at any step with exact state. False when no step is on the
// surface.
bool ClippedWalk(Axis major, Axis minor, Wide length, Wide rise, LineWalk& walk) {
  Wide first = 0;
  Wide last = 0;
  major.Visible(length, first, last);
  Wide low_offset = 0;
  Wide high_offset = 0;
  minor.Visible(rise, low_offset, high_offset);
  if (first > last || low_offset > high_offset) return false;
  first = std::max(first, CeilDiv(2 * length * low_offset - length + 1, 2 * rise));
  last = std::min(last, FloorDiv(2 * length * high_offset + length, 2 * rise));
  if (first > last) return false;
  const Wide numerator = 2 * first * rise + length - 1;
  const Wide offset = FloorDiv(numerator, 2 * length);
  walk.index = (major.start + major.direction * first) * major.stride +
               (minor.start + minor.direction * offset) * minor.stride;
  walk.count = last - first + 1;
  walk.major_step = major.direction * major.stride;
  walk.minor_step = minor.direction * minor.stride;
  walk.residue = numerator - 2 * length * offset;
  walk.twice_rise = 2 * rise;
  walk.twice_length = 2 * length;
  return true;
}

// A sloped line with an end point off the surface.
bool ClippedWalk(const Surface& surface, Point from, Point to, LineWalk& walk) {
  const Wide dx = Wide{to.x} - from.x;
  const Wide dy = Wide{to.y} - from.y;
  Axis major{from.x, dx > 0 ? 1 : -1, surface.width, 1};
  Axis minor{from.y, dy > 0 ? 1 : -1, surface.height, surface.RowStride()};
  Wide length = dx > 0 ? dx : -dx;
  Wide rise = dy > 0 ? dy : -dy;
  if (length < rise) {
    std::swap(major, minor);
    std::swap(length, rise);
  }
  return ClippedWalk(major, minor, length, rise, walk);
}

// A line that is not horizontal, with both end points on the surface: from step 0, where the
// minor offset is 0 and the residue length - 1.
LineWalk WholeWalk(const Surface& surface, Point from, Point to) {
  const Wide dx = Wide{to.x} - from.x;
  const Wide dy = Wide{to.y} - from.y;
  const Wide width = dx > 0 ? dx : -dx;
  const Wide height = dy > 0 ? dy : -dy;
  const bool steep = height > width;  // a vertical line too: steep without a rise
  const Wide x_step = dx > 0 ? 1 : -1;
  const Wide y_step = dy > 0 ? surface.RowStride() : -Wide{surface.RowStride()};
  const Wide length = steep ? height : width;
  LineWalk walk;
  walk.index = Wide{from.y} * surface.RowStride() + from.x;
  walk.count = length + 1;
  walk.major_step = steep ? y_step : x_step;
  walk.minor_step = steep ? x_step : y_step;
  walk.residue = length - 1;
  walk.twice_rise = 2 * (steep ? width : height);
  walk.twice_length = 2 * length;
  return walk;
}

// floor(dividend / divisor) and what remains, in [0, divisor); the divisor is positive. Edges
// steeper than one pixel per row need no division.
void DivideFloor(Wide dividend, Wide divisor, Wide& quotient, Wide& remainder) {
  if (dividend >= 0 && dividend < divisor) {
    quotient = 0;
  } else if (dividend < 0 && dividend >= -divisor) {
    quotient = -1;
  } else {
    quotient = FloorDiv(dividend, divisor);
  }
  remainder = dividend - quotient * divisor;
}

// One side of a triangle's span, row after row, along the edge from `upper` to `lower` (upper.y <
// lower.y): the ceiling of the edge's x on each row for a left side, its floor for a right side.
// Both are upper.x + floor(n / dy) with n = dx (y - upper.y), plus dy - 1 for the ceiling; n grows
// by dx a row, so the quotient and remainder move on with an add and a compare. Exact for any edge.
class ExactSide {
 public:
  ExactSide(Point upper, Point lower, Wide y, bool left) : height_(Wide{lower.y} - upper.y) {
    const Wide run = Wide{lower.x} - upper.x;
    DivideFloor(run, height_, step_, step_remainder_);
    DivideFloor(run * (y - upper.y) + (left ? height_ - 1 : 0), height_, x_, remainder_);
    x_ += upper.x;
  }

  Wide x() const { return x_; }

  // Without a branch, as the carry is as likely as not on a sloped edge; both next remainders are
  // formed at once and one is picked, so each row waits for an add and a select only.
  void NextRow() {
    const Wide stepped = remainder_ + step_remainder_ - height_;
    const bool carry = AsLikelyAsNot(stepped >= 0);
    remainder_ = carry ? stepped : remainder_ + step_remainder_;
    x_ += step_ + Wide{carry};
  }

 private:
  Wide height_;
  Wide step_ = 0;
  Wide step_remainder_ = 0;
  Wide x_ = 0;
  Wide remainder_ = 0;
};

// The same side for an edge of fewer than 1024 rows and 65536 columns, as the edges of a relief at
// the usual scales are, in 32-bit fixed point: a row costs an add. The offset
// floor((dx t + rounding) / dy) has a fraction that is a multiple of 1 / dy; the start (0, or
// (dy - 1) / dy for the ceiling) and the slope dx / dy are rounded up by less than 2 and 65 units,
// so after t <= dy rows the value is less than 2 + 65 dy units too high, far below 2^32 / dy: the
// floor is exact.
class FixedSide {
 public:
  static bool Fits(Point upper, Point lower) {
    return Wide{lower.y} - upper.y < kFixedPointLengthLimit &&
           std::abs(Wide{lower.x} - upper.x) < (Wide{1} << 16);
  }

  FixedSide(Point upper, Point lower, Wide y, bool left) {
    const Wide height = Wide{lower.y} - upper.y;
    const Wide run = Wide{lower.x} - upper.x;
    const auto reciprocal = static_cast<Wide>(kReciprocals[static_cast<size_t>(height)]);
    // The reciprocal is rounded up; for a negative run one less rounds the product up.
    step_ = ShiftUp(run * (run >= 0 ? reciprocal : reciprocal - 1));
    const Wide rounding = ShiftUp((height - 1) * reciprocal) & -Wide{left};
    fixed_ = Wide{upper.x} * kOne + rounding + (y - upper.y) * step_;
  }

  Wide x() const { return fixed_ >> 32; }
  void NextRow() { fixed_ += step_; }

 private:
  static constexpr Wide kOne = Wide{1} << 32;

  // From 32 + extra to 32 fraction bits, rounding up (>> rounds toward minus infinity).
  static Wide ShiftUp(Wide value) {
    return (value + (Wide{1} << kReciprocalExtraBits) - 1) >> kReciprocalExtraBits;
  }

  Wide step_ = 0;
  Wide fixed_ = 0;
};

// How a triangle's spans are written: clipped to the width, or wholly on it, where a short span is
// blended into the 16 bytes from its start when those lie on the surface's memory for every row.
enum class Spans { kClipped, kInside, kInsideBlended };

// Fills `count` rows from `row` between two sides, and leaves the sides at the row after them.
// The sides are copied into locals for the loop: the fill's byte stores could alias anything
// reached through a reference, so only locals stay in registers while it writes.
template <typename Side, Spans kSpans>
void FillRows(uint8_t* row, Wide count, Wide stride, Wide right_edge, Side& left_side,
              Side& right_side, uint8_t colour) {
  Side left = left_side;
  Side right = right_side;
  for (; count > 0; --count, row += stride) {
    Wide low = left.x();
    Wide high = right.x();
    if constexpr (kSpans == Spans::kClipped) {
      low = std::max<Wide>(low, 0);
      high = std::min(high, right_edge);
    }
    if constexpr (kSpans == Spans::kInsideBlended) {
      FillBlended(row + low, high - low + 1, colour);
    } else if (low <= high) {
      FillRun(row, low, high, colour);
    }
    left.NextRow();
    right.NextRow();
  }
  left_side = left;
  right_side = right;
}

// Fills the rows first to last of a triangle with its corners sorted by row. The long edge from the
// top to the bottom corner bounds one side of every row; the upper short edge bounds the other
// side down to the middle corner's row, the lower one below it (a flat top has only the lower
// one). Spans are clipped to the width only when the triangle reaches past it.
template <typename Side, Spans kSpans>
void FillBetween(const Surface& surface, Point top, Point middle, Point bottom, Wide first,
                 Wide last, bool middle_on_left, uint8_t colour) {
  Side long_side(top, bottom, first, !middle_on_left);
  const Wide upper_last = std::min(top.y < middle.y ? Wide{middle.y} : Wide{middle.y} - 1, last);
  const Wide stride = surface.RowStride();
  const Wide right_edge = surface.width - 1;
  const auto fill_part = [&](Side short_side, Wide part_first, Wide part_last) {
    FillRows<Side, kSpans>(RowAt(surface, part_first), part_last - part_first + 1, stride,
                           right_edge, middle_on_left ? short_side : long_side,
                           middle_on_left ? long_side : short_side, colour);
  };
  if (first <= upper_last) fill_part(Side(top, middle, first, middle_on_left), first, upper_last);
  const Wide lower_first = std::max(first, upper_last + 1);
  if (lower_first <= last) {
    fill_part(Side(middle, bottom, lower_first, middle_on_left), lower_first, last);
  }
}

// Whether the 16 bytes from the widest span start of every row down to `last` lie on the surface's
// memory.
bool BlendFits(const Surface& surface, Wide last, Wide right_most) {
  return last * surface.RowStride() + right_most + kShortRun <=
         Wide{surface.height - 1} * surface.RowStride() + surface.width;
}

template <typename Side>
void FillBetween(const Surface& surface, Point top, Point middle, Point bottom, Wide first,
                 Wide last, bool middle_on_left, uint8_t colour) {
  const Wide right_most = std::max({top.x, middle.x, bottom.x});
  const bool inside = std::min({top.x, middle.x, bottom.x}) >= 0 && right_most < surface.width;
  if (!inside) {
    FillBetween<Side, Spans::kClipped>(surface, top, middle, bottom, first, last, middle_on_left,
                                       colour);
  } else if (kCanBlend && BlendFits(surface, last, right_most)) {
    FillBetween<Side, Spans::kInsideBlended>(surface, top, middle, bottom, first, last,
                                             middle_on_left, colour);
  } else {
    FillBetween<Side, Spans::kInside>(surface, top, middle, bottom, first, last, middle_on_left,
                                      colour);
  }
}

Wide Cross(Point a, Point b, Point c) {
  return (Wide{b.x} - a.x) * (Wide{c.y} - a.y) - (Wide{b.y} - a.y) * (Wide{c.x} - a.x);
}

// Font units to pixels at a stroked-text size, rounded to nearest.
constexpr Wide kStrokeUnitsPerPixelAtSize1 = 5;
constexpr int kStrokeCellAboveCaps = 15;  // font units between the cell's top and the capitals

Wide StrokeUnitsToPixels(Wide units, int size) {
  return FloorDiv(2 * units * size + kStrokeUnitsPerPixelAtSize1, 2 * kStrokeUnitsPerPixelAtSize1);
}

const fonts::StrokeGlyph* StrokeGlyphFor(char character) {
  const int index = static_cast<uint8_t>(character) - fonts::kStrokeFirstCode;
  if (index < 0 || index >= fonts::kStrokeGlyphCount) return nullptr;
  return &fonts::kStrokeGlyphs[index];
}

}  // namespace

// One walk for every sloped line, so that it is inlined once.
void DrawLine(const Surface& surface, Point from, Point to, uint8_t colour) {
  LineWalk walk;
  if (OnSurface(surface, from) && OnSurface(surface, to) && surface.pixels != nullptr) {
    if (from.y == to.y) {
      FillRun(RowAt(surface, from.y), std::min(from.x, to.x), std::max(from.x, to.x), colour);
      return;
    }
    walk = WholeWalk(surface, from, to);
  } else {
    if (IsEmpty(surface) || BeyondOneEdge(surface, from, to)) return;
    if (from.y == to.y) {
      FillSpan(surface, from.y, std::min(from.x, to.x), std::max(from.x, to.x), colour);
      return;
    }
    if (from.x == to.x) {
      FillColumn(surface, from.x, std::min(from.y, to.y), std::max(from.y, to.y), colour);
      return;
    }
    if (!ClippedWalk(surface, from, to, walk)) return;
  }
  Walk(surface, walk, colour);
}

void FillRect(const Surface& surface, Point corner1, Point corner2, uint8_t colour) {
  if (IsEmpty(surface)) return;
  const Wide top = std::max(std::min(corner1.y, corner2.y), 0);
  const Wide bottom = std::min(std::max(corner1.y, corner2.y), surface.height - 1);
  const Wide left = std::min(corner1.x, corner2.x);
  const Wide right = std::max(corner1.x, corner2.x);
  for (Wide y = top; y <= bottom; ++y) FillSpan(surface, y, left, right, colour);
}

// The corners are sorted by row. On any row the edge functions of the two edges that do not bound
// it bound the span no tighter, so filling between the bounding ones fills exactly the pixels
// where all three are non-negative.
void FillTriangle(const Surface& surface, Point a, Point b, Point c, uint8_t colour) {
  if (IsEmpty(surface)) return;
  if (a.y > b.y) std::swap(a, b);
  if (b.y > c.y) std::swap(b, c);
  if (a.y > b.y) std::swap(a, b);
  const Wide area = Cross(a, b, c);
  if (area == 0) return;
  const Wide first = std::max<Wide>(a.y, 0);
  const Wide last = std::min<Wide>(c.y, surface.height - 1);
  if (first > last) return;
  if (std::max({a.x, b.x, c.x}) < 0 || std::min({a.x, b.x, c.x}) >= surface.width) return;
  const bool middle_on_left = area < 0;
  if (FixedSide::Fits(a, c) && FixedSide::Fits(a, b) && FixedSide::Fits(b, c)) {
    FillBetween<FixedSide>(surface, a, b, c, first, last, middle_on_left, colour);
  } else {
    FillBetween<ExactSide>(surface, a, b, c, first, last, middle_on_left, colour);
  }
}

void DrawGlyph(const Surface& surface, Point at, std::span<const uint8_t> rows, int magnify,
               uint8_t colour) {
  if (IsEmpty(surface) || magnify < 1) return;
  const Wide block = magnify;
  const Wide right = Wide{at.x} + 8 * block - 1;
  const Wide bottom = Wide{at.y} + static_cast<Wide>(rows.size()) * block - 1;
  if (right < 0 || bottom < 0 || at.x >= surface.width || at.y >= surface.height) return;
  for (size_t row = 0; row < rows.size(); ++row) {
    const Wide y = Wide{at.y} + static_cast<Wide>(row) * block;
    for (int column = 0; column < 8; ++column) {
      if ((rows[row] & (0x80 >> column)) == 0) continue;
      const Wide x = Wide{at.x} + column * block;
      for (Wide line = y; line < y + block; ++line)
        FillSpan(surface, line, x, x + block - 1, colour);
    }
  }
}

void DrawStrokedText(const Surface& surface, Point at, std::string_view text, int size,
                     uint8_t colour) {
  const int cell_top = fonts::kStrokeCapTop - kStrokeCellAboveCaps;
  Wide pen = 0;  // font units from at.x to the current glyph's left edge
  for (const char character : text) {
    const fonts::StrokeGlyph* glyph = StrokeGlyphFor(character);
    if (glyph == nullptr) continue;
    Point previous;
    for (int index = 0; index < glyph->point_count; ++index) {
      const fonts::StrokePoint& point = fonts::kStrokePoints[glyph->first_point + index];
      const Point current{
          static_cast<int>(at.x + StrokeUnitsToPixels(pen + point.x - glyph->left, size)),
          static_cast<int>(at.y + StrokeUnitsToPixels(point.y - cell_top, size))};
      if (point.pen_down) DrawLine(surface, previous, current, colour);
      previous = current;
    }
    pen += glyph->right - glyph->left;
  }
}

int StrokedTextWidth(std::string_view text, int size) {
  Wide units = 0;
  for (const char character : text) {
    if (const fonts::StrokeGlyph* glyph = StrokeGlyphFor(character)) {
      units += glyph->right - glyph->left;
    }
  }
  return static_cast<int>(StrokeUnitsToPixels(units, size));
}

}  // namespace raster
