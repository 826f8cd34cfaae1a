// The generated fonts: the bitmap glyphs sit at their PC character-set codes, and the stroked font
// has the size the help title is laid out for.
#include "platform/fonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <span>
#include <vector>

#include "platform/raster.h"

namespace {

bool IsBlank(std::span<const uint8_t> rows) {
  return std::all_of(rows.begin(), rows.end(), [](uint8_t row) { return row == 0; });
}

int PixelCount(uint8_t row) {
  return __builtin_popcount(row);
}

// The number of set pixels in the first and in the last non-blank row.
std::array<int, 2> EndRowWidths(std::span<const uint8_t> rows) {
  const auto first = std::find_if(rows.begin(), rows.end(), [](uint8_t row) { return row != 0; });
  const auto last = std::find_if(rows.rbegin(), rows.rend(), [](uint8_t row) { return row != 0; });
  return {PixelCount(*first), PixelCount(*last)};
}

TEST(DefaultFont, HasTheCapitalAWhereAsciiPutsIt) {
  const std::array<uint8_t, 8> capital_a = {0x38, 0x6C, 0xC6, 0xFE, 0xC6, 0xC6, 0xC6, 0x00};
  EXPECT_TRUE(std::equal(capital_a.begin(), capital_a.end(), fonts::kDefault8x8[uint8_t{'A'}]));
}

TEST(DefaultFont, GivesEveryPrintableAsciiCharacterItsOwnGlyphAndLeavesSpaceBlank) {
  std::set<std::vector<uint8_t>> distinct;
  for (int code = '!'; code <= '~'; ++code) {
    const std::span<const uint8_t> rows = fonts::kDefault8x8[code];
    EXPECT_FALSE(IsBlank(rows)) << "code " << code;
    distinct.emplace(rows.begin(), rows.end());
  }
  EXPECT_EQ(distinct.size(), static_cast<size_t>('~' - '!' + 1));
  EXPECT_TRUE(IsBlank(fonts::kDefault8x8[uint8_t{' '}]));
  EXPECT_TRUE(IsBlank(fonts::kDefault8x8[0]));
}

TEST(DefaultFont, DrawsTheArrowsAndTrianglesOfThePcCharacterSet) {
  std::set<std::vector<uint8_t>> distinct;
  for (const int code : {24, 25, 26, 27, 30, 31}) {
    const std::span<const uint8_t> rows = fonts::kDefault8x8[code];
    EXPECT_FALSE(IsBlank(rows)) << "code " << code;
    distinct.emplace(rows.begin(), rows.end());
  }
  EXPECT_EQ(distinct.size(), 6u);
  // Up (24, 30) starts narrow and widens; down (25, 31) ends narrow. The triangles are solid, so
  // their far end is their widest row.
  for (const int code : {24, 30}) {
    const auto [top, bottom] = EndRowWidths(fonts::kDefault8x8[code]);
    EXPECT_LE(top, 2) << "code " << code;
  }
  for (const int code : {25, 31}) {
    const auto [top, bottom] = EndRowWidths(fonts::kDefault8x8[code]);
    EXPECT_LE(bottom, 2) << "code " << code;
  }
  EXPECT_GE(EndRowWidths(fonts::kDefault8x8[30])[1], 6);
  EXPECT_GE(EndRowWidths(fonts::kDefault8x8[31])[0], 6);
}

TEST(ConsoleFont, UsesItsSixteenRows) {
  const std::span<const uint8_t> capital_a = fonts::kConsole8x16[uint8_t{'A'}];
  const auto inked_rows =
      std::count_if(capital_a.begin(), capital_a.end(), [](uint8_t row) { return row != 0; });
  EXPECT_GT(inked_rows, 8);
  // The descender of "g" reaches below the baseline of "a".
  const auto last_inked = [](std::span<const uint8_t> rows) {
    return rows.rend() - std::find_if(rows.rbegin(), rows.rend(), [](uint8_t row) { return row; });
  };
  EXPECT_GT(last_inked(fonts::kConsole8x16[uint8_t{'g'}]),
            last_inked(fonts::kConsole8x16[uint8_t{'a'}]));
  for (const int code : {24, 25, 26, 27, 30, 31}) {
    EXPECT_FALSE(IsBlank(fonts::kConsole8x16[code])) << "code " << code;
  }
}

// The extent of the pixels a drawing set on a canvas.
struct InkBox {
  int left = 1 << 20;
  int right = -1;
  int top = 1 << 20;
  int bottom = -1;
};

TEST(StrokedFont, WritesTheHelpTitleAboutNinetyPixelsWideBelowItsTopAtSizeThree) {
  constexpr int kWidth = 200;
  constexpr int kHeight = 60;
  std::vector<uint8_t> pixels(kWidth * kHeight, 0);
  const raster::Point at{20, 10};
  raster::DrawStrokedText({kWidth, kHeight, pixels.data()}, at, "Napoveda", 3, 1);
  InkBox box;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (pixels[static_cast<size_t>(y * kWidth + x)] == 0) continue;
      box = {std::min(box.left, x), std::max(box.right, x), std::min(box.top, y),
             std::max(box.bottom, y)};
    }
  }
  EXPECT_NEAR(raster::StrokedTextWidth("Napoveda", 3), 90, 3);
  EXPECT_NEAR(box.right + 1 - at.x, 90, 6);
  EXPECT_GE(box.left, at.x);
  EXPECT_NEAR(box.top - at.y, 9, 1);             // the capital N starts below the cell's top
  EXPECT_NEAR(box.bottom + 1 - box.top, 17, 2);  // from the capital to the descender of "p"
  EXPECT_LT(fonts::kStrokeCapTop, fonts::kStrokeBaseline);
}

}  // namespace
