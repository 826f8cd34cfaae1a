// The recovery folder in whole-program runs: every way a run can end or a load can replace the
// relief, with exactly the files and bytes expected there, and nothing for a relief that was never
// changed or was saved; the cap on its files; a folder that cannot be written, whose relief goes to
// a fallback; and no place at all, where Esc and a load stop at the failure message.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "safeguards/recovery.h"
#include "state/globals.h"
#include "support/file_dialog_run.h"
#include "support/file_message_check.h"
#include "support/named_case.h"
#include "support/program_run.h"

namespace {

using namespace file_dialog;

// The images a script records while it runs, by name.
using Images = std::map<std::string, std::vector<uint8_t>>;

// The occasion of each file in the recovery folder ("quit.rds", "overwritten-hills.rds") with its
// bytes; a name not of the recovery folder's form is listed whole.
std::string OccasionOf(const std::string& name) {
  // Each '0' in the shape accepts any digit, and the other characters must match exactly.
  // "1970-01-01T00-00-00.2-quit.rds" passes the 19 characters of the stamp, skips ".2" and gives
  // "quit.rds".
  constexpr std::string_view kShape = "0000-00-00T00-00-00";
  // The stamp alone names no occasion. A longer name also guarantees that name[next] below is one
  // of its own characters.
  if (name.size() <= kShape.size()) return name;
  for (size_t i = 0; i < kShape.size(); ++i) {
    const bool digit = name[i] >= '0' && name[i] <= '9';
    if (kShape[i] == '0' ? !digit : name[i] != kShape[i]) return name;
  }
  // A stamp may be followed by a dot and a number, which tells apart files kept in the same
  // second. The number is dropped, so the expected occasions need not mention it.
  size_t next = kShape.size();
  if (name[next] == '.') {
    while (++next < name.size() && name[next] >= '0' && name[next] <= '9') {
    }
  }
  // Without a dash after the stamp or number the whole name is returned, so a malformed name
  // matches no expected occasion and fails the comparison.
  return next < name.size() && name[next] == '-' ? name.substr(next + 1) : name;
}

// A multimap, because two files may share an occasion once their stamps are stripped, and a plain
// map would hide the second.
std::multimap<std::string, std::vector<uint8_t>> KeptFiles(const std::filesystem::path& folder) {
  std::multimap<std::string, std::vector<uint8_t>> kept;
  // A missing folder counts as an empty one: a run that keeps nothing need not create it, and
  // directory_iterator would throw on it.
  if (!std::filesystem::exists(folder)) return kept;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    kept.emplace(OccasionOf(entry.path().filename().string()), ReadBytes(entry.path().string()));
  }
  return kept;
}

int CountOf(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Only queues the step; the relief is copied when the run reaches it. So `images` must outlive the
// run, while `name` is captured by value because the caller's string is gone by then. Place it
// before any step that replaces TheRelief.
ScriptedHost& Record(ScriptedHost& host, Images& images, const std::string& name) {
  return host.Check([&images, name] { images[name] = ImageBytes(TheRelief); });
}

// A relief that differs from the start-up one, and its picture redrawn.
ScriptedHost& Edit(ScriptedHost& host) {
  return host.Text("r").Wait(300);
}

struct Ending : NamedCase {
  // The files in the current directory before the run.
  std::map<std::string, Relief> files;
  // Adds its steps to the host before the program starts; the images are filled in only during the
  // run. It has to finish with a step that ends the program, since the test expects exit code 0.
  std::function<void(ScriptedHost&, Images&)> script;
  // Each occasion expected in the recovery folder, with the recorded image it must hold.
  std::multimap<std::string, std::string> kept;
};

// googletest builds a new fixture object for each test, so the two scratch places last for one
// test and no kept file carries over to the next.
class RecoveryRun : public ::testing::Test {
 protected:
  ScratchDirectory directory_;
  ScratchStateHome state_home_;
};

class RecoveryOnEnding : public RecoveryRun, public ::testing::WithParamInterface<Ending> {};

TEST_P(RecoveryOnEnding, KeepsExactlyTheUnsavedReliefsAndSaysWhere) {
  const Ending& ending = GetParam();
  Images images;
  for (const auto& [name, relief] : ending.files) {
    // The files' own bytes are recorded too, so that a case can expect the old content of a file.
    // The "file " prefix keeps them apart from images recorded by scripts, such as "edited".
    images["file " + name] = ImageBytes(relief);
    WriteBytes(name, images["file " + name]);
  }
  ScriptedHost host;
  StartInEditMode(host);
  ending.script(host, images);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunProgram(host), 0);
  const std::string errors = ::testing::internal::GetCapturedStderr();
  std::multimap<std::string, std::vector<uint8_t>> expected;
  for (const auto& [occasion, image] : ending.kept) {
    // Indexing with a name that was never recorded would quietly add an empty image, and the
    // failure would then look like a wrong file in the folder.
    ASSERT_TRUE(images.contains(image)) << image << " was not recorded";
    expected.emplace(occasion, images[image]);
  }
  EXPECT_EQ(KeptFiles(state_home_.RecoveryFolder()), expected);
  // One message naming the folder is required for each kept file.
  EXPECT_EQ(CountOf(errors, "vrchovar: relief kept for recovery in " +
                                state_home_.RecoveryFolder().string() + "/"),
            static_cast<int>(expected.size()))
      << errors;
  // With the number of lines equal to the number of those messages, no other line can have been
  // printed; where nothing is kept, both counts must be 0.
  EXPECT_EQ(CountOf(errors, "\n"), static_cast<int>(expected.size())) << errors;
}

