// The emulated mouse driver through the mouse unit: the visibility counter, the buttons and the
// position, the cursor drawn over the shown frame by its masks, the BIOS video-mode byte, and the
// path without a pointing device.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "host/scripted/scripted_host.h"
#include "mouse/mouse.h"
#include "platform/dos.h"
#include "platform/machine.h"
#include "platform/mousedrv.h"
#include "platform/pc.h"

namespace {

// The program's arrow as it must appear: "." the pixel as it was, "B" black, "W" all ones.
constexpr std::array<std::string_view, 16> kArrowPicture = {
    "BB..............", "BWB.............", "BWWB............", "BWWWB...........",
    "BWWWWB..........", "BWWWWWB.........", "BWWWWWWB........", "BWWWWWWWB.......",
    "BWWWWWWWWB......", "BWWWWWWWWWB.....", "BWWWWWBBBBB.....", "BWBBBWWB........",
    "BB..BWWB........", ".....BWWB.......", ".....BWWB.......", "......BBB.......",
};

// All entries are zero because these tests compare colour indices in the captured frame, so the
// colours behind them never matter.
const Palette kPalette{};

// Puts the pointer on the centre of this pixel of the shown screen.
void PointAt(int x, int y) {
  // The driver takes the position as a fraction of the shown size, so open the screen before
  // calling this. Half a pixel is added so that rounding cannot slip to a neighbour: pixel 10 of
  // 640 becomes 10.5 / 640, well inside the tenth pixel's span.
  mousedrv::SetPointer((x + 0.5) / machine::ShownWidth(), (y + 0.5) / machine::ShownHeight());
}

// Each test gets a machine powered on over its own scripted host. The mouse unit's state is
// global, so it is reset as well, after power-on. TearDown runs before host_ is destroyed, so the
// machine is powered off while its host still exists.
class MouseDriverTest : public testing::Test {
 protected:
  explicit MouseDriverTest(ScriptedHost::Options options = {}) : host_(options) {}
  void SetUp() override {
    pc::PowerOn(host_);
    ResetMouseUnit();
  }
  void TearDown() override { pc::PowerOff(); }

