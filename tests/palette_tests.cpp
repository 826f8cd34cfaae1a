// The two palettes' well-known colours and the conversion of a frame through its palette.
#include "host/frame/palette_conversion.h"
#include "platform/palette.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

constexpr std::array<uint32_t, 16> kStandardColours = {
    0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA,
    0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF, 0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF,
};

TEST(Palette, BothScreensShowTheSixteenStandardColours) {
  for (size_t index = 0; index < kStandardColours.size(); ++index) {
    EXPECT_EQ(kPalette16[index], kStandardColours[index]) << index;
    EXPECT_EQ(kPalette256[index], kStandardColours[index]) << index;
  }
  EXPECT_EQ(kPalette16[16], kStandardColours[0]);  // a colour is taken modulo 16
  EXPECT_EQ(kPalette16[28], kStandardColours[12]);
}

TEST(Palette, The256ColourPaletteHasItsGreyRampHueCirclesAndWhiteLast) {
  EXPECT_EQ(kPalette256[16], 0xFF000000u);
  EXPECT_EQ(kPalette256[31], 0xFFFFFFFFu);
  for (size_t index = 17; index < 32; ++index) {
    const uint32_t level = kPalette256[index] & 0xFF;
    EXPECT_GT(level, kPalette256[index - 1] & 0xFF) << index;
    EXPECT_EQ(kPalette256[index], 0xFF000000u | level << 16 | level << 8 | level) << index;
  }
  // The first circle starts at full blue and passes full magenta, red, yellow, green and cyan.
  const std::array<std::pair<size_t, uint32_t>, 6> circle = {{
      {32, 0xFF0000FF},
      {36, 0xFFFF00FF},
      {40, 0xFFFF0000},
      {44, 0xFFFFFF00},
      {48, 0xFF00FF00},
      {52, 0xFF00FFFF},
  }};
  for (const auto& [index, colour] : circle) EXPECT_EQ(kPalette256[index], colour) << index;
  EXPECT_EQ(kPalette256[104], 0xFF000071u);  // the medium-intensity circle starts at dark blue
  EXPECT_EQ(kPalette256[248], 0xFF000000u);
  EXPECT_EQ(kPalette256[255], 0xFFFFFFFFu);  // the mouse cursor's all-ones pixels are white
}

TEST(Palette, ConvertFrameWritesEachRowThroughThePaletteAtThePitch) {
  const std::array<uint8_t, 6> pixels = {0, 1, 15, 16, 31, 255};
  const Frame frame{3, 2, pixels.data(), &kPalette256};
  std::vector<uint32_t> out(2 * 5, 0x12345678);
  ConvertFrame(frame, out.data(), 5);
  const std::vector<uint32_t> expected = {
      kPalette256[0],  kPalette256[1],  kPalette256[15],  0x12345678, 0x12345678,
      kPalette256[16], kPalette256[31], kPalette256[255], 0x12345678, 0x12345678,
  };
  EXPECT_EQ(out, expected);
}

}  // namespace
