// The graphics library as the program calls it: opening the two screens and failing to, the
// driver and font numbers, the result that resets when read, the pen, the fill-then-outline of
// FillPoly, colours on both screens, text, the observer, and the error exit without a screen.
#include "platform/graph.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "host/scripted/scripted_host.h"
#include "platform/fonts.h"
#include "platform/machine.h"
#include "platform/palette.h"
#include "platform/pc.h"
#include "platform/raster.h"
#include "platform/runtime.h"
#include "support/graphics_screens.h"

namespace {

// Powers the emulated machine on over a scripted host for every test, drives the graphics library
// through its global functions and reads the outcome back from the machine's screen, the host's
// frames or the observer. A test that draws normally opens the edit or view screen first, and that
// helper also reads GraphResult, so a later read tells of later calls. The library's screen,
// colours, styles, result and number tables are shared global state, not members of the fixture.
// Pixel checks compare colour indices in the screen's memory, which need no poll; what reaches the
// host needs machine::Poll.
class GraphTest : public ::testing::Test {
 protected:
  void SetUp() override { pc::PowerOn(host_); }
  void TearDown() override {
    // The observer goes first, before the power. One test installs a lambda holding a reference to
    // a local vector, and that vector is already destroyed when TearDown runs, so a drawing
    // reported after this point would write to dead memory.
    SetGraphObserver({});
    pc::PowerOff();
  }

  static void OpenEditScreen() {
    OpenEditModeScreen();
    // A failed ASSERT here returns from this helper and not from the test that called it, so the
    // test goes on without a screen.
    ASSERT_EQ(GraphResult(), grOk);
  }
  static void OpenViewScreen() {
    OpenViewModeScreen();
    ASSERT_EQ(GraphResult(), grOk);
  }
  static uint8_t PixelAt(int x, int y) {
    // GraphicsScreen() is null while no screen is open, so a screen has to be opened before this
    // is called. The value returned is an index into the palette, not a colour.
    const machine::Screen& screen = *machine::GraphicsScreen();
    return screen.At(x, y);
  }