INSTANTIATE_TEST_SUITE_P(
    Endings, RecoveryOnEnding,
    ::testing::Values(Ending{"EscInEditMode",
                             {},
                             [](ScriptedHost& host, Images& images) {
                               Record(Edit(host), images, "edited").Key(Key::Escape);
                             },
                             {{"quit.rds", "edited"}}},
                      Ending{"EscInViewMode",
                             {},
                             [](ScriptedHost& host, Images& images) {
                               Edit(host).Key(Key::Enter).Wait(300);
                               Record(host, images, "edited").Key(Key::Escape);
                             },
                             {{"quit.rds", "edited"}}},
                      Ending{"WindowClosedDuringTheNameEntry",
                             {},
                             [](ScriptedHost& host, Images& images) {
                               Record(Edit(host), images, "edited");
                               OpenSaveDialog(host);
                               Click(host, kNew);
                               host.Text("ab").Wait(100).Close();
                             },
                             {{"quit.rds", "edited"}}},
                      Ending{"WindowClosedDuringTheHelp",
                             {},
                             [](ScriptedHost& host, Images& images) {
                               Record(Edit(host), images, "edited").Text("h").Wait(300).Close();
                             },
                             {{"quit.rds", "edited"}}},
                      // SIGINT, SIGTERM and SIGHUP end the run as the window's close button does.
                      Ending{"EndedByTheHostInTheMainLoop",
                             {},
                             [](ScriptedHost& host, Images& images) {
                               Record(Edit(host), images, "edited").Close();
                             },
                             {{"quit.rds", "edited"}}},
                      Ending{"LoadOverAnEditedRelief",
                             {{"a.rds", PatternRelief()}},
                             [](ScriptedHost& host, Images& images) {
                               Record(Edit(host), images, "edited");
                               OpenLoadDialog(host);
                               Click(host, LinePoint(1));
                               host.Key(Key::Escape);
                             },
                             {{"before-load.rds", "edited"}}},
                      Ending{"EditedAgainAfterALoad",
                             {{"a.rds", PatternRelief()}},
                             [](ScriptedHost& host, Images& images) {
                               OpenLoadDialog(host);
                               Click(host, LinePoint(1));
                               Record(Edit(host), images, "edited").Key(Key::Escape);
                             },
                             {{"quit.rds", "edited"}}},
                      Ending{"SaveOverAnExistingFile",
                             {{"hills.rds", PatternRelief()}},
                             [](ScriptedHost& host, Images&) {
                               Edit(host);
                               OpenSaveDialog(host);
                               Click(host, LinePoint(1));
                               host.Key(Key::Escape);
                             },
                             {{"overwritten-hills.rds", "file hills.rds"}}},
                      Ending{"SaveUnderANewName",
                             {},
                             [](ScriptedHost& host, Images&) {
                               Edit(host);
                               OpenSaveDialog(host);
                               Click(host, kNew);
                               host.Text("ab").Key(Key::Enter).Wait(kSettleMs).Key(Key::Escape);
                             },
                             {}},
                      // Undo and redo are the port's additions: the heights tell whether the
                      // relief differs from what was saved.
                      Ending{"UndonePastTheLastSave",
                             {},
                             [](ScriptedHost& host, Images& images) {
                               Edit(host);
                               OpenSaveDialog(host);
                               Click(host, kNew);
                               host.Text("ab").Key(Key::Enter).Wait(kSettleMs);
                               host.Key(Key::Z, {.ctrl = true}).Wait(300);
                               Record(host, images, "undone").Key(Key::Escape);
                             },
                             {{"quit.rds", "undone"}}},
                      Ending{"UndoneBackToTheSavedRelief",
                             {},
                             [](ScriptedHost& host, Images&) {
                               Edit(host);
                               OpenSaveDialog(host);
                               Click(host, kNew);
                               host.Text("ab").Key(Key::Enter).Wait(kSettleMs);
                               Edit(host).Key(Key::Z, {.ctrl = true}).Wait(300);
                               host.Key(Key::Escape);
                             },
                             {}},
                      Ending{"UnchangedRelief",
                             {},
                             [](ScriptedHost& host, Images&) {
                               host.Key(Key::Enter).Wait(300).Text("+").Key(Key::Enter).Wait(300);
                               host.Key(Key::Escape);
                             },
                             {}},
                      Ending{"UnchangedLoadedRelief",
                             {{"a.rds", PatternRelief()}},
                             [](ScriptedHost& host, Images&) {
                               OpenLoadDialog(host);
                               Click(host, LinePoint(1));
                               host.Key(Key::Enter).Wait(300).Close();
                             },
                             {}},
                      Ending{"EndedAtTheStartUpScreen",
                             {},
                             [](ScriptedHost& host, Images&) { host.Close(); },
                             {}}),
    CaseName());

