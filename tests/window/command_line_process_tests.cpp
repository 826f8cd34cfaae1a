// The executable's command line as a user meets it: a table of command lines, each run as its own
// process with no display at all (so that any attempt at a window fails), with its exit code, its
// standard output and standard error, and the files it leaves. A usage error is one line naming
// the mistake and the hint to --help.
#include <gtest/gtest.h>

#include <cstdlib>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/frame/png_images.h"
#include "state/relief.h"
#include "support/scratch_directory.h"
#include "window/child_process.h"

namespace {

namespace fs = std::filesystem;

// Run applies this limit twice, first to reading the output and then to waiting for the exit, so
// one command can take up to two minutes before it counts as failed.
constexpr Milliseconds kCommandTimeout{60'000};

struct Result {
  // Stays -1 when the program did not start or was still running at the timeout. No exit code
  // expected in these tests is negative, so such a run cannot pass for a good one.
  int exit_code = -1;
  std::string out;
  std::string err;
};

std::string ReadText(const fs::path& path) {
  // Binary mode keeps every byte as written. A file that cannot be opened reads as an empty
  // string.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here makes GoogleTest skip the test body, so no test runs without its
    // folder.
    ASSERT_TRUE(folder_.Made());
    fs::create_directory(folder_.path() / "work");
    Relief relief;
    // Every point starts without a height, then rows and columns from 2 up get one from 0 to 69: a
    // product of 72 gives 72 % 70 = 2. Points in a row or column below 2 keep NoHeight, so the
    // sample has both kinds.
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
    // Nine bytes are no whole relief; this is the input that the tests expect to be refused with
    // "cannot read".
    std::ofstream(folder_.path() / "work" / "short.rds") << "too short";
  }

  // Runs the program in the work folder with these arguments and extra environment.
  Result Run(const std::vector<std::string>& arguments,
             const std::vector<std::pair<std::string, std::string>>& environment = {}) {
    ProcessOptions options;
    options.argv = {VRCHOVAR_PROGRAM_PATH};
    options.argv.insert(options.argv.end(), arguments.begin(), arguments.end());
    // DISPLAY and WAYLAND_DISPLAY name a display, XDG_RUNTIME_DIR is where a Wayland client looks
    // for its socket, and SDL_VIDEODRIVER could choose a driver that needs no display. A test that
    // passes DISPLAY in the environment has it in both lists and needs the set value to win.
    options.unset_environment = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER",
                                 "XDG_RUNTIME_DIR"};
    options.set_environment = environment;
    options.working_directory = (folder_.path() / "work").string();
    // The file lies beside the work folder, not in it, so WorkFiles does not count it. Every run
    // of a test uses this same path, so each start has to begin it afresh for err to hold that
    // run's text alone.
    options.error_path = (folder_.path() / "stderr").string();
    std::string error;
    ChildProcess process(options, error);
    Result result;
    if (!process.Started()) {
      // The fatal ASSERT macros cannot be used in a function that returns a value, so the failure
      // is recorded and the result goes back with its exit code of -1.
      ADD_FAILURE() << error;
      return result;
    }
    // Reading comes before waiting: a program that writes more than the pipe holds, such as a
    // whole picture, would block on the write and never exit if nobody read. Standard error is
    // read last, when the program has normally ended and its text is complete.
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
    // A directory iterator gives the names in no particular order; sorting lets the lists be
    // compared as they are.
    std::sort(names.begin(), names.end());
    return names;
  }

  TemporaryDirectory folder_{"vrchovar-cli"};
};

