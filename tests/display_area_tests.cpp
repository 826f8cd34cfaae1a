// Where screens appear in the window: the centred 4:3 area, the whole-factor enlargement before
// the smooth fit, the first window size, and the pointer as a fraction of the area.
#include <gtest/gtest.h>

#include <string>

#include "host/frame/display_area.h"

namespace {

using display_area::Rect;
using display_area::Size;

void ExpectRect(const Rect& rect, int x, int y, int width, int height) {
  EXPECT_EQ(rect.x, x);
  EXPECT_EQ(rect.y, y);
  EXPECT_EQ(rect.width, width);
  EXPECT_EQ(rect.height, height);
}

TEST(DisplayArea, FitsTheLargestCentredFourByThreeArea) {
  ExpectRect(display_area::Fit(1280, 960), 0, 0, 1280, 960);
  ExpectRect(display_area::Fit(1920, 1080), 240, 0, 1440, 1080);
  ExpectRect(display_area::Fit(800, 1000), 0, 200, 800, 600);
  ExpectRect(display_area::Fit(1000, 700), 33, 0, 933, 700);
}

TEST(DisplayArea, EnlargesEachAxisByTheSmallestWholeFactorThatReachesTheArea) {
  const Size exact = display_area::WholeFactorSize(640, 480, {0, 0, 1280, 960});
  EXPECT_EQ(exact.width, 1280);
  EXPECT_EQ(exact.height, 960);
  // The console is stretched to 4:3, so its rows need a larger factor than its columns.
  const Size console = display_area::WholeFactorSize(640, 400, {0, 0, 1280, 960});
  EXPECT_EQ(console.width, 1280);
  EXPECT_EQ(console.height, 1200);
  // 1024 x 768 on a 1080-line display: enlarged twice, then fitted down, not shown at 1x.
  const Size view = display_area::WholeFactorSize(1024, 768, {240, 0, 1440, 1080});
  EXPECT_EQ(view.width, 2048);
  EXPECT_EQ(view.height, 1536);
  const Size small = display_area::WholeFactorSize(1024, 768, {0, 0, 640, 480});
  EXPECT_EQ(small.width, 1024);
  EXPECT_EQ(small.height, 768);
}

TEST(DisplayArea, OpensAtTheLargestWholeMultipleOrElseTheLargest4By3SizeThatFits) {
  struct Case {
    Size usable;
    Size first;
    Size minimum;
  };
  const Case cases[] = {
      {{1920, 1050}, {1280, 960}, {640, 480}},   // full HD less a panel: 2x
      {{3840, 2100}, {2560, 1920}, {640, 480}},  // 4K less a panel: 4x
      {{1366, 768}, {1024, 768}, {640, 480}},    // a laptop: 1x would leave View mode at 0.625
      {{1366, 720}, {960, 720}, {640, 480}},
      {{1440, 900}, {1200, 900}, {640, 480}},
      {{1600, 900}, {1200, 900}, {640, 480}},
      {{1280, 960}, {1280, 960}, {640, 480}},  // exactly 2x
      {{1280, 959}, {1276, 957}, {640, 480}},  // just short of 2x
      {{640, 480}, {640, 480}, {640, 480}},
      {{800, 480}, {640, 480}, {640, 480}},  // 1x is the largest 4:3 size too
      {{600, 400}, {532, 399}, {532, 399}},  // smaller than 640 x 480
      {{0, 0}, {640, 480}, {640, 480}},      // unknown
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.usable.width) + " x " + std::to_string(c.usable.height));
    const Size first = display_area::FirstWindowSize(c.usable.width, c.usable.height);
    EXPECT_EQ(first.width, c.first.width);
    EXPECT_EQ(first.height, c.first.height);
    EXPECT_EQ(first.width * 3, first.height * 4);
    const Size minimum = display_area::MinimumWindowSize(c.usable.width, c.usable.height);
    EXPECT_EQ(minimum.width, c.minimum.width);
    EXPECT_EQ(minimum.height, c.minimum.height);
  }
}

TEST(DisplayArea, ShrinksTheFirstSizeToTheLargest4By3SizeThatFitsWithTheFrame) {
  struct Case {
    Size first;
    Size room;  // the usable desktop less the frame
    Size fitted;
  };
  const Case cases[] = {
      {{1024, 768}, {1364, 746}, {992, 744}},      // 1366 x 768, a frame of 2 x 22
      {{1200, 900}, {1598, 878}, {1168, 876}},     // 1600 x 900
      {{1920, 1440}, {2558, 1418}, {1888, 1416}},  // 2560 x 1440
      {{1280, 960}, {1918, 1058}, {1280, 960}},    // 1920 x 1080: it fits as it is
      {{1280, 960}, {1280, 960}, {1280, 960}},     // exactly
      {{640, 480}, {3, 2}, {4, 3}},                // no room at all: the smallest step
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.room.width) + " x " + std::to_string(c.room.height));
    const Size fitted = display_area::FitInsideFrame(c.first, c.room.width, c.room.height);
    EXPECT_EQ(fitted.width, c.fitted.width);
    EXPECT_EQ(fitted.height, c.fitted.height);
  }
}

TEST(DisplayArea, GivesThePointerAsAFractionOfTheAreaFromThePointsCentre) {
  // A 1000-point-wide window with the area from pixel 33, 933 pixels wide.
  EXPECT_DOUBLE_EQ(display_area::Fraction(33, 1000, 1000, 33, 933), 0.5 / 933);
  EXPECT_DOUBLE_EQ(display_area::Fraction(965, 1000, 1000, 33, 933), 932.5 / 933);
  EXPECT_LT(display_area::Fraction(10, 1000, 1000, 33, 933), 0.0);
  EXPECT_GT(display_area::Fraction(1200, 1000, 1000, 33, 933), 1.0);
}

TEST(DisplayArea, MapsThePointerThroughHighDensityOutput) {
  // Two pixels per point: point 320 of a 640-point window covers pixels 640 and 641 of 1280.
  EXPECT_DOUBLE_EQ(display_area::Fraction(320, 640, 1280, 0, 1280), 641.0 / 1280);
  EXPECT_DOUBLE_EQ(display_area::Fraction(0, 640, 1280, 0, 1280), 1.0 / 1280);
}

}  // namespace
