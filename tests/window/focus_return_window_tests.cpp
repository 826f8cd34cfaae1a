// A window whose focus comes back without a report still takes clicks. Under no window manager,
// another X client takes the keyboard focus and ends; the focus then goes back to the window under
// the pointer (PointerRoot), which SDL does not report as focus gained. A drag still changes the
// relief and a click on "Zpet" still closes the chooser.
#include <gtest/gtest.h>

#include <string>

#include "host/scripted/scripted_host.h"
#include "support/program_run.h"
#include "window/edit_screen.h"
#include "window/frame_comparison.h"
#include "window/passing_client.h"
#include "window/window_harness.h"

namespace {

constexpr Size kDesktop{1920, 1200};
constexpr Point kAway{10, 10};
constexpr Point kAnchor = FlatReliefVertex(43, 43);
constexpr Point kDragEnd{kAnchor.x, kAnchor.y - 10};
constexpr Point kZpet{620, 350};
constexpr Rgb kLightGrey{170, 170, 170};

bool ShowsTheChooser(const Screenshot& picture) {
  return ShownOnEditScreen(picture, {602, 344}) == kLightGrey;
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
      .MoveMouse(kAway.x, kAway.y)
      .Check([&] { dragged = host.LastFrame(); })
      .Key(Key::Escape);
  EXPECT_EQ(RunProgram(host), 0);
  return dragged;
}

TEST(WindowFocusReturn, AfterAnotherClientTookTheFocusAndEndedDragsAndClicksStillAct) {
  const CapturedFrame dragged = DraggedOnTheScriptedHost();
  ASSERT_EQ(dragged.width, kEditScreen.width);

  std::unique_ptr<XServer> server = StartXServer(kDesktop);
  ASSERT_TRUE(server);
  std::unique_ptr<ProgramWindow> program = LaunchProgram(*server, VRCHOVAR_PROGRAM_PATH);
  ASSERT_TRUE(program);
  ASSERT_TRUE(program->Key("space"));
  ASSERT_TRUE(program->PointAt(kAway, kEditScreen));
  std::string error;

  ASSERT_TRUE(PassingClientTakesTheFocus(*server, error)) << error;
  ASSERT_TRUE(PressAndMove(*program, kAnchor, kDragEnd));
  ASSERT_TRUE(program->ReleaseButton(PointerButton::Left));
  ASSERT_TRUE(program->PointAt(kAway, kEditScreen));
  ASSERT_TRUE(WaitForFrame(*program, dragged, "dragged"));

  ASSERT_TRUE(PassingClientTakesTheFocus(*server, error)) << error;
  ASSERT_TRUE(program->Key("l"));
  Screenshot picture;
  ASSERT_TRUE(program->WaitForPicture(ShowsTheChooser, picture)) << "no chooser";
  ASSERT_TRUE(program->PointAt(kZpet, kEditScreen));
  ASSERT_TRUE(program->PressButton(PointerButton::Left));
  EXPECT_TRUE(program->WaitForPicture([](const Screenshot& shot) { return !ShowsTheChooser(shot); },
                                      picture))
      << "the chooser did not close";
  ASSERT_TRUE(program->ReleaseButton(PointerButton::Left));
  ASSERT_TRUE(program->Key("Escape"));
  EXPECT_EQ(program->WaitForExit(), 0);
}

}  // namespace
