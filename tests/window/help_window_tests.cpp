// The help in a real window: h in Edit mode lays the help box, its title and its key list over the
// picture, pixel for pixel as on the scripted host, with the arrow cursor over it.
#include <gtest/gtest.h>

#include "host/scripted/scripted_host.h"
#include "support/program_run.h"
#include "window/edit_screen.h"
#include "window/frame_comparison.h"
#include "window/window_harness.h"
#include "window/window_test.h"

namespace {

constexpr Point kAway{10, 10};
constexpr Point kOverTheBox{420, 200};

CapturedFrame HelpOnTheScriptedHost() {
  ScratchDirectory directory;
  ScriptedHost host;
  CapturedFrame help;
  host.Text(" ")
      .MoveMouse(kAway.x, kAway.y)
      .MoveMouse(kOverTheBox.x, kOverTheBox.y)
      .Text("h")
      .Wait(1000)
      .Check([&] { help = host.LastFrame(); })
      .Key(Key::Escape)
      .Key(Key::Escape);
  EXPECT_EQ(RunProgram(host), 0);
  return help;
}

using WindowHelp = WindowTest;

TEST_F(WindowHelp, InEditModeShowsTheScriptedHostsHelpPixelForPixel) {
  CapturedFrame expected = HelpOnTheScriptedHost();
  ASSERT_EQ(expected.width, kEditScreen.width);

  ProgramWindow* program = Launch(VRCHOVAR_PROGRAM_PATH);
  ASSERT_TRUE(program);
  ASSERT_EQ(program->WindowSize(), kEditWindow);
  ASSERT_TRUE(program->Key("space"));
  ASSERT_TRUE(program->PointAt(kAway, kEditScreen));
  ASSERT_TRUE(program->PointAt(kOverTheBox, kEditScreen));
  ASSERT_TRUE(program->Key("h"));
  EXPECT_TRUE(WaitForFrame(*program, expected, "help"));
}

}  // namespace
