// Whole-program runs for the tests: a fresh working directory, and the program run on a scripted
// host with its last frame saved as a PNG when the test fails.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "host/scripted/scripted_host.h"
#include "state/language.h"
#include "support/scratch_directory.h"

// A fresh temporary directory that is the user's state folder ($XDG_STATE_HOME, %LOCALAPPDATA% on
// Windows, where the recovery folder lives) for the life of the object. One stands for the whole
// test binary, so that no test writes into the real home; a test that looks into the recovery
// folder makes its own.
class ScratchStateHome {
 public:
  ScratchStateHome();
  ~ScratchStateHome();
  ScratchStateHome(const ScratchStateHome&) = delete;
  ScratchStateHome& operator=(const ScratchStateHome&) = delete;

  const std::filesystem::path& path() const { return directory_.path(); }
  std::filesystem::path RecoveryFolder() const { return path() / "vrchovar" / "recovery"; }
  // The runtime folder of the same test ($XDG_RUNTIME_DIR), the first fallback's place.
  std::filesystem::path RuntimeFolder() const { return path() / "runtime"; }
  std::filesystem::path RuntimeRecoveryFolder() const {
    return RuntimeFolder() / "vrchovar" / "recovery";
  }

 private:
  TemporaryDirectory directory_;
  std::string previous_;  // the state folder before
  std::optional<std::string> previous_runtime_;
};

// A run's standard error less the notes of where a relief was kept for recovery, and the number
// of its lines.
std::string WithoutKeptNotes(const std::string& errors);
int ReportedLineCount(const std::string& errors);

// Runs the whole program on the host and returns its exit code. When the current test has failed
// by then, the last frame is written as a PNG in the system's temporary directory and its path is
// printed.
// The program's texts are in the language given.
int RunProgram(ScriptedHost& host, Language language = Language::Czech);
