// The cursor overlay: converted frames, whole frames of indices and single rows all show the same
// cursor, clipped at every edge, for both colour masks; a hidden cursor changes nothing.
#include "host/frame/cursor_overlay.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "platform/palette.h"
#include "support/named_case.h"

namespace {

// Checks three ways of drawing a frame with its cursor against one answer worked out cell by cell.
// Overlay builds the cursor and Background the picture beneath it; Expected then combines the two
// masks with the old index for any cell. ShownPixels and ShownRow must give exactly those indices,
// and ConvertShownFrame the palette's colours for them. One test runs this for several placements,
// the other with the cursor switched off.
constexpr int kWidth = 40;
constexpr int kHeight = 24;
constexpr int kPitch = kWidth + 3;
// Fills the converted buffer beforehand, so that a write into the three spare cells at the end of
// a row shows up.
constexpr uint32_t kUntouched = 0x12345678;

struct OverlayCase : NamedCase {
  int x;
  int y;
  int hot_x;
  int hot_y;
  uint8_t colour_mask;
};

// A shape with every combination of the two mask bits in each row.
CursorOverlay Overlay(const OverlayCase& c) {
  CursorOverlay cursor;
  cursor.visible = true;
  cursor.x = c.x;
  cursor.y = c.y;
  cursor.hot_x = c.hot_x;
  cursor.hot_y = c.hot_y;
  cursor.colour_mask = c.colour_mask;
  for (size_t row = 0; row < 16; ++row) {
    // Row 0 has 0xF0F0 here and 0xCCCC below, so its first eight columns already hold all four
    // pairs of bits. The differing periods, 4 and 3, keep neighbouring rows unlike, which exposes
    // a row taken from the wrong place.
    cursor.screen_mask[row] = static_cast<uint16_t>(0xF0F0u >> (row % 4));
    cursor.cursor_mask[row] = static_cast<uint16_t>(0xCCCCu << (row % 3));
  }
  return cursor;
}

// Neighbours differ both across and down, so a picture shifted by one cell cannot pass. With mask
// 15 the first cells hold 0, 7, 14 and 5, all valid indices in a palette of 16.
std::vector<uint8_t> Background(uint8_t colour_mask) {
  std::vector<uint8_t> pixels(kWidth * kHeight);
  for (size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = static_cast<uint8_t>((i * 7) & colour_mask);
  return pixels;
}

// The rule itself, cell by cell from the masks.
uint8_t Expected(const CursorOverlay& cursor, const std::vector<uint8_t>& background, int x,
                 int y) {
  const uint8_t old = background[static_cast<size_t>(y * kWidth + x)];
  // The hot spot is the cell of the shape that lies on (x, y). With x 20 and hot_x 7 the shape
  // starts at column 13, and its leftmost cell is bit 15 of the mask.
  const int column = x - (cursor.x - cursor.hot_x);
  const int row = y - (cursor.y - cursor.hot_y);
  if (column < 0 || column >= 16 || row < 0 || row >= 16) return old;
  const int bit = 15 - column;
  const bool keep = ((cursor.screen_mask[static_cast<size_t>(row)] >> bit) & 1) != 0;
  const bool flip = ((cursor.cursor_mask[static_cast<size_t>(row)] >> bit) & 1) != 0;
  // Keep alone leaves the old index, flip alone gives the colour mask, both invert the old index
  // within that mask, and neither gives 0. With mask 15, an old 5 under both becomes 10.
  return static_cast<uint8_t>((keep ? old : 0) ^ (flip ? cursor.colour_mask : 0));
}

class CursorOverlayTest : public testing::TestWithParam<OverlayCase> {};

TEST_P(CursorOverlayTest, ShowsTheSameCellsInIndicesRowsAndConvertedPixels) {
  const CursorOverlay cursor = Overlay(GetParam());
  const std::vector<uint8_t> background = Background(cursor.colour_mask);
  const Frame frame(kWidth, kHeight, background.data(), &kPalette256, cursor);

  const std::vector<uint8_t> shown = ShownPixels(frame);
  std::vector<uint32_t> converted(kPitch * kHeight, kUntouched);
  ConvertShownFrame(frame, converted.data(), kPitch);
  std::vector<uint8_t> row(kWidth);
  for (int y = 0; y < kHeight; ++y) {
    ShownRow(frame, y, row.data());
    for (int x = 0; x < kWidth; ++x) {
      const uint8_t want = Expected(cursor, background, x, y);
      ASSERT_EQ(shown[static_cast<size_t>(y * kWidth + x)], want) << x << ", " << y;
      ASSERT_EQ(row[static_cast<size_t>(x)], want) << x << ", " << y;
      ASSERT_EQ(converted[static_cast<size_t>(y * kPitch + x)], kPalette256[want])
          << x << ", " << y;
    }
    for (int x = kWidth; x < kPitch; ++x) {
      ASSERT_EQ(converted[static_cast<size_t>(y * kPitch + x)], kUntouched) << x << ", " << y;
    }
  }
  // The cursor must be drawn into the output only, never into the pixels that the frame points to.
  EXPECT_EQ(background, Background(cursor.colour_mask)) << "the frame's own pixels changed";
}

// The corner cases leave 12 columns by 11 rows at the top left and 5 by 4 at the bottom right. The
// negative hot spot moves the shape to column 30, row 20, where 10 columns by 4 rows remain.
INSTANTIATE_TEST_SUITE_P(Placements, CursorOverlayTest,
                         testing::Values(OverlayCase{"InsideSixteenColours", 10, 4, 0, 0, 15},
                                         OverlayCase{"InsideByItsHotSpot", 20, 12, 7, 9, 255},
                                         OverlayCase{"OverTheTopLeftCorner", 2, 3, 6, 8, 255},
                                         OverlayCase{"OverTheBottomRightCorner", 35, 20, 0, 0, 15},
                                         OverlayCase{"HotSpotFarOutside", 0, 0, -30, -20, 15},
                                         OverlayCase{"WhollyOffScreen", 0, 0, 100, 100, 255}),
                         CaseName());

// The shape lies wholly inside the picture, so only the visible flag can keep it from showing.
TEST(CursorOverlay, HiddenCursorLeavesEveryPixelAsTheFrameHasIt) {
  CursorOverlay cursor = Overlay({"", 10, 10, 0, 0, 15});
  cursor.visible = false;
  const std::vector<uint8_t> background = Background(15);
  const Frame frame(kWidth, kHeight, background.data(), &kPalette16, cursor);
  EXPECT_EQ(ShownPixels(frame), background);
  std::vector<uint32_t> converted(kWidth * kHeight);
  ConvertShownFrame(frame, converted.data(), kWidth);
  for (size_t i = 0; i < background.size(); ++i) {
    ASSERT_EQ(converted[i], kPalette16[background[i]]) << i;
  }
}

}  // namespace
