// The desktop program's frames for a script of input, to hold the browser's frames against: the
// whole program runs on the scripted host, in a scratch directory holding the sample reliefs (as
// the page's directory does on a first visit), and each "snap" step writes the frame shown then.
//
//   vrchovar_reference_frames SAMPLES_DIR SCRIPT OUT_DIR
//
// A script has one step a line:
//   key NAME [shift] [ctrl] [alt]   Space, Enter, Escape, Up, Down, Left, Right, F1
//   text CHARACTERS                 typed text
//   move X Y                        the pointer to a pixel of the screen shown
//   press | release                 the left button
//   wait MILLISECONDS
//   snap NAME                       the frame shown now, as OUT_DIR/NAME.ppm (binary RGB)
//   language CODE                   the run's texts in this language (cs, en), whatever its place
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/main_program.h"
#include "host/scripted/scripted_host.h"
#include "state/language.h"

namespace fs = std::filesystem;

namespace {

const std::map<std::string, Key> kKeysByName = {
    {"Space", Key::Space}, {"Enter", Key::Enter}, {"Escape", Key::Escape}, {"Up", Key::Up},
    {"Down", Key::Down},   {"Left", Key::Left},   {"Right", Key::Right},   {"F1", Key::F1},
};

bool WritePpm(const CapturedFrame& frame, const fs::path& path) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << frame.width << ' ' << frame.height << "\n255\n";
  for (uint8_t index : frame.pixels) {
    const uint32_t colour = frame.palette[index];
    const char rgb[3] = {static_cast<char>(colour >> 16), static_cast<char>(colour >> 8),
                         static_cast<char>(colour)};
    out.write(rgb, 3);
  }
  return static_cast<bool>(out);
}

// Adds one script line to the host's script; false when the line means nothing.
bool AddStep(ScriptedHost& host, const std::string& line, std::vector<CapturedFrame>& shots,
             std::vector<std::string>& names, Language& language) {
  std::istringstream words(line);
  std::string verb;
  words >> verb;
  if (verb == "key") {
    std::string name;
    words >> name;
    const auto key = kKeysByName.find(name);
    if (key == kKeysByName.end()) return false;
    Modifiers modifiers;
    for (std::string modifier; words >> modifier;) {
      modifiers.shift |= modifier == "shift";
      modifiers.ctrl |= modifier == "ctrl";
      modifiers.alt |= modifier == "alt";
    }
    host.Key(key->second, modifiers);
  } else if (verb == "text") {
    std::string text;
    std::getline(words >> std::ws, text);
    host.Text(text);
  } else if (verb == "move") {
    int x = 0;
    int y = 0;
    if (!(words >> x >> y)) return false;
    host.MoveMouse(x, y);
  } else if (verb == "press") {
    host.Press();
  } else if (verb == "release") {
    host.Release();
  } else if (verb == "wait") {
    uint64_t milliseconds = 0;
    if (!(words >> milliseconds)) return false;
    host.Wait(milliseconds);
  } else if (verb == "language") {
    std::string code;
    words >> code;
    const std::optional<Language> chosen = LanguageOfCode(code);
    if (!chosen) return false;
    language = *chosen;
  } else if (verb == "snap") {
    std::string name;
    if (!(words >> name)) return false;
    names.push_back(name);
    host.Check([&host, &shots] { shots.push_back(host.LastFrame()); });
  } else {
    return verb.empty();
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: vrchovar_reference_frames SAMPLES_DIR SCRIPT OUT_DIR\n");
    return 2;
  }
  const fs::path samples = fs::absolute(argv[1]);
  const fs::path out = fs::absolute(argv[3]);
  std::ifstream script(argv[2]);
  if (!script) {
    std::fprintf(stderr, "reference frames: cannot read %s\n", argv[2]);
    return 2;
  }
  ScriptedHost host(ScriptedHost::Options{.frames_kept = 2, .idle_limit_ms = 1000});
  std::vector<CapturedFrame> shots;
  std::vector<std::string> names;
  Language language = Language::Czech;
  for (std::string line; std::getline(script, line);) {
    if (!AddStep(host, line, shots, names, language)) {
      std::fprintf(stderr, "reference frames: cannot read the step \"%s\"\n", line.c_str());
      return 2;
    }
  }
  const fs::path scratch =
      fs::temp_directory_path() / ("vrchovar-reference-" + std::to_string(::getpid()));
  fs::remove_all(scratch);
  fs::create_directories(scratch);
  for (const fs::directory_entry& entry : fs::directory_iterator(samples)) {
    fs::copy_file(entry.path(), scratch / entry.path().filename());
  }
  // The run's own state folder, so that a relief it keeps for recovery never lands in the home
  // of whoever runs the tests.
  const fs::path state = scratch.string() + "-state";
  fs::create_directories(state);
  setenv("XDG_STATE_HOME", state.c_str(), 1);
  const fs::path previous = fs::current_path();
  fs::current_path(scratch);
  RunVrchovar(host, {}, language);
  fs::current_path(previous);
  fs::remove_all(scratch);
  fs::remove_all(state);
  fs::create_directories(out);
  if (shots.size() != names.size()) {
    std::fprintf(stderr, "reference frames: the run ended before its last snap\n");
    return 1;
  }
  for (size_t i = 0; i < shots.size(); ++i) {
    if (!WritePpm(shots[i], out / (names[i] + ".ppm"))) return 1;
  }
  return 0;
}
