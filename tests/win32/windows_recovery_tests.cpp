// The promises of the recovery folder on Windows: two saves of one name at the same moment lose
// neither relief (the folder's lock), and a relief whose recovery folder cannot be used goes to the
// program's own folder in the user's temporary folder, named in one line with Windows' separators;
// only when that cannot take it either, Esc stops at the program's failure message.
#include <gtest/gtest.h>
#include <windows.h>

#include <sddl.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/system/file_system.h"
#include "safeguards/recovery.h"
#include "safeguards/safe_rewrite.h"
#include "state/globals.h"
#include "state/relief.h"
#include "support/file_dialog_run.h"
#include "support/file_message_check.h"
#include "support/named_case.h"
#include "support/program_run.h"

namespace {

using namespace file_dialog;
namespace fs = std::filesystem;

std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

std::vector<uint8_t> ReadPath(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void FileInPlaceOf(const fs::path& path) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << "x";
}

// Sets a variable of the environment for the life of the object, then puts back what it was; an
// empty value removes it.
class Variable {
 public:
  Variable(const wchar_t* name, const std::wstring& value) : name_(name) {
    if (const wchar_t* previous = _wgetenv(name)) previous_ = previous;
    _wputenv_s(name, value.c_str());
  }
  ~Variable() { _wputenv_s(name_, previous_.c_str()); }
  Variable(const Variable&) = delete;
  Variable& operator=(const Variable&) = delete;

 private:
  const wchar_t* name_;
  std::wstring previous_;
};

// Gives the folder an access list that lets everyone in.
bool LetEveryoneIn(const fs::path& folder) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;OICI;FA;;;WD)", SDDL_REVISION_1,
                                                            &descriptor, nullptr)) {
    return false;
  }
  const bool set =
      SetFileSecurityW(folder.wstring().c_str(), DACL_SECURITY_INFORMATION, descriptor) != 0;
  LocalFree(descriptor);
  return set;
}

// Saves the bytes as the program's saves do: beside the name, the old bytes kept, then in place.
int SaveAsTheProgram(const std::string& name, const std::vector<uint8_t>& bytes) {
  file_system::Status status;
  const bool exists = file_system::StatusOf(name, status) == 0;
  safe_rewrite::Rewrite rewrite;
  safe_rewrite::Outcome outcome = safe_rewrite::Begin(rewrite, name, exists ? &status : nullptr);
  if (outcome.error == 0) outcome = safe_rewrite::Append(rewrite, bytes);
  if (outcome.error == 0) outcome = safe_rewrite::Commit(rewrite);
  safe_rewrite::Abandon(rewrite);
  return outcome.error;
}

// Holds each of the runs until all of them are there, so that they start at once. (std::latch of
// this compiler can miss the wake-up where there is no futex.)
class StartLine {
 public:
  explicit StartLine(int runs) : waiting_(runs) {}
  void ArriveAndWait() {
    std::unique_lock hold(lock_);
    if (--waiting_ == 0) all_there_.notify_all();
    all_there_.wait(hold, [this] { return waiting_ == 0; });
  }

 private:
  std::mutex lock_;
  std::condition_variable all_there_;
  int waiting_;
};

class WindowsRecovery : public ::testing::Test {
 protected:
  ScratchDirectory directory_;
  ScratchStateHome state_home_;
  // The user's temporary folder of the test, where the fallback is.
  const fs::path temporary_ = state_home_.path() / "temporary";
  const bool made_ = fs::create_directory(temporary_);
  Variable tmp_{L"TMP", temporary_.wstring()};
  Variable temp_{L"TEMP", temporary_.wstring()};
  const fs::path fallback_ = temporary_ / "Vrchovar" / "recovery";
};

// Two saves (each with handles of its own, as two runs have) of one name at the same moment,
// twenty times, the first time as a new name: each time both reliefs are found, one in the file
// and the other in the recovery folder, both saves succeed and no other file is left.
TEST_F(WindowsRecovery, TwoSavesOfOneNameAtOnceLoseNeitherRelief) {
  std::vector<uint8_t> saved;
  ::testing::internal::CaptureStderr();
  for (int round = 0; round < 20; ++round) {
    StartLine start(2);
    int results[2] = {-1, -1};
    std::vector<std::thread> runs;
    for (int run = 0; run < 2; ++run) {
      const auto byte = static_cast<uint8_t>(round * 2 + run + 1);
      saved.push_back(byte);
      runs.emplace_back([&start, &results, run, byte] {
        const std::vector<uint8_t> relief(ReliefFileSize, byte);
        start.ArriveAndWait();
        results[run] = SaveAsTheProgram("same.rds", relief);
      });
    }
    for (std::thread& run : runs) run.join();
    EXPECT_EQ(results[0], 0) << "round " << round;
    EXPECT_EQ(results[1], 0) << "round " << round;
  }
  ::testing::internal::GetCapturedStderr();
  // Each relief by its byte, so that a failure prints a short list.
  std::vector<uint8_t> found = {ReadBytes("same.rds").at(0)};
  for (const auto& entry : fs::directory_iterator(state_home_.RecoveryFolder())) {
    found.push_back(ReadPath(entry.path()).at(0));
  }
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, saved);
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"same.rds"});
}