size_t Lines(const std::string& text) {
  // Counts newlines, so a last line without one is not counted. A test that expects 1 thereby also
  // demands that the message ends its line.
  return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

struct Case {
  std::vector<std::string> arguments;
  // In the table below, 2 goes with every usage error, 1 with a valid command that cannot read its
  // file or open a window, and 0 with success.
  int exit_code;
  std::string out_starts;  // what standard output starts with ("" for nothing at all)
  std::string err_starts;  // what standard error's first line starts with ("" for nothing)
  bool usage_error;        // standard error is that line and the hint, nothing more
  std::string written;     // the file the command makes, if any
};

constexpr char kHint[] = "Try 'vrchovar --help' for more information.\n";

TEST_F(CommandLine, EachCommandLineGivesItsExitCodeOutputAndFiles) {
  // The cases share one folder and run in order, so files made by earlier ones stay. Each written
  // name must therefore be new: a name already there would be expected twice and fail. In the "--"
  // case of render, "--view" is taken as the input file, hence exit code 1 and not a usage error.
  // "\x89PNG" is the start of a PNG file, sent to standard output by "-".
  const Case cases[] = {
      {{"--help"}, 0, "Usage: vrchovar [--lang cs|en] [DIR | FILE.rds]\n", "", false, ""},
      {{"-h"}, 0, "Usage: vrchovar", "", false, ""},
      {{"render", "--help"}, 0, "Usage: vrchovar", "", false, ""},
      {{"--version"}, 0, "vrchovar " VRCHOVAR_VERSION "\nCopyright (C) ", "", false, ""},
      {{"-V"}, 0, "vrchovar " VRCHOVAR_VERSION "\n", "", false, ""},
      // "--" ends the options: what follows is a folder or file name.
      {{"--", "--help"}, 2, "", "vrchovar: '--help': no such folder or file", true, ""},
      {{"render", "--", "--view", "x.png"}, 1, "", "vrchovar: cannot read '--view'", false, ""},
      {{"--colour"}, 2, "", "vrchovar: unknown option '--colour'", true, ""},
      {{"--lang", "de"}, 2, "", "vrchovar: --lang wants cs or en, not 'de'", true, ""},
      {{"rendr", "good.rds", "a.png"}, 2, "", "vrchovar: unknown command 'rendr'", true, ""},
      {{"render", "good.rds"}, 2, "", "vrchovar: render wants FILE.rds OUT.png, got 1", true, ""},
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
       "vrchovar: render: unknown option '--wide'",
       true,
       ""},
      {{"render", "good.rds", "a.jpg"}, 2, "", "vrchovar: render writes a .png file", true, ""},
      {{"thumbnail", "good.rds", "t.jpg", "64"},
       2,
       "",
       "vrchovar: thumbnail writes a .png file",
       true,
       ""},
      {{"import", "a.png", "b.png"}, 2, "", "vrchovar: import writes a .rds file", true, ""},
      {{"export", "good.rds", "a.txt"}, 2, "", "vrchovar: export writes a .png", true, ""},
      {{"export", "--format", "obj", "good.rds", "a.png"},
       2,
       "",
       "vrchovar: --format does not match",
       true,
       ""},
      {{"import", "--range", "9,1", "a.png", "b.rds"}, 2, "", "vrchovar: --range wants", true, ""},
      {{"thumbnail", "good.rds", "t.png", "big"},
       2,
       "",
       "vrchovar: thumbnail size wants",
       true,
       ""},
      {{"render", "--output-dir", "out", "-"}, 2, "", "vrchovar: standard input", true, ""},
      {{"nowhere"}, 2, "", "vrchovar: 'nowhere': no such folder or file", true, ""},
      {{"short.rds", "good.rds"}, 2, "", "vrchovar: one folder or relief file only", true, ""},
      {{"render", "good.rds", "picture.png"}, 0, "", "", false, "picture.png"},
      {{"render", "--view", "--triangles", "--scale=4", "--origin=900,-20", "good.rds", "v.png"},
       0,
       "",
       "",
       false,
       "v.png"},
      {{"render", "--fit", "good.rds", "fit.png"}, 0, "", "", false, "fit.png"},
      {{"render", "good.rds", "-"}, 0, "\x89PNG", "", false, ""},
      {{"export", "good.rds", "map.png"}, 0, "", "", false, "map.png"},
      {{"export", "good.rds", "mesh.obj"}, 0, "", "", false, "mesh.obj"},
      {{"export", "--format=obj", "good.rds", "-"}, 0, "# ", "", false, ""},
      {{"thumbnail", "good.rds", "thumb.png", "128"}, 0, "", "", false, "thumb.png"},
      {{"thumbnail", "--size", "64", "good.rds", "small.png"}, 0, "", "", false, "small.png"},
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
    // Taken anew for each case, as the folder fills up along the table.
    const std::vector<std::string> before = WorkFiles();
    const Result result = Run(c.arguments);
    EXPECT_EQ(result.exit_code, c.exit_code);
    // Every string starts with "", so an empty expectation needs a comparison of its own to mean
    // no output at all.
    if (c.out_starts.empty()) {
      EXPECT_EQ(result.out, "");
    } else {
      EXPECT_TRUE(result.out.starts_with(c.out_starts)) << result.out.substr(0, 200);
    }
    if (c.err_starts.empty()) {
      EXPECT_EQ(result.err, "");
    } else {
      EXPECT_TRUE(result.err.starts_with(c.err_starts)) << result.err;
      // A usage error has two lines, the mistake and the hint; any other failure has just its one
      // line.
      EXPECT_EQ(Lines(result.err), c.usage_error ? 2u : 1u) << result.err;
      if (c.usage_error) {
        EXPECT_TRUE(result.err.ends_with(kHint)) << result.err;
      }
    }
    // Where nothing is to be written the list must stay the same, so a command that fails may not
    // leave a partial output such as bad.png behind.
    std::vector<std::string> expected = before;
    if (!c.written.empty()) {
      expected.push_back(c.written);
      std::sort(expected.begin(), expected.end());
    }
    EXPECT_EQ(WorkFiles(), expected);
  }
}

