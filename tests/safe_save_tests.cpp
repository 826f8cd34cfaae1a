// Saves that keep what they replace, with real files and real users: a writable file in a folder
// that its user may not write, or another user's file in a sticky folder, is saved in place (run
// as a user other than root, whom permissions do not stop), the owner of a file that root saves
// over stays its owner, and a save killed between its write and its rename leaves a temporary
// file that the next start recovers.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "host/system/file_system.h"
#include "platform/typed_files.h"
#include "safeguards/recovery.h"
#include "state/relief.h"
#include "support/file_dialog_run.h"
#include "support/named_case.h"
#include "support/program_run.h"

namespace {

using namespace file_dialog;
namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

// Saves the bytes as the program does, with the I/O checks off; the DOS code.
int16_t SaveBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
  TypedFile file;
  SetIOChecks(false);
  Assign(file, name);
  Rewrite(file, bytes.size());
  Write(file, bytes);
  Close(file);
  SetIOChecks(true);
  return IOResult();
}

// Runs the action in a child process as the user nobody; its exit code, or -1 when there is no
// child process or it could not become that user.
int AsNobody(const std::function<int()>& action) {
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(255);
    _exit(action());
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) return -1;
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 255) return -1;
  return WEXITSTATUS(status);
}

// The files of the recovery folder by what they were kept for, with their bytes.
std::map<std::string, std::vector<uint8_t>> Kept(const fs::path& folder) {
  std::map<std::string, std::vector<uint8_t>> kept;
  if (!fs::exists(folder)) return kept;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    kept[name.substr(name.find('-', 19) + 1)] = ReadBytes(entry.path().string());
  }
  return kept;
}

class SafeSave : public ::testing::Test {
 protected:
  ScratchDirectory directory_;
  ScratchStateHome state_home_;
};

TEST_F(SafeSave, AWritableFileInAFolderThatRefusesNewFilesIsSavedInPlace) {
  const std::vector<uint8_t> old_bytes = ImageBytes(PatternRelief());
  const std::vector<uint8_t> new_bytes = ImageBytes(FlatRelief());
  fs::create_directory("shared");
  WriteBytes("shared/hills.rds", old_bytes);
  chmod("shared/hills.rds", 0666);
  chmod("shared", 0555);
  int16_t code = 0;
  if (geteuid() == 0) {
    // Root writes into any folder: the save runs as nobody, with a state folder of nobody's.
    chmod(directory_.path().c_str(), 0755);
    chmod(state_home_.path().c_str(), 0777);
    const int result = AsNobody([&] { return SaveBytes("shared/hills.rds", new_bytes); });
    if (result < 0) GTEST_SKIP() << "cannot run as the user nobody";
    code = static_cast<int16_t>(result);
  } else {
    code = SaveBytes("shared/hills.rds", new_bytes);
  }
  chmod("shared", 0755);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(ReadBytes("shared/hills.rds"), new_bytes);
  EXPECT_EQ(fs::directory_iterator("shared")->path().filename(), "hills.rds");
  const std::map<std::string, std::vector<uint8_t>> expected = {
      {"overwritten-hills.rds", old_bytes}};
  EXPECT_EQ(Kept(state_home_.RecoveryFolder()), expected);
}

