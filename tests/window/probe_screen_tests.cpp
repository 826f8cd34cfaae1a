// The probe's three screens in a real window: each fills the 4:3 area at the right place and
// scale, in the first window and after resizes that leave bars beside or above and below it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/palette.h"
#include "support/named_case.h"
#include "window/probe_expectations.h"
#include "window/window_harness.h"
#include "window/window_test.h"

namespace {

struct ScreenCase {
  std::string name;
  uint8_t command = 0;  // the probe's key for the screen; 0 for the console it starts with
  ScreenExpectation expected;
};

std::ostream& operator<<(std::ostream& out, const ScreenCase& screen) {
  return out << screen.name;
}

// The first window, one wider and one taller than 4:3, and one that shows 1024 x 768 at 1 x, where
// its one-pixel line and its text must be exact.
const std::vector<Size> kWindowSizes = {{0, 0}, {1100, 600}, {1000, 900}, {1024, 768}};

class ProbeScreen : public WindowTestWithParam<ScreenCase> {};

TEST_P(ProbeScreen, FillsTheCentredAreaAtEveryWindowSize) {
  const ScreenCase& screen = GetParam();
  ProgramWindow* probe = Launch(VRCHOVAR_PROBE_PATH);
  ASSERT_TRUE(probe);
  if (screen.command != 0) {
    ASSERT_TRUE(RunProbeCommand(*probe, screen.command));
  }

  for (Size size : kWindowSizes) {
    if (size.width != 0) {
      ASSERT_TRUE(probe->Resize(size));
    }
    Size shown = probe->WindowSize();
    SCOPED_TRACE("window " + std::to_string(shown.width) + " x " + std::to_string(shown.height));
    Screenshot picture;
    probe->WaitForPicture(
        [&](const Screenshot& shot) { return Mismatches(shot, screen.expected).empty(); }, picture);
    std::string mismatches = Mismatches(picture, screen.expected);
    EXPECT_EQ(mismatches, "");
    if (!mismatches.empty()) {
      SavePictureOfFailure(picture,
                           std::to_string(shown.width) + "x" + std::to_string(shown.height));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ProbeScreen,
    ::testing::Values(ScreenCase{"TextConsole", 0, TextConsoleExpectation()},
                      ScreenCase{"Edit640x480", probe::kEditScreenKey,
                                 GraphicsExpectation(probe::kEditLayout, kPalette16)},
                      ScreenCase{"View1024x768", probe::kViewScreenKey,
                                 GraphicsExpectation(probe::kViewLayout, kPalette256)}),
    CaseName());

using ProbeScreens = WindowTest;

// CloseGraph brings the console back in the same window, and a screen can be opened again.
TEST_F(ProbeScreens, SwitchBetweenTheConsoleAndBothGraphicsScreensInOneWindow) {
  ProgramWindow* probe = Launch(VRCHOVAR_PROBE_PATH);
  ASSERT_TRUE(probe);
  Size first = probe->WindowSize();
  const std::vector<ScreenCase> sequence = {
      {"Edit640x480", probe::kEditScreenKey, GraphicsExpectation(probe::kEditLayout, kPalette16)},
      {"TextConsole", probe::kTextScreenKey, TextConsoleExpectation()},
      {"View1024x768", probe::kViewScreenKey, GraphicsExpectation(probe::kViewLayout, kPalette256)},
      {"Edit640x480", probe::kEditScreenKey, GraphicsExpectation(probe::kEditLayout, kPalette16)},
  };
  for (const ScreenCase& screen : sequence) {
    SCOPED_TRACE(screen.name);
    ASSERT_TRUE(RunProbeCommand(*probe, screen.command));
    Screenshot picture;
    probe->WaitForPicture(
        [&](const Screenshot& shot) { return Mismatches(shot, screen.expected).empty(); }, picture);
    std::string mismatches = Mismatches(picture, screen.expected);
    EXPECT_EQ(mismatches, "");
    if (!mismatches.empty()) SavePictureOfFailure(picture, screen.name);
    EXPECT_EQ(probe->WindowSize(), first) << "the window keeps its size across screens";
  }
}

}  // namespace
