// The thumbnail shrunk one row at a time gives every value that AreaAverage of the whole picture's
// colours, weighted by their opacity, gives, at sizes that divide the picture evenly and at sizes
// that cut its pixels; the background is transparent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "commands/area_average.h"
#include "commands/relief_picture.h"
#include "commands/thumbnail_picture.h"
#include "state/relief.h"

namespace {

// Hills of many heights, so that every colour band meets its neighbours at many pixels.
Relief HillyRelief() {
  Relief relief;
  for (ReliefPoint& point : relief.points) point.H = NoHeight;
  for (int row = 2; row < GridSize; ++row) {
    for (int column = 2; column < GridSize; ++column) {
      relief(row, column).H =
          static_cast<int16_t>((row * 7 + column * 3) % 50 + (row % 9 == 0 ? 60 : 0));
    }
  }
  return relief;
}

uint8_t Rounded(double value) {
  return static_cast<uint8_t>(std::clamp(value + 0.5, 0.0, 255.0));
}

// The whole picture as colours times opacity and the opacity, averaged at once.
std::vector<uint8_t> ByAreaAverage(const Picture& picture, int width, int height) {
  Samples samples{picture.width, picture.height, 4, {}};
  for (uint8_t index : picture.indices) {
    const uint32_t argb = picture.palette[index];
    const double opacity = index == 0 ? 0.0 : 255.0;
    samples.values.insert(samples.values.end(),
                          {((argb >> 16) & 0xFF) * opacity, ((argb >> 8) & 0xFF) * opacity,
                           (argb & 0xFF) * opacity, opacity});
  }
  const std::vector<double> values = AreaAverage(samples, width, height).values;
  std::vector<uint8_t> rgba;
  for (size_t i = 0; i < values.size(); i += 4) {
    for (size_t c = 0; c < 3; ++c) {
      rgba.push_back(values[i + 3] > 0 ? Rounded(values[i + c] / values[i + 3]) : 0);
    }
    rgba.push_back(Rounded(values[i + 3]));
  }
  return rgba;
}

struct ThumbnailCase {
  bool view_screen;
  int width;
  int height;
};

class Thumbnail : public testing::TestWithParam<ThumbnailCase> {};

TEST_P(Thumbnail, GivesTheValuesOfAreaAverageOfTheWholePicture) {
  const ThumbnailCase& c = GetParam();
  ReliefView view;
  view.view_screen = c.view_screen;
  view.triangles = true;
  const Picture picture = DrawReliefPicture(HillyRelief(), view);
  const std::vector<uint8_t> rgba = ThumbnailRgba(picture, c.width, c.height);
  EXPECT_TRUE(rgba == ByAreaAverage(picture, c.width, c.height));
  // The top left corner of the screen shows no relief.
  if (c.width > 1) {
    EXPECT_EQ(rgba[3], 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, Thumbnail,
                         testing::Values(ThumbnailCase{true, 256, 192},
                                         ThumbnailCase{true, 100, 75}, ThumbnailCase{true, 37, 27},
                                         ThumbnailCase{false, 128, 96}, ThumbnailCase{false, 1, 1},
                                         ThumbnailCase{false, 640, 480}));

}  // namespace
