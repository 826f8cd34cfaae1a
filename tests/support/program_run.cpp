// Whole-program runs for the tests.
#include "support/program_run.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <string>

#include "app/main_program.h"

ScratchDirectory::ScratchDirectory() : previous_(std::filesystem::current_path()) {
  std::string pattern = (std::filesystem::temp_directory_path() / "vrchovar-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    ADD_FAILURE() << "cannot make a scratch directory";
    return;
  }
  path_ = pattern;
  std::filesystem::current_path(path_);
}

ScratchDirectory::~ScratchDirectory() {
  std::filesystem::current_path(previous_);
  if (!path_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
}

int RunProgram(ScriptedHost& host) {
  int exit_code = RunVrchovar(host);
  if (::testing::Test::HasFailure()) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    std::filesystem::path png = std::filesystem::temp_directory_path() / (name + ".png");
    if (host.LastFrame().WritePng(png.string())) {
      std::printf("last frame of the failed run: %s\n", png.c_str());
    }
  }
  return exit_code;
}
