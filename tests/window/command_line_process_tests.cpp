// The executable's command line as a user meets it: a table of command lines, each run as its own
// process with no display at all (so that any attempt at a window fails), with its exit code, its
// standard output and standard error, and the files it leaves.
#include <gtest/gtest.h>

#include <cstdlib>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "state/relief.h"
#include "support/scratch_directory.h"
#include "window/child_process.h"

namespace {

namespace fs = std::filesystem;

constexpr Milliseconds kCommandTimeout{60'000};

struct Result {
  int exit_code = -1;
  std::string out;
  std::string err;
};

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.Made());
    fs::create_directory(folder_.path() / "work");
    Relief relief;
    for (ReliefPoint& point : relief.points) point.H = NoHeight;
    for (int row = 2; row < GridSize; ++row) {
      for (int column = 2; column < GridSize; ++column) {
        relief(row, column).H = static_cast<int16_t>((row * column) % 70);
      }
    }
    const ReliefImage image = EncodeRelief(relief);
    std::ofstream(folder_.path() / "work" / "good.rds", std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()),
               static_cast<std::streamsize>(image.size()));
    std::ofstream(folder_.path() / "work" / "short.rds") << "too short";
  }

  // Runs the program in the work folder with these arguments and extra environment.
  Result Run(const std::vector<std::string>& arguments,
             const std::vector<std::pair<std::string, std::string>>& environment = {}) {
    ProcessOptions options;
    options.argv = {VRCHOVAR_PROGRAM_PATH};
    options.argv.insert(options.argv.end(), arguments.begin(), arguments.end());
    options.unset_environment = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER",
                                 "XDG_RUNTIME_DIR"};
    options.set_environment = environment;
    options.working_directory = (folder_.path() / "work").string();
    options.error_path = (folder_.path() / "stderr").string();
    std::string error;
    ChildProcess process(options, error);
    Result result;
    if (!process.Started()) {
      ADD_FAILURE() << error;
      return result;
    }
    result.out = process.ReadAll(kCommandTimeout);
    result.exit_code = process.WaitForExit(kCommandTimeout).value_or(-1);
    result.err = ReadText(folder_.path() / "stderr");
    return result;
  }

  std::vector<std::string> WorkFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_.path() / "work")) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  TemporaryDirectory folder_{"vrchovar-cli"};
};

