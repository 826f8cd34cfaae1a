// The window's own life through the probe: its first and smallest size on desktops of several
// sizes, the ways a run ends from outside (the close button's request, SIGTERM, SIGINT) with exit
// code 0 from any screen, and Ctrl+F5, which writes a screenshot under a name nothing has yet,
// names it in the title for a while and never reaches the program.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "support/named_case.h"
#include "window/probe_expectations.h"
#include "window/window_harness.h"
#include "window/window_test.h"

namespace {

struct FirstSizeCase {
  Size desktop;
  Size window;
  Size minimum;
};

std::ostream& operator<<(std::ostream& out, const FirstSizeCase& size) {
  return out << "desktop " << size.desktop;
}

class WindowFirstSize : public WindowTestWithParam<FirstSizeCase> {};

TEST_P(WindowFirstSize, IsTheLargestMultipleOf640x480OrElseTheLargest4By3SizeThatFits) {
  ProgramWindow* probe = Launch(VRCHOVAR_PROBE_PATH, {.desktop = GetParam().desktop});
  ASSERT_TRUE(probe);
  EXPECT_EQ(probe->WindowSize(), GetParam().window);
  EXPECT_EQ(probe->MinimumSize(), GetParam().minimum);
}

INSTANTIATE_TEST_SUITE_P(Desktops, WindowFirstSize,
                         ::testing::Values(FirstSizeCase{{1280, 1024}, {1280, 960}, {640, 480}},
                                           FirstSizeCase{{2000, 1500}, {1920, 1440}, {640, 480}},
                                           FirstSizeCase{{1919, 1439}, {1280, 960}, {640, 480}},
                                           FirstSizeCase{{1366, 768}, {1024, 768}, {640, 480}},
                                           FirstSizeCase{{800, 600}, {800, 600}, {640, 480}},
                                           FirstSizeCase{{600, 400}, {532, 399}, {532, 399}}),
                         [](const ::testing::TestParamInfo<FirstSizeCase>& param_info) {
                           const Size& desktop = param_info.param.desktop;
                           return "Desktop" + std::to_string(desktop.width) + "x" +
                                  std::to_string(desktop.height);
                         });

enum class Ending { CloseButton, Sigterm, Sigint };

struct EndingCase {
  std::string name;
  Ending ending;
  uint8_t screen_command;  // 0: the text console
};

std::ostream& operator<<(std::ostream& out, const EndingCase& ending) {
  return out << ending.name;
}

class WindowEnding : public WindowTestWithParam<EndingCase> {};

TEST_P(WindowEnding, EndsTheProgramWithExitCodeZero) {
  const EndingCase& ending = GetParam();
  ProgramWindow* probe = Launch(VRCHOVAR_PROBE_PATH);
  ASSERT_TRUE(probe);
  if (ending.screen_command != 0) {
    ASSERT_TRUE(RunProbeCommand(*probe, ending.screen_command));
  }
  switch (ending.ending) {
    case Ending::CloseButton:
      ASSERT_TRUE(probe->RequestClose());
      break;
    case Ending::Sigterm:
      probe->Signal(SIGTERM);
      break;
    case Ending::Sigint:
      probe->Signal(SIGINT);
      break;
  }
  EXPECT_EQ(probe->WaitForExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, WindowEnding,
    ::testing::Values(
        EndingCase{"CloseButtonOnTheConsole", Ending::CloseButton, 0},
        EndingCase{"CloseButtonOnTheEditScreen", Ending::CloseButton, probe::kEditScreenKey},
        EndingCase{"CloseButtonOnTheViewScreen", Ending::CloseButton, probe::kViewScreenKey},
        EndingCase{"SigtermOnTheConsole", Ending::Sigterm, 0},
        EndingCase{"SigintOnTheViewScreen", Ending::Sigint, probe::kViewScreenKey}),
    CaseName());

using ProbeEsc = WindowTest;

TEST_F(ProbeEsc, IsReportedAndEndsTheProbeWithExitCodeZero) {
  ProgramWindow* probe = Launch(VRCHOVAR_PROBE_PATH);
  ASSERT_TRUE(probe);
  ASSERT_TRUE(probe->Key("Escape"));
  EXPECT_TRUE(ExpectCodes(*probe, {27}));
  EXPECT_EQ(probe->WaitForExit(), 0);
}

// The PNG's width and height from its header, or nothing when the file is no PNG.
std::optional<Size> PngSize(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char header[24] = {};
  if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return std::nullopt;
  const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (!std::equal(signature, signature + 8, header)) return std::nullopt;
  auto big_endian = [&header](int at) {
    return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
  };
  return Size{big_endian(16), big_endian(20)};
}

// Waits until the file exists and holds a whole PNG header.
std::optional<Size> WaitForPng(const std::filesystem::path& path) {
  auto deadline = std::chrono::steady_clock::now() + kOutputTimeout;
  for (;;) {
    if (std::optional<Size> size = PngSize(path)) return size;
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(Milliseconds{20});
  }
}

using WindowScreenshot = WindowTest;

TEST_F(WindowScreenshot, CtrlF5WritesTheNextNumberedPngOfTheScreenAndNeverReachesTheProgram) {
  ProgramWindow* probe = Launch(VRCHOVAR_PROBE_PATH);
  ASSERT_TRUE(probe);
  const std::filesystem::path& directory = probe->WorkingDirectory();

  ASSERT_TRUE(probe->Key("ctrl+F5"));
  EXPECT_EQ(WaitForPng(directory / "vrchovar-0001.png"), (Size{640, 400}));
  // The title names the file for a while, then is the program's name again.
  EXPECT_TRUE(probe->WaitForTitle("Vrchovar - vrchovar-0001.png")) << probe->WindowTitle();
  EXPECT_TRUE(probe->WaitForTitle("Vrchovar")) << probe->WindowTitle();
  ASSERT_TRUE(RunProbeCommand(*probe, probe::kViewScreenKey));
  ASSERT_TRUE(probe->Key("ctrl+F5"));
  EXPECT_EQ(WaitForPng(directory / "vrchovar-0002.png"), (Size{1024, 768}));

  // Had Ctrl+F5 reached the program, its codes 0 and 98 would come before this key's.
  ASSERT_TRUE(probe->Key("a"));
  EXPECT_TRUE(ExpectCodes(*probe, {'a'}));
}

// Names that something has already, a FIFO and a link of the user's, are passed over: the
// screenshot takes the next free number, the FIFO is never opened (the program does not block on
// it) and the link and its file stay as they were.
TEST_F(WindowScreenshot, PassesOverAFifoAndALinkWhereTheNextScreenshotWouldGo) {
  ProgramWindow* probe = Launch(VRCHOVAR_PROBE_PATH);
  ASSERT_TRUE(probe);
  const std::filesystem::path& directory = probe->WorkingDirectory();
  ASSERT_EQ(mkfifo((directory / "vrchovar-0001.png").c_str(), 0600), 0);
  { std::ofstream(directory / "precious.txt") << "my notes"; }
  std::filesystem::create_symlink("precious.txt", directory / "vrchovar-0002.png");

  ASSERT_TRUE(probe->Key("ctrl+F5"));
  EXPECT_EQ(WaitForPng(directory / "vrchovar-0003.png"), (Size{640, 400}));
  EXPECT_TRUE(std::filesystem::is_fifo(directory / "vrchovar-0001.png"));
  EXPECT_TRUE(std::filesystem::is_symlink(directory / "vrchovar-0002.png"));
  std::string notes;
  std::getline(std::ifstream(directory / "precious.txt"), notes);
  EXPECT_EQ(notes, "my notes");
  ASSERT_TRUE(probe->Key("a"));
  EXPECT_TRUE(ExpectCodes(*probe, {'a'}));
}

}  // namespace