// Files of the program's form in the recovery folder, oldest first by name.
std::string OldName(int number) {
  // The 1969 date puts these names before anything the run itself keeps, which is stamped 1970.
  // Number 1 is first in plain text order too, since '-' sorts before the digits: ".1-quit" comes
  // before ".10-quit".
  return "1969-12-31T00-00-00." + std::to_string(number) + "-quit.rds";
}

TEST_F(RecoveryRun, TheFolderKeepsTheNewest200AndLeavesOtherFilesAlone) {
  const std::filesystem::path folder = state_home_.RecoveryFolder();
  std::filesystem::create_directories(folder);
  // Exactly as many files as the cap allows, so the one kept by the run goes over it by one and a
  // single old file has to go.
  for (int number = 1; number <= 200; ++number) {
    WriteBytes((folder / OldName(number)).string(), ImageBytes(FlatRelief()));
  }
  WriteBytes((folder / "notes.txt").string(), std::vector<uint8_t>{1, 2, 3});
  ScriptedHost host;
  Images images;
  StartInEditMode(host);
  Record(Edit(host), images, "edited").Key(Key::Escape);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunProgram(host), 0);
  ::testing::internal::GetCapturedStderr();
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  // Directory order is unspecified. After sorting, the 199 remaining old files fill indexes 0 to
  // 198, the new one is at 199, and "notes.txt" is last because letters sort after digits.
  std::sort(names.begin(), names.end());
  // An assertion that stops the test, because names[199] below would be out of range in a shorter
  // list.
  ASSERT_EQ(names.size(), 201u);  // 200 of the program's and the user's note
  EXPECT_EQ(names.back(), "notes.txt");
  EXPECT_TRUE(names[199].starts_with("1970-01-01T")) << names[199];
  EXPECT_EQ(ReadBytes((folder / names[199]).string()), images["edited"]);
  EXPECT_FALSE(std::filesystem::exists(folder / OldName(1)));
  EXPECT_TRUE(std::filesystem::exists(folder / OldName(2)));
}