size_t Lines(const std::string& text) {
  return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

struct Case {
  std::vector<std::string> arguments;
  int exit_code;
  std::string out_starts;  // what standard output starts with ("" for nothing at all)
  std::string err_starts;  // what standard error's first line starts with ("" for nothing)
  bool usage_follows;      // standard error goes on with the usage
  std::string written;     // the file the command makes, if any
};

TEST_F(CommandLine, EachCommandLineGivesItsExitCodeOutputAndFiles) {
  const Case cases[] = {
      {{"--help"}, 0, "usage: vrchovar [--lang cs|en] [DIR | FILE.rds]\n", "", false, ""},
      {{"-h"}, 0, "usage: vrchovar", "", false, ""},
      {{"render", "--help"}, 0, "usage: vrchovar", "", false, ""},
      {{"--version"}, 0, "vrchovar " VRCHOVAR_VERSION "\n", "", false, ""},
      {{"--colour"}, 2, "", "vrchovar: unknown option --colour", true, ""},
      {{"render", "good.rds"}, 2, "", "vrchovar: render wants 2 arguments, got 1", true, ""},
      {{"render", "--scale", "0", "good.rds", "a.png"}, 2, "", "vrchovar: --scale wants", true, ""},
      {{"render", "--origin", "5", "good.rds", "a.png"},
       2,
       "",
       "vrchovar: --origin wants",
       true,
       ""},
      {{"render", "--wide", "good.rds", "a.png"},
       2,
       "",
       "vrchovar: render: unknown option --wide",
       true,
       ""},
      {{"export", "good.rds", "a.txt"}, 2, "", "vrchovar: export writes a .png", true, ""},
      {{"import", "--range", "9,1", "a.png", "b.rds"}, 2, "", "vrchovar: --range wants", true, ""},
      {{"thumbnail", "good.rds", "t.png", "big"},
       2,
       "",
       "vrchovar: thumbnail SIZE wants",
       true,
       ""},
      {{"nowhere"}, 2, "", "vrchovar: 'nowhere': no such folder or file", true, ""},
      {{"short.rds", "good.rds"}, 2, "", "vrchovar: one folder or relief file only", true, ""},
      {{"render", "good.rds", "picture.png"}, 0, "", "", false, "picture.png"},
      {{"render", "--view", "--triangles", "--scale=4", "--origin=900,-20", "good.rds", "v.png"},
       0,
       "",
       "",
       false,
       "v.png"},
      {{"export", "good.rds", "map.png"}, 0, "", "", false, "map.png"},
      {{"export", "good.rds", "mesh.obj"}, 0, "", "", false, "mesh.obj"},
      {{"thumbnail", "good.rds", "thumb.png", "128"}, 0, "", "", false, "thumb.png"},
      {{"render", "short.rds", "bad.png"}, 1, "", "vrchovar: cannot read 'short.rds'", false, ""},
      // The editor itself, with nowhere to show a window: one line of our own.
      {{}, 1, "", "vrchovar: cannot open a window: no display", false, ""},
      {{"good.rds"}, 1, "", "vrchovar: cannot open a window: no display", false, ""},
      {{"."}, 1, "", "vrchovar: cannot open a window: no display", false, ""},
  };
  for (const Case& c : cases) {
    std::string line = "vrchovar";
    for (const std::string& argument : c.arguments) line += " " + argument;
    SCOPED_TRACE(line);
    const std::vector<std::string> before = WorkFiles();
    const Result result = Run(c.arguments);
    EXPECT_EQ(result.exit_code, c.exit_code);
    if (c.out_starts.empty()) {
      EXPECT_EQ(result.out, "");
    } else {
      EXPECT_TRUE(result.out.starts_with(c.out_starts)) << result.out;
    }
    if (c.err_starts.empty()) {
      EXPECT_EQ(result.err, "");
    } else {
      EXPECT_TRUE(result.err.starts_with(c.err_starts)) << result.err;
      if (c.usage_follows) {
        EXPECT_NE(result.err.find("\nusage: vrchovar"), std::string::npos) << result.err;
      } else {
        EXPECT_EQ(Lines(result.err), 1u) << result.err;
      }
    }
    std::vector<std::string> expected = before;
    if (!c.written.empty()) {
      expected.push_back(c.written);
      std::sort(expected.begin(), expected.end());
    }
    EXPECT_EQ(WorkFiles(), expected);
  }
}

// A display that is named but does not answer gives the same single line, and no display
// library's complaint about its own set-up. The display libraries that SDL starts leave
// allocations behind, as in the real-window tests, so LeakSanitizer stays out of this run.
TEST_F(CommandLine, ADisplayThatDoesNotAnswerGivesOneLineOfOurOwn) {
  const char* inherited = std::getenv("ASAN_OPTIONS");
  const std::string sanitizer =
      (inherited != nullptr ? std::string(inherited) + ":" : "") + "detect_leaks=0";
  const Result result = Run({}, {{"DISPLAY", ":97"}, {"ASAN_OPTIONS", sanitizer}});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_TRUE(result.err.starts_with("vrchovar: cannot open a window:")) << result.err;
  EXPECT_EQ(Lines(result.err), 1u) << result.err;
}

// The commands that open no window load no display or sound library: the dynamic loader names
// every library it loads (LD_DEBUG), and only the editor, which wants a window, loads SDL.
TEST_F(CommandLine, OnlyTheEditorLoadsSdl) {
  struct LoadCase {
    std::vector<std::string> arguments;
    bool loads_sdl;
  };
  const LoadCase cases[] = {
      {{"--version"}, false},
      {{"render", "good.rds", "picture.png"}, false},
      {{"thumbnail", "good.rds", "thumb.png", "64"}, false},
      {{"export", "good.rds", "map.png"}, false},
      {{}, true},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.arguments.empty() ? "the editor" : c.arguments.front());
    const Result result = Run(c.arguments, {{"LD_DEBUG", "files"}});
    EXPECT_EQ(result.err.find("file=libSDL2") != std::string::npos, c.loads_sdl) << result.err;
    if (!c.loads_sdl) {
      for (const char* library : {"file=libX11", "file=libpulse", "file=libasound"}) {
        EXPECT_EQ(result.err.find(library), std::string::npos) << library;
      }
    }
  }
}

}  // namespace
