// The text console: Write and WriteLn at the cursor, wrapping and scrolling, ClrScr, and the
// picture drawn from the console font with the underline cursor.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/scripted/scripted_host.h"
#include "platform/console.h"
#include "platform/fonts.h"
#include "platform/machine.h"
#include "platform/pc.h"

namespace {

std::string RowText(int row) {
  std::string text;
  for (int column = 0; column < console::kColumns; ++column) {
    text += static_cast<char>(console::CharacterAt(row, column));
  }
  // Cuts the padding on the right. On a blank row find_last_not_of gives npos, and adding 1 wraps
  // it to 0, so the result is empty. A test using this cannot tell written trailing spaces from
  // untouched cells.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// GoogleTest builds a new fixture, and so a new host, for each test. The console is reached
// through free functions, so the power cycle around each test is what separates their screens.
class Console : public testing::Test {
 protected:
  void SetUp() override { pc::PowerOn(host_); }
  void TearDown() override { pc::PowerOff(); }

  // The 8 x 16 pixels of one cell of the rendered console.
  std::vector<uint8_t> Cell(bool cursor_on, int row, int column) {
    // 99 is neither of the colours Glyph uses, 0 and 7, so a pixel that Render leaves unwritten
    // fails the comparison.
    std::vector<uint8_t> pixels(console::kPixelWidth * console::kPixelHeight, 99);
    console::Render(pixels.data(), cursor_on);
    std::vector<uint8_t> cell;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 8; ++x) {
        cell.push_back(
            pixels[static_cast<size_t>((row * 16 + y) * console::kPixelWidth + column * 8 + x)]);
      }
    }
    return cell;
  }

  // The glyph of this code as the console must draw it: light grey on black.
  static std::vector<uint8_t> Glyph(uint8_t code) {
    std::vector<uint8_t> cell;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 8; ++x) {
        // The top bit of a font byte is the leftmost pixel: a byte of 0x18 lights x 3 and 4.
        cell.push_back((fonts::kConsole8x16[code][y] & (0x80 >> x)) != 0 ? 7 : 0);
      }
    }
    return cell;
  }

  ScriptedHost host_;
};

TEST_F(Console, WriteLnContinuesTheLineAndMovesToTheNext) {
  Write("Vrcho");
  WriteLn("var");
  WriteLn();
  WriteLn("by");
  EXPECT_EQ(RowText(0), "Vrchovar");
  EXPECT_EQ(RowText(1), "");
  EXPECT_EQ(RowText(2), "by");
  EXPECT_EQ(console::CursorRow(), 3);
  EXPECT_EQ(console::CursorColumn(), 0);
}

TEST_F(Console, ScrollsUpWhenALineEndsOnTheBottomRow) {
  for (int line = 0; line < 26; ++line) WriteLn("line " + std::to_string(line));
  EXPECT_EQ(RowText(0), "line 2");
  EXPECT_EQ(RowText(23), "line 25");
  EXPECT_EQ(RowText(24), "");
  EXPECT_EQ(console::CursorRow(), 24);
  EXPECT_EQ(console::CursorColumn(), 0);
}

TEST_F(Console, WrapsAfterTheLastColumn) {
  // The 80 x's fill row 0, so y lands in column 0 of row 1 and leaves the cursor at column 1.
  Write(std::string(80, 'x') + "y");
  EXPECT_EQ(RowText(1), "y");
  EXPECT_EQ(console::CursorRow(), 1);
  EXPECT_EQ(console::CursorColumn(), 1);
}

TEST_F(Console, WritesControlCodesAsGlyphs) {
  Write("a\nb\rc");
  // Line feed and carriage return each take a cell like a letter, so five characters move the
  // cursor five columns and never change its row.
  EXPECT_EQ(RowText(0), "a\nb\rc");
  EXPECT_EQ(console::CursorRow(), 0);
  EXPECT_EQ(console::CursorColumn(), 5);
}

TEST_F(Console, ClrScrClearsAndHomesTheCursor) {
  WriteLn("one");
  Write("two");
  ClrScr();
  EXPECT_EQ(RowText(0), "");
  EXPECT_EQ(RowText(1), "");
  EXPECT_EQ(console::CursorRow(), 0);
  EXPECT_EQ(console::CursorColumn(), 0);
}

TEST_F(Console, DrawsTheArrowGlyphsFromTheConsoleFont) {
  WriteLn();
  Write("\x18\x19\x1A\x1B");
  for (int code = 24; code <= 27; ++code) {
    SCOPED_TRACE(code);
    const std::vector<uint8_t> glyph = Glyph(static_cast<uint8_t>(code));
    // Without this check, a font with blank arrows would match a cell where nothing was drawn.
    EXPECT_NE(glyph, Glyph(' '));
    // Code 24 was written first, so code less 24 is its column, on the row below the empty
    // WriteLn.
    EXPECT_EQ(Cell(false, 1, code - 24), glyph);
  }
}

TEST_F(Console, DrawsTheCursorAsAnUnderlineOfTheLastTwoLinesOfItsCell) {
  Write("ab");
  const std::vector<uint8_t> blank = Glyph(' ');
  EXPECT_EQ(Cell(false, 0, 2), blank);
  std::vector<uint8_t> underlined = blank;
  std::fill(underlined.begin() + 14 * 8, underlined.end(), 7);
  EXPECT_EQ(Cell(true, 0, 2), underlined);
  // The cursor stands in column 2, after the text, so the letter beside it must stay as it was.
  EXPECT_EQ(Cell(true, 0, 1), Glyph('b'));
}

TEST_F(Console, ShowsTheChangeInTheNextFrame) {
  host_.Check([] { Write("changed"); });
  machine::Wait(200'000);
  // Fatal, because LastFrame is read next and needs a captured frame.
  ASSERT_FALSE(host_.Frames().empty());
  const CapturedFrame& frame = host_.LastFrame();
  ASSERT_EQ(frame.width, console::kPixelWidth);
  bool ink = false;  // above the cursor's lines, which blink on their own
  for (int y = 0; y < 14; ++y) {
    // The seven letters of the word at 8 pixels each span x 0 to 55; one lit pixel among them is
    // enough.
    for (int x = 0; x < 56; ++x) ink = ink || frame.At(x, y) == 7;
  }
  EXPECT_TRUE(ink);
}

}  // namespace
