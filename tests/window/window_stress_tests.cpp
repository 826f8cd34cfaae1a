// The window under stress, with a window manager: while a vertex is dragged the window is
// resized, or minimised, or the button is let go outside the window, or another window takes
// the focus. Afterwards the button is up for the program (moving the pointer drags nothing), a
// later drag works, and every picture is whole: each is, pixel for pixel, the scripted host's
// frame for the same relief and pointer.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "host/scripted/scripted_host.h"
#include "support/named_case.h"
#include "support/program_run.h"
#include "window/edit_screen.h"
#include "window/frame_comparison.h"
#include "window/other_window.h"
#include "window/window_harness.h"
#include "window/window_test.h"

namespace {

// A desktop with room beside the program's window, which opens at 1280 x 960 in its middle.
constexpr Size kDesktop{1920, 1200};
constexpr Size kSmallWindow{640, 480};
constexpr Rect kOtherWindowPlace{0, 0, 200, 100};

constexpr Point kAway{10, 10};
// The first drag: 5 pixels up from vertex (30, 40), then 5 more in the resized window.
constexpr Point kPress = FlatReliefVertex(30, 40);
constexpr Point kDragged{kPress.x, kPress.y - 5};
constexpr Point kDraggedFurther{kPress.x, kPress.y - 10};
// Beyond the right edge: the program sees the pointer at the edge, on the same row.
constexpr Point kRightOfTheScreen{700, kDragged.y};
// Moves with the button up, and the later drag of vertex (20, 30).
constexpr Point kMoveFrom{200, 150};
constexpr Point kMoveTo{200, 100};
constexpr Point kLaterPress = FlatReliefVertex(20, 30);
constexpr Point kLaterDragged{kLaterPress.x, kLaterPress.y - 10};

enum class Stress { Resize, Minimise, ReleaseOutside, FocusLoss };

struct StressCase {
  std::string name;
  Stress stress;
  // Where the program sees the pointer go between the first drag and the release.
  std::vector<Point> moves_before_release;
};

std::ostream& operator<<(std::ostream& out, const StressCase& stress) {
  return out << stress.name;
}

struct ExpectedFrames {
  CapturedFrame dragged;   // the button still held after the first 5 pixels
  CapturedFrame released;  // after the stress and the release
  CapturedFrame moved;     // after moves with the button up
  CapturedFrame later;     // after the later drag
};

ExpectedFrames OnTheScriptedHost(const StressCase& stress) {
  ScratchDirectory directory;
  ScriptedHost host;
  ExpectedFrames frames;
  host.Text(" ")
      .MoveMouse(kAway.x, kAway.y)
      .MoveMouse(kPress.x, kPress.y)
      .Press()
      .MoveMouse(kDragged.x, kDragged.y)
      .Check([&] { frames.dragged = host.LastFrame(); });
  for (Point move : stress.moves_before_release) host.MoveMouse(move.x, move.y);
  host.Release()
      .Check([&] { frames.released = host.LastFrame(); })
      .MoveMouse(kMoveFrom.x, kMoveFrom.y)
      .MoveMouse(kMoveTo.x, kMoveTo.y)
      .Check([&] { frames.moved = host.LastFrame(); })
      .MoveMouse(kLaterPress.x, kLaterPress.y)
      .Press()
      .MoveMouse(kLaterDragged.x, kLaterDragged.y)
      .Release()
      .Check([&] { frames.later = host.LastFrame(); })
      .Key(Key::Escape);
  EXPECT_EQ(RunProgram(host), 0);
  return frames;
}

// A desktop pixel right of the window, on the row of this screen pixel.
Point RightOfTheWindow(const ProgramWindow& program, Point screen_pixel) {
  Rect window = program.WindowOnDesktop();
  Point in_window = WindowPixel(program.Area(), kEditScreen.width, kEditScreen.height,
                                screen_pixel.x, screen_pixel.y);
  return {window.x + window.width + 100, window.y + in_window.y};
}

// The stress itself, from the first drag with the button held to the release.
void StressAndRelease(XServer& server, ProgramWindow& program, Stress stress) {
  std::string error;
  switch (stress) {
    case Stress::Resize:
      ASSERT_TRUE(program.Resize(kSmallWindow));
      ASSERT_TRUE(program.PointAt(kDraggedFurther, kEditScreen));
      ASSERT_TRUE(program.ReleaseButton(PointerButton::Left));
      break;
    case Stress::Minimise: {
      Point outside = RightOfTheWindow(program, kDragged);
      ASSERT_TRUE(program.Minimise());
      ASSERT_TRUE(program.MovePointerOnDesktop(outside));
      ASSERT_TRUE(program.ReleaseButton(PointerButton::Left));
      ASSERT_TRUE(program.Activate());
      break;
    }
    case Stress::ReleaseOutside:
      ASSERT_TRUE(program.MovePointerOnDesktop(RightOfTheWindow(program, kDragged)));
      ASSERT_TRUE(program.ReleaseButton(PointerButton::Left));
      break;
    case Stress::FocusLoss: {
      std::unique_ptr<OtherWindow> other = OtherWindow::Open(server, kOtherWindowPlace, error);
      ASSERT_TRUE(other) << error;
      ASSERT_TRUE(other->Activate(error)) << error;
      ASSERT_TRUE(program.ReleaseButton(PointerButton::Left));
      ASSERT_TRUE(program.Activate());
      break;
    }
  }
}

class WindowUnderStress : public WindowTestWithParam<StressCase> {};

TEST_P(WindowUnderStress, DuringADragLeavesNoButtonHeldAndNothingHalfDrawn) {
  const StressCase& stress = GetParam();
  ExpectedFrames expected = OnTheScriptedHost(stress);
  ASSERT_EQ(expected.later.width, kEditScreen.width);

  ProgramWindow* program =
      Launch(VRCHOVAR_PROGRAM_PATH, {.desktop = kDesktop, .window_manager = true});
  ASSERT_TRUE(program);
  ASSERT_EQ(program->WindowSize(), kEditWindow);
  ASSERT_LT(program->WindowOnDesktop().x + kEditWindow.width + 100, kDesktop.width);
  ASSERT_TRUE(program->Key("space"));
  ASSERT_TRUE(program->PointAt(kAway, kEditScreen));

  ASSERT_TRUE(PressAndMove(*program, kPress, kDragged));
  ASSERT_TRUE(WaitForFrame(*program, expected.dragged, "dragged"));
  ASSERT_NO_FATAL_FAILURE(StressAndRelease(*server_, *program, stress.stress));
  ASSERT_TRUE(WaitForFrame(*program, expected.released, "released"));

  ASSERT_TRUE(program->PointAt(kMoveFrom, kEditScreen));
  ASSERT_TRUE(program->PointAt(kMoveTo, kEditScreen));
  ASSERT_TRUE(WaitForFrame(*program, expected.moved, "moved with the button up"));

  ASSERT_TRUE(PressAndMove(*program, kLaterPress, kLaterDragged));
  ASSERT_TRUE(program->ReleaseButton(PointerButton::Left));
  EXPECT_TRUE(WaitForFrame(*program, expected.later, "a later drag"));
}

INSTANTIATE_TEST_SUITE_P(
    Stresses, WindowUnderStress,
    ::testing::Values(
        StressCase{"ResizedWhileTheButtonIsHeld", Stress::Resize, {kDraggedFurther}},
        StressCase{"MinimisedWhileTheButtonIsHeld", Stress::Minimise, {}},
        StressCase{"ButtonReleasedOutsideTheWindow", Stress::ReleaseOutside, {kRightOfTheScreen}},
        StressCase{"FocusLostWhileTheButtonIsHeld", Stress::FocusLoss, {}}),
    CaseName());

}  // namespace