// The usage that --help prints fits a terminal of 80 columns.
TEST_F(CommandLine, TheHelpFitsEightyColumns) {
  const Result result = Run({"--help"});
  ASSERT_EQ(result.exit_code, 0);
  size_t start = 0;
  while (start < result.out.size()) {
    const size_t end = result.out.find('\n', start);
    // When the last row has no newline, end is npos and substr stops at the end of the text. For
    // "ab\ncd" the rows are "ab" from 0 and "cd" from 3, then start becomes 5, the size, and the
    // loop ends.
    const std::string row = result.out.substr(start, end - start);
    // The size is in bytes, so a letter of two bytes in UTF-8 counts as two columns.
    EXPECT_LE(row.size(), 80u) << row;
    start = end == std::string::npos ? result.out.size() : end + 1;
  }
  for (const char* option : {"--view", "--triangles", "--scale", "--origin", "--fit", "--format",
                             "--range", "--size", "--output-dir", "--version"}) {
    EXPECT_NE(result.out.find(option), std::string::npos) << option;
  }
}

void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // when the function returns and a program started next can read it.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// A 2 x 2 grey picture with these text chunks.
std::vector<uint8_t> GreyPng(std::vector<png_images::TextChunk> texts) {
  // The samples run row by row: the left column is 0 and the right one 65535, the two ends of the
  // 16-bit range.
  return png_images::EncodeGrey16({2, 2, {0, 65535, 0, 65535}, std::move(texts)});
}

