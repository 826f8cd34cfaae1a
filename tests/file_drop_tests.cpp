// A file dropped on the window, in whole-program runs: a relief in another folder loads as a relief
// file named at the start does (its folder becomes the working folder, so the chooser lists it and
// a save goes beside it), an edited relief is kept for recovery first; a file that cannot be
// loaded gives the load's own message and keeps the relief; in View mode the drop waits for Edit
// mode, as the load does.
#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "state/globals.h"
#include "state/relief.h"
#include "support/file_dialog_run.h"
#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;
using namespace file_dialog;

// A path as the host gives it: UTF-8, in the system's own form.
std::string HostPath(const fs::path& path) {
  const std::u8string name = path.u8string();
  return {name.begin(), name.end()};
}

Relief DecodedRelief(const std::vector<uint8_t>& bytes) {
  Relief relief = FlatRelief();
  if (bytes.size() == ReliefFileSize) {
    DecodeRelief(std::span<const uint8_t, ReliefFileSize>(bytes.data(), ReliefFileSize), relief);
  }
  return relief;
}

class FileDrop : public EditModeRun {
 protected:
  FileDrop() {
    fs::create_directory(elsewhere_);
    WriteBytes(HostPath(elsewhere_ / "dropped.rds"), ImageBytes(PatternRelief()));
    WriteBytes(HostPath(elsewhere_ / "short.rds"), std::vector<uint8_t>(100, 7));
  }

  ScratchDirectory directory_;
  ScratchStateHome state_home_;
  const fs::path elsewhere_ = fs::absolute("elsewhere");
};

TEST_F(FileDrop, LoadsAReliefOfAnotherFolderAndWorksInThatFolder) {
  host.Check([] { TheRelief(5, 5).H = 90; });  // an edit, kept before the load replaces it
  host.Drop(HostPath(elsewhere_ / "dropped.rds")).Wait(kSettleMs);
  host.Check([&] {
    EXPECT_EQ(Heights(TheRelief), Heights(PatternRelief()));
    EXPECT_EQ(fs::current_path(), elsewhere_);
  });
  OpenLoadDialog(host);
  host.Check([&] {
    EXPECT_EQ(log.LastPageNames(), (std::vector<std::string>{"dropped.rds", "short.rds"}));
  });
  Click(host, kBack);
  host.Key(Key::Escape);
  EXPECT_EQ(RunProgram(host), 0);
  Relief edited = FlatRelief();
  edited(5, 5).H = 90;
  const std::vector<fs::path> kept = {fs::directory_iterator(state_home_.RecoveryFolder()), {}};
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_NE(kept.front().filename().string().find("before-load"), std::string::npos);
  EXPECT_EQ(Heights(DecodedRelief(ReadBytes(HostPath(kept.front())))), Heights(edited));
}

TEST_F(FileDrop, OfAShortFileShowsTheLoadsMessageAndKeepsTheRelief) {
  host.Check([] { TheRelief = PatternRelief(); });
  host.Drop(HostPath(elsewhere_ / "short.rds")).Wait(kSettleMs + 500).Check([&] {
    EXPECT_TRUE(log.Drew("Soubor nelze nacist (chyba 100)"));
    EXPECT_TRUE(log.Drew("soubor je kratsi nez relief"));
    EXPECT_EQ(Heights(TheRelief), Heights(PatternRelief()));
  });
  host.Text(" ").Wait(200).Key(Key::Escape);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunProgram(host), 0);
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(ReportedLineCount(WithoutKeptNotes(errors)), 1) << errors;
}

TEST_F(FileDrop, InViewModeWaitsForEditMode) {
  host.Key(Key::Enter).Wait(kSettleMs);
  host.Drop(HostPath(elsewhere_ / "dropped.rds")).Wait(kSettleMs);
  host.Check([] { EXPECT_EQ(Heights(TheRelief), Heights(FlatRelief())); });
  host.Key(Key::Enter).Wait(kSettleMs);
  host.Check([] { EXPECT_EQ(Heights(TheRelief), Heights(PatternRelief())); });
  host.Key(Key::Escape);
  EXPECT_EQ(RunProgram(host), 0);
}

}  // namespace
