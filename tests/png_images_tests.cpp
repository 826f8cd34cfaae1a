// Palette PNGs: every picture decodes to its own colours at the fewest bits a pixel, whatever its
// width (rows that end inside a byte) and however many colours it uses.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <vector>

#include "host/frame/png_images.h"

namespace {

struct PaletteCase {
  int width;
  int height;
  int colours;  // indices 0, 1, ... colours - 1, spread over the palette
  int bit_depth;
};

class IndexedPng : public testing::TestWithParam<PaletteCase> {};

TEST_P(IndexedPng, DecodesToThePicturesColoursAtTheFewestBits) {
  const PaletteCase& c = GetParam();
  Palette palette{};
  for (size_t i = 0; i < palette.size(); ++i) {
    palette[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x010305u + 0x203040u);
  }
  // The colours used are every seventh index, so that they are not the palette's first ones.
  std::vector<uint8_t> indices;
  std::vector<uint8_t> rgb;
  for (int i = 0; i < c.width * c.height; ++i) {
    const auto index = static_cast<uint8_t>((i * 5 + i / c.width) % c.colours * 7 % 256);
    indices.push_back(index);
    rgb.insert(rgb.end(),
               {static_cast<uint8_t>(palette[index] >> 16),
                static_cast<uint8_t>(palette[index] >> 8), static_cast<uint8_t>(palette[index])});
  }
  const std::vector<uint8_t> file =
      png_images::EncodeIndexed({c.width, c.height, indices, palette}, {});
  ASSERT_GT(file.size(), 26u);
  EXPECT_EQ(file[24], c.bit_depth);
  EXPECT_EQ(file[25], PNG_COLOR_TYPE_PALETTE);

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&image, file.data(), file.size()));
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> decoded(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, decoded.data(), 0, nullptr));
  EXPECT_EQ(static_cast<int>(image.width), c.width);
  EXPECT_EQ(static_cast<int>(image.height), c.height);
  EXPECT_TRUE(decoded == rgb) << "the decoded colours differ";
}

INSTANTIATE_TEST_SUITE_P(Pictures, IndexedPng,
                         testing::Values(PaletteCase{5, 3, 1, 1}, PaletteCase{9, 2, 2, 1},
                                         PaletteCase{7, 3, 3, 2}, PaletteCase{3, 4, 4, 2},
                                         PaletteCase{11, 5, 5, 4}, PaletteCase{13, 4, 16, 4},
                                         PaletteCase{640, 3, 16, 4}, PaletteCase{17, 6, 17, 8},
                                         PaletteCase{37, 9, 256, 8}));

}  // namespace
