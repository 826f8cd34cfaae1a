// Whole-program runs for the tests: a fresh working directory, and the program run on a scripted
// host with its last frame saved as a PNG when the test fails.
#pragma once

#include <filesystem>

#include "host/scripted/scripted_host.h"

// A fresh temporary directory that is the working directory for the life of the object.
class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

// Runs the whole program on the host and returns its exit code. When the current test has failed
// by then, the last frame is written as a PNG in the system's temporary directory and its path is
// printed.
int RunProgram(ScriptedHost& host);