  ScriptedHost host_;
};

TEST_F(MouseDriverTest, CursorIsHiddenAtPowerOnAndAfterEveryReset) {
  EXPECT_FALSE(mousedrv::CursorVisible());
  MouseReset(0);
  EXPECT_TRUE(MousePresent);
  EXPECT_EQ(MouseButtons, 3);
  EXPECT_EQ(mousedrv::VisibilityCounter(), -1);
  MouseShow();
  EXPECT_TRUE(mousedrv::CursorVisible());
  MouseReset(0);
  EXPECT_FALSE(mousedrv::CursorVisible());
  EXPECT_EQ(mousedrv::VisibilityCounter(), -1);
}

// The counter runs -1 after the reset, 0 shown, -1, -2, then -1 after the first show, still
// hidden, and 0 after the second. The extra show must leave it at 0: if it rose to 1, the last
// hide would only bring it back to 0 and the cursor would stay visible.
TEST_F(MouseDriverTest, TwoHidesNeedTwoShowsAndAnExtraShowChangesNothing) {
  MouseReset(0);
  MouseShow();
  MouseHide();
  MouseHide();
  MouseShow();
  EXPECT_FALSE(mousedrv::CursorVisible());
  MouseShow();
  EXPECT_TRUE(mousedrv::CursorVisible());
  MouseShow();
  EXPECT_EQ(mousedrv::VisibilityCounter(), 0);
  MouseHide();
  EXPECT_FALSE(mousedrv::CursorVisible());
}

TEST_F(MouseDriverTest, UseArrowNeitherShowsNorHides) {
  MouseReset(0);
  MouseUseArrow();
  EXPECT_EQ(mousedrv::VisibilityCounter(), -1);
  MouseShow();
  MouseUseArrow();
  EXPECT_EQ(mousedrv::VisibilityCounter(), 0);
}

TEST_F(MouseDriverTest, ReadGivesEachButtonOnItsOwnFlag) {
  MouseReset(0);
  const struct {
    MouseButton button;
    bool left, right, middle;
  } cases[] = {{MouseButton::Left, true, false, false},
               {MouseButton::Right, false, true, false},
               {MouseButton::Middle, false, false, true}};
  for (const auto& c : cases) {
    mousedrv::SetButton(c.button, true);
    uint16_t x = 0, y = 0;
    // Each flag starts as the opposite of what is expected, so a read that leaves one unwritten
    // fails.
    bool left = !c.left, right = !c.right, middle = !c.middle;
    MouseRead(x, y, left, right, middle);
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(right, c.right);
    EXPECT_EQ(middle, c.middle);
    mousedrv::SetButton(c.button, false);
    MouseRead(x, y, left, right, middle);
    EXPECT_FALSE(left || right || middle);
  }
  // Three presses with no read between them: changes are held for each button separately, so a
  // single read reports all three.
  for (MouseButton button : {MouseButton::Left, MouseButton::Right, MouseButton::Middle}) {
    mousedrv::SetButton(button, true);
  }
  uint16_t x = 0, y = 0;
  bool left = false, right = false, middle = false;
  MouseRead(x, y, left, right, middle);
  EXPECT_TRUE(left && right && middle);
}

// Changes of the left button between reads ("P" press, "R" release, "|" a read): each read
// reports at most one change, oldest first, so no press or release goes unseen; beyond two whole
// clicks the oldest is forgotten and the state is still the host's.
TEST_F(MouseDriverTest, ReadReportsEveryChangeOfAButtonInTurn) {
  // In "PRPRPR||||" six changes arrive before a read and only the last four are kept, giving DUDU.
  // In "PPP|R|" the repeated presses are no change, so the release is seen at the very next read.
  // A read with nothing waiting repeats the current state, as in the last U of "PR|||".
  MouseReset(0);
  const struct {
    const char* changes;
    const char* reads;  // what each read gives: "D" down, "U" up
  } cases[] = {
      {"PR|||", "DUU"},       {"P|R|", "DU"},   {"PRPR||||", "DUDU"}, {"P|RP||", "DUD"},
      {"PRPRPR||||", "DUDU"}, {"PPP|R|", "DU"}, {"PRP||R||", "DUDU"}, {"RR|", "U"},
  };
  for (const auto& c : cases) {
    // Cases must start with the button up and nothing waiting. "P|RP||" ends with it held, and
    // without this reset the first press of the next case would be no change.
    mousedrv::Reset();
    MouseReset(0);
    std::string reads;
    for (const char* change = c.changes; *change != '\0'; ++change) {
      if (*change != '|') {
        mousedrv::SetButton(MouseButton::Left, *change == 'P');
        continue;
      }
      uint16_t x = 0, y = 0;
      bool left = false, right = true, middle = true;
      MouseRead(x, y, left, right, middle);
      reads += left ? 'D' : 'U';
      EXPECT_FALSE(right || middle) << c.changes;
    }
    EXPECT_EQ(reads, c.reads) << c.changes;
  }
}

TEST_F(MouseDriverTest, AReportedQuickPressGivesThePointerWhereItIsNow) {
  MouseReset(0);
  machine::OpenGraphicsScreen(640, 480, 15, kPalette);
  PointAt(10, 20);
  // The button is pressed at (10, 20) and already released at (30, 40) when it is read at (50,
  // 60). The read still reports it down, but with the current position, since none is kept with
  // the press.
  mousedrv::SetButton(MouseButton::Left, true);
  PointAt(30, 40);
  mousedrv::SetButton(MouseButton::Left, false);
  PointAt(50, 60);
  uint16_t x = 0, y = 0;
  bool left = false, right = false, middle = false;
  MouseRead(x, y, left, right, middle);
  EXPECT_TRUE(left);
  EXPECT_EQ(x, 50);
  EXPECT_EQ(y, 60);
}

TEST_F(MouseDriverTest, ReadGivesThePointerInTheShownScreensPixelsClampedToIt) {
  MouseReset(0);
  // A fraction is scaled by the screen size, cut down to a whole pixel and clamped: 0.99999 * 640
  // = 639.99 gives 639, not 640. Without a graphics screen the range is 640 x 400, so 0.5 gives
  // 320 and 200.
  const struct {
    bool graphics;
    double fx, fy;
    uint16_t x, y;
  } cases[] = {
      {true, 0.0, 0.0, 0, 0},
      {true, -0.3, -2.0, 0, 0},
      {true, 1.0, 1.0, 639, 479},
      {true, 1.7, 3.0, 639, 479},
      {true, 100.5 / 640, 0.5, 100, 240},
      {true, 0.99999, 0.99999, 639, 479},
      {false, 0.5, 0.5, 320, 200},
      {false, 1.0, 1.0, 639, 399},
  };
  for (const auto& c : cases) {
    if (c.graphics) {
      machine::OpenGraphicsScreen(640, 480, 15, kPalette);
    } else {
      // The last case closes again when no graphics screen is open, which must do no harm.
      machine::CloseGraphicsScreen();
    }
    mousedrv::SetPointer(c.fx, c.fy);
    uint16_t x = 12345, y = 54321;
    bool left = true, right = true, middle = true;
    MouseRead(x, y, left, right, middle);
    EXPECT_EQ(x, c.x) << c.fx;
    EXPECT_EQ(y, c.y) << c.fy;
    EXPECT_FALSE(left || right || middle);
  }
}

// A background in which neighbouring pixels differ and none is black or all ones.
uint8_t Background(int x, int y, uint8_t colour_mask) {
  // The result lies in 1 to colour_mask - 1, so 1 to 14 for mask 15. At (200, 100) it is 1 + 1100
  // % 14 = 9.
  return static_cast<uint8_t>(1 + (x * 3 + y * 5) % (colour_mask - 1));
}

// The parameter holds width, height and colour mask; the mask is also the index of an all-ones
// pixel.
class ArrowOverScreenTest : public MouseDriverTest,
                            public testing::WithParamInterface<std::array<int, 3>> {};

TEST_P(ArrowOverScreenTest, DrawsEachPixelByItsMasksOverTheFrameOnly) {
  const auto [width, height, mask] = GetParam();
  auto colour_mask = static_cast<uint8_t>(mask);
  machine::Screen& screen = machine::OpenGraphicsScreen(width, height, colour_mask, kPalette);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      screen.At(x, y) = Background(x, y, colour_mask);
    }
  }
  MouseReset(0);
  MouseShow();
  MouseUseArrow();
  const int tip_x = 200, tip_y = 100;
  PointAt(tip_x, tip_y);
  machine::Poll();

  const CapturedFrame& frame = host_.LastFrame();
  ASSERT_EQ(frame.width, width);
  // One row and column more than the 16 x 16 shape, to show that nothing is drawn past its edge.
  for (int row = 0; row < 17; ++row) {
    for (int column = 0; column < 17; ++column) {
      int x = tip_x + column, y = tip_y + row;
      char kind = row < 16 && column < 16
                      ? kArrowPicture[static_cast<size_t>(row)][static_cast<size_t>(column)]
                      : '.';
      uint8_t expected = kind == 'B'   ? 0
                         : kind == 'W' ? colour_mask
                                       : Background(x, y, colour_mask);
      EXPECT_EQ(frame.At(x, y), expected) << "row " << row << ", column " << column;
      // The cursor goes only into the frame handed to the host; the program's own pixels must stay
      // as they were.
      EXPECT_EQ(screen.At(x, y), Background(x, y, colour_mask));
    }
  }

  MouseHide();
  machine::Poll();
  // This pixel is white in the arrow, so it shows the background only if the cursor is really
  // gone.
  EXPECT_EQ(host_.LastFrame().At(tip_x + 1, tip_y + 1),
            Background(tip_x + 1, tip_y + 1, colour_mask));
}

