// Supersampled triangles: a sample point is inside when it lies on the inner side of all three
// edges, whichever way round the corners are given.
#include "coverage_canvas.h"

#include <cmath>

namespace {

double Cross(Point a, Point b, Point p) {
  return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

bool Covers(const Triangle& t, Point p) {
  double d0 = Cross(t[0], t[1], p), d1 = Cross(t[1], t[2], p), d2 = Cross(t[2], t[0], p);
  return (d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0);
}

// Where the lines through a1, a2 and through b1, b2 meet (they are never parallel here: they are
// two edges of one triangle, moved).
Point Intersect(Point a1, Point a2, Point b1, Point b2) {
  double denominator = (a1.x - a2.x) * (b1.y - b2.y) - (a1.y - a2.y) * (b1.x - b2.x);
  double a = a1.x * a2.y - a1.y * a2.x, b = b1.x * b2.y - b1.y * b2.x;
  return {(a * (b1.x - b2.x) - (a1.x - a2.x) * b) / denominator,
          (a * (b1.y - b2.y) - (a1.y - a2.y) * b) / denominator};
}

}  // namespace

Triangle Inset(const Triangle& t, double width) {
  // The inward side of each edge is the side of the opposite corner.
  double orientation = Cross(t[0], t[1], t[2]) > 0 ? 1.0 : -1.0;
  std::array<std::array<Point, 2>, 3> edges;
  for (int i = 0; i < 3; ++i) {
    Point a = t[static_cast<size_t>(i)], b = t[static_cast<size_t>((i + 1) % 3)];
    double length = std::hypot(b.x - a.x, b.y - a.y);
    Point normal = {-(b.y - a.y) / length * orientation * width,
                    (b.x - a.x) / length * orientation * width};
    edges[static_cast<size_t>(i)] = {Point{a.x + normal.x, a.y + normal.y},
                                     Point{b.x + normal.x, b.y + normal.y}};
  }
  Triangle inset;
  for (size_t i = 0; i < 3; ++i) {
    const auto& before = edges[(i + 2) % 3];
    const auto& after = edges[i];
    inset[i] = Intersect(before[0], before[1], after[0], after[1]);
  }
  return inset;
}

void CoverageCanvas::AddLayer(const Triangle& triangle, Paint paint) {
  layers_.push_back({triangle, std::move(paint)});
}

RgbaImage CoverageCanvas::Render(int size, int samples_per_axis) const {
  RgbaImage image(size);
  const int samples = samples_per_axis * samples_per_axis;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      unsigned sum[3] = {0, 0, 0};
      int covered = 0;
      for (int sy = 0; sy < samples_per_axis; ++sy) {
        for (int sx = 0; sx < samples_per_axis; ++sx) {
          Point p = {x + (sx + 0.5) / samples_per_axis, y + (sy + 0.5) / samples_per_axis};
          for (const Layer& layer : layers_) {
            if (!Covers(layer.triangle, p)) continue;
            Colour c = layer.paint(p);
            sum[0] += c.red;
            sum[1] += c.green;
            sum[2] += c.blue;
            ++covered;
            break;
          }
        }
      }
      uint8_t* pixel = image.At(x, y);
      if (covered == 0) continue;
      for (int c = 0; c < 3; ++c) {
        pixel[c] = static_cast<uint8_t>((sum[c] + static_cast<unsigned>(covered) / 2) /
                                        static_cast<unsigned>(covered));
      }
      pixel[3] = static_cast<uint8_t>((covered * 255 + samples / 2) / samples);
    }
  }
  return image;
}