  // GoogleTest builds a new fixture for every test, so frame counts start afresh, and it destroys
  // this member after TearDown, so the host outlives PowerOff.
  ScriptedHost host_;
};

TEST_F(GraphTest, DetectOpensTheSixteenColourVgaScreenInItsHighestMode) {
  int16_t driver = Detect;
  int16_t mode = 0;
  // Both arguments are references that InitGraph overwrites with its choice: Detect becomes VGA
  // and mode 0 becomes VGAHi. That is why they are variables and not literals.
  InitGraph(driver, mode, " ");
  EXPECT_EQ(GraphResult(), grOk);
  EXPECT_EQ(driver, VGA);
  EXPECT_EQ(mode, VGAHi);
  // These are the last column and row, one less than the size: 640 by 480 gives 639 and 479.
  EXPECT_EQ(GetMaxX(), 639);
  EXPECT_EQ(GetMaxY(), 479);
  ASSERT_NE(machine::GraphicsScreen(), nullptr);
  EXPECT_EQ(machine::GraphicsScreen()->colour_mask, 15);
  // Addresses are compared, so the screen has to point at the shared table itself; a copy with
  // equal colours would fail.
  EXPECT_EQ(machine::GraphicsScreen()->palette, &kPalette16);

  CloseGraph();
  EXPECT_EQ(machine::GraphicsScreen(), nullptr);
  driver = VGA;
  mode = VGAHi;
  InitGraph(driver, mode, "");
  EXPECT_EQ(GraphResult(), grOk);
  EXPECT_EQ(GetMaxX(), 639);
}

TEST_F(GraphTest, TheSvga256DriverInModeFourOpensThe256Colour1024By768Screen) {
  OpenViewScreen();
  EXPECT_EQ(GetMaxX(), 1023);
  EXPECT_EQ(GetMaxY(), 767);
  EXPECT_EQ(machine::GraphicsScreen()->colour_mask, 255);
  EXPECT_EQ(machine::GraphicsScreen()->palette, &kPalette256);
}

TEST_F(GraphTest, AFailedInitGraphReportsItsErrorAndLeavesNoScreenOpen) {
  // Registering succeeds for a name with no driver behind it; the failure comes later, from
  // InitGraph. With the numbers 11 and 12 handed out here, other + 1 below is 13.
  const int16_t svga = InstallUserDriver("svga256", nullptr);
  const int16_t other = InstallUserDriver("nodriver", nullptr);
  struct Case {
    int16_t driver;
    int16_t mode;
    int16_t result;
  };
  const std::array<Case, 5> cases = {{
      {other, 4, grFileNotFound},
      {svga, 3, grInvalidMode},
      {VGA, 1, grInvalidMode},
      {static_cast<int16_t>(other + 1), 4, grInvalidDriver},  // a number never handed out
      {3, 0, grInvalidDriver},
  }};
  for (const Case& test : cases) {
    // Every case starts with a screen open, so the null check below shows that a failed InitGraph
    // also closes the screen that was there before.
    OpenEditScreen();
    // InitGraph needs variables it can write to; the copies keep the case's own numbers for the
    // failure message.
    int16_t driver = test.driver;
    int16_t mode = test.mode;
    InitGraph(driver, mode, "");
    EXPECT_EQ(GraphResult(), test.result) << "driver " << test.driver << " mode " << test.mode;
    EXPECT_EQ(machine::GraphicsScreen(), nullptr);
  }
}

TEST_F(GraphTest, UserDriversAndFontsAreNumberedFromElevenAndTheSameNameKeepsItsNumber) {
  EXPECT_EQ(InstallUserDriver("svga256", nullptr), 11);
  EXPECT_EQ(InstallUserDriver("other", nullptr), 12);
  EXPECT_EQ(InstallUserDriver("svga256", nullptr), 11);
  EXPECT_EQ(InstallUserDriver("SVGA256", nullptr), 11);
  // Fonts are counted apart from drivers, so the first font is 11 again although two drivers
  // already hold 11 and 12.
  EXPECT_EQ(InstallUserFont("simp"), 11);
  EXPECT_EQ(InstallUserFont("trip"), 12);
  EXPECT_EQ(InstallUserFont("simp"), 11);
}

TEST_F(GraphTest, GraphResultReturnsTheLastResultOnceAndThenZero) {
  int16_t driver = VGA;
  int16_t mode = 7;
  InitGraph(driver, mode, "");
  EXPECT_EQ(GraphResult(), grInvalidMode);
  EXPECT_EQ(GraphResult(), grOk);
}

TEST_F(GraphTest, ThePenHoldsAnyValueLineAndFillPolyLeaveItAndClearDeviceHomesIt) {
  OpenEditScreen();
  // The two ends of the int16_t range, far off the 640 by 480 screen: the pen is neither clipped
  // nor clamped.
  MoveTo(-32768, 32767);
  Line(0, 0, 100, 50);
  const std::array<PointType, 3> triangle = {{{10, 10}, {60, 12}, {20, 40}}};
  FillPoly(3, triangle.data());
  EXPECT_EQ(GetX(), -32768);
  EXPECT_EQ(GetY(), 32767);
  ClearDevice();
  EXPECT_EQ(GetX(), 0);
  EXPECT_EQ(GetY(), 0);
  // The line from (0, 0) to (100, 50) passed through this point, so 0 here shows that the picture
  // was erased and not just the pen moved.
  EXPECT_EQ(PixelAt(50, 25), 0);
}

TEST_F(GraphTest, FillPolyFillsWithTheFillColourThenOutlinesInTheDrawingColour) {
  OpenEditScreen();
  SetColor(14);
  SetFillStyle(SolidFill, 2);
  // The slanted side is where x + y = 50. So (15, 15) with sum 30 lies inside, (25, 25) lies on
  // the side, and (30, 30) with sum 60 lies outside. FillPoly gets three points and closes the
  // shape itself.
  const std::array<PointType, 3> triangle = {{{10, 10}, {40, 10}, {10, 40}}};
  FillPoly(3, triangle.data());
  EXPECT_EQ(PixelAt(15, 15), 2);   // inside
  EXPECT_EQ(PixelAt(25, 10), 14);  // on the side from point 1 to 2
  EXPECT_EQ(PixelAt(25, 25), 14);  // on the side from point 2 to 3
  EXPECT_EQ(PixelAt(10, 25), 14);  // on the side from point 3 to 1
  EXPECT_EQ(PixelAt(30, 30), 0);   // outside

  // A degenerate triangle draws only its outline.
  const std::array<PointType, 3> flat = {{{100, 100}, {140, 100}, {120, 100}}};
  // A fill colour other than the one above and the outline's 14, so that a fill pixel left showing
  // on the row would be told apart.
  SetFillStyle(SolidFill, 4);
  FillPoly(3, flat.data());
  for (int x = 100; x <= 140; ++x) EXPECT_EQ(PixelAt(x, 100), 14);
}

TEST_F(GraphTest, ColourSixteenIsBlackOnBothScreens) {
  OpenEditScreen();
  SetFillStyle(SolidFill, 15);
  // A bright background, since a black line on a freshly cleared screen could not be seen.
  Bar(0, 0, 20, 20);
  SetColor(16);
  Line(0, 5, 20, 5);
  SetColor(18);
  Line(0, 6, 20, 6);
  EXPECT_EQ(PixelAt(10, 5), 0);
  EXPECT_EQ(PixelAt(10, 6), 2);  // colours are taken modulo 16 on the 16-colour screen

  CloseGraph();
  OpenViewScreen();
  SetColor(16);
  Line(0, 5, 20, 5);
  // Here the index is stored as it is, 16, and the black comes from the palette entry. The mask in
  // the next check drops the top byte, which holds alpha and not colour.
  EXPECT_EQ(PixelAt(10, 5), 16);
  EXPECT_EQ(kPalette256[16] & 0xFFFFFFu, 0u);
}

TEST_F(GraphTest, BarFillsTheInclusiveRectangleWithoutAnOutline) {
  OpenEditScreen();
  SetColor(4);
  SetFillStyle(SolidFill, 7);
  // The corners are given in reverse, lower right first, and Bar has to sort them: columns 5 to 8
  // and rows 5 to 9 are filled. The loops go one pixel further on every side, where an outline in
  // colour 4 would show.
  Bar(8, 9, 5, 5);
  for (int y = 4; y <= 10; ++y) {
    for (int x = 4; x <= 9; ++x) {
      const bool inside = x >= 5 && x <= 8 && y >= 5 && y <= 9;
      EXPECT_EQ(PixelAt(x, y), inside ? 7 : 0) << x << "," << y;
    }
  }
}

TEST_F(GraphTest, DefaultFontTextSetsOnlyGlyphPixelsAtAFixedPitchAndMagnifies) {
  OpenEditScreen();
  SetFillStyle(SolidFill, 7);
  Bar(0, 0, 100, 40);
  // Text in 0 over a bar of 7 tells glyph pixels from the rest: if the cell's background were
  // painted too, the unset pixels would no longer be 7.
  SetColor(0);
  OutTextXY(10, 5, "AB");
  SetTextStyle(DefaultFont, HorizDir, 2);
  OutTextXY(40, 20, "A");
  for (int row = 0; row < 8; ++row) {
    for (int column = 0; column < 8; ++column) {
      // The highest bit of a glyph row is its leftmost pixel. "B" starts 8 pixels after "A", at 10
      // + 8 = 18.
      const bool a_set = (fonts::kDefault8x8[uint8_t{'A'}][row] & (0x80 >> column)) != 0;
      const bool b_set = (fonts::kDefault8x8[uint8_t{'B'}][row] & (0x80 >> column)) != 0;
      EXPECT_EQ(PixelAt(10 + column, 5 + row), a_set ? 0 : 7);
      EXPECT_EQ(PixelAt(18 + column, 5 + row), b_set ? 0 : 7);
      // At size 2 a glyph pixel covers a 2 x 2 block, and the + 1 picks its lower right pixel:
      // column 3 of row 2 is read at (47, 25).
      EXPECT_EQ(PixelAt(40 + 2 * column + 1, 20 + 2 * row + 1), a_set ? 0 : 7);
    }
  }
}

// What the screen shows after drawing `text` in the current style on a fresh screen.
std::vector<uint8_t> DrawnText(std::string_view text) {
  ClearDevice();
  OutTextXY(30, 40, text);
  // The pixels are returned as a copy, so an earlier result stays as it was when the next call
  // clears the screen.
  return machine::GraphicsScreen()->pixels;
}

TEST_F(GraphTest, TheSimpFontDrawsStrokedTextAndOtherUserFontsFallBackToTheDefaultFont) {
  OpenEditScreen();
  SetColor(14);
  SetTextStyle(static_cast<uint16_t>(InstallUserFont("simp")), HorizDir, 3);
  const std::vector<uint8_t> stroked = DrawnText("Napoveda");
  // The expected picture is drawn straight into a blank buffer of the screen's size, with the same
  // origin, size and colour, so the comparison covers all 640 x 480 pixels and not just the text.
  std::vector<uint8_t> expected(stroked.size(), 0);
  raster::DrawStrokedText({640, 480, expected.data()}, {30, 40}, "Napoveda", 3, 14);
  EXPECT_EQ(stroked, expected);

  SetTextStyle(DefaultFont, HorizDir, 1);
  const std::vector<uint8_t> bitmap = DrawnText("Napoveda");
  SetTextStyle(static_cast<uint16_t>(InstallUserFont("trip")), HorizDir, 1);
  EXPECT_EQ(DrawnText("Napoveda"), bitmap);
}

TEST_F(GraphTest, TheObserverSeesEveryDrawingWithTheColoursInForce) {
  OpenEditScreen();
  std::vector<GraphCall> calls;
  SetGraphObserver([&calls](const GraphCall& call) { calls.push_back(call); });
  ClearDevice();
  SetColor(16);
  SetFillStyle(SolidFill, 10);
  const std::array<PointType, 3> triangle = {{{1, 2}, {30, 4}, {5, 60}}};
  FillPoly(3, triangle.data());
  Line(-5, 6, 700, 8);
  Bar(1, 1, 3, 3);
  OutTextXY(7, 9, "x");
  // Five entries for seven calls: SetColor and SetFillStyle draw nothing and are not reported.
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[0].kind, GraphCall::Kind::ClearDevice);
  EXPECT_EQ(calls[1].kind, GraphCall::Kind::FillPoly);
  EXPECT_EQ(calls[1].x3, 5);
  EXPECT_EQ(calls[1].y3, 60);
  // The observer gets values as the caller gave them: colour 16 although this screen stores it as
  // 0, and below an x of 700 although the last column is 639.
  EXPECT_EQ(calls[1].colour, 16);
  EXPECT_EQ(calls[1].fill_colour, 10);
  EXPECT_EQ(calls[2].kind, GraphCall::Kind::Line);
  EXPECT_EQ(calls[2].x2, 700);
  EXPECT_EQ(calls[3].kind, GraphCall::Kind::Bar);
  EXPECT_EQ(calls[4].kind, GraphCall::Kind::OutText);
  EXPECT_EQ(calls[4].text, "x");
}

