// The relief renderer. It walks the interior column by column from the anchor vertex (43, 43),
// stepping from each vertex to the next by height differences alone, stores where each vertex
// was drawn, and draws its edges (wireframe) or its two triangles (polygons), coloured by height
// band. All coordinate arithmetic is signed 16-bit and wraps.
#include "render/relief_renderer.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "platform/graph.h"
#include "platform/int16.h"

namespace {

// Where the three neighbours toward the ring lie, seen from a vertex at (x, y) of height h:
// (r - 1, c) "row", (r - 1, c - 1) "diagonal" and (r, c - 1) "column".
struct Neighbours {
  int16_t row_height;
  int16_t diagonal_height;
  int16_t column_height;
  PointType row;
  PointType diagonal;
  PointType column;
};

int16_t Offset(int16_t base, long long scale, long long units) {
  return Wrap16(base + scale * units);
}

Neighbours NeighboursOf(const Relief& relief, int r, int c, PointType at, int16_t scale) {
  Neighbours n{};
  n.row_height = relief(r - 1, c).H;
  n.diagonal_height = relief(r - 1, c - 1).H;
  n.column_height = relief(r, c - 1).H;
  const long long h = relief(r, c).H;
  n.row = {Offset(at.x, scale, -5), Offset(at.y, scale, h - n.row_height)};
  n.diagonal = {Offset(at.x, scale, -7), Offset(at.y, scale, h + 2 - n.diagonal_height)};
  n.column = {Offset(at.x, scale, -2), Offset(at.y, scale, h + 2 - n.column_height)};
  return n;
}

// Vertex (43, c - 1), where the next column starts, from vertex (43, c).
PointType NextColumnStart(const Relief& relief, int c, PointType start, int16_t scale) {
  const long long rise = relief(LastInterior, c).H + 2 - relief(LastInterior, c - 1).H;
  return {Offset(start.x, scale, -2), Offset(start.y, scale, rise)};
}

void DrawEdges(PointType at, int16_t h, const Neighbours& n, int16_t scale) {
  if (n.row_height != NoHeight) {
    BandColor(false, h, n.row_height, 0, scale);
    Line(at.x, at.y, n.row.x, n.row.y);
  }
  if (n.diagonal_height != NoHeight) {
    BandColor(false, h, n.diagonal_height, 0, scale);
    Line(at.x, at.y, n.diagonal.x, n.diagonal.y);
  }
  if (n.column_height != NoHeight) {
    BandColor(false, h, n.column_height, 0, scale);
    Line(at.x, at.y, n.column.x, n.column.y);
  }
}

// The cell toward the ring, split along the diagonal: (r, c), (r - 1, c), (r - 1, c - 1) first,
// then (r, c), (r - 1, c - 1), (r, c - 1).
void DrawTriangles(PointType at, int16_t h, const Neighbours& n, int16_t scale) {
  if (n.row_height != NoHeight && n.diagonal_height != NoHeight) {
    BandColor(true, h, n.row_height, n.diagonal_height, scale);
    const PointType triangle[3] = {at, n.row, n.diagonal};
    FillPoly(3, triangle);
  }
  if (n.diagonal_height != NoHeight && n.column_height != NoHeight) {
    BandColor(true, h, n.diagonal_height, n.column_height, scale);
    const PointType triangle[3] = {at, n.diagonal, n.column};
    FillPoly(3, triangle);
  }
}

// Bands of 30 height units, truncated toward zero: band 0 (-29 to 29) green, 1 light green,
// 2 yellow, 3 light red; every other band, the negative ones included, red (the last entry).
constexpr std::array<uint16_t, 5> kBandColours = {2, 10, 14, 12, 4};

// A lookup rather than branches: neighbouring edges fall in different bands without a pattern.
// A negative band, as an unsigned number, is beyond the last entry too.
uint16_t ColourOfBand(int band) {
  return kBandColours[std::min(static_cast<size_t>(static_cast<unsigned>(band)), size_t{4})];
}

}  // namespace

void DrawRelief(int16_t originX, int16_t originY, int16_t scale, bool polygonMode, Relief& relief) {
  ClearDevice();
  SetColor(2);
  PointType column_start = {originX, originY};
  for (int c = LastInterior; c >= FirstInterior; --c) {
    PointType at = column_start;
    for (int r = LastInterior; r >= FirstInterior; --r) {
      ReliefPoint& point = relief(r, c);
      point.X = at.x;
      point.Y = at.y;
      const Neighbours n = NeighboursOf(relief, r, c, at, scale);
      if (polygonMode) {
        DrawTriangles(at, point.H, n, scale);
      } else {
        DrawEdges(at, point.H, n, scale);
      }
      at = n.row;
    }
    column_start = NextColumnStart(relief, c, column_start, scale);
  }
}

void BandColor(bool polygonMode, int16_t h1, int16_t h2, int16_t h3,
               [[maybe_unused]] int16_t scale) {
  // The program's own choice, not the maximum: when h1 exceeds h2, h3 is not looked at.
  const int16_t v = h1 > h2 ? h1 : (h3 > h2 ? h3 : h2);
  const uint16_t colour = ColourOfBand(v / 30);
  if (polygonMode) {
    SetColor(16);
    SetFillStyle(SolidFill, colour);
  } else {
    SetColor(colour);
  }
}
