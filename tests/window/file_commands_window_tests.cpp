// Save and load through the chooser in a real window, with the real pointer and keyboard: s,
// a click on "Novy", a typed name and Enter write NAME.rds of 11,616 bytes into the working
// directory and nothing else; after a new landscape, l and a click on the file's line bring the
// saved relief back, and the window shows the very picture it showed before the save. A press and
// its release that arrive together still count; and a failed save shows its message and the
// program goes on also when its standard error is closed or a pipe that nobody reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "window/chooser_screen.h"
#include "window/edit_screen.h"
#include "window/window_harness.h"
#include "window/window_test.h"

namespace {

using namespace chooser_screen;

constexpr Point kZpet{620, 350};
const std::string kName = "hory1";

using WindowFiles = WindowTest;

TEST_F(WindowFiles, ASavedReliefLoadsBackToTheSamePicture) {
  ProgramWindow* program = Launch(VRCHOVAR_PROGRAM_PATH);
  ASSERT_TRUE(program);
  const std::filesystem::path& directory = program->WorkingDirectory();
  ASSERT_TRUE(program->Key("space"));
  ASSERT_TRUE(program->PointAt(kSpot, kEditScreen));
  Screenshot flat;
  ASSERT_TRUE(AwaitSteady(
      *program, "the start-up relief",
      [](const Screenshot& shot) {
        return Shows(shot, FlatReliefVertex(43, 43), {0, 170, 0});
      },
      flat));

  // A landscape of its own, so that the load has something to bring back.
  ASSERT_TRUE(program->Key("r"));
  Screenshot before;
  ASSERT_TRUE(AwaitSteady(
      *program, "a new landscape", [&](const Screenshot& shot) { return !(shot == flat); },
      before));

  ASSERT_TRUE(SaveUnderANewName(*program, kName));
  const std::filesystem::path saved = directory / (kName + ".rds");
  ASSERT_TRUE(WaitForFile(saved)) << saved.filename() << " was not written";
  EXPECT_EQ(std::filesystem::file_size(saved), 11'616u);
  EXPECT_EQ(FilesIn(directory), std::set<std::string>{kName + ".rds"});
  ASSERT_TRUE(program->PointAt(kSpot, kEditScreen));
  ASSERT_TRUE(Await(*program, "the relief again after the save",
                    [&](const Screenshot& shot) { return shot == before; }));

  ASSERT_TRUE(program->Key("r"));
  ASSERT_TRUE(Await(*program, "another landscape",
                    [&](const Screenshot& shot) { return !(shot == before); }));

  ASSERT_TRUE(program->Key("l"));
  ASSERT_TRUE(Await(*program, "the chooser for loading",
                    [](const Screenshot& shot) { return ShowsTheList(shot, false); }));
  // The chooser ends as soon as it sees the press on the line; the button is let go at once.
  ASSERT_TRUE(ClickUntil(*program, kFirstLine, "the chooser closing", ShowsNoChooser));
  ASSERT_TRUE(program->PointAt(kSpot, kEditScreen));
  EXPECT_TRUE(Await(*program, "the saved relief loaded back",
                    [&](const Screenshot& shot) { return shot == before; }));
}

TEST_F(WindowFiles, APressAndItsReleaseInOneCallOnZpetCloseTheChooser) {
  ProgramWindow* program = Launch(VRCHOVAR_PROGRAM_PATH);
  ASSERT_TRUE(program);
  ASSERT_TRUE(program->Key("space"));
  ASSERT_TRUE(program->Key("s"));
  ASSERT_TRUE(Await(*program, "the chooser for saving",
                    [](const Screenshot& shot) { return ShowsTheList(shot, true); }));
  ASSERT_TRUE(program->PointAt(kZpet, kEditScreen));
  ASSERT_TRUE(program->QuickClick(PointerButton::Left));
  EXPECT_TRUE(Await(*program, "the chooser closing", ShowsNoChooser));
  ASSERT_TRUE(program->Key("Escape"));
  EXPECT_EQ(program->WaitForExit(), 0);
}

// The message box: grey down to its second line, over the black where the chooser was.
bool ShowsTheSaveFailure(const Screenshot& picture) {
  return Shows(picture, {630, 372}, kLightGrey) && Shows(picture, {540, 405}, kBlack);
}

class WindowFailedSave : public WindowTestWithParam<ErrorStream> {};

TEST_P(WindowFailedSave, ShowsItsMessageAndTheProgramGoesOn) {
  ProgramWindow* program = Launch(VRCHOVAR_PROGRAM_PATH, {.error_stream = GetParam()});
  ASSERT_TRUE(program);
  // A folder in the place of the file: the save must fail.
  std::filesystem::create_directory(program->WorkingDirectory() / (kName + ".rds"));
  ASSERT_TRUE(program->Key("space"));
  ASSERT_TRUE(SaveUnderANewName(*program, kName));
  ASSERT_TRUE(program->PointAt(kSpot, kEditScreen));
  ASSERT_TRUE(Await(*program, "the message of the failed save", ShowsTheSaveFailure));
  ASSERT_TRUE(program->Key("space"));
  ASSERT_TRUE(Await(*program, "the relief again after the message",
                    [](const Screenshot& shot) { return !ShowsTheSaveFailure(shot); }));
  ASSERT_TRUE(program->Key("Escape"));
  EXPECT_EQ(program->WaitForExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(StandardError, WindowFailedSave,
                         ::testing::Values(ErrorStream::Closed, ErrorStream::PipeWithoutReader),
                         [](const ::testing::TestParamInfo<ErrorStream>& stream) {
                           return stream.param == ErrorStream::Closed ? "Closed"
                                                                      : "PipeWithoutReader";
                         });

}  // namespace