TEST_F(SafeSave, AnotherUsersFileInAStickyFolderIsSavedInPlace) {
  if (geteuid() != 0) GTEST_SKIP() << "the file must belong to a user other than the saver";
  const std::vector<uint8_t> old_bytes = ImageBytes(PatternRelief());
  const std::vector<uint8_t> new_bytes = ImageBytes(FlatRelief());
  chmod(directory_.path().c_str(), 0755);
  chmod(state_home_.path().c_str(), 0777);
  fs::create_directory("common");
  chmod("common", 01777);  // anyone may add files, but replace only their own
  WriteBytes("common/hills.rds", old_bytes);
  chmod("common/hills.rds", 0666);
  const int code = AsNobody([&] { return SaveBytes("common/hills.rds", new_bytes); });
  if (code < 0) GTEST_SKIP() << "cannot run as the user nobody";
  EXPECT_EQ(code, 0);
  EXPECT_EQ(ReadBytes("common/hills.rds"), new_bytes);
  struct stat info;
  ASSERT_EQ(stat("common/hills.rds", &info), 0);
  EXPECT_EQ(info.st_uid, 0u);
  EXPECT_EQ(fs::directory_iterator("common")->path().filename(), "hills.rds");
  const std::map<std::string, std::vector<uint8_t>> expected = {
      {"overwritten-hills.rds", old_bytes}};
  EXPECT_EQ(Kept(state_home_.RecoveryFolder()), expected);
}

