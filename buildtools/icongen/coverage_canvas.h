// Anti-aliased drawing by supersampling: every pixel is sampled on a grid of points, each point
// takes the colour of the first layer that covers it (the top one first) or stays transparent,
// and the pixel is the average. Layers are triangles in pixel coordinates, (0, 0) the top left
// corner of the picture, and a colour that may depend on where the sample lies.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "rgba_image.h"

struct Point {
  double x = 0, y = 0;
};

struct Colour {
  uint8_t red = 0, green = 0, blue = 0;
};

using Triangle = std::array<Point, 3>;

// The same triangle with each edge moved inward by `width` pixels.
Triangle Inset(const Triangle& triangle, double width);

class CoverageCanvas {
 public:
  using Paint = std::function<Colour(Point)>;

  // Layers are added from the top down: a later one shows only where no earlier one covers.
  void AddLayer(const Triangle& triangle, Paint paint);
  RgbaImage Render(int size, int samples_per_axis) const;

 private:
  struct Layer {
    Triangle triangle;
    Paint paint;
  };
  std::vector<Layer> layers_;
};
