// The PNG row reader: every colour type and depth, interlaced or not, gives the same grey samples
// at the same places; a picture larger than the limit is refused in words before any row; bytes
// cut short or no PNG at all give their reason; and the area means gathered row by row equal the
// means of the picture in memory.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "commands/area_average.h"
#include "host/frame/png_images.h"
#include "host/frame/png_rows.h"

namespace {

void Append(png_structp png, png_bytep data, size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

struct Layout {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int colour_type = PNG_COLOR_TYPE_GRAY;
  int bit_depth = 8;
  bool interlaced = false;
};

int Channels(int colour_type) {
  switch (colour_type) {
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      return 2;
    case PNG_COLOR_TYPE_RGB:
      return 3;
    case PNG_COLOR_TYPE_RGBA:
      return 4;
    default:
      return 1;
  }
}

// The value of channel c at (x, y): distinct across the picture, so that a pixel read into the
// wrong place shows. Grey pictures get all channels equal, so any luminance gives that grey.
unsigned ValueAt(png_uint_32 x, png_uint_32 y, int c, const Layout& layout) {
  const unsigned top = (1u << layout.bit_depth) - 1;
  const bool alpha =
      c == Channels(layout.colour_type) - 1 && (layout.colour_type & PNG_COLOR_MASK_ALPHA) != 0;
  if (alpha) return top;
  return (x * 7 + y * 13) % (top + 1);
}

// A picture written by libpng itself, with the layout asked for (no palette).
std::vector<uint8_t> WritePng(const Layout& layout) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, Append, nullptr);
  png_set_IHDR(png, info, layout.width, layout.height, layout.bit_depth, layout.colour_type,
               layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const int channels = Channels(layout.colour_type);
  const size_t bits_per_row =
      static_cast<size_t>(layout.width) * static_cast<size_t>(channels * layout.bit_depth);
  std::vector<std::vector<uint8_t>> rows(layout.height,
                                         std::vector<uint8_t>((bits_per_row + 7) / 8, 0));
  for (png_uint_32 y = 0; y < layout.height; ++y) {
    size_t bit = 0;
    for (png_uint_32 x = 0; x < layout.width; ++x) {
      for (int c = 0; c < channels; ++c) {
        const unsigned value = ValueAt(x, y, c, layout);
        for (int b = layout.bit_depth - 1; b >= 0; --b, ++bit) {
          if ((value >> b) & 1u) rows[y][bit / 8] |= static_cast<uint8_t>(0x80u >> (bit % 8));
        }
      }
    }
  }
  std::vector<png_bytep> starts;
  for (auto& row : rows) starts.push_back(row.data());
  png_write_image(png, starts.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

TEST(PngRows, EveryLayoutInterlacedOrNotGivesTheSameSamplesAtTheSamePlaces) {
  const Layout layouts[] = {
      {13, 9, PNG_COLOR_TYPE_GRAY, 1},
      {13, 9, PNG_COLOR_TYPE_GRAY, 4},
      {13, 9, PNG_COLOR_TYPE_GRAY, 8},
      {13, 9, PNG_COLOR_TYPE_GRAY, 16},
      {13, 9, PNG_COLOR_TYPE_GRAY_ALPHA, 8},
      {13, 9, PNG_COLOR_TYPE_RGB, 8},
      {13, 9, PNG_COLOR_TYPE_RGB, 16},
      {13, 9, PNG_COLOR_TYPE_RGBA, 8},
      // Pictures smaller than an interlace block leave some passes empty.
      {1, 1, PNG_COLOR_TYPE_GRAY, 8},
      {2, 5, PNG_COLOR_TYPE_GRAY, 8},
  };
  for (Layout layout : layouts) {
    SCOPED_TRACE(std::to_string(layout.width) + " x " + std::to_string(layout.height) +
                 ", colour type " + std::to_string(layout.colour_type) + ", " +
                 std::to_string(layout.bit_depth) + " bits");
    layout.interlaced = false;
    png_images::GreyImage plain;
    std::string error;
    ASSERT_TRUE(png_images::DecodeGrey16(WritePng(layout), plain, error)) << error;
    layout.interlaced = true;
    png_images::GreyImage interlaced;
    ASSERT_TRUE(png_images::DecodeGrey16(WritePng(layout), interlaced, error)) << error;
    EXPECT_EQ(interlaced.samples, plain.samples);
    ASSERT_EQ(plain.samples.size(), static_cast<size_t>(layout.width * layout.height));
    // Grey pictures: each sample is the pixel's value widened to 16 bits.
    if ((layout.colour_type & PNG_COLOR_MASK_COLOR) == 0) {
      const unsigned top = (1u << layout.bit_depth) - 1;
      for (png_uint_32 y = 0; y < layout.height; ++y) {
        for (png_uint_32 x = 0; x < layout.width; ++x) {
          EXPECT_EQ(plain.samples[y * layout.width + x], ValueAt(x, y, 0, layout) * 65535 / top)
              << x << ", " << y;
        }
      }
    }
  }
}

// A source that gives the bytes a few at a time, as a pipe may.
png_rows::ByteSource Trickle(const std::vector<uint8_t>& bytes, size_t& offset) {
  return [&bytes, &offset](std::span<uint8_t> into, size_t& count, std::string&) {
    count = std::min<size_t>({into.size(), bytes.size() - offset, 5});
    std::copy_n(bytes.begin() + static_cast<ptrdiff_t>(offset), count, into.begin());
    offset += count;
    return true;
  };
}

TEST(PngRows, RefusesWhatItCannotReadWithItsReason) {
  std::vector<uint8_t> cut = WritePng({40, 30, PNG_COLOR_TYPE_RGB, 8});
  cut.resize(cut.size() / 2);
  // A header that declares one pixel more than the limit, with nothing after it.
  std::vector<uint8_t> large = WritePng({8, 8, PNG_COLOR_TYPE_GRAY, 8});
  large[18] = 0x20;  // width 8 -> 8193: 00 00 20 01
  large[19] = 0x01;
  const uLong crc = crc32(0, large.data() + 12, 17);  // the chunk's type and data
  for (int i = 0; i < 4; ++i)
    large[29 + static_cast<size_t>(i)] = static_cast<uint8_t>(crc >> (24 - 8 * i));
  const std::vector<uint8_t> text = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g', '\n'};
  struct Case {
    std::string name;
    std::vector<uint8_t> bytes;
    std::string reason;
    bool rows_before;  // whether rows may come before the fault is met
  };
  const Case cases[] = {
      {"cut short", cut, "damaged PNG", true},
      {"too large", large, "8193 x 8 pixels, larger than 8192 pixels on a side", false},
      {"text", text, "not a PNG file", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    size_t offset = 0;
    int rows = 0;
    png_rows::Picture picture;
    std::string error;
    EXPECT_FALSE(png_rows::ReadGrey16(
        Trickle(c.bytes, offset), [](const png_rows::Picture&) {},
        [&rows](int, int, int, std::span<const uint16_t>) { ++rows; }, picture, error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    if (!c.rows_before) {
      EXPECT_EQ(rows, 0) << "rows were read";
    }
  }
}

TEST(AreaAccumulator, GathersTheSameMeansAsThePictureInMemory) {
  struct Size {
    int width;
    int height;
  };
  for (const Size size : {Size{97, 61}, Size{42, 42}, Size{5, 130}, Size{1, 1}}) {
    SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
    Samples picture{size.width, size.height, 1, {}};
    AreaAccumulator gathered(size.width, size.height, 42, 42);
    for (int y = 0; y < size.height; ++y) {
      for (int x = 0; x < size.width; ++x) {
        const double value = (x * 31 + y * 17) % 251;
        picture.values.push_back(value);
      }
    }
    // In the order of an interlaced picture's passes: every second row first.
    for (int start : {0, 1}) {
      for (int y = start; y < size.height; y += 2) {
        for (int x = 0; x < size.width; ++x) {
          gathered.Add(x, y, picture.values[static_cast<size_t>(y * size.width + x)]);
        }
      }
    }
    const Samples expected = AreaAverage(picture, 42, 42);
    ASSERT_EQ(gathered.Result().values.size(), expected.values.size());
    for (size_t i = 0; i < expected.values.size(); ++i) {
      EXPECT_NEAR(gathered.Result().values[i], expected.values[i], 1e-9) << i;
    }
  }
}

}  // namespace
