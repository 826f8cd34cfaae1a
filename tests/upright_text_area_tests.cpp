// Where each screen goes in upright and wide outputs: the text screen taller than 4:3 only in an
// upright one, as tall as the height allows up to 1.6 times the width; the graphics screens
// always in the 4:3 fit.
#include "host/frame/upright_text_area.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
  const char* name;
  int output_width;
  int output_height;
  int screen_width;
  int screen_height;
  display_area::Rect expected;
};

class ScreenPlace : public testing::TestWithParam<Case> {};

TEST_P(ScreenPlace, IsTheFitOrTheTallTextArea) {
  const Case& c = GetParam();
  const display_area::Rect place =
      upright_text_area::Place(c.output_width, c.output_height, c.screen_width, c.screen_height);
  EXPECT_EQ(place.x, c.expected.x);
  EXPECT_EQ(place.y, c.expected.y);
  EXPECT_EQ(place.width, c.expected.width);
  EXPECT_EQ(place.height, c.expected.height);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenPlace,
    testing::Values(Case{"TextUprightTallAsAllowed", 1170, 2000, 640, 400, {0, 64, 1170, 1872}},
                    Case{"TextUprightShortOfHeight", 1170, 1500, 640, 400, {0, 0, 1170, 1500}},
                    Case{"TextWideIsTheFit", 2532, 1170, 640, 400, {486, 0, 1560, 1170}},
                    Case{"TextSquareIsTheFit", 800, 800, 640, 400, {0, 100, 800, 600}},
                    Case{"EditScreenUprightIsTheFit", 1170, 2000, 640, 480, {0, 561, 1170, 877}},
                    Case{"ViewScreenUprightIsTheFit", 1170, 2000, 1024, 768, {0, 561, 1170, 877}}),
    [](const testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

}  // namespace
