// Pictures and sample files made by the program itself: the whole program runs on the scripted
// host with a fixed script, and what it shows or saves is written out.
//
//   vrchovar_showcase screenshots DIR   the README's pictures, as PNG files in DIR
//   vrchovar_showcase samples DIR       sample reliefs, saved through the file dialog, into DIR
//
// Every run is deterministic: the virtual clock seeds the random generator the same way each time,
// and the seeds of the generated landscapes are set in the scripts.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <stdlib.h>
#include <unistd.h>

#include "app/main_program.h"
#include "host/scripted/scripted_host.h"
#include "host/system/file_system.h"
#include "platform/runtime.h"
#include "state/globals.h"
#include "state/language.h"

namespace fs = std::filesystem;

namespace {

// Where the file dialog's parts are on the 640 x 480 screen.
constexpr int kNewButtonX = 620, kNewButtonY = 397;
// A GrowBox lasts 275 ms; this leaves room for the drawing after it.
constexpr uint64_t kDialogSettleMs = 400;

// A new, empty folder in the temporary folder, named by the prefix, the process and a random part;
// never one that is there already, as a process id may be an earlier run's too (wine gives every
// run one of the same few). The showcase stops when none can be made.
fs::path NewTemporaryFolder(const std::string& prefix) {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "-%06x", random() & 0xFFFFFFu);
    const fs::path path =
        fs::temp_directory_path() / (prefix + std::to_string(::getpid()) + suffix);
    std::error_code error;
    if (fs::create_directory(path, error)) return path;
  }
  std::fprintf(stderr, "showcase: cannot make a folder in %s\n",
               fs::temp_directory_path().string().c_str());
  std::exit(1);
}

// Set when a temporary folder could not be removed: the showcase then fails, since a file of it
// that the program still holds open is what keeps a folder on Windows.
bool folder_left = false;

void RemoveTemporaryFolder(const fs::path& path) {
  std::error_code error;
  fs::remove_all(path, error);
  if (!error) return;
  std::fprintf(stderr, "showcase: cannot remove %s: %s\n", path.string().c_str(),
               error.message().c_str());
  folder_left = true;
}

class ScratchFolder {
 public:
  ScratchFolder() : path_(NewTemporaryFolder("vrchovar-showcase-")), previous_(fs::current_path()) {
    fs::current_path(path_);
  }
  ~ScratchFolder() {
    fs::current_path(previous_);
    RemoveTemporaryFolder(path_);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
  fs::path previous_;
};

ScriptedHost::Options QuietOptions() {
  return {.frames_kept = 2, .step_gap_ms = 60};
}

// Leaves the start-up screen; the mouse waits in the top left corner, away from the picture.
ScriptedHost& Begin(ScriptedHost& host) {
  return host.MoveMouse(4, 4).Key(Key::Space).Wait(200);
}

ScriptedHost& Generate(ScriptedHost& host, uint32_t seed) {
  return host.Check([seed] { RandSeed = seed; }).Text("r").Wait(200);
}

ScriptedHost& Drag(ScriptedHost& host, int x, int y, int rise) {
  host.MoveMouse(x, y).Press();
  for (int step = 1; step <= rise; step += 4) host.MoveMouse(x, y - std::min(step + 3, rise));
  return host.Release().MoveMouse(4, 4).Wait(200);
}

ScriptedHost& SaveAs(ScriptedHost& host, const std::string& name) {
  host.Text("s").Wait(kDialogSettleMs);
  host.MoveMouse(kNewButtonX, kNewButtonY).Press().Release().Wait(kDialogSettleMs);
  return host.Text(name).Key(Key::Enter).Wait(kDialogSettleMs).MoveMouse(4, 4).Wait(200);
}

// While it lives, what the program writes to standard error (above all the recovery folder's
// lines about the showcase's own unsaved reliefs, which a reader would take for their own) goes to
// a file instead; Release() gives it back and passes the lines on when asked to.
class StandardErrorKept {
 public:
  StandardErrorKept() : file_(std::tmpfile()), saved_(dup(fileno(stderr))) {
    std::fflush(stderr);
    if (file_ != nullptr && saved_ >= 0) dup2(fileno(file_), fileno(stderr));
  }
  ~StandardErrorKept() { Release(false); }
  StandardErrorKept(const StandardErrorKept&) = delete;
  StandardErrorKept& operator=(const StandardErrorKept&) = delete;

  void Release(bool pass_on) {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, fileno(stderr));
    close(saved_);
    saved_ = -1;
    if (file_ == nullptr) return;
    if (pass_on) {
      std::rewind(file_);
      char line[512];
      while (std::fgets(line, sizeof line, file_) != nullptr) std::fputs(line, stderr);
    }
    std::fclose(file_);
    file_ = nullptr;
  }

 private:
  FILE* file_;
  int saved_;
};

// Runs the script and ends the program; false when it did not end as it should, and then the
// program's lines on standard error are shown.
bool Run(ScriptedHost& host, Language language = Language::Czech) {
  host.Key(Key::Escape);
  StandardErrorKept kept;
  const int exit_code = RunVrchovar(host, {}, language);
  kept.Release(exit_code != 0);
  if (exit_code != 0) std::fprintf(stderr, "showcase: the run ended with %d\n", exit_code);
  return exit_code == 0;
}

// Takes the picture shown at this point of the script.
ScriptedHost& Snap(ScriptedHost& host, std::vector<CapturedFrame>& shots) {
  return host.Wait(100).Check([&host, &shots] { shots.push_back(host.LastFrame()); });
}

