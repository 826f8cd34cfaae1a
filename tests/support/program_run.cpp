// Whole-program runs for the tests.
#include "support/program_run.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "app/main_program.h"
#include "host/system/file_system.h"

namespace {

// The state folder of the whole test binary, made before the first test and removed after the
// last.
class StateHomeForAllTests final : public ::testing::Environment {
 public:
  // The folder is made here because the environment object itself is constructed during static
  // initialisation, before any test runs.
  void SetUp() override { home_ = std::make_unique<ScratchStateHome>(); }
  void TearDown() override { home_.reset(); }

 private:
  std::unique_ptr<ScratchStateHome> home_;
};

// gtest takes ownership of the environment and deletes it; the variable exists only so that its
// initialiser registers the environment before main.
[[maybe_unused]] ::testing::Environment* const kStateHomeForAllTests =
    ::testing::AddGlobalTestEnvironment(new StateHomeForAllTests);

// Through putenv, which Windows has too (setenv it has not). POSIX keeps the very string in the
// environment, so every one set stays alive.
void SetRuntimeFolderVariable(const std::string& folder) {
  // A deque leaves its elements in place as it grows at the end. A vector would move them, and the
  // pointers already handed to putenv would dangle.
  static std::deque<std::string> settings;
  settings.push_back("XDG_RUNTIME_DIR=" + folder);
  putenv(settings.back().data());
}

}  // namespace

ScratchStateHome::ScratchStateHome() : directory_("vrchovar-test") {
  if (!directory_.Made()) ADD_FAILURE() << "cannot make a scratch directory";
  previous_ = file_system::UserStateFolder();
  const std::u8string folder = path().u8string();
  file_system::SetUserStateFolder(std::string(folder.begin(), folder.end()));
  // Copied at once, since the later putenv replaces the variable; an unset one stays nullopt.
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) previous_runtime_ = runtime;
  std::filesystem::create_directory(RuntimeFolder());
  // Owner-only access (0700) is what the XDG base directory specification demands of a runtime
  // folder.
  std::filesystem::permissions(RuntimeFolder(), std::filesystem::perms::owner_all);
  SetRuntimeFolderVariable(RuntimeFolder().string());
}

// The body runs before directory_ is destroyed, so both settings point elsewhere by the time the
// folder is removed. Objects may nest if the inner one ends first: it puts back the outer one's
// folders.
ScratchStateHome::~ScratchStateHome() {
  file_system::SetUserStateFolder(previous_);
  // An empty value counts as none.
  SetRuntimeFolderVariable(previous_runtime_.value_or(""));
}

std::string WithoutKeptNotes(const std::string& errors) {
  constexpr std::string_view kKeptNote = "vrchovar: relief kept for recovery in ";
  std::string kept;
  size_t start = 0;
  // start moves past the newline before the next search uses it. With a kept note between them,
  // "a\n" and "b\n" come out as "a\nb\n".
  for (size_t end = errors.find('\n'); end != std::string::npos;
       start = end + 1, end = errors.find('\n', start)) {
    const std::string_view line = std::string_view(errors).substr(start, end + 1 - start);
    if (!line.starts_with(kKeptNote)) kept += line;
  }
  // A last piece without a newline is kept whatever it says.
  return kept + errors.substr(start);
}

// Counts newlines, so an unterminated last line adds nothing: "a\nb" gives 1.
int ReportedLineCount(const std::string& errors) {
  const std::string reported = WithoutKeptNotes(errors);
  return static_cast<int>(std::count(reported.begin(), reported.end(), '\n'));
}

int RunProgram(ScriptedHost& host, Language language) {
  int exit_code = RunVrchovar(host, {}, language);
  // True for a failure before the run as well as during it; expectations checked after the return
  // come too late for a picture.
  if (::testing::Test::HasFailure()) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    for (char& c : name) {
      // Parameterised tests have slashes in their names, which would read as folders:
      // "Draws/Steep" becomes "Draws_Steep".
      if (c == '/') c = '_';
    }
    std::filesystem::path png = std::filesystem::temp_directory_path() / (name + ".png");
    if (host.LastFrame().WritePng(png.string())) {
      std::printf("last frame of the failed run: %s\n", png.string().c_str());
    }
  }
  return exit_code;
}