struct UnusableCase : NamedCase {
  // Makes the recovery folder of the scratch home unusable; the variables it sets stay until the
  // test has ended.
  std::function<void(const ScratchStateHome&, std::vector<std::unique_ptr<Variable>>&)> spoil;
};

class WindowsRecoveryFallback : public WindowsRecovery,
                                public ::testing::WithParamInterface<UnusableCase> {};

// The relief goes to <temporary folder>\Vrchovar\recovery, and one line names it, each separator
// a backslash; nothing is made in the working folder.
TEST_P(WindowsRecoveryFallback, KeepsTheReliefInTheTemporaryFolder) {
  std::vector<std::unique_ptr<Variable>> variables;
  GetParam().spoil(state_home_, variables);
  const std::vector<uint8_t> relief(ReliefFileSize, 5);
  ::testing::internal::CaptureStderr();
  const recovery::Kept kept = recovery::Keep(relief, "quit");
  const std::string errors = ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(kept.error, 0) << errors;
  const fs::path place = fs::path(std::u8string(kept.path.begin(), kept.path.end()));
  EXPECT_TRUE(fs::equivalent(place.parent_path(), fallback_)) << kept.path;
  EXPECT_EQ(ReadPath(place), relief);
  EXPECT_EQ(kept.path.find('/'), std::string::npos) << kept.path;
  EXPECT_EQ(kept.path.find("\\\\"), std::string::npos) << kept.path;
  EXPECT_EQ(errors, "vrchovar: relief kept for recovery in " + kept.path + "\n");
  EXPECT_TRUE(DirectoryNames().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowsRecoveryFallback,
    ::testing::Values(
        UnusableCase{"NoLocalAppData",
                     [](const ScratchStateHome&, auto& variables) {
                       variables.push_back(std::make_unique<Variable>(L"LOCALAPPDATA", L""));
                     }},
        UnusableCase{"RelativeLocalAppData",
                     [](const ScratchStateHome&, auto& variables) {
                       variables.push_back(std::make_unique<Variable>(L"LOCALAPPDATA", L"state"));
                     }},
        UnusableCase{"AFileInItsPlace", [](const ScratchStateHome& home,
                                           auto&) { FileInPlaceOf(home.RecoveryFolder()); }},
        UnusableCase{
            "AFileInPlaceOfTheProgramsFolder",
            [](const ScratchStateHome& home, auto&) { FileInPlaceOf(home.path() / "Vrchovar"); }},
        UnusableCase{"AFileInPlaceOfLocalAppData",
                     [](const ScratchStateHome& home, auto& variables) {
                       FileInPlaceOf(home.path() / "local");
                       variables.push_back(std::make_unique<Variable>(
                           L"LOCALAPPDATA", (home.path() / "local").wstring()));
                     }}),
    CaseName());

// The program's own folder in the temporary folder is made for the user alone; an existing one
// that is a file, or a relative temporary folder, is never used.
TEST_F(WindowsRecovery, TheFallbackIsAFolderOfTheUsersOwn) {
  FileInPlaceOf(state_home_.RecoveryFolder());
  const std::vector<uint8_t> relief(ReliefFileSize, 5);
  ::testing::internal::CaptureStderr();
  ASSERT_EQ(recovery::Keep(relief, "quit").error, 0);
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(file_system::MakePrivateFolder(Utf8(temporary_ / "Vrchovar")), 0);

  fs::remove_all(temporary_ / "Vrchovar");
  FileInPlaceOf(temporary_ / "Vrchovar");
  ::testing::internal::CaptureStderr();
  EXPECT_NE(recovery::Keep(relief, "quit").error, 0);
  ::testing::internal::GetCapturedStderr();
  fs::remove(temporary_ / "Vrchovar");

  // One that lets everyone in, as a folder made by someone else in a shared temporary folder may.
  fs::create_directory(temporary_ / "Vrchovar");
  EXPECT_TRUE(LetEveryoneIn(temporary_ / "Vrchovar"));
  ::testing::internal::CaptureStderr();
  EXPECT_NE(recovery::Keep(relief, "quit").error, 0);
  ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(fs::is_empty(temporary_ / "Vrchovar"));

  const Variable relative(L"TMP", L"temporary");
  EXPECT_EQ(file_system::FallbackStateFolders(), std::vector<std::string>{});
}

// The recovery folder and the fallback unusable: Esc shows the failure message and the relief
// stays; Esc on the message ends the program.
TEST_F(WindowsRecovery, WithNowhereToKeepEscStopsAtTheFailureMessage) {
  FileInPlaceOf(state_home_.RecoveryFolder());
  FileInPlaceOf(temporary_ / "Vrchovar");
  ScriptedHost host;
  StartInEditMode(host).Check([] { TheRelief = PatternRelief(); });
  host.Key(Key::Escape).Wait(300).Check([&] {
    ExpectMessageOnScreen(host.LastFrame(), "Soubor nelze ulozit (chyba 3)",
                          "relief nelze zachranit");
    EXPECT_EQ(Heights(TheRelief), Heights(PatternRelief()));
  });
  host.Key(Key::Escape);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunProgram(host), 0);
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("vrchovar: could not keep a relief for recovery anywhere: "),
            std::string::npos)
      << errors;
  EXPECT_TRUE(DirectoryNames().empty());
}

}  // namespace
