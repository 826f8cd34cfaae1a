// The click that only focuses the window is not the program's, and no other click is taken for
// it. Under a window manager, a click on the window while another one has the focus brings it to
// the front and does nothing in it. Under no window manager, another X client takes the keyboard
// focus and ends; the focus then goes back to the window under the pointer (PointerRoot), which
// SDL does not report as focus gained: a drag still changes the relief and a click on "Zpet"
// still closes the chooser.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "host/scripted/scripted_host.h"
#include "support/program_run.h"
#include "window/edit_screen.h"
#include "window/frame_comparison.h"
#include "window/other_window.h"
#include "window/passing_client.h"
#include "window/window_harness.h"
#include "window/window_test.h"

namespace {

constexpr Size kDesktop{1920, 1200};
constexpr Point kAway{10, 10};
constexpr Point kAnchor = FlatReliefVertex(43, 43);
constexpr Point kDragEnd{kAnchor.x, kAnchor.y - 10};
constexpr Point kZpet{620, 350};
constexpr Rect kOtherWindowPlace{0, 0, 200, 100};
// Longer than the host waits for the focus report of a press.
constexpr Milliseconds kLongerThanTheFocusAnswer{800};
constexpr Rgb kLightGrey{170, 170, 170};

bool ShowsTheChooser(const Screenshot& picture) {
  return ShownOnEditScreen(picture, {602, 344}) == kLightGrey;
}

bool ShowsNoChooser(const Screenshot& picture) {
  return !ShowsTheChooser(picture);
}

// Opens the chooser for loading and waits until it is shown.
bool OpenTheChooser(ProgramWindow& program) {
  Screenshot picture;
  return program.Key("l") && program.WaitForPicture(ShowsTheChooser, picture);
}

CapturedFrame DraggedOnTheScriptedHost() {
  ScratchDirectory directory;
  ScriptedHost host;
  CapturedFrame dragged;
  host.Text(" ")
      .MoveMouse(kAway.x, kAway.y)
      .MoveMouse(kAnchor.x, kAnchor.y)
      .Press()
      .MoveMouse(kDragEnd.x, kDragEnd.y)
      .Release()
      .Check([&] { dragged = host.LastFrame(); })
      .Key(Key::Escape);
  EXPECT_EQ(RunProgram(host), 0);
  return dragged;
}

using WindowFocusClick = WindowTest;

TEST_F(WindowFocusClick, UnderAWindowManagerTheClickThatFocusesTheWindowDoesNothingInIt) {
  ProgramWindow* program =
      Launch(VRCHOVAR_PROGRAM_PATH, {.desktop = kDesktop, .window_manager = true});
  ASSERT_TRUE(program);
  ASSERT_TRUE(program->Key("space"));
  ASSERT_TRUE(OpenTheChooser(*program));
  std::string error;
  std::unique_ptr<OtherWindow> other = OtherWindow::Open(*server_, kOtherWindowPlace, error);
  ASSERT_TRUE(other) << error;
  ASSERT_TRUE(other->Activate(error)) << error;
  const unsigned long other_focus = server_->FocusedWindow();

  ASSERT_TRUE(program->PointAt(kZpet, kEditScreen));
  ASSERT_TRUE(program->PressButton(PointerButton::Left));
  std::this_thread::sleep_for(kLongerThanTheFocusAnswer);
  ASSERT_TRUE(program->ReleaseButton(PointerButton::Left));
  std::this_thread::sleep_for(kLongerThanTheFocusAnswer);
  ASSERT_NE(server_->FocusedWindow(), other_focus) << "the click did not focus the window";
  Screenshot picture;
  EXPECT_TRUE(program->WaitForPicture(ShowsTheChooser, picture))
      << "the click that focused the window closed the chooser";

  ASSERT_TRUE(program->PressButton(PointerButton::Left));
  EXPECT_TRUE(program->WaitForPicture(ShowsNoChooser, picture))
      << "the next click did not close the chooser";
  ASSERT_TRUE(program->ReleaseButton(PointerButton::Left));
}

TEST_F(WindowFocusClick, AfterAnotherClientTookTheFocusAndEndedDragsAndClicksStillAct) {
  const CapturedFrame dragged = DraggedOnTheScriptedHost();
  ASSERT_EQ(dragged.width, kEditScreen.width);

  ProgramWindow* program = Launch(VRCHOVAR_PROGRAM_PATH, {.desktop = kDesktop});
  ASSERT_TRUE(program);
  ASSERT_TRUE(program->Key("space"));
  ASSERT_TRUE(program->PointAt(kAway, kEditScreen));
  std::string error;

  ASSERT_TRUE(PassingClientTakesTheFocus(*server_, error)) << error;
  // The pointer stays where the drag ended: a move right after the release may reach the program
  // with the release, and the drag then follows it there, as it does with any mouse.
  ASSERT_TRUE(PressAndMove(*program, kAnchor, kDragEnd));
  ASSERT_TRUE(program->ReleaseButton(PointerButton::Left));
  ASSERT_TRUE(WaitForFrame(*program, dragged, "dragged"));

  ASSERT_TRUE(PassingClientTakesTheFocus(*server_, error)) << error;
  ASSERT_TRUE(OpenTheChooser(*program));
  ASSERT_TRUE(program->PointAt(kZpet, kEditScreen));
  ASSERT_TRUE(program->PressButton(PointerButton::Left));
  Screenshot picture;
  EXPECT_TRUE(program->WaitForPicture(ShowsNoChooser, picture)) << "the chooser did not close";
  ASSERT_TRUE(program->ReleaseButton(PointerButton::Left));
  ASSERT_TRUE(program->Key("Escape"));
  EXPECT_EQ(program->WaitForExit(), 0);
}

}  // namespace
