// The whole program on the scripted host, the input read as a script of keys, typed text, pointer
// moves and button changes, in a scratch directory emptied before every run. The script ends with
// Esc three times and the window's close, so every run ends. What the runs keep for recovery goes
// to a state folder of the fuzzer's own, never to the user's.
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/main_program.h"
#include "fuzz_input.h"

namespace {

std::filesystem::path MakeTemporaryDirectory(const char* pattern_name) {
  std::string pattern = (std::filesystem::temp_directory_path() / pattern_name).string();
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  return pattern;
}

const std::filesystem::path& ScratchDirectory() {
  static const std::filesystem::path directory = MakeTemporaryDirectory("vrchovar-fuzz-XXXXXX");
  return directory;
}

void UseStateFolderOfItsOwn() {
  static const std::filesystem::path folder = [] {
    std::filesystem::path made = MakeTemporaryDirectory("vrchovar-fuzz-state-XXXXXX");
    setenv("XDG_STATE_HOME", made.c_str(), 1);
    return made;
  }();
}

void EmptyScratchDirectory() {
  for (const auto& entry : std::filesystem::directory_iterator(ScratchDirectory())) {
    std::filesystem::remove_all(entry.path());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  UseStateFolderOfItsOwn();
  EmptyScratchDirectory();
  std::filesystem::current_path(ScratchDirectory());
  FuzzInput input(data, size);
  ScriptedHost host(ScriptedHost::Options{.frames_kept = 0, .step_gap_ms = 5});
  host.Key(Key::Space);
  for (int steps = 0; !input.Empty() && steps < 400; ++steps) AddScriptStep(input, host);
  host.Release(MouseButton::Left).Key(Key::Escape).Key(Key::Escape).Key(Key::Escape).Close();
  int exit_code = RunVrchovar(host);
  if (exit_code != 0) std::abort();
  return 0;
}