TEST_F(SafeSave, RootSavingOverAnotherUsersFileLeavesItTheirs) {
  if (geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  WriteBytes("theirs.rds", ImageBytes(PatternRelief()));
  ASSERT_EQ(chown("theirs.rds", kNobody, kNobody), 0);
  chmod("theirs.rds", 0640);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(SaveBytes("theirs.rds", ImageBytes(FlatRelief())), 0);
  ::testing::internal::GetCapturedStderr();
  struct stat info;
  ASSERT_EQ(stat("theirs.rds", &info), 0);
  EXPECT_EQ(info.st_uid, kNobody);
  EXPECT_EQ(info.st_gid, kNobody);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  EXPECT_EQ(ReadBytes("theirs.rds"), ImageBytes(FlatRelief()));
}

// As a user whom permissions stop (nobody, the user without a home folder): a state folder that
// the user may not write, and a home folder that does not exist, send the relief to the fallback
// in the runtime folder.
TEST_F(SafeSave, AStateFolderTheUserMayNotWriteOrAMissingHomeSendTheReliefToTheFallback) {
  if (geteuid() != 0) GTEST_SKIP() << "the state folder must be another user's";
  chmod(state_home_.path().c_str(), 0755);
  ASSERT_EQ(chown(state_home_.RuntimeFolder().c_str(), kNobody, kNobody), 0);
  const std::vector<uint8_t> relief(ReliefFileSize, 3);
  const std::string runtime_recovery = state_home_.RuntimeRecoveryFolder().string() + "/";
  const auto keep = [&] {
    std::fclose(stderr);
    const recovery::Kept kept = recovery::Keep(relief, "quit");
    return kept.error == 0 && kept.path.starts_with(runtime_recovery) ? 0 : 1;
  };
  int result = AsNobody(keep);
  if (result < 0) GTEST_SKIP() << "cannot run as the user nobody";
  EXPECT_EQ(result, 0) << "the state folder nobody may not write";
  {
    const std::string state = state_home_.path().string();
    const char* home = std::getenv("HOME");
    const std::string previous_home = home != nullptr ? home : "";
    unsetenv("XDG_STATE_HOME");
    setenv("HOME", "/nonexistent", 1);
    result = AsNobody(keep);
    setenv("XDG_STATE_HOME", state.c_str(), 1);
    if (home != nullptr) {
      setenv("HOME", previous_home.c_str(), 1);
    } else {
      unsetenv("HOME");
    }
  }
  EXPECT_EQ(result, 0) << "a home folder that does not exist";
  EXPECT_FALSE(fs::exists(state_home_.RecoveryFolder()));
  EXPECT_EQ(std::distance(fs::directory_iterator(state_home_.RuntimeRecoveryFolder()),
                          fs::directory_iterator()),
            2);
}

// A symbolic link in a sticky folder that anyone may add to, named as the victim's save target.
struct LinkCase : NamedCase {
  bool planted_by_another_user;
  const char* points_to;  // from the sticky folder
  bool followed;
};

class SafeSaveThroughALink : public SafeSave, public ::testing::WithParamInterface<LinkCase> {};

// The victim (root here, whom no permission stops) saves under the link's name: only its own link
// to a regular file is followed; any other is refused as no file, and nothing is written anywhere.
TEST_P(SafeSaveThroughALink, FollowsOnlyTheUsersOwnLinkToARegularFile) {
  if (geteuid() != 0) GTEST_SKIP() << "the link must belong to a user other than the saver";
  const LinkCase& link = GetParam();
  const std::vector<uint8_t> precious = {'m', 'y', ' ', 'n', 'o', 't', 'e', 's'};
  const std::vector<uint8_t> relief = ImageBytes(PatternRelief());
  chmod(directory_.path().c_str(), 0755);
  fs::create_directory("common");
  chmod("common", 01777);
  fs::create_directory("home");
  WriteBytes("home/precious.txt", precious);
  WriteBytes("home/own.rds", relief);
  const auto plant = [&] { return symlink(link.points_to, "common/victim.rds") == 0 ? 0 : 1; };
  if (link.planted_by_another_user) {
    const int planted = AsNobody(plant);
    if (planted < 0) GTEST_SKIP() << "cannot run as the user nobody";
    ASSERT_EQ(planted, 0);
  } else {
    ASSERT_EQ(plant(), 0);
  }
  ::testing::internal::CaptureStderr();
  const int16_t code = SaveBytes("common/victim.rds", ImageBytes(FlatRelief()));
  ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(fs::is_symlink("common/victim.rds"));
  EXPECT_EQ(ReadBytes("home/precious.txt"), precious);
  if (link.followed) {
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReadBytes("home/own.rds"), ImageBytes(FlatRelief()));
    const std::map<std::string, std::vector<uint8_t>> expected = {{"overwritten-own.rds", relief}};
    EXPECT_EQ(Kept(state_home_.RecoveryFolder()), expected);
  } else {
    EXPECT_EQ(code, 5);
    EXPECT_EQ(LastIOErrorCause().kind, IOErrorKind::NotAFile);
    EXPECT_EQ(ReadBytes("home/own.rds"), relief);
    EXPECT_FALSE(fs::exists("home/missing.rds"));
    EXPECT_TRUE(Kept(state_home_.RecoveryFolder()).empty());
  }
  EXPECT_EQ(std::distance(fs::directory_iterator("common"), fs::directory_iterator()), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SafeSaveThroughALink,
    ::testing::Values(LinkCase{"PlantedToTheVictimsFile", true, "../home/precious.txt", false},
                      LinkCase{"PlantedToTheVictimsRelief", true, "../home/own.rds", false},
                      LinkCase{"PlantedToADevice", true, "/dev/null", false},
                      LinkCase{"PlantedToAMissingFile", true, "../home/missing.rds", false},
                      LinkCase{"OwnToADevice", false, "/dev/null", false},
                      LinkCase{"OwnToOwnRelief", false, "../home/own.rds", true}),
    CaseName());

// A save over a file that is no relief keeps all its old bytes, named after it; a file larger
// than the most that is kept is not replaced.
TEST_F(SafeSave, ASaveOverAFileThatIsNoReliefKeepsItsOldBytesUpTo16MB) {
  const std::vector<uint8_t> notes(20'000, 'n');
  WriteBytes("notes.txt", notes);
  WriteBytes("huge.rds", std::vector<uint8_t>(16 * 1024 * 1024 + 1, 'h'));
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(SaveBytes("notes.txt", ImageBytes(FlatRelief())), 0);
  EXPECT_EQ(SaveBytes("huge.rds", ImageBytes(FlatRelief())), 5);
  EXPECT_EQ(LastIOErrorCause().kind, IOErrorKind::TooLarge);
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(ReadBytes("notes.txt"), ImageBytes(FlatRelief()));
  EXPECT_EQ(fs::file_size("huge.rds"), 16u * 1024 * 1024 + 1);
  const std::map<std::string, std::vector<uint8_t>> expected = {{"overwritten-notes.txt", notes}};
  EXPECT_EQ(Kept(state_home_.RecoveryFolder()), expected);
}

// A child process starts a save, writes the whole relief and is killed before the rename.
void KilledBeforeTheRename(const std::vector<uint8_t>& bytes) {
  const pid_t child = fork();
  if (child == 0) {
    TypedFile file;
    Assign(file, "hills.rds");
    Rewrite(file, bytes.size());
    Write(file, bytes);
    kill(getpid(), SIGKILL);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
}

std::vector<std::string> TemporaryFiles() {
  std::vector<std::string> names;
  for (const std::string& name : DirectoryNames()) {
    if (name.starts_with(".vrchovar-")) names.push_back(name);
  }
  return names;
}

// Two runs save one name at the same moment, twenty times, the first time as a new name: each
// time both reliefs are found, one in the file and the other in the recovery folder, and both
// runs saw their save succeed.
TEST_F(SafeSave, TwoRunsSavingOneNameAtOnceLoseNeitherRelief) {
  std::vector<std::vector<uint8_t>> saved;
  for (int round = 0; round < 20; ++round) {
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    std::vector<pid_t> children;
    for (int run = 0; run < 2; ++run) {
      std::vector<uint8_t> relief(ReliefFileSize, static_cast<uint8_t>(round * 2 + run + 1));
      saved.push_back(relief);
      const pid_t child = fork();
      if (child == 0) {
        close(start[1]);
        std::fclose(stderr);
        char go = 0;
        if (read(start[0], &go, 1) != 0) _exit(3);
        _exit(SaveBytes("same.rds", relief) == 0 ? 0 : 1);
      }
      children.push_back(child);
    }
    close(start[0]);
    close(start[1]);  // both children start at once
    for (pid_t child : children) {
      int status = 0;
      waitpid(child, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
    }
  }
  std::vector<std::vector<uint8_t>> found = {ReadBytes("same.rds")};
  for (const auto& entry : fs::directory_iterator(state_home_.RecoveryFolder())) {
    found.push_back(ReadBytes(entry.path().string()));
  }
  // Each relief by its byte, so that a failure prints a short list.
  std::vector<uint8_t> found_reliefs;
  std::vector<uint8_t> saved_reliefs;
  for (const std::vector<uint8_t>& relief : found) found_reliefs.push_back(relief.at(0));
  for (const std::vector<uint8_t>& relief : saved) saved_reliefs.push_back(relief.at(0));
  std::sort(found_reliefs.begin(), found_reliefs.end());
  std::sort(saved_reliefs.begin(), saved_reliefs.end());
  EXPECT_EQ(found_reliefs, saved_reliefs);
  EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
}

// A temporary file of the program's, with these bytes, left as a killed run leaves it.
std::string LeftTemporaryFile(const std::string& beside, const std::vector<uint8_t>& bytes) {
  file_system::Handle handle = file_system::kNoFile;
  std::string name;
  EXPECT_EQ(file_system::CreateTemporaryBeside(beside, nullptr, handle, name), 0);
  EXPECT_EQ(file_system::WriteAll(handle, bytes), 0);
  file_system::Close(handle);
  return name;
}

TEST_F(SafeSave, ASaveKilledBeforeItsRenameIsRecoveredAtTheNextStart) {
  const std::vector<uint8_t> old_bytes = ImageBytes(FlatRelief());
  const std::vector<uint8_t> unsaved = ImageBytes(PatternRelief());
  WriteBytes("hills.rds", old_bytes);
  KilledBeforeTheRename(unsaved);
  ASSERT_EQ(TemporaryFiles().size(), 1u) << "the kill left no temporary file";
  // One cut short in its write, and one that a run still holds open.
  LeftTemporaryFile("hills.rds", std::vector<uint8_t>(5000, 9));
  file_system::Handle live = file_system::kNoFile;
  std::string live_name;
  ASSERT_EQ(file_system::CreateTemporaryBeside("hills.rds", nullptr, live, live_name), 0);

  ScriptedHost host;
  StartInEditMode(host).Key(Key::Escape);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunProgram(host), 0);
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{fs::path(live_name).filename().string()});
  file_system::Close(live);
  EXPECT_EQ(ReadBytes("hills.rds"), old_bytes);
  const std::map<std::string, std::vector<uint8_t>> expected = {{"unfinished-save.rds", unsaved}};
  EXPECT_EQ(Kept(state_home_.RecoveryFolder()), expected);
}

TEST_F(SafeSave, ATemporaryFileLeftInTheFolderOfASaveIsRecoveredByThatSave) {
  fs::create_directory("maps");
  LeftTemporaryFile("maps/old.rds", ImageBytes(PatternRelief()));
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(SaveBytes("maps/new.rds", ImageBytes(FlatRelief())), 0);
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(fs::directory_iterator("maps")->path().filename(), "new.rds");
  const std::map<std::string, std::vector<uint8_t>> expected = {
      {"unfinished-save.rds", ImageBytes(PatternRelief())}};
  EXPECT_EQ(Kept(state_home_.RecoveryFolder()), expected);
}

// The sweep at the start touches only what the program made: a file of the temporary form that
// its record does not name stays, and files named as earlier versions named their temporary
// files, which may be the user's, are moved whole to the recovery folder, never deleted.
TEST_F(SafeSave, TheSweepDeletesNothingThatTheProgramDidNotMake) {
  const std::vector<uint8_t> backup(23'000, 'b');
  const std::vector<uint8_t> relief = ImageBytes(PatternRelief());
  WriteBytes(".vrchovar-backup", backup);
  WriteBytes(".vrchovar-abcdef", relief);
  const std::string look_alike = ".vrchovar-tmp-abcdefABCDEF.part";
  WriteBytes(look_alike, relief);
  ScriptedHost host;
  StartInEditMode(host).Key(Key::Escape);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunProgram(host), 0);
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{look_alike});
  EXPECT_EQ(ReadBytes(look_alike), relief);
  std::map<std::string, std::vector<uint8_t>> moved;
  for (const auto& entry : fs::directory_iterator(state_home_.RecoveryFolder())) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name.starts_with("moved-")) << name;
    moved[name.substr(name.find('-', 6 + 19) + 1)] = ReadBytes(entry.path().string());
  }
  const std::map<std::string, std::vector<uint8_t>> expected = {{"vrchovar-abcdef", relief},
                                                                {"vrchovar-backup", backup}};
  EXPECT_EQ(moved, expected);
  EXPECT_NE(errors.find("vrchovar: .vrchovar-backup, named as older versions"), std::string::npos)
      << errors;
}

// A run killed while it wrote a relief into the recovery folder leaves a temporary file there;
// the next start publishes its relief and leaves no temporary file.
TEST_F(SafeSave, ARecoveryWriteKilledHalfwayLeavesNothingAfterTheNextStart) {
  const fs::path folder = state_home_.RecoveryFolder();
  fs::create_directories(folder);
  const std::vector<uint8_t> relief = ImageBytes(PatternRelief());
  const std::string whole = LeftTemporaryFile(folder.string() + "/", relief);
  const std::string cut = LeftTemporaryFile(folder.string() + "/", std::vector<uint8_t>(700, 1));
  ScriptedHost host;
  StartInEditMode(host).Key(Key::Escape);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunProgram(host), 0);
  ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(fs::exists(whole));
  EXPECT_FALSE(fs::exists(cut));
  const std::map<std::string, std::vector<uint8_t>> expected = {{"unfinished-save.rds", relief}};
  EXPECT_EQ(Kept(folder), expected);
}

}  // namespace
