// The real program under a limit on the size of its files (ulimit -f) smaller than a relief: the
// write that the limit stops is a failed save, not the end of the program. The save's message
// names the reason, the old file stays as it was and no temporary file is left; and since the
// recovery folder cannot take the relief either, Esc shows that it cannot be kept, and only Esc
// on that message ends the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "support/program_run.h"
#include "window/chooser_screen.h"
#include "window/window_harness.h"
#include "window/window_test.h"

namespace {

using namespace chooser_screen;

// The message box over the lower right of the Edit screen: grey down to its second line.
bool ShowsTheMessage(const Screenshot& picture) {
  return Shows(picture, {630, 372}, kLightGrey);
}

std::vector<char> FileBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

using WindowFileSizeLimit = WindowTest;

TEST_F(WindowFileSizeLimit, FailsTheSaveKeepsTheOldFileAndEscStopsAtTheMessage) {
  ScratchStateHome state_home;
  server_ = StartXServer();
  ASSERT_TRUE(server_);
  // The shell's limit, then the program in its place: the same process, with the limit.
  window_ = LaunchProgram(*server_, ProgramLaunch{{"/bin/sh", "-c", "ulimit -f 8 && exec \"$0\"",
                                                   VRCHOVAR_PROGRAM_PATH},
                                                  {{"SDL_VIDEODRIVER", "x11"}}});
  ProgramWindow* program = window_.get();
  ASSERT_TRUE(program);
  const std::filesystem::path old_file = program->WorkingDirectory() / "stare.rds";
  { std::ofstream(old_file, std::ios::binary) << std::string(11'616, '\x01'); }
  const std::vector<char> old_bytes = FileBytes(old_file);

  ASSERT_TRUE(program->Key("space"));
  ASSERT_TRUE(program->Key("r"));
  ASSERT_TRUE(program->Key("s"));
  ASSERT_TRUE(Await(*program, "the chooser for saving",
                    [](const Screenshot& shot) { return ShowsTheList(shot, true); }));
  ASSERT_TRUE(ClickUntil(*program, kFirstLine, "the message of the failed save", ShowsTheMessage));
  ASSERT_TRUE(program->PointAt(kSpot, kEditScreen));
  ASSERT_TRUE(program->Key("space"));
  ASSERT_TRUE(Await(*program, "the relief again after the message",
                    [](const Screenshot& shot) { return !ShowsTheMessage(shot); }));
  EXPECT_EQ(FileBytes(old_file), old_bytes);
  EXPECT_EQ(FilesIn(program->WorkingDirectory()), std::set<std::string>{"stare.rds"});

  ASSERT_TRUE(program->Key("Escape"));
  ASSERT_TRUE(Await(*program, "the message that the relief cannot be kept", ShowsTheMessage));
  EXPECT_FALSE(program->WaitForExit(Milliseconds{500}));
  ASSERT_TRUE(program->Key("Escape"));
  EXPECT_EQ(program->WaitForExit(), 0);
  const std::string errors = program->ErrorOutput();
  EXPECT_NE(errors.find("vrchovar: save failed (DOS error 101): "), std::string::npos) << errors;
  EXPECT_NE(errors.find("File too large"), std::string::npos) << errors;
  EXPECT_NE(errors.find("vrchovar: could not keep a relief for recovery anywhere: "),
            std::string::npos)
      << errors;
}

}  // namespace
