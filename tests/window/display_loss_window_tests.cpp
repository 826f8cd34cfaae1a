// A display that goes away under a running program, in the main loop, in the chooser and in the
// help: the X server killed, the window's connection killed as xkill and window managers do
// (xdotool windowkill), and the window destroyed by another client. Each time the edited relief
// is in the recovery folder, as a save would have written it, the program ends with exit code 1,
// and its one line says that the display was lost and where the relief went.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "state/relief.h"
#include "support/named_case.h"
#include "support/program_run.h"
#include "tools/relief_rotation.h"
#include "window/chooser_screen.h"
#include "window/window_harness.h"
#include "window/window_test.h"

namespace {

using namespace chooser_screen;

// How the display goes away; LoseTheDisplay turns each value into one action from outside the
// program.
enum class Loss { ServerKilled, ConnectionKilled, WindowDestroyed };
// What the program is showing when the display goes; Open brings it there after the edit.
enum class Place { MainLoop, Chooser, Help };

// One pairing of a loss with a place. The name belongs to the base, so it comes first in the
// braces of each case below.
struct LossCase : NamedCase {
  Loss loss;
  Place place;
};

// A file that cannot be opened gives an empty vector, not an error, so a missing file shows up in
// the comparisons of the test.
std::vector<uint8_t> FileBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Only the heights are taken from the decoded relief, so a difference in anything else the file
// holds does not count here.
std::vector<int16_t> HeightsOf(const std::vector<uint8_t>& bytes) {
  Relief relief;
  ReliefImage image{};
  // The image starts as zeros and the copy stops at the shorter of the two sizes: short input
  // leaves zeros at the end, long input is cut. The test therefore checks the file's size on its
  // own.
  std::copy_n(bytes.begin(), std::min(bytes.size(), image.size()), image.begin());
  DecodeRelief(image, relief);
  std::vector<int16_t> heights;
  for (const ReliefPoint& point : relief.points) heights.push_back(point.H);
  return heights;
}

// The heights of the saved relief turned a quarter turn counterclockwise, as "," turns it.
std::vector<int16_t> TurnedHeights(const std::vector<uint8_t>& saved) {
  Relief relief;
  ReliefImage image{};
  std::copy_n(saved.begin(), std::min(saved.size(), image.size()), image.begin());
  DecodeRelief(image, relief);
  // The turn is made on the decoded relief in the test's own process, which gives the expected
  // heights without asking the program under test.
  RotateRelief(relief, 'L');
  std::vector<int16_t> heights;
  for (const ReliefPoint& point : relief.points) heights.push_back(point.H);
  return heights;
}

class WindowDisplayLoss : public WindowTestWithParam<LossCase> {
 protected:
  // A landscape saved as hory1.rds, then turned with "," and so edited since the save.
  bool EditAfterASave(ProgramWindow& program) {
    // Each picture is the reference for the next step: the landscape must differ from flat, the
    // picture after the save must equal the landscape, and the turned one must differ from it. The
    // pointer goes back to kSpot before the comparison for equality, so both pictures are taken
    // with it in the same place.
    Screenshot flat;
    Screenshot landscape;
    Screenshot turned;
    return program.Key("space") && program.PointAt(kSpot, kEditScreen) &&
           AwaitSteady(
               program, "the start-up relief", [](const Screenshot&) { return true; }, flat) &&
           program.Key("r") &&
           AwaitSteady(
               program, "a new landscape", [&](const Screenshot& shot) { return !(shot == flat); },
               landscape) &&
           SaveUnderANewName(program, "hory1") &&
           WaitForFile(program.WorkingDirectory() / "hory1.rds") &&
           program.PointAt(kSpot, kEditScreen) &&
           Await(program, "the landscape after the save",
                 [&](const Screenshot& shot) { return shot == landscape; }) &&
           program.Key("comma") &&
           AwaitSteady(
               program, "the landscape turned",
               [&](const Screenshot& shot) { return !(shot == landscape); }, turned) &&
           Open(program, turned);
  }

