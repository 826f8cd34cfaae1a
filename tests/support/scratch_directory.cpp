// Temporary and scratch directories for the tests.
#include "support/scratch_directory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

// Without mkdtemp, which Windows lacks: a random name, made only if no directory has it yet.
TemporaryDirectory::TemporaryDirectory(const std::string& prefix) {
  std::random_device random;
  for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
    char suffix[16];
    // The mask leaves 24 bits, so six hex digits at most; with the dash and the terminator that
    // takes 8 of the 16 bytes.
    std::snprintf(suffix, sizeof suffix, "-%06x", random() & 0xFFFFFFu);
    const std::filesystem::path path = std::filesystem::temp_directory_path() / (prefix + suffix);
    std::error_code error;
    // create_directory returns false both for a name already taken and for an error, so either
    // leads to another attempt. path_ is set only on success, which ends the loop.
    if (std::filesystem::create_directory(path, error)) path_ = path;
  }
}

TemporaryDirectory::~TemporaryDirectory() {
  if (path_.empty()) return;
  // The overload with an error code reports a failed removal without throwing out of the
  // destructor.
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
  // Leaves the directory before directory_ removes it; Windows refuses to delete a working
  // directory.
  std::filesystem::current_path(previous_);
}

LoneScratchDirectory::LoneScratchDirectory()
    : previous_(std::filesystem::current_path()), parent_("vrchovar-test") {
  std::error_code error;
  // Made() is tested first: with an empty parent path, "work" would be created in the current
  // directory.
  if (!parent_.Made() || !std::filesystem::create_directory(parent_.path() / "work", error)) {
    ADD_FAILURE() << "cannot make a scratch directory";
    return;
  }
  path_ = parent_.path() / "work";
  std::filesystem::current_path(path_);
}

LoneScratchDirectory::~LoneScratchDirectory() {
  std::filesystem::current_path(previous_);
}