TEST_F(CommandLine, ImportSaysWhichRangeItUsedAndWhy) {
  const fs::path work = folder_.path() / "work";
  // One picture for each outcome: both heights named, none named, one that is no number, the
  // lowest above the highest, and only one of the two present.
  WriteFile(work / "named.png", GreyPng({{"Height lowest", "-5"}, {"Height highest", "40"}}));
  WriteFile(work / "plain.png", GreyPng({}));
  WriteFile(work / "words.png", GreyPng({{"Height lowest", "abc"}, {"Height highest", "9"}}));
  WriteFile(work / "upside.png", GreyPng({{"Height lowest", "100"}, {"Height highest", "10"}}));
  WriteFile(work / "half.png", GreyPng({{"Height highest", "10"}}));
  struct RangeCase {
    std::vector<std::string> arguments;
    std::string line;
  };
  // The first case shows the precedence: named.png names -5 to 40, yet --range 1,2 wins. A broken
  // range falls back to 0 to 119 and is quoted in the message, with '' for the height that is
  // absent.
  const RangeCase cases[] = {
      {{"import", "--range", "1,2", "named.png", "a.rds"},
       "vrchovar: import: heights 1 to 2, from --range\n"},
      {{"import", "named.png", "a.rds"},
       "vrchovar: import: heights -5 to 40, the range 'named.png' names\n"},
      {{"import", "plain.png", "a.rds"},
       "vrchovar: import: heights 0 to 119, the default, as 'plain.png' names no height range\n"},
      {{"import", "words.png", "a.rds"},
       "vrchovar: import: heights 0 to 119, the default, as 'words.png' names a broken height "
       "range, 'abc' to '9'\n"},
      {{"import", "upside.png", "a.rds"},
       "vrchovar: import: heights 0 to 119, the default, as 'upside.png' names a broken height "
       "range, '100' to '10'\n"},
      {{"import", "half.png", "a.rds"},
       "vrchovar: import: heights 0 to 119, the default, as 'half.png' names a broken height "
       "range, '' to '10'\n"},
  };
  for (const RangeCase& c : cases) {
    // The last argument but one is the picture in both forms: index 3 of five arguments with
    // --range, index 1 of three without.
    SCOPED_TRACE(c.arguments[c.arguments.size() - 2]);
    // All cases write the same file, so the old one goes first; otherwise the size check could
    // pass on the output of an earlier case. Removing a file that is not there is no error.
    fs::remove(work / "a.rds");
    const Result result = Run(c.arguments);
    // A broken range in the picture is not a failure: the import goes ahead with the default and
    // only says so on standard error.
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.err, c.line);
    EXPECT_EQ(fs::file_size(work / "a.rds"), ReliefFileSize);
  }
}

TEST_F(CommandLine, ABatchWritesEveryGoodInputAndNamesEachBadOne) {
  const fs::path work = folder_.path() / "work";
  fs::create_directory(work / "out");
  for (const char* name : {"a", "b", "c", "d"})
    fs::copy_file(work / "good.rds", work / (std::string(name) + ".rds"));
  for (const char* command : {"render", "export", "thumbnail"}) {
    SCOPED_TRACE(command);
    // All three commands give the same four names, so the folder is emptied for each; leftovers of
    // the one before would hide a missing file.
    fs::remove_all(work / "out");
    fs::create_directory(work / "out");
    // The bad file stands in the middle, so that c.png and d.png prove the batch goes on after it.
    // The exit code is still 1, although four files were written.
    const Result result =
        Run({command, "--output-dir", "out", "a.rds", "b.rds", "short.rds", "c.rds", "d.rds"});
    EXPECT_EQ(result.exit_code, 1);
    // Searching backwards from position 0 can match only at the very start, so the result 0 means
    // that the text starts with this.
    EXPECT_EQ(result.err.rfind("vrchovar: cannot read 'short.rds'", 0), 0u) << result.err;
    EXPECT_EQ(Lines(result.err), 1u) << result.err;
    std::vector<std::string> written;
    for (const auto& entry : fs::directory_iterator(work / "out")) {
      written.push_back(entry.path().filename().string());
    }
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{"a.png", "b.png", "c.png", "d.png"}));
  }
  // Here the output name comes from the input's name and the format: a.rds with obj gives a.obj,
  // where the export without --format gave a.png.
  const Result mesh = Run({"export", "--format", "obj", "--output-dir", "out", "a.rds"});
  EXPECT_EQ(mesh.exit_code, 0) << mesh.err;
  EXPECT_TRUE(fs::exists(work / "out" / "a.obj"));
}

