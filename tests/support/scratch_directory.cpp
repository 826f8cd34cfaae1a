// Temporary and scratch directories for the tests.
#include "support/scratch_directory.h"

#include <gtest/gtest.h>
#include <stdlib.h>

TemporaryDirectory::TemporaryDirectory(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

TemporaryDirectory::~TemporaryDirectory() {
  if (path_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

ScratchDirectory::ScratchDirectory()
    : previous_(std::filesystem::current_path()), directory_("vrchovar-test") {
  if (!directory_.Made()) {
    ADD_FAILURE() << "cannot make a scratch directory";
    return;
  }
  std::filesystem::current_path(directory_.path());
}

ScratchDirectory::~ScratchDirectory() {
  std::filesystem::current_path(previous_);
}
