// Pixel-exact drawing into an 8-bit surface: lines, filled rectangles and triangles, bitmap glyphs
// and stroked text, each clipped to the surface before it loops, so that the cost follows the
// pixels on the surface however far off it the shape reaches. Knows nothing of screens or hosts.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace raster {

// Rows of `width` colour indices, top row first, each `stride` indices after the one before (at
// least width; 0 means width).
struct Surface {
  int width = 0;
  int height = 0;
  uint8_t* pixels = nullptr;
  int stride = 0;

  int RowStride() const { return stride > 0 ? stride : width; }
};

struct Point {
  int x = 0;
  int y = 0;
};

// Coordinates may lie anywhere within +-(1 << 28); the shapes are exact over that whole range.

// Bresenham from `from` to `to`, both end points drawn. At each step along the longer axis the
// other coordinate is the nearest one to the ideal line, halves rounded toward `from`. Clipping
// never changes which pixels of the unclipped line are drawn.
void DrawLine(const Surface& surface, Point from, Point to, uint8_t colour);

// The rectangle with these corners, edges included, in any corner order.
void FillRect(const Surface& surface, Point corner1, Point corner2, uint8_t colour);

// Every pixel whose centre, the integer point (x, y), lies inside the triangle or on its edges;
// a triangle of zero area fills nothing.
void FillTriangle(const Surface& surface, Point a, Point b, Point c, uint8_t colour);

// A glyph 8 pixels wide, one byte per row (bit 7 leftmost), its top-left corner at `at`, each
// pixel magnified to a `magnify` x `magnify` block. Only the glyph's set pixels are written.
void DrawGlyph(const Surface& surface, Point at, std::span<const uint8_t> rows, int magnify,
               uint8_t colour);

// Text in the stroked font at a size of 1 or more: lines between the glyphs' points, size / 5
// pixels per font unit, the text cell's top-left corner at `at` (the capitals start 3 x size pixels
// below its top). Characters the font lacks are skipped.
void DrawStrokedText(const Surface& surface, Point at, std::string_view text, int size,
                     uint8_t colour);

// How far the stroked text advances, in pixels, at this size.
int StrokedTextWidth(std::string_view text, int size);

}  // namespace raster