// Whether a row or column of the grey picture has a pixel that is not black.
bool LitAlong(const png_images::GreyImage& image, bool row, int at) {
  // With row true, at is a row and the loop walks its width; otherwise at is a column and the loop
  // walks the height. The index is not checked, so at must lie inside the picture. In a picture 4
  // wide, row 2 and column 1 give sample 2 * 4 + 1 = 9.
  const int length = row ? image.width : image.height;
  for (int i = 0; i < length; ++i) {
    const int x = row ? i : at;
    const int y = row ? at : i;
    if (image.samples[static_cast<size_t>(y * image.width + x)] != 0) return true;
  }
  return false;
}

TEST_F(CommandLine, AFittedRenderHoldsEverySampleWholeAndCroppedToIt) {
  for (const auto& entry : fs::directory_iterator(VRCHOVAR_SAMPLES_DIR)) {
    if (entry.path().extension() != ".rds") continue;
    for (const bool view : {false, true}) {
      SCOPED_TRACE(entry.path().filename().string() + (view ? " on the View screen" : ""));
      // The program runs in the work folder, so the path of the sample has to be valid from there
      // too. The picture goes to standard output and leaves no file to clean up.
      std::vector<std::string> arguments = {"render", "--fit", entry.path().string(), "-"};
      // Put right after the command name, which must stay first: render --view --fit, then the
      // sample and "-".
      if (view) arguments.insert(arguments.begin() + 1, "--view");
      const Result result = Run(arguments);
      // Fatal, since without a picture the checks below would have nothing to look at; the first
      // failure ends the whole test.
      ASSERT_EQ(result.exit_code, 0) << result.err;
      png_images::GreyImage image;
      std::string error;
      ASSERT_TRUE(png_images::DecodeGrey16(
          std::span(reinterpret_cast<const uint8_t*>(result.out.data()), result.out.size()), image,
          error))
          << error;
      // The upper limits are the sizes of the two screens. A fitted picture is cropped to the
      // drawing, so it may be smaller.
      EXPECT_LE(image.width, view ? 1024 : 640);
      EXPECT_LE(image.height, view ? 768 : 480);
      // The wireframe reaches every edge of the picture, and nothing of it is cut off.
      EXPECT_TRUE(LitAlong(image, true, 0));
      EXPECT_TRUE(LitAlong(image, true, image.height - 1));
      EXPECT_TRUE(LitAlong(image, false, 0));
      EXPECT_TRUE(LitAlong(image, false, image.width - 1));
    }
  }
}

// A display that is named but does not answer gives the same single line, and no display
// library's complaint about its own set-up. The display libraries that SDL starts leave
// allocations behind, as in the real-window tests, so LeakSanitizer stays out of this run.
TEST_F(CommandLine, ADisplayThatDoesNotAnswerGivesOneLineOfOurOwn) {
  const char* inherited = std::getenv("ASAN_OPTIONS");
  // Options already in the environment are kept and the new one is added after a colon, where it
  // overrides an earlier detect_leaks: "abort_on_error=1" becomes
  // "abort_on_error=1:detect_leaks=0".
  const std::string sanitizer =
      (inherited != nullptr ? std::string(inherited) + ":" : "") + "detect_leaks=0";
  const Result result = Run({}, {{"DISPLAY", ":97"}, {"ASAN_OPTIONS", sanitizer}});
  EXPECT_EQ(result.exit_code, 1);
  // The reason after the colon is left open here, whereas the table demands "no display" when none
  // is named.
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
    // The loader writes its report to standard error, so err holds many lines here and only the
    // library names in it are looked at, not the line count or the exit code.
    const Result result = Run(c.arguments, {{"LD_DEBUG", "files"}});
    // One comparison serves both ways: SDL must be found for the editor and must be absent for the
    // other commands.
    EXPECT_EQ(result.err.find("file=libSDL2") != std::string::npos, c.loads_sdl) << result.err;
    if (!c.loads_sdl) {
      // Checked only for the commands without a window, as SDL may itself bring these in for the
      // editor. The names have no version suffix, so any version of a library matches.
      for (const char* library : {"file=libX11", "file=libpulse", "file=libasound"}) {
        EXPECT_EQ(result.err.find(library), std::string::npos) << library;
      }
    }
  }
}

}  // namespace