TEST_F(GraphTest, ADrawingIsShownAtTheNextPoll) {
  OpenEditScreen();
  // The first poll takes care of showing the newly opened screen, so the count read next is a
  // settled baseline. The second poll has nothing new and must add no frame.
  machine::Poll();
  const uint64_t shown = host_.FramesShown();
  machine::Poll();
  EXPECT_EQ(host_.FramesShown(), shown);
  SetColor(12);
  Line(3, 4, 3, 4);
  machine::Poll();
  EXPECT_EQ(host_.FramesShown(), shown + 1);
  EXPECT_EQ(host_.LastFrame().At(3, 4), 12);
}

TEST_F(GraphTest, ResetGraphForgetsDriversFontsResultAndStyle) {
  // These names take number 11 in both tables. Other names getting 11 after the reset therefore
  // proves that the tables were emptied.
  InstallUserDriver("a", nullptr);
  InstallUserFont("b");
  SetColor(3);
  SetTextStyle(11, HorizDir, 3);
  int16_t driver = VGA;
  int16_t mode = 9;
  // This fails on mode 9 and its result is left unread, so the grOk after ResetGraph has to come
  // from the reset.
  InitGraph(driver, mode, "");
  ResetGraph();
  EXPECT_EQ(GraphResult(), grOk);
  EXPECT_EQ(InstallUserDriver("svga256", nullptr), 11);
  EXPECT_EQ(InstallUserFont("simp"), 11);
  EXPECT_EQ(CurrentGraphState().colour, GraphState{}.colour);
  EXPECT_EQ(CurrentGraphState().text_size, 1);
}