// Files of the program's form whose names claim a far future (or an absurd fraction of a second)
// but that were written long ago: the folder keeps the newest by the time each was written.
TEST_F(RecoveryRun, TheFolderEvictsByTheTimeEachFileWasWrittenNotByItsName) {
  const std::filesystem::path folder = state_home_.RecoveryFolder();
  std::filesystem::create_directories(folder);
  const auto long_ago =
      std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 365);
  std::vector<std::filesystem::path> forged;
  for (int number = 0; number < 200; ++number) {
    const std::string fraction = number == 0 ? "99999999999999999999" : std::to_string(number);
    forged.push_back(folder / ("2099-12-31T23-59-59." + fraction + "-quit.rds"));
    WriteBytes(forged.back().string(), ImageBytes(FlatRelief()));
    std::filesystem::last_write_time(forged.back(), long_ago + std::chrono::seconds(number));
  }
  std::vector<std::string> kept;
  ::testing::internal::CaptureStderr();
  for (uint8_t byte = 1; byte <= 2; ++byte) {
    kept.push_back(recovery::Keep(std::vector<uint8_t>(ReliefFileSize, byte), "quit").path);
  }
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                          std::filesystem::directory_iterator()),
            200);
  for (const std::string& path : kept) EXPECT_TRUE(std::filesystem::exists(path)) << path;
  EXPECT_FALSE(std::filesystem::exists(forged[0]));
  EXPECT_FALSE(std::filesystem::exists(forged[1]));
  EXPECT_TRUE(std::filesystem::exists(forged[2]));
}

// Two runs keeping reliefs at the same moment never leave more than the folder keeps.
TEST_F(RecoveryRun, TwoRunsKeepingAtOnceHoldTheCap) {
  const std::filesystem::path folder = state_home_.RecoveryFolder();
  std::filesystem::create_directories(folder);
  for (int number = 1; number <= 190; ++number) {
    WriteBytes((folder / OldName(number)).string(), ImageBytes(FlatRelief()));
  }
  std::vector<pid_t> children;
  for (uint8_t run = 1; run <= 2; ++run) {
    const pid_t child = fork();
    if (child == 0) {
      std::fclose(stderr);
      for (int round = 0; round < 40; ++round) {
        recovery::Keep(std::vector<uint8_t>(ReliefFileSize, run), "quit");
      }
      _exit(0);
    }
    children.push_back(child);
  }
  for (pid_t child : children) {
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                          std::filesystem::directory_iterator()),
            200);
}

