// The icon: two hills on a transparent background, the taller one behind, each filled with the
// program's height bands (green, light green, yellow, light red, as its filled triangles are) and
// its right-hand slope in shadow, with a dark outline that keeps them apart from any background.
// From 48 pixels up, where there is room, thin darker lines across the slopes (the band limits and
// lines down from the peak) recall the program's grid of triangles.
//
// The shapes are laid out on a 16 x 16 grid and drawn for each size, not scaled from one picture:
// the foot of the hills, the band limits and the outline's width fall on whole pixels of the
// size drawn, and the peaks on the middle of a pixel column, so that 16 and 24 pixels keep crisp
// bands and a one-pixel outline instead of blur.
#include "icon_design.h"

#include <algorithm>
#include <cmath>

#include "coverage_canvas.h"

namespace {

struct Hill {
  double left, peak_x, peak_y, right;  // on the 16 x 16 grid; the foot is the same for both
  double ridge_foot_x;                 // where the line between light and shadow meets the foot
};

constexpr double kFootY = 15;
constexpr Hill kBackHill = {0, 5.5, 1.5, 12, 7};
constexpr Hill kFrontHill = {5.5, 11.5, 5.5, 16, 12.5};

// The program's band colours (its 16-colour palette) from the foot up, and the limits between
// them, in grid rows.
constexpr Colour kBands[] = {
    {0x00, 0xAA, 0x00}, {0x55, 0xFF, 0x55}, {0xFF, 0xFF, 0x55}, {0xFF, 0x55, 0x55}};
constexpr double kBandTops[] = {11.5, 8.5, 4.5};
constexpr Colour kOutline = {0x10, 0x24, 0x10};

Colour Shaded(Colour c) {
  auto darker = [](uint8_t v) { return static_cast<uint8_t>(v * 3 / 4); };
  return {darker(c.red), darker(c.green), darker(c.blue)};
}

class Layout {
 public:
  explicit Layout(int size) : unit_(size / 16.0) {}
  double Edge(double grid) const { return std::round(grid * unit_); }
  double Middle(double grid) const { return std::floor(grid * unit_) + 0.5; }
  double Length(double grid) const { return grid * unit_; }

 private:
  double unit_;
};

// From this size up the slopes carry the grid lines.
constexpr int kSmallestWithGrid = 48;
// Where the grid's lines from the peak meet the foot, as parts of the way from left to right.
constexpr double kGridFeet[] = {0.25, 0.75};

double DistanceToLine(Point a, Point b, Point p) {
  return std::abs((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) /
         std::hypot(b.x - a.x, b.y - a.y);
}

void AddHill(CoverageCanvas& canvas, const Layout& layout, const Hill& hill, double outline,
             double grid_width) {
  const double foot = layout.Edge(kFootY);
  const Triangle outer = {Point{layout.Edge(hill.left), foot},
                          Point{layout.Middle(hill.peak_x), layout.Edge(hill.peak_y)},
                          Point{layout.Edge(hill.right), foot}};
  const Point peak = outer[1];
  const Point ridge_foot = {layout.Length(hill.ridge_foot_x), foot};
  double band_tops[3];
  for (int i = 0; i < 3; ++i) band_tops[i] = layout.Edge(kBandTops[i]);
  Point grid_feet[2];
  for (int i = 0; i < 2; ++i) {
    grid_feet[i] = {outer[0].x + (outer[2].x - outer[0].x) * kGridFeet[i], foot};
  }
  canvas.AddLayer(Inset(outer, outline), [=](Point p) {
    int band = 0;
    while (band < 3 && p.y < band_tops[band]) ++band;
    bool in_shadow =
        (ridge_foot.x - peak.x) * (p.y - peak.y) - (ridge_foot.y - peak.y) * (p.x - peak.x) < 0;
    Colour colour = in_shadow ? Shaded(kBands[band]) : kBands[band];
    bool on_grid = false;
    for (double top : band_tops) on_grid = on_grid || std::abs(p.y - top) < grid_width / 2;
    for (Point grid_foot : grid_feet) {
      on_grid = on_grid || DistanceToLine(peak, grid_foot, p) < grid_width / 2;
    }
    return on_grid ? Shaded(Shaded(colour)) : colour;
  });
  canvas.AddLayer(outer, [](Point) { return kOutline; });
}

}  // namespace

RgbaImage DrawIcon(int size) {
  const Layout layout(size);
  const double outline = std::max(1.0, std::round(size / 22.0));
  const double grid_width = size >= kSmallestWithGrid ? std::max(1.0, std::round(outline / 2)) : 0;
  CoverageCanvas canvas;
  AddHill(canvas, layout, kFrontHill, outline, grid_width);
  AddHill(canvas, layout, kBackHill, outline, grid_width);
  return canvas.Render(size, size <= 64 ? 16 : 6);
}
