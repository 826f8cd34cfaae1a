// The program itself in a real window: after the start-up screen and one key the window shows,
// pixel for pixel, the frame that the scripted host shows for the same input, mouse cursor
// included; Enter shows the 1024 x 768 screen, again pixel for pixel; Esc ends with exit code 0.
#include <gtest/gtest.h>

#include <string>

#include "host/scripted/scripted_host.h"
#include "support/program_run.h"
#include "window/frame_comparison.h"
#include "window/window_harness.h"
#include "window/window_test.h"

namespace {

// Pointer places in logical pixels. The window's pointer is first moved away and back, so that
// it surely reports a motion, however it stood when the screen opened.
constexpr Point kAwayInEditMode{10, 10};
constexpr Point kInEditMode{321, 241};
constexpr Point kAwayInViewMode{20, 20};
constexpr Point kInViewMode{700, 500};
// Windows in which each screen is enlarged by a whole factor, so that every logical pixel has a
// window pixel of its own colour: 2 x for 640 x 480, 1 x for 1024 x 768.
constexpr Size kEditWindow{1280, 960};
constexpr Size kViewWindow{1024, 768};

struct ExpectedRun {
  CapturedFrame edit;
  CapturedFrame view;
  int exit_code = -1;
};

// The same input on the scripted host, in process.
ExpectedRun RunOnTheScriptedHost() {
  ScratchDirectory directory;
  ScriptedHost host;
  ExpectedRun run;
  host.Text(" ")
      .MoveMouse(kAwayInEditMode.x, kAwayInEditMode.y)
      .MoveMouse(kInEditMode.x, kInEditMode.y)
      .Check([&] { run.edit = host.LastFrame(); })
      .Key(Key::Enter)
      .MoveMouse(kAwayInViewMode.x, kAwayInViewMode.y)
      .MoveMouse(kInViewMode.x, kInViewMode.y)
      .Check([&] { run.view = host.LastFrame(); })
      .Key(Key::Escape);
  run.exit_code = RunProgram(host);
  return run;
}

// Brings the window to the size, points at the logical place and waits for the frame.
void ExpectWindowShows(ProgramWindow& program, const CapturedFrame& frame, Size window, Point away,
                       Point pointer, const std::string& label) {
  ASSERT_EQ(frame.width * 3, frame.height * 4) << "the scripted run showed no graphics screen";
  if (program.WindowSize() != window) {
    ASSERT_TRUE(program.Resize(window));
  }
  Rect area = program.Area();
  ASSERT_TRUE(program.MovePointer(WindowPixel(area, frame.width, frame.height, away.x, away.y)));
  ASSERT_TRUE(
      program.MovePointer(WindowPixel(area, frame.width, frame.height, pointer.x, pointer.y)));
  WaitForFrame(program, frame, label);
}

using MainProgramWindow = WindowTest;

TEST_F(MainProgramWindow, ShowsTheScriptedHostsFramesPixelForPixelInEditAndViewMode) {
  ExpectedRun expected = RunOnTheScriptedHost();
  ASSERT_EQ(expected.exit_code, 0);
  ASSERT_EQ(expected.edit.width, 640);
  ASSERT_EQ(expected.view.width, 1024);

  ProgramWindow* program = Launch(VRCHOVAR_PROGRAM_PATH);
  ASSERT_TRUE(program);

  ASSERT_TRUE(program->Key("space"));
  {
    SCOPED_TRACE("Edit mode");
    ASSERT_NO_FATAL_FAILURE(ExpectWindowShows(*program, expected.edit, kEditWindow, kAwayInEditMode,
                                              kInEditMode, "edit"));
  }
  ASSERT_TRUE(program->Key("Return"));
  {
    SCOPED_TRACE("View mode");
    ASSERT_NO_FATAL_FAILURE(ExpectWindowShows(*program, expected.view, kViewWindow, kAwayInViewMode,
                                              kInViewMode, "view"));
  }
  ASSERT_TRUE(program->Key("Escape"));
  EXPECT_EQ(program->WaitForExit(), 0);
}

}  // namespace
