// The conversion of frames to 32-bit pixels: every instruction set this machine runs gives exactly
// the plain lookup through the palette, on frames whose widths leave a tail after the last whole
// block and whose blocks mix indices below 16, below 32 and anywhere up to 255.
#include "host/frame/palette_conversion.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/palette.h"

namespace {

using palette_conversion::InstructionSet;

constexpr uint32_t kUntouched = 0x12345678;

// A fixed pseudo-random sequence, so that every run checks the same frames.
class Sequence {
 public:
  uint32_t Next() {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<uint32_t>(state_ >> 33);
  }

 private:
  uint64_t state_ = 2024;
};

// Runs of 8 to 40 indices, each run below 16, below 32 or anywhere, so that blocks of 16 and 32
// see every mix.
std::vector<uint8_t> MixedIndices(Sequence& random, size_t count) {
  std::vector<uint8_t> indices;
  while (indices.size() < count) {
    constexpr std::array<uint32_t, 3> kLimits = {16, 32, 256};
    const uint32_t limit = kLimits[random.Next() % kLimits.size()];
    const size_t run = 8 + random.Next() % 33;
    for (size_t i = 0; i < run && indices.size() < count; ++i) {
      indices.push_back(static_cast<uint8_t>(random.Next() % limit));
    }
  }
  return indices;
}

// Every byte of every entry different, alpha included, so that a byte taken from the wrong plane
// or the wrong entry shows.
Palette RandomPalette(Sequence& random) {
  Palette palette{};
  for (uint32_t& entry : palette) entry = random.Next() ^ (random.Next() << 16);
  return palette;
}

std::string NameOf(InstructionSet set) {
  switch (set) {
    case InstructionSet::kPortable:
      return "portable";
    case InstructionSet::kSsse3:
      return "SSSE3";
    case InstructionSet::kAvx2:
      return "AVX2";
  }
  return "?";
}

}  // namespace

TEST(PaletteConversion, EverySetThatRunsGivesThePlainLookupAtThePitch) {
  Sequence random;
  const Palette random_palette = RandomPalette(random);
  struct Shape {
    int width;
    int height;
  };
  const std::vector<Shape> shapes = {{1, 3},  {15, 2},  {17, 5},   {31, 4},  {33, 3},
                                     {95, 7}, {640, 2}, {1024, 2}, {1031, 3}};
  for (const InstructionSet set :
       {InstructionSet::kPortable, InstructionSet::kSsse3, InstructionSet::kAvx2}) {
    if (!palette_conversion::Runs(set)) continue;
    for (const Palette* palette : {&kPalette16, &kPalette256, &random_palette}) {
      for (const Shape shape : shapes) {
        const auto count = static_cast<size_t>(shape.width * shape.height);
        const std::vector<uint8_t> pixels = MixedIndices(random, count);
        const int pitch = shape.width + 3;
        std::vector<uint32_t> out(static_cast<size_t>(pitch * shape.height), kUntouched);
        palette_conversion::Convert(set, Frame(shape.width, shape.height, pixels.data(), palette),
                                    out.data(), pitch);
        std::vector<uint32_t> expected(out.size(), kUntouched);
        for (size_t y = 0; y < static_cast<size_t>(shape.height); ++y) {
          for (size_t x = 0; x < static_cast<size_t>(shape.width); ++x) {
            expected[y * static_cast<size_t>(pitch) + x] =
                (*palette)[pixels[y * static_cast<size_t>(shape.width) + x]];
          }
        }
        EXPECT_EQ(out, expected) << NameOf(set) << " " << shape.width << "x" << shape.height;
      }
    }
  }
}

TEST(PaletteConversion, ChoosesASetThatRunsAndAlwaysHasThePortableOne) {
  EXPECT_TRUE(palette_conversion::Runs(InstructionSet::kPortable));
  EXPECT_TRUE(palette_conversion::Runs(palette_conversion::Best()));
}