// Runs `draw` and returns the exit code it halted with, or -1 when it did not halt.
int HaltCodeOf(const std::function<void()>& draw, std::string& error_output) {
  ::testing::internal::CaptureStderr();
  int code = -1;
  try {
    // Halting is done by throwing ProgramHalt, which lets the test process carry on and read the
    // exit code.
    draw();
  } catch (const ProgramHalt& halt) {
    code = halt.exit_code;
  }
  error_output = ::testing::internal::GetCapturedStderr();
  return code;
}

TEST_F(GraphTest, DrawingWithoutAScreenWritesTheBgiErrorAndHaltsWithOne) {
  const std::array<PointType, 3> triangle = {{{1, 2}, {30, 4}, {5, 60}}};
  const std::array<std::function<void()>, 5> drawings = {
      [] { ClearDevice(); },
      [] { Line(0, 0, 5, 5); },
      [&triangle] { FillPoly(3, triangle.data()); },
      [] { Bar(0, 0, 5, 5); },
      [] { OutTextXY(0, 0, "x"); },
  };
  // The first pass runs with no screen opened yet, the second after one was opened and closed;
  // both must end in the same message and exit code 1.
  for (const bool after_close_graph : {false, true}) {
    if (after_close_graph) {
      OpenEditScreen();
      CloseGraph();
    }
    for (const auto& draw : drawings) {
      std::string error_output;
      EXPECT_EQ(HaltCodeOf(draw, error_output), 1);
      EXPECT_EQ(error_output, "BGI Error: Graphics not initialized (use InitGraph)\n");
    }
  }
}

}  // namespace
