// The rasteriser behind the graphics operations. Every shape is clipped to the surface before its
// loop: a line jumps its error term to the first step on the surface, a triangle walks only the
// rows and spans that lie on it. Coordinates are computed in 64 bits, so shapes that reach far off
// the surface stay exact.
#include "platform/raster.h"

#include <algorithm>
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

bool IsEmpty(Surface surface) {
  return surface.width <= 0 || surface.height <= 0 || surface.pixels == nullptr;
}

uint8_t* PixelAt(Surface surface, Wide x, Wide y) {
  return surface.pixels + (y * surface.width + x);
}

// Fills x from x1 to x2 (x1 <= x2) on row y, whatever part of it lies on the surface.
void FillSpan(Surface surface, Wide y, Wide x1, Wide x2, uint8_t colour) {
  if (y < 0 || y >= surface.height) return;
  const Wide first = std::max<Wide>(x1, 0);
  const Wide last = std::min<Wide>(x2, surface.width - 1);
  if (first > last) return;
  std::memset(PixelAt(surface, first, y), colour, static_cast<size_t>(last - first + 1));
}

void FillColumn(Surface surface, Wide x, Wide y1, Wide y2, uint8_t colour) {
  if (x < 0 || x >= surface.width) return;
  const Wide first = std::max<Wide>(y1, 0);
  const Wide last = std::min<Wide>(y2, surface.height - 1);
  for (Wide y = first; y <= last; ++y) *PixelAt(surface, x, y) = colour;
}

// One axis of a sloped line: where it starts, which way it steps, the surface's extent along it
// and how far a pixel pointer moves for one step.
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
// [0, 2 length), so the loop can start at any step with exact state.
void DrawSlopedLine(Surface surface, Axis major, Axis minor, Wide length, Wide rise,
                    uint8_t colour) {
  Wide first = 0;
  Wide last = 0;
  major.Visible(length, first, last);
  Wide low_offset = 0;
  Wide high_offset = 0;
  minor.Visible(rise, low_offset, high_offset);
  if (first > last || low_offset > high_offset) return;
  first = std::max(first, CeilDiv(2 * length * low_offset - length + 1, 2 * rise));
  last = std::min(last, FloorDiv(2 * length * high_offset + length, 2 * rise));
  if (first > last) return;

  const Wide numerator = 2 * first * rise + length - 1;
  const Wide offset = FloorDiv(numerator, 2 * length);
  Wide residue = numerator - 2 * length * offset;
  Wide index = (major.start + major.direction * first) * major.stride +
               (minor.start + minor.direction * offset) * minor.stride;
  const Wide major_step = major.direction * major.stride;
  const Wide minor_step = minor.direction * minor.stride;
  for (Wide step = first; step <= last; ++step) {
    surface.pixels[index] = colour;
    index += major_step;
    residue += 2 * rise;
    if (residue >= 2 * length) {
      residue -= 2 * length;
      index += minor_step;
    }
  }
}

// One edge of a triangle as its edge function E(x, y) = slope * x + (run * y + constant), which
// is 0 on the edge and positive on the triangle's side of it.
struct Edge {
  Wide slope = 0;
  Wide run = 0;
  Wide constant = 0;

  Edge(Point from, Point to)
      : slope(Wide{from.y} - to.y),
        run(Wide{to.x} - from.x),
        constant(-(Wide{to.x} - from.x) * from.y + (Wide{to.y} - from.y) * from.x) {}

  // Narrows [low, high] on row y to the x where E >= 0.
  void Clip(Wide y, Wide& low, Wide& high) const {
    const Wide rest = run * y + constant;
    if (slope > 0) low = std::max(low, CeilDiv(-rest, slope));
    if (slope < 0) high = std::min(high, FloorDiv(rest, -slope));
  }
};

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

void DrawLine(Surface surface, Point from, Point to, uint8_t colour) {
  if (IsEmpty(surface)) return;
  if (from.y == to.y) {
    FillSpan(surface, from.y, std::min(from.x, to.x), std::max(from.x, to.x), colour);
    return;
  }
  if (from.x == to.x) {
    FillColumn(surface, from.x, std::min(from.y, to.y), std::max(from.y, to.y), colour);
    return;
  }
  const Wide dx = Wide{to.x} - from.x;
  const Wide dy = Wide{to.y} - from.y;
  const Axis x_axis{from.x, dx > 0 ? 1 : -1, surface.width, 1};
  const Axis y_axis{from.y, dy > 0 ? 1 : -1, surface.height, surface.width};
  const Wide width = dx > 0 ? dx : -dx;
  const Wide height = dy > 0 ? dy : -dy;
  if (width >= height) {
    DrawSlopedLine(surface, x_axis, y_axis, width, height, colour);
  } else {
    DrawSlopedLine(surface, y_axis, x_axis, height, width, colour);
  }
}

void FillRect(Surface surface, Point corner1, Point corner2, uint8_t colour) {
  if (IsEmpty(surface)) return;
  const Wide top = std::max(std::min(corner1.y, corner2.y), 0);
  const Wide bottom = std::min(std::max(corner1.y, corner2.y), surface.height - 1);
  const Wide left = std::min(corner1.x, corner2.x);
  const Wide right = std::max(corner1.x, corner2.x);
  for (Wide y = top; y <= bottom; ++y) FillSpan(surface, y, left, right, colour);
}

void FillTriangle(Surface surface, Point a, Point b, Point c, uint8_t colour) {
  if (IsEmpty(surface)) return;
  const Wide area = Cross(a, b, c);
  if (area == 0) return;
  if (area < 0) std::swap(b, c);
  // A horizontal edge (slope 0) bounds only rows, and the row range below already holds it.
  const Edge edges[] = {Edge(a, b), Edge(b, c), Edge(c, a)};
  const Wide top = std::max({Wide{0}, Wide{std::min({a.y, b.y, c.y})}});
  const Wide bottom = std::min(Wide{surface.height} - 1, Wide{std::max({a.y, b.y, c.y})});
  for (Wide y = top; y <= bottom; ++y) {
    Wide low = 0;
    Wide high = surface.width - 1;
    for (const Edge& edge : edges) edge.Clip(y, low, high);
    if (low <= high) FillSpan(surface, y, low, high, colour);
  }
}

void DrawGlyph(Surface surface, Point at, std::span<const uint8_t> rows, int magnify,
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

void DrawStrokedText(Surface surface, Point at, std::string_view text, int size, uint8_t colour) {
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