INSTANTIATE_TEST_SUITE_P(SixteenAnd256Colours, ArrowOverScreenTest,
                         testing::Values(std::array<int, 3>{640, 480, 15},
                                         std::array<int, 3>{1024, 768, 255}));

TEST_F(MouseDriverTest, CursorIsPlacedByItsHotSpotAndClippedAtTheEdges) {
  machine::Screen& screen = machine::OpenGraphicsScreen(640, 480, 15, kPalette);
  std::fill(screen.pixels.begin(), screen.pixels.end(), uint8_t{7});
  MouseReset(0);
  MouseShow();
  MouseSetShape(4, 2, ArrowShape.data());
  PointAt(1, 0);  // the arrow's top-left corner lies at (-3, -2)
  machine::Poll();
  EXPECT_EQ(host_.LastFrame().At(0, 1), 15);  // row 3, column 3: white
  EXPECT_EQ(host_.LastFrame().At(1, 1), 0);   // row 3, column 4: black
  EXPECT_EQ(host_.LastFrame().At(2, 1), 7);   // row 3, column 5: unchanged

  // This must also put the hot spot back at the tip. With (4, 2) still in force the corner would
  // lie at (635, 477), and pixel (638, 479) would be the arrow's black row 2, column 3.
  MouseUseArrow();
  PointAt(639, 479);
  machine::Poll();
  EXPECT_EQ(host_.LastFrame().At(639, 479), 0);  // only the tip is on screen
  EXPECT_EQ(host_.LastFrame().At(638, 479), 7);
}