// An environment variable set, or unset for nullptr, for the life of the object.
class EnvironmentValue {
 public:
  EnvironmentValue(const char* name, const char* value) : name_(name) {
    if (const char* previous = std::getenv(name)) previous_ = previous;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~EnvironmentValue() {
    if (previous_) {
      setenv(name_, previous_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  EnvironmentValue(const EnvironmentValue&) = delete;
  EnvironmentValue& operator=(const EnvironmentValue&) = delete;

 private:
  const char* name_;
  std::optional<std::string> previous_;
};

// A file where a folder should be: no user, root included, can write into it.
void FileInPlaceOf(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder.parent_path());
  WriteBytes(folder.string(), std::vector<uint8_t>{7});
}

struct UnusableFolder : NamedCase {
  // Makes the state folder of the scratch home unusable; values of the environment it sets stay
  // until the run has ended.
  std::function<void(const ScratchStateHome&, std::vector<std::unique_ptr<EnvironmentValue>>&)>
      spoil;
};

class RecoveryFallback : public RecoveryRun,
                         public ::testing::WithParamInterface<UnusableFolder> {};

// The relief goes to the first fallback, $XDG_RUNTIME_DIR/vrchovar/recovery, and the line names it;
// nothing is made in the working folder.
TEST_P(RecoveryFallback, KeepsTheReliefInTheRuntimeFolder) {
  std::vector<std::unique_ptr<EnvironmentValue>> environment;
  GetParam().spoil(state_home_, environment);
  ScriptedHost host;
  Images images;
  StartInEditMode(host);
  Record(Edit(host), images, "edited").Key(Key::Escape);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunProgram(host), 0);
  const std::string errors = ::testing::internal::GetCapturedStderr();
  const std::multimap<std::string, std::vector<uint8_t>> expected = {
      {"quit.rds", images["edited"]}};
  EXPECT_EQ(KeptFiles(state_home_.RuntimeRecoveryFolder()), expected);
  EXPECT_TRUE(errors.starts_with("vrchovar: relief kept for recovery in " +
                                 state_home_.RuntimeRecoveryFolder().string() + "/"))
      << errors;
  EXPECT_EQ(CountOf(errors, "\n"), 1) << errors;
  EXPECT_TRUE(DirectoryNames().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecoveryFallback,
    ::testing::Values(
        UnusableFolder{"NoHomeFolder",
                       [](const ScratchStateHome&, auto& environment) {
                         environment.push_back(
                             std::make_unique<EnvironmentValue>("XDG_STATE_HOME", nullptr));
                         environment.push_back(std::make_unique<EnvironmentValue>("HOME", nullptr));
                       }},
        UnusableFolder{"RelativeHomeFolder",
                       [](const ScratchStateHome&, auto& environment) {
                         environment.push_back(
                             std::make_unique<EnvironmentValue>("XDG_STATE_HOME", "state"));
                         environment.push_back(std::make_unique<EnvironmentValue>("HOME", "home"));
                       }},
        UnusableFolder{"AFileInItsPlace", [](const ScratchStateHome& home,
                                             auto&) { FileInPlaceOf(home.RecoveryFolder()); }},
        UnusableFolder{"ADanglingLinkInItsPlace",
                       [](const ScratchStateHome& home, auto&) {
                         std::filesystem::create_directories(home.RecoveryFolder().parent_path());
                         std::filesystem::create_symlink("nowhere", home.RecoveryFolder());
                       }},
        UnusableFolder{
            "AFileInPlaceOfAFolderAboveIt",
            [](const ScratchStateHome& home, auto&) { FileInPlaceOf(home.path() / "vrchovar"); }}),
    [](const ::testing::TestParamInfo<UnusableFolder>& param) {
      return std::string(param.param.name);
    });

// The state folder and both fallbacks unusable: a file in the place of each.
class NowhereToKeep : public RecoveryRun {
 protected:
  NowhereToKeep() {
    FileInPlaceOf(state_home_.RecoveryFolder());
    FileInPlaceOf(state_home_.RuntimeFolder() / "vrchovar");
    FileInPlaceOf(state_home_.path() / "temporary" / ("vrchovar-" + std::to_string(geteuid())));
  }

  const std::string temporary_ = (state_home_.path() / "temporary").string();
  EnvironmentValue temporary_folder_{"TMPDIR", temporary_.c_str()};
  DrawingLog log_;
};

// With the runtime folder unusable too, the relief goes to a folder of the user's own under the
// temporary folder, made 0700; one that is a link, or that others may enter, is never used.
TEST_F(RecoveryRun, TheLastFallbackIsAPrivateFolderOfTheUsersOwnUnderTheTemporaryFolder) {
  FileInPlaceOf(state_home_.RecoveryFolder());
  FileInPlaceOf(state_home_.RuntimeFolder() / "vrchovar");
  const std::filesystem::path temporary = state_home_.path() / "temporary";
  std::filesystem::create_directory(temporary);
  const EnvironmentValue temporary_folder("TMPDIR", temporary.c_str());
  const std::filesystem::path place = temporary / ("vrchovar-" + std::to_string(geteuid()));
  const std::vector<uint8_t> relief(ReliefFileSize, 5);
  ::testing::internal::CaptureStderr();
  const recovery::Kept kept = recovery::Keep(relief, "quit");
  ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(kept.error, 0);
  EXPECT_EQ(std::filesystem::path(kept.path).parent_path(), place / "recovery");
  EXPECT_EQ(ReadBytes(kept.path), relief);
  EXPECT_EQ(std::filesystem::status(place).permissions(), std::filesystem::perms::owner_all);

  std::filesystem::remove_all(place);
  const std::filesystem::path elsewhere = temporary / "elsewhere";
  std::filesystem::create_directory(elsewhere);
  std::filesystem::permissions(elsewhere, std::filesystem::perms::owner_all);
  std::filesystem::create_directory_symlink(elsewhere, place);
  ::testing::internal::CaptureStderr();
  EXPECT_NE(recovery::Keep(relief, "quit").error, 0);
  ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(std::filesystem::is_empty(elsewhere));

  std::filesystem::remove(place);
  std::filesystem::create_directory(place);
  std::filesystem::permissions(place, std::filesystem::perms::owner_all |
                                          std::filesystem::perms::group_read |
                                          std::filesystem::perms::group_exec);
  ::testing::internal::CaptureStderr();
  EXPECT_NE(recovery::Keep(relief, "quit").error, 0);
  ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(std::filesystem::is_empty(place));
}

constexpr const char* kNotKept = "Soubor nelze ulozit (chyba 3)";

// Esc shows the failure message and the relief stays; a key other than Esc goes back to the
// editor, where the next Esc shows it again, and Esc on the message ends the program.
TEST_F(NowhereToKeep, EscShowsTheMessageAndOnlyASecondEscEnds) {
  ScriptedHost host;
  Images images;
  StartInEditMode(host);
  log_.Attach(host);
  Record(Edit(host), images, "edited").Key(Key::Escape).Wait(300).Check([&] {
    ExpectMessageOnScreen(host.LastFrame(), kNotKept, "relief nelze zachranit");
  });
  host.Text(" ").Wait(300).Check([&] {
    EXPECT_EQ(ImageBytes(TheRelief), images["edited"]);
    EXPECT_EQ(log_.ClearsSince(kNotKept), 1);  // the picture is drawn again, with no message
  });
  host.Key(Key::Escape).Wait(300).Check([&] {
    ExpectMessageOnScreen(host.LastFrame(), kNotKept, "relief nelze zachranit");
  });
  host.Key(Key::Escape);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunProgram(host), 0);
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(CountOf(errors, "vrchovar: could not keep a relief for recovery anywhere: "), 3)
      << errors;
  EXPECT_EQ(CountOf(errors, "\n"), 3) << errors;
}

// A load over the edited relief is not done: the relief stays, with the same message.
TEST_F(NowhereToKeep, ALoadOverAnEditedReliefIsNotDone) {
  WriteBytes("a.rds", ImageBytes(PatternRelief()));
  ScriptedHost host;
  Images images;
  StartInEditMode(host);
  log_.Attach(host);
  Record(Edit(host), images, "edited");
  OpenLoadDialog(host);
  Click(host, LinePoint(1));
  host.Check([&] {
    ExpectMessageOnScreen(host.LastFrame(), kNotKept, "relief nelze zachranit");
    EXPECT_EQ(ImageBytes(TheRelief), images["edited"]);
  });
  host.Text(" ").Wait(300).Check([&] { EXPECT_EQ(ImageBytes(TheRelief), images["edited"]); });
  host.Key(Key::Escape).Wait(300).Key(Key::Escape);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunProgram(host), 0);
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(ReadBytes("a.rds"), ImageBytes(PatternRelief()));
}

TEST_F(RecoveryRun, ReliefsKeptInOneSecondGetNamesOfTheirOwnInTheOrderKept) {
  ScriptedHost host;
  StartInEditMode(host).Check([] {
    for (uint8_t byte = 1; byte <= 3; ++byte) {
      EXPECT_EQ(recovery::Keep(std::vector<uint8_t>(ReliefFileSize, byte), "quit").error, 0);
    }
  });
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunProgram(host), kScriptEndedExitCode);
  ::testing::internal::GetCapturedStderr();
  std::vector<std::pair<std::string, uint8_t>> kept;
  for (const auto& entry : std::filesystem::directory_iterator(state_home_.RecoveryFolder())) {
    kept.emplace_back(entry.path().filename().string(), ReadBytes(entry.path().string()).at(0));
  }
  std::sort(kept.begin(), kept.end());
  const std::vector<std::pair<std::string, uint8_t>> expected = {
      {"1970-01-01T00-00-00-quit.rds", 1},
      {"1970-01-01T00-00-00.1-quit.rds", 2},
      {"1970-01-01T00-00-00.2-quit.rds", 3}};
  EXPECT_EQ(kept, expected);
}

// What a page that is being left asks: the image only while the content differs from what was
// last safe; a redraw-only change (the image alone) does not count.
TEST(RecoveryChangedImage, IsTheImageOnlyWhileTheContentDiffersFromWhatWasLastSafe) {
  std::vector<uint8_t> image = {1, 2, 3};
  std::vector<uint8_t> content = {7};
  recovery::Watch([&] { return image; }, [&] { return content; });
  EXPECT_EQ(recovery::ChangedImage(), std::nullopt);
  image = {1, 2, 4};
  EXPECT_EQ(recovery::ChangedImage(), std::nullopt);
  content = {8};
  EXPECT_EQ(recovery::ChangedImage(), image);
  recovery::MarkSafe();
  EXPECT_EQ(recovery::ChangedImage(), std::nullopt);
  content = {9};
  recovery::StopWatching();
  EXPECT_EQ(recovery::ChangedImage(), std::nullopt);
}

}  // namespace
