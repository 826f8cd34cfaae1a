// The palettes are built from the DAC's 6-bit levels, widened to 8 bits by repeating the top bits
// (0, 21, 42, 63 become 0, 85, 170, 255). Frames are converted by the fastest conversion this
// machine runs (palette_conversion).
#include "platform/palette.h"

#include <array>
#include <cstddef>

namespace {

struct Rgb6 {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
};

constexpr uint32_t Widen(uint8_t level) {
  return static_cast<uint32_t>((level << 2) | (level >> 4));
}

constexpr uint32_t Argb(Rgb6 colour) {
  return 0xFF000000u | Widen(colour.red) << 16 | Widen(colour.green) << 8 | Widen(colour.blue);
}

constexpr std::array<Rgb6, 16> kSixteenColours = {{
    {0, 0, 0},
    {0, 0, 42},
    {0, 42, 0},
    {0, 42, 42},
    {42, 0, 0},
    {42, 0, 42},
    {42, 21, 0},
    {42, 42, 42},
    {21, 21, 21},
    {21, 21, 63},
    {21, 63, 21},
    {21, 63, 63},
    {63, 21, 21},
    {63, 21, 63},
    {63, 63, 21},
    {63, 63, 63},
}};

constexpr std::array<uint8_t, 16> kGreyRamp = {0,  5,  8,  11, 14, 17, 20, 24,
                                               28, 32, 36, 40, 45, 50, 56, 63};

// One hue circle is 24 colours from blue through magenta, red, yellow, green and cyan back toward
// blue, each component moving between a low and a high level through three steps in between.
// The nine circles: high, medium and low intensity, each at high, moderate and low saturation.
constexpr std::array<std::array<uint8_t, 5>, 9> kCircleLevels = {{
    {0, 16, 31, 47, 63},
    {31, 39, 47, 55, 63},
    {45, 49, 54, 58, 63},
    {0, 7, 14, 21, 28},
    {14, 17, 21, 24, 28},
    {20, 22, 24, 26, 28},
    {0, 4, 8, 12, 16},
    {8, 10, 12, 14, 16},
    {11, 12, 13, 15, 16},
}};

constexpr int kCircleSize = 24;
constexpr int kRampSteps = 4;

// Colour `position` (0 to 23) of a hue circle. The circle has six legs of four colours; on each
// leg one component ramps up or down while the other two stay at the low or high level.
constexpr Rgb6 CircleColour(const std::array<uint8_t, 5>& levels, int position) {
  const int leg = position / kRampSteps;
  const int step = position % kRampSteps;
  const uint8_t low = levels[0];
  const uint8_t high = levels[kRampSteps];
  const auto up = levels[static_cast<size_t>(step)];
  const auto down = levels[static_cast<size_t>(kRampSteps - step)];
  switch (leg) {
    case 0:
      return {up, low, high};  // blue to magenta: red rises
    case 1:
      return {high, low, down};  // magenta to red: blue falls
    case 2:
      return {high, up, low};  // red to yellow: green rises
    case 3:
      return {down, high, low};  // yellow to green: red falls
    case 4:
      return {low, high, up};  // green to cyan: blue rises
    default:
      return {low, down, high};  // cyan to blue: green falls
  }
}

constexpr Palette MakePalette16() {
  Palette palette{};
  for (size_t index = 0; index < palette.size(); ++index)
    palette[index] = Argb(kSixteenColours[index % 16]);
  return palette;
}

constexpr Palette MakePalette256() {
  Palette palette{};
  for (size_t index = 0; index < 16; ++index) palette[index] = Argb(kSixteenColours[index]);
  for (size_t index = 0; index < kGreyRamp.size(); ++index) {
    const uint8_t level = kGreyRamp[index];
    palette[16 + index] = Argb({level, level, level});
  }
  size_t next = 32;
  for (const auto& levels : kCircleLevels) {
    for (int position = 0; position < kCircleSize; ++position) {
      palette[next++] = Argb(CircleColour(levels, position));
    }
  }
  for (; next < palette.size(); ++next) palette[next] = Argb({0, 0, 0});
  palette[255] = Argb({63, 63, 63});
  return palette;
}

}  // namespace

// Built at compile time, so they are ready before any other static object.
constinit const Palette kPalette16 = MakePalette16();
constinit const Palette kPalette256 = MakePalette256();
