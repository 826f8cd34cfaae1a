// The whole program on the scripted host, the input read as a script of keys, typed text, pointer
// moves and button changes, in a scratch directory emptied before every run. The script ends with
// Esc three times and the window's close, so every run ends.
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/main_program.h"
#include "fuzz_input.h"

namespace {

const std::filesystem::path& ScratchDirectory() {
  static const std::filesystem::path directory = [] {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "vrchovar-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    return std::filesystem::path(pattern);
  }();
  return directory;
}

void EmptyScratchDirectory() {
  for (const auto& entry : std::filesystem::directory_iterator(ScratchDirectory())) {
    std::filesystem::remove_all(entry.path());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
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