  // The chooser is recognised by its list, but the help only by a picture that differs from the
  // turned landscape, which is why that picture is passed in.
  bool Open(ProgramWindow& program, const Screenshot& turned) {
    switch (GetParam().place) {
      case Place::MainLoop:
        return true;
      case Place::Chooser:
        return program.Key("s") &&
               Await(program, "the chooser for saving",
                     [](const Screenshot& shot) { return ShowsTheList(shot, true); });
      case Place::Help:
        return program.Key("h") && Await(program, "the help",
                                         [&](const Screenshot& shot) { return !(shot == turned); });
    }
    // Reached only by a value that is none of the enumerators; the test then stops at its
    // assertion.
    return false;
  }

  bool LoseTheDisplay(ProgramWindow& program) {
    std::string error;
    switch (GetParam().loss) {
      case Loss::ServerKilled:
        server_->Kill();
        return true;
      case Loss::ConnectionKilled:
        // The tool takes the window's id as decimal text. If it fails, its error is recorded here
        // and false ends the test before it waits for an exit.
        if (server_->RunTool({"xdotool", "windowkill", std::to_string(program.WindowId())},
                             error)) {
          return true;
        }
        ADD_FAILURE() << error;
        return false;
      case Loss::WindowDestroyed:
        server_->DestroyWindow(program.WindowId());
        return true;
    }
    return false;
  }

  // As a member it exists before the test body launches the program, and lasts until the body has
  // read the recovery folder.
  ScratchStateHome state_home_;
};

TEST_P(WindowDisplayLoss, KeepsTheEditedReliefAndEndsWithOneLine) {
  ProgramWindow* program = Launch(VRCHOVAR_PROGRAM_PATH);
  ASSERT_TRUE(program);
  ASSERT_TRUE(EditAfterASave(*program));
  // Read while the program still runs, before the loss, so the expected heights come from the save
  // alone.
  const std::vector<uint8_t> saved = FileBytes(program->WorkingDirectory() / "hory1.rds");
  ASSERT_TRUE(LoseTheDisplay(*program));
  // Waiting for the exit first means that the folder is listed only once the program has finished
  // writing.
  EXPECT_EQ(program->WaitForExit(), 1);

  std::vector<std::filesystem::path> kept;
  // Iterating over a folder that does not exist would throw; this way the list stays empty and the
  // count below reports it.
  if (std::filesystem::exists(state_home_.RecoveryFolder())) {
    for (const auto& entry : std::filesystem::directory_iterator(state_home_.RecoveryFolder())) {
      kept.push_back(entry.path());
    }
  }
  // This must stop the test on failure, since kept[0] is used from here on.
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_TRUE(kept[0].filename().string().ends_with("-quit.rds")) << kept[0];
  const std::vector<uint8_t> bytes = FileBytes(kept[0]);
  EXPECT_EQ(bytes.size(), ReliefFileSize);
  // The kept relief must equal the save after the turn, so a mere copy of hory1.rds would not do:
  // the edit itself has to survive.
  EXPECT_EQ(HeightsOf(bytes), TurnedHeights(saved));
  const std::string errors = program->ErrorOutput();
  EXPECT_TRUE(errors.starts_with("vrchovar: the display was lost (")) << errors;
  EXPECT_NE(errors.find("; relief kept for recovery in " + kept[0].string() + "\n"),
            std::string::npos)
      << errors;
  // The text found above ends in a newline, so with a single newline in the output the loss and
  // the path stand on the same line.
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
}

// All nine pairings of the three losses with the three places.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowDisplayLoss,
    ::testing::Values(
        LossCase{"ServerKilledInTheMainLoop", Loss::ServerKilled, Place::MainLoop},
        LossCase{"ServerKilledInTheChooser", Loss::ServerKilled, Place::Chooser},
        LossCase{"ServerKilledInTheHelp", Loss::ServerKilled, Place::Help},
        LossCase{"ConnectionKilledInTheMainLoop", Loss::ConnectionKilled, Place::MainLoop},
        LossCase{"ConnectionKilledInTheChooser", Loss::ConnectionKilled, Place::Chooser},
        LossCase{"ConnectionKilledInTheHelp", Loss::ConnectionKilled, Place::Help},
        LossCase{"WindowDestroyedInTheMainLoop", Loss::WindowDestroyed, Place::MainLoop},
        LossCase{"WindowDestroyedInTheChooser", Loss::WindowDestroyed, Place::Chooser},
        LossCase{"WindowDestroyedInTheHelp", Loss::WindowDestroyed, Place::Help}),
    CaseName());

}  // namespace
