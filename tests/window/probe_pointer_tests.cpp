// The real pointer through the window host: its place in the window mapped through the display
// area to the screen's pixels (clamped outside the area) and its buttons, as the mouse driver's
// read reports them; and the desktop's pointer hidden over the window.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "window/probe_expectations.h"
#include "window/window_harness.h"
#include "window/window_test.h"

namespace {

std::string MouseReport(int x, int y, int buttons) {
  return std::string(probe::kMouseReport) + " " + std::to_string(x) + " " + std::to_string(y) +
         " " + std::to_string(buttons);
}

// Asks the probe for the mouse and checks the report.
void ExpectMouse(ProgramWindow& probe, int x, int y, int buttons) {
  ASSERT_TRUE(probe.Key(std::string(1, static_cast<char>(probe::kMouseReportKey))));
  ASSERT_TRUE(ExpectCodes(probe, {probe::kMouseReportKey}));
  EXPECT_EQ(probe.ReadLine(), MouseReport(x, y, buttons));
}

using WindowPointer = WindowTest;

TEST_F(WindowPointer, PositionsMapThroughTheAreaAtEveryWindowSize) {
  ProgramWindow* probe = Launch(VRCHOVAR_PROBE_PATH);
  ASSERT_TRUE(probe);
  ASSERT_TRUE(RunProbeCommand(*probe, probe::kEditScreenKey));
  const int width = probe::kEditLayout.width;
  const int height = probe::kEditLayout.height;
  const std::vector<Point> positions = {{0, 0}, {320, 240}, {639, 479}, {123, 456}, {601, 7}};

  for (Size size : {Size{0, 0}, Size{1100, 600}, Size{1000, 900}}) {
    if (size.width != 0) {
      ASSERT_TRUE(probe->Resize(size));
    }
    Rect area = probe->Area();
    SCOPED_TRACE("area " + std::to_string(area.width) + " x " + std::to_string(area.height) +
                 " at " + std::to_string(area.x) + ", " + std::to_string(area.y));
    for (Point logical : positions) {
      SCOPED_TRACE("logical " + std::to_string(logical.x) + ", " + std::to_string(logical.y));
      ASSERT_TRUE(probe->MovePointer(WindowPixel(area, width, height, logical.x, logical.y)));
      ASSERT_NO_FATAL_FAILURE(ExpectMouse(*probe, logical.x, logical.y, 0));
    }
  }
}

// Beside the area the position is clamped to the screen's edge.
TEST_F(WindowPointer, OutsideTheAreaThePositionIsClampedToTheScreen) {
  ProgramWindow* probe = Launch(VRCHOVAR_PROBE_PATH);
  ASSERT_TRUE(probe);
  ASSERT_TRUE(RunProbeCommand(*probe, probe::kEditScreenKey));
  ASSERT_TRUE(probe->Resize({1100, 600}));  // the area is 800 x 600 at x 150

  ASSERT_TRUE(probe->MovePointer({10, 300}));
  ASSERT_NO_FATAL_FAILURE(ExpectMouse(*probe, 0, 240, 0));
  ASSERT_TRUE(probe->MovePointer({1090, 599}));
  ASSERT_NO_FATAL_FAILURE(ExpectMouse(*probe, 639, 479, 0));
}

TEST_F(WindowPointer, ButtonsAreReportedWhileHeld) {
  ProgramWindow* probe = Launch(VRCHOVAR_PROBE_PATH);
  ASSERT_TRUE(probe);
  ASSERT_TRUE(RunProbeCommand(*probe, probe::kEditScreenKey));
  Rect area = probe->Area();
  ASSERT_TRUE(probe->MovePointer(WindowPixel(area, 640, 480, 200, 100)));
  ASSERT_NO_FATAL_FAILURE(ExpectMouse(*probe, 200, 100, 0));

  struct ButtonCase {
    PointerButton button;
    int bit;
  };
  for (ButtonCase held : {ButtonCase{PointerButton::Left, 1}, ButtonCase{PointerButton::Right, 2},
                          ButtonCase{PointerButton::Middle, 4}}) {
    SCOPED_TRACE("button bit " + std::to_string(held.bit));
    ASSERT_TRUE(probe->PressButton(held.button));
    ASSERT_NO_FATAL_FAILURE(ExpectMouse(*probe, 200, 100, held.bit));
    ASSERT_TRUE(probe->ReleaseButton(held.button));
    ASSERT_NO_FATAL_FAILURE(ExpectMouse(*probe, 200, 100, 0));
  }
}

// Polls the pointer's image until its visibility is as expected.
bool WaitForPointerImage(const XServer& server, bool visible) {
  auto deadline = std::chrono::steady_clock::now() + kPictureTimeout;
  for (;;) {
    if (server.PointerImageVisible() == visible) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(Milliseconds{20});
  }
}

// The emulated driver's arrow is the cursor; the desktop's pointer shows again off the window.
TEST_F(WindowPointer, IsHiddenOverTheWindowOnEveryScreen) {
  ProgramWindow* probe = Launch(VRCHOVAR_PROBE_PATH);
  ASSERT_TRUE(probe);
  ASSERT_TRUE(probe->Resize({640, 480}));
  Rect window = probe->WindowOnDesktop();
  // A desktop corner that the window leaves free.
  Point desktop = window.x > 10 || window.y > 10 ? Point{5, 5} : Point{1275, 1019};
  std::string error;
  for (uint8_t command : {uint8_t{0}, probe::kEditScreenKey, probe::kViewScreenKey}) {
    SCOPED_TRACE("screen command " + std::to_string(command));
    if (command != 0) {
      ASSERT_TRUE(RunProbeCommand(*probe, command));
    }
    ASSERT_TRUE(server_->RunTool(
        {"xdotool", "mousemove", std::to_string(desktop.x), std::to_string(desktop.y)}, error))
        << error;
    EXPECT_TRUE(WaitForPointerImage(*server_, true));
    ASSERT_TRUE(probe->MovePointer({320, 240}));
    EXPECT_TRUE(WaitForPointerImage(*server_, false));
  }
}

}  // namespace