bool WriteShot(const CapturedFrame& frame, const fs::path& file) {
  if (frame.WritePng(file.string())) return true;
  std::fprintf(stderr, "showcase: cannot write %s\n", file.string().c_str());
  return false;
}

void MakeListedFiles() {
  InitRelief();
  for (const char* name : {"alpy.rds", "hory.rds", "kopce.rds", "udoli.rds"}) {
    std::FILE* file = std::fopen(name, "wb");
    if (file == nullptr) continue;
    ReliefImage image = EncodeRelief(TheRelief);
    std::fwrite(image.data(), 1, image.size(), file);
    std::fclose(file);
  }
}

// The start-up screen and the help with the texts in English, the port's --lang en.
bool MakeEnglishScreenshots(const fs::path& folder) {
  ScratchFolder scratch;
  std::vector<CapturedFrame> shots;
  ScriptedHost host(QuietOptions());
  Snap(host.MoveMouse(4, 4).Wait(100), shots);  // the start-up screen
  host.Key(Key::Space).Wait(200);
  Generate(host, 20261222).Text("h").Wait(400);
  Snap(host, shots);  // the help
  host.Key(Key::Space).Wait(200);
  if (!Run(host, Language::English) || shots.size() != 2) return false;
  return WriteShot(shots[0], folder / "startup-en.png") &&
         WriteShot(shots[1], folder / "help-en.png");
}

// The program's screens as the README shows them.
bool MakeProgramScreenshots(const fs::path& folder) {
  ScratchFolder scratch;
  MakeListedFiles();
  std::vector<CapturedFrame> shots;
  ScriptedHost host(QuietOptions());
  Snap(host.MoveMouse(4, 4).Wait(100), shots);  // the start-up screen
  host.Key(Key::Space).Wait(200);
  Generate(host, 20261222);
  Snap(host, shots);  // the wireframe
  host.Text("g").Wait(200);
  Snap(host, shots);  // the filled triangles
  host.Text("h").Wait(400);
  Snap(host, shots);  // the help
  host.Key(Key::Space).Wait(200).Text("l").Wait(kDialogSettleMs).MoveMouse(560, 250);
  Snap(host, shots);  // the file dialog
  host.Key(Key::Escape).Wait(kDialogSettleMs).MoveMouse(4, 4).Key(Key::Enter).Wait(300);
  Snap(host, shots);  // View mode
  if (!Run(host) || shots.size() != 6) return false;
  const char* names[] = {"startup.png", "wireframe.png", "polygons.png",
                         "help.png",    "chooser.png",   "view-mode.png"};
  fs::create_directories(folder);
  for (size_t i = 0; i < shots.size(); ++i) {
    if (!WriteShot(shots[i], folder / names[i])) return false;
  }
  return true;
}

// One run after the other, each in a scratch folder of its own.
bool MakeScreenshots(const fs::path& folder) {
  return MakeProgramScreenshots(folder) && MakeEnglishScreenshots(folder);
}

bool MakeSamples(const fs::path& folder) {
  ScratchFolder scratch;
  ScriptedHost host(QuietOptions());
  Begin(host);
  SaveAs(Generate(host, 1994), "hills");
  SaveAs(Generate(host, 4077), "ridges");
  host.Text(",").Wait(200);
  SaveAs(host, "turned");
  if (!Run(host)) return false;
  // A hand-shaped relief: points of the flat start relief pulled up with the mouse.
  ScriptedHost shaping(QuietOptions());
  Begin(shaping).Text("g").Wait(200);
  for (int x = 300; x <= 420; x += 30) Drag(shaping, x, 300, 40);
  Drag(shaping, 360, 320, 60);
  SaveAs(shaping, "shaped");
  if (!Run(shaping)) return false;
  fs::create_directories(folder);
  for (const char* name : {"hills.rds", "ridges.rds", "turned.rds", "shaped.rds"}) {
    if (!fs::exists(name) || fs::file_size(name) != ReliefFileSize) {
      std::fprintf(stderr, "showcase: %s was not saved\n", name);
      return false;
    }
    fs::copy_file(name, folder / name, fs::copy_options::overwrite_existing);
  }
  return true;
}

}  // namespace

// The showcase's runs end with reliefs never saved, which the program keeps for recovery: they go
// to a state folder of the showcase's own, removed at the end, and never to the user's.
class StateFolderOfItsOwn {
 public:
  StateFolderOfItsOwn() {
    path_ = NewTemporaryFolder("vrchovar-showcase-state-");
    const std::u8string name = path_.u8string();
    file_system::SetUserStateFolder(std::string(name.begin(), name.end()));
  }
  ~StateFolderOfItsOwn() { RemoveTemporaryFolder(path_); }
  StateFolderOfItsOwn(const StateFolderOfItsOwn&) = delete;
  StateFolderOfItsOwn& operator=(const StateFolderOfItsOwn&) = delete;

 private:
  fs::path path_;
};

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: vrchovar_showcase screenshots|samples PATH\n");
    return 2;
  }
  const std::map<std::string, std::function<bool(const fs::path&)>> commands = {
      {"screenshots", MakeScreenshots}, {"samples", MakeSamples}};
  auto command = commands.find(argv[1]);
  if (command == commands.end()) {
    std::fprintf(stderr, "showcase: unknown command %s\n", argv[1]);
    return 2;
  }
  fs::path target = fs::absolute(argv[2]);
  bool made = false;
  {
    const StateFolderOfItsOwn state_folder;
    made = command->second(target);
  }
  return made && !folder_left ? 0 : 1;
}