// Bytes 0 and 1 form 0x3FFF, whose two clear top bits blacken the first two pixels of row 0. Bytes
// 30 and 31 form 0xFC7F, clear at columns 6 to 8 of row 15. The cursor masks start at byte 32, so
// bytes 34 and 35 are row 1: 0x4000, the white pixel in column 1.
TEST(ArrowShape, HoldsTheScreenMasksFirstAsLittleEndianWords) {
  EXPECT_EQ(ArrowShape[0], 0xFF);
  EXPECT_EQ(ArrowShape[1], 0x3F);
  EXPECT_EQ(ArrowShape[30], 0x7F);
  EXPECT_EQ(ArrowShape[31], 0xFC);
  EXPECT_EQ(ArrowShape[34], 0x00);
  EXPECT_EQ(ArrowShape[35], 0x40);
}

TEST_F(MouseDriverTest, ResetWithModeSevenAloneWritesTheBiosVideoMode) {
  for (uint16_t mode : {uint16_t{0}, uint16_t{2}, uint16_t{9}}) {
    // A marker value, so that any write by the other modes shows.
    BiosDataByte(0x49) = 0x12;
    MouseReset(mode);
    EXPECT_EQ(BiosDataByte(0x49), 0x12) << mode;
  }
  MouseReset(7);
  EXPECT_EQ(BiosDataByte(0x49), 6);
}

class MissingMouseTest : public MouseDriverTest {
 protected:
  MissingMouseTest() : MouseDriverTest(ScriptedHost::Options{.pointing_device = false}) {}
};

TEST_F(MissingMouseTest, ResetMakesNoCallAndEverythingElseIsHarmless) {
  MousePresent = true;
  MouseButtons = 5;
  // Even without a device, mode 7 still writes the BIOS byte, and MouseButtons keeps its old
  // value.
  MouseReset(7);
  EXPECT_EQ(mousedrv::CallsReceived(), 0u);
  EXPECT_FALSE(MousePresent);
  EXPECT_EQ(MouseButtons, 5);
  EXPECT_EQ(BiosDataByte(0x49), 6);

  MouseShow();
  MouseUseArrow();
  EXPECT_FALSE(mousedrv::CursorVisible());
  mousedrv::SetButton(MouseButton::Left, true);
  uint16_t x = 17, y = 23;
  bool left = true, right = true, middle = true;
  // The read clears the buttons, though one was pressed on the host side, and leaves x and y
  // untouched.
  MouseRead(x, y, left, right, middle);
  EXPECT_EQ(x, 17);
  EXPECT_EQ(y, 23);
  EXPECT_FALSE(left || right || middle);
  MouseHide();
  // Show, use arrow, read and hide each reach the driver once; only the reset held back its call.
  // SetButton acts from the host's side and is not counted.
  EXPECT_EQ(mousedrv::CallsReceived(), 4u);
}

}  // namespace
