// The Windows program in a real window under wine, driven like the Linux one: after the start-up
// screen and a key, l and a click on the first sample show, pixel for pixel, the frame that the
// scripted host shows for the same input; s, "Novy", a new name and Enter write the same bytes as
// the scripted host's save; Esc ends with exit code 0. The end of the Windows session (wineboot
// --end-session) keeps an edited relief in the recovery folder, the bytes the scripted host keeps
// at Esc, its log saying where in the form Windows writes paths, and keeps nothing of an unchanged
// one; either way the program ends with exit code 0. The
// Windows tests run it with the program's path, the wine launcher and a wine prefix of its own in
// the environment (tests/CMakeLists.txt).
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "app/main_program.h"
#include "host/scripted/scripted_host.h"
#include "support/program_run.h"
#include "window/chooser_screen.h"
#include "window/edit_screen.h"
#include "window/frame_comparison.h"
#include "window/window_harness.h"

namespace {

namespace fs = std::filesystem;
using namespace chooser_screen;

const std::string kNewName = "novy1";

std::string Setting(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

void CopySamples(const fs::path& to) {
  for (const auto& entry : fs::directory_iterator(VRCHOVAR_SAMPLES_DIR)) {
    if (entry.path().extension() == ".rds")
      fs::copy_file(entry.path(), to / entry.path().filename());
  }
}

std::vector<uint8_t> ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<fs::path> FilesOf(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code missing;
  for (const auto& entry : fs::directory_iterator(folder, missing)) files.push_back(entry.path());
  return files;
}

// The prefix's user, who is the user of this machine.
std::string WineUser() {
  const passwd* user = getpwuid(getuid());
  return user ? user->pw_name : "";
}

// The program's state folder under wine, %LOCALAPPDATA%\Vrchovar, as this machine sees it.
fs::path StateFolderUnderWine() {
  return fs::path(Setting("WINEPREFIX")) / "drive_c" / "users" / WineUser() / "AppData" / "Local" /
         "Vrchovar";
}

struct ExpectedRun {
  CapturedFrame loaded;        // the first sample, loaded, the pointer at kSpot
  std::vector<uint8_t> saved;  // what the save under the new name wrote
  int exit_code = -1;
};

// The same input on the scripted host, in process.
ExpectedRun RunOnTheScriptedHost() {
  ScratchDirectory directory;
  CopySamples(directory.path());
  ScriptedHost host;
  ExpectedRun run;
  host.Text(" ").MoveMouse(kSpot.x, kSpot.y).Wait(300).Text("l").Wait(600);
  host.MoveMouse(kFirstLine.x, kFirstLine.y).Press(MouseButton::Left).Wait(100);
  host.Release(MouseButton::Left).MoveMouse(kSpot.x, kSpot.y).Wait(600);
  host.Check([&] { run.loaded = host.LastFrame(); });
  host.Text("s").Wait(600).MoveMouse(kNovy.x, kNovy.y).Press(MouseButton::Left).Wait(100);
  host.Release(MouseButton::Left).Wait(600).Text(kNewName).Key(Key::Enter).Wait(600);
  host.Key(Key::Escape);
  run.exit_code = RunProgram(host);
  run.saved = ReadFile(directory.path() / (kNewName + ".rds"));
  return run;
}

TEST(WineWindow, LoadsASampleShowsItAndSavesItUnderANewName) {
  const std::string program_path = Setting("VRCHOVAR_WINDOWS_PROGRAM");
  const std::string wine_run = Setting("VRCHOVAR_WINE_RUN");
  ASSERT_FALSE(program_path.empty() || wine_run.empty())
      << "VRCHOVAR_WINDOWS_PROGRAM and VRCHOVAR_WINE_RUN name the program and its launcher";
  ExpectedRun expected = RunOnTheScriptedHost();
  ASSERT_EQ(expected.exit_code, 0);
  ASSERT_EQ(expected.loaded.width, 640);
  ASSERT_EQ(expected.saved.size(), 11'616u);

  // The wine server of the prefix belongs to the display of the program that started it.
  ASSERT_TRUE(RunTool({wine_run, "--fresh-server"}, {}, Milliseconds{180'000}).Succeeded());
  std::unique_ptr<XServer> server = StartXServer();
  ASSERT_TRUE(server);
  std::unique_ptr<ProgramWindow> program = LaunchProgram(
      *server, ProgramLaunch{{wine_run, program_path}, {{"SDL_VIDEODRIVER", "windows"}}});
  ASSERT_TRUE(program);
  const fs::path& directory = program->WorkingDirectory();
  CopySamples(directory);

  ASSERT_TRUE(program->Key("space"));
  ASSERT_TRUE(program->PointAt(kSpot, kEditScreen));
  Screenshot start;
  ASSERT_TRUE(AwaitSteady(
      *program, "the start-up relief",
      [](const Screenshot& shot) {
        return Shows(shot, FlatReliefVertex(43, 43), {0, 170, 0});
      },
      start));

  ASSERT_TRUE(program->Key("l"));
  ASSERT_TRUE(Await(*program, "the chooser for loading",
                    [](const Screenshot& shot) { return ShowsTheList(shot, false); }));
  ASSERT_TRUE(ClickUntil(*program, kFirstLine, "the chooser closing", ShowsNoChooser));
  ASSERT_TRUE(program->PointAt(kSpot, kEditScreen));
  ASSERT_TRUE(WaitForFrame(*program, expected.loaded, "the first sample"));

  ASSERT_TRUE(program->Key("s"));
  ASSERT_TRUE(Await(*program, "the chooser for saving",
                    [](const Screenshot& shot) { return ShowsTheList(shot, true); }));
  ASSERT_TRUE(ClickUntil(*program, kNovy, "the name entry", ShowsTheNameEntry));
  for (char letter : kNewName) ASSERT_TRUE(program->Key(std::string(1, letter)));
  ASSERT_TRUE(program->Key("Return"));
  const fs::path saved = directory / (kNewName + ".rds");
  ASSERT_TRUE(WaitForFile(saved)) << saved.filename() << " was not written";
  ASSERT_TRUE(program->PointAt(kSpot, kEditScreen));
  ASSERT_TRUE(WaitForFrame(*program, expected.loaded, "the sample again after the save"));
  EXPECT_EQ(ReadFile(saved), expected.saved);
  EXPECT_EQ(FilesIn(directory), (std::set<std::string>{"hills.rds", "novy1.rds", "ridges.rds",
                                                       "shaped.rds", "turned.rds"}));

  ASSERT_TRUE(program->Key("Escape"));
  EXPECT_EQ(program->WaitForExit(), 0);
}

// A run that starts with a sample named on the command line, leaves the start-up screen and,
// when edited, turns the relief to the left.
struct SessionRun {
  bool edited = false;
  CapturedFrame loaded;       // the sample on the screen, the pointer at kSpot
  CapturedFrame shown;        // the relief at the end
  std::vector<uint8_t> kept;  // what the scripted host keeps at Esc; empty when nothing
};

SessionRun KeptOnTheScriptedHost(bool edited) {
  ScratchDirectory directory;
  ScratchStateHome state;
  fs::copy_file(fs::path(VRCHOVAR_SAMPLES_DIR) / "hills.rds", directory.path() / "hills.rds");
  ScriptedHost host;
  SessionRun run;
  run.edited = edited;
  host.Text(" ").MoveMouse(kSpot.x, kSpot.y).Wait(600);
  host.Check([&] { run.loaded = host.LastFrame(); });
  if (edited) host.Text(",").Wait(600);
  host.Check([&] { run.shown = host.LastFrame(); });
  host.Key(Key::Escape);
  EXPECT_EQ(RunVrchovar(host, "hills.rds"), 0);
  const std::vector<fs::path> kept = FilesOf(state.RecoveryFolder());
  EXPECT_EQ(kept.size(), edited ? 1u : 0u);
  if (kept.size() == 1) run.kept = ReadFile(kept.front());
  return run;
}

// What the Windows program kept in its recovery folder, and the line of its log that says where.
struct KeptUnderWine {
  std::vector<std::vector<uint8_t>> files;
  std::string log_line;  // the last line of the log, CR LF and all
};

std::string LastLine(const fs::path& file) {
  std::ifstream lines(file, std::ios::binary);
  std::string line;
  std::string last;
  while (std::getline(lines, line)) last = line + "\n";
  return last;
}

// The same on the Windows program in a window, ended by the end of the wine session; what its
// recovery folder holds afterwards.
KeptUnderWine KeptAtTheEndOfTheSession(const SessionRun& expected) {
  const std::string program_path = Setting("VRCHOVAR_WINDOWS_PROGRAM");
  const std::string wine_run = Setting("VRCHOVAR_WINE_RUN");
  EXPECT_FALSE(program_path.empty() || wine_run.empty())
      << "VRCHOVAR_WINDOWS_PROGRAM and VRCHOVAR_WINE_RUN name the program and its launcher";
  const fs::path recovery = StateFolderUnderWine() / "recovery";
  const fs::path log = StateFolderUnderWine() / "vrchovar.log";
  fs::remove_all(recovery);
  fs::remove(log);
  TemporaryDirectory folder("vrchovar-session");
  fs::copy_file(fs::path(VRCHOVAR_SAMPLES_DIR) / "hills.rds", folder.path() / "hills.rds");
  EXPECT_TRUE(RunTool({wine_run, "--fresh-server"}, {}, Milliseconds{180'000}).Succeeded());
  std::unique_ptr<XServer> server = StartXServer();
  if (!server) return {};
  // Wine shows the machine's root folder as drive Z:.
  const std::string argument = "Z:" + (folder.path() / "hills.rds").string();
  std::unique_ptr<ProgramWindow> program = LaunchProgram(
      *server, ProgramLaunch{{wine_run, program_path, argument}, {{"SDL_VIDEODRIVER", "windows"}}});
  if (!program) return {};
  EXPECT_TRUE(program->Key("space"));
  EXPECT_TRUE(program->PointAt(kSpot, kEditScreen));
  EXPECT_TRUE(WaitForFrame(*program, expected.loaded, "the sample loaded"));
  if (expected.edited) {
    EXPECT_TRUE(program->Key("comma"));
  }
  EXPECT_TRUE(WaitForFrame(*program, expected.shown, "the relief before the end of the session"));
  const ToolResult ended = RunTool({wine_run, "wineboot", "--end-session"},
                                   {{"DISPLAY", server->DisplayName()}}, Milliseconds{60'000});
  EXPECT_TRUE(ended.Succeeded()) << ended.output;
  EXPECT_EQ(program->WaitForExit(), 0);
  KeptUnderWine kept;
  for (const fs::path& file : FilesOf(recovery)) {
    kept.files.push_back(ReadFile(file));
    // Where the relief went, in the form Windows writes paths in: one backslash between folders.
    EXPECT_EQ(LastLine(log), "vrchovar: relief kept for recovery in C:\\users\\" + WineUser() +
                                 "\\AppData\\Local\\Vrchovar\\recovery\\" +
                                 file.filename().string() + "\r\n");
  }
  return kept;
}

TEST(WineWindow, TheEndOfTheSessionKeepsAnEditedReliefAsAQuitDoes) {
  const SessionRun expected = KeptOnTheScriptedHost(true);
  ASSERT_EQ(expected.kept.size(), 11'616u);
  EXPECT_EQ(KeptAtTheEndOfTheSession(expected).files,
            (std::vector<std::vector<uint8_t>>{expected.kept}));
}

TEST(WineWindow, TheEndOfTheSessionKeepsNothingOfAnUnchangedRelief) {
  const SessionRun expected = KeptOnTheScriptedHost(false);
  ASSERT_TRUE(expected.kept.empty());
  EXPECT_TRUE(KeptAtTheEndOfTheSession(expected).files.empty());
}

}  // namespace
