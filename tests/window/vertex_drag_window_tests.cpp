// A drag with the real pointer: pressing the left button on the anchor vertex and moving up by 10
// pixels raises it on screen by 30, exactly as on the scripted host, and the arrow cursor stands
// with its tip at the pointer. Esc after the drag keeps the relief in the recovery folder, byte
// for byte as a save would have written it. Ctrl+Z undoes the drag and Ctrl+Y makes it again, and
// the title marks the changed relief.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

#include "host/scripted/scripted_host.h"
#include "state/globals.h"
#include "state/relief.h"
#include "support/program_run.h"
#include "window/edit_screen.h"
#include "window/frame_comparison.h"
#include "window/window_harness.h"
#include "window/window_test.h"

namespace {

constexpr Point kAway{10, 10};
constexpr Point kAnchor = FlatReliefVertex(43, 43);
constexpr Point kDragEnd{kAnchor.x, kAnchor.y - 10};

// The arrow from its tip: B black, W white, "." the picture under it.
// clang-format off
constexpr std::array<std::string_view, 16> kArrow = {
    "BB",
    "BWB",
    "BWWB",
    "BWWWB",
    "BWWWWB",
    "BWWWWWB",
    "BWWWWWWB",
    "BWWWWWWWB",
    "BWWWWWWWWB",
    "BWWWWWWWWWB",
    "BWWWWWBBBBB",
    "BWBBBWWB",
    "BB..BWWB",
    ".....BWWB",
    ".....BWWB",
    "......BBB",
};
// clang-format on

struct ExpectedDrag {
  CapturedFrame before;
  CapturedFrame after;
  std::vector<uint8_t> image;  // the relief's file image after the drag
};

ExpectedDrag DragOnTheScriptedHost() {
  ScratchDirectory directory;
  ScriptedHost host;
  ExpectedDrag drag;
  host.Text(" ")
      .MoveMouse(kAway.x, kAway.y)
      .MoveMouse(kAnchor.x, kAnchor.y)
      .Check([&] { drag.before = host.LastFrame(); })
      .Press()
      .MoveMouse(kDragEnd.x, kDragEnd.y)
      .Release()
      .Check([&] {
        drag.after = host.LastFrame();
        const ReliefImage image = EncodeRelief(TheRelief);
        drag.image.assign(image.begin(), image.end());
      })
      .Key(Key::Escape);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunProgram(host), 0);
  ::testing::internal::GetCapturedStderr();
  return drag;
}

// The cells of the arrow that are not the picture's, each black or white as the arrow says.
void ExpectArrowAt(const Screenshot& picture, Point tip) {
  for (int row = 0; row < static_cast<int>(kArrow.size()); ++row) {
    for (int column = 0; column < static_cast<int>(kArrow[static_cast<size_t>(row)].size());
         ++column) {
      char cell = kArrow[static_cast<size_t>(row)][static_cast<size_t>(column)];
      if (cell == '.') continue;
      Rgb want = cell == 'W' ? Rgb{255, 255, 255} : Rgb{0, 0, 0};
      EXPECT_EQ(ShownOnEditScreen(picture, {tip.x + column, tip.y + row}), want)
          << "arrow row " << row << ", column " << column;
    }
  }
}

using WindowDrag = WindowTest;

// Drags the anchor from where it is drawn 10 pixels up, each step seen in the window as the
// scripted host drew it.
bool DragTheAnchor(ProgramWindow& program, const ExpectedDrag& expected) {
  return program.PointAt(kAway, kEditScreen) && program.PointAt(kAnchor, kEditScreen) &&
         WaitForFrame(program, expected.before, "before") &&
         PressAndMove(program, kAnchor, kDragEnd) && program.ReleaseButton(PointerButton::Left) &&
         WaitForFrame(program, expected.after, "after");
}

TEST_F(WindowDrag, RaisesTheAnchorOnScreenUnderTheArrowAtThePointer) {
  ExpectedDrag expected = DragOnTheScriptedHost();
  ASSERT_EQ(expected.after.width, kEditScreen.width);

  ProgramWindow* program = Launch(VRCHOVAR_PROGRAM_PATH);
  ASSERT_TRUE(program);
  ASSERT_EQ(program->WindowSize(), kEditWindow);
  ASSERT_TRUE(program->Key("space"));
  ASSERT_TRUE(DragTheAnchor(*program, expected));

  std::optional<Screenshot> picture = program->Capture();
  ASSERT_TRUE(picture);
  // The anchor's edges now start 30 pixels higher, where the sky was black.
  const Point raised{kAnchor.x, kAnchor.y - 30};
  EXPECT_EQ(RgbOf(expected.before.palette[expected.before.At(raised.x, raised.y)]), (Rgb{0, 0, 0}));
  EXPECT_EQ(ShownOnEditScreen(*picture, raised), (Rgb{0, 170, 0}));
  ExpectArrowAt(*picture, kDragEnd);
}

// Undo is the port's addition: Ctrl+Z from the real keyboard undoes the whole drag.
TEST_F(WindowDrag, CtrlZAfterADragShowsTheFrameFromBeforeIt) {
  const ExpectedDrag expected = DragOnTheScriptedHost();
  ProgramWindow* program = Launch(VRCHOVAR_PROGRAM_PATH);
  ASSERT_TRUE(program);
  ASSERT_TRUE(program->Key("space"));
  ASSERT_TRUE(DragTheAnchor(*program, expected));
  // The title marks the relief changed while it differs from the start's.
  EXPECT_TRUE(program->WaitForTitle("* - Vrchovar")) << program->WindowTitle();
  ASSERT_TRUE(program->PointAt(kAnchor, kEditScreen));
  ASSERT_TRUE(program->Key("ctrl+z"));
  EXPECT_TRUE(WaitForFrame(*program, expected.before, "undone"));
  EXPECT_TRUE(program->WaitForTitle("Vrchovar")) << program->WindowTitle();
  ASSERT_TRUE(program->Key("ctrl+y"));
  ASSERT_TRUE(program->PointAt(kDragEnd, kEditScreen));
  EXPECT_TRUE(WaitForFrame(*program, expected.after, "redone"));
}

TEST_F(WindowDrag, EscAfterADragKeepsTheReliefAsASaveWouldHaveWrittenIt) {
  const ExpectedDrag expected = DragOnTheScriptedHost();
  ScratchStateHome state_home;
  ProgramWindow* program = Launch(VRCHOVAR_PROGRAM_PATH);
  ASSERT_TRUE(program);
  ASSERT_TRUE(program->Key("space"));
  ASSERT_TRUE(DragTheAnchor(*program, expected));
  ASSERT_TRUE(program->Key("Escape"));
  ASSERT_EQ(program->WaitForExit(), 0);

  const std::filesystem::path folder = state_home.RecoveryFolder();
  ASSERT_TRUE(std::filesystem::exists(folder));
  std::vector<std::filesystem::path> kept;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) kept.push_back(entry);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_TRUE(kept[0].filename().string().ends_with("-quit.rds")) << kept[0];
  std::ifstream file(kept[0], std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
  EXPECT_EQ(bytes, expected.image);
}

}  // namespace
