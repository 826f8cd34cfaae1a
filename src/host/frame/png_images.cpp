// PNG pictures in memory: written through libpng's write callbacks, read by the row reader.
// libpng reports errors by longjmp: the calls that may jump are in a function of their own that
// creates nothing that owns memory after its setjmp, so a jump leaves nothing behind.
#include "host/frame/png_images.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "host/frame/png_rows.h"

namespace png_images {
namespace {

void AppendBytes(png_structp png, png_bytep data, size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

// What one encoding gives libpng: the header, the rows (row_bytes each), the palette of an
// indexed picture, and how to compress (libpng's own choice unless given).
struct Layout {
  int width = 0;
  int height = 0;
  int bit_depth = 8;
  int colour_type = PNG_COLOR_TYPE_RGB;
  const uint8_t* rows = nullptr;
  size_t row_bytes = 0;
  std::vector<png_color> palette;
  std::optional<Compression> compression;
};

void SetCompression(png_structp png, const Compression& compression) {
  png_set_filter(png, PNG_FILTER_TYPE_BASE,
                 compression.filter_rows ? PNG_ALL_FILTERS : PNG_FILTER_NONE);
  png_set_compression_level(png, compression.level);
  png_set_compression_strategy(png, compression.run_lengths ? Z_RLE : Z_DEFAULT_STRATEGY);
}

// Every libpng call of an encoding that may jump back here; false when one did.
bool WriteWithLibpng(png_structp png, png_infop info, const Layout& layout,
                     std::vector<png_text>& chunks, std::vector<uint8_t>& out) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, &out, AppendBytes, NoFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(layout.width),
               static_cast<png_uint_32>(layout.height), layout.bit_depth, layout.colour_type,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!layout.palette.empty()) {
    png_set_PLTE(png, info, layout.palette.data(), static_cast<int>(layout.palette.size()));
  }
  if (layout.compression) SetCompression(png, *layout.compression);
  if (!chunks.empty()) png_set_text(png, info, chunks.data(), static_cast<int>(chunks.size()));
  png_write_info(png, info);
  for (int y = 0; y < layout.height; ++y) {
    png_write_row(png, layout.rows + static_cast<size_t>(y) * layout.row_bytes);
  }
  png_write_end(png, nullptr);
  return true;
}

// The PNG file's bytes; empty when libpng failed.
std::vector<uint8_t> Encode(const Layout& layout, const std::vector<TextChunk>& texts) {
  std::vector<png_text> chunks(texts.size());
  for (size_t i = 0; i < texts.size(); ++i) {
    chunks[i].compression = PNG_TEXT_COMPRESSION_NONE;
    chunks[i].key = const_cast<char*>(texts[i].key.c_str());
    chunks[i].text = const_cast<char*>(texts[i].text.c_str());
  }
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return {};
  png_infop info = png_create_info_struct(png);
  const bool written = info != nullptr && WriteWithLibpng(png, info, layout, chunks, out);
  png_destroy_write_struct(&png, &info);
  if (!written) out.clear();
  return out;
}

// The fewest bits a pixel that tell this many colours apart.
int BitsFor(size_t colours) {
  int bits = 1;
  while ((size_t{1} << bits) < colours) bits *= 2;
  return bits;
}

// The picture's rows with its indices renumbered by `dense`, packed `bits` to a pixel, the first
// pixel in the highest bits of its byte.
std::vector<uint8_t> PackedRows(const IndexedImage& image, const std::array<uint8_t, 256>& dense,
                                int bits, size_t row_bytes) {
  std::vector<uint8_t> rows(row_bytes * static_cast<size_t>(image.height), 0);
  const int per_byte = 8 / bits;
  for (int y = 0; y < image.height; ++y) {
    const uint8_t* in =
        image.indices.data() + static_cast<size_t>(y) * static_cast<size_t>(image.width);
    uint8_t* out = rows.data() + static_cast<size_t>(y) * row_bytes;
    for (int x = 0; x < image.width; ++x) {
      const int shift = 8 - bits * (x % per_byte + 1);
      out[x / per_byte] = static_cast<uint8_t>(out[x / per_byte] | dense[in[x]] << shift);
    }
  }
  return rows;
}

}  // namespace

std::vector<uint8_t> EncodeIndexed(const IndexedImage& image, const Compression& compression) {
  // Only the colours the picture uses go in its palette, in the order of their indices.
  std::array<bool, 256> used{};
  for (uint8_t index : image.indices) used[index] = true;
  std::array<uint8_t, 256> dense{};
  std::vector<png_color> palette;
  for (size_t index = 0; index < used.size(); ++index) {
    if (!used[index]) continue;
    dense[index] = static_cast<uint8_t>(palette.size());
    const uint32_t argb = image.palette[index];
    palette.push_back({static_cast<png_byte>(argb >> 16), static_cast<png_byte>(argb >> 8),
                       static_cast<png_byte>(argb)});
  }
  if (palette.empty()) palette.push_back({0, 0, 0});
  const int bits = BitsFor(palette.size());
  const size_t row_bytes = (static_cast<size_t>(image.width) * static_cast<size_t>(bits) + 7) / 8;
  const std::vector<uint8_t> rows = PackedRows(image, dense, bits, row_bytes);
  return Encode({image.width, image.height, bits, PNG_COLOR_TYPE_PALETTE, rows.data(), row_bytes,
                 std::move(palette), compression},
                {});
}

std::vector<uint8_t> EncodeRgb(int width, int height, std::span<const uint8_t> rgb) {
  return Encode(
      {width, height, 8, PNG_COLOR_TYPE_RGB, rgb.data(), static_cast<size_t>(width) * 3, {}, {}},
      {});
}

std::vector<uint8_t> EncodeRgba(int width, int height, std::span<const uint8_t> rgba,
                                const Compression& compression) {
  return Encode({width,
                 height,
                 8,
                 PNG_COLOR_TYPE_RGBA,
                 rgba.data(),
                 static_cast<size_t>(width) * 4,
                 {},
                 compression},
                {});
}

std::vector<uint8_t> EncodeGrey16(const GreyImage& image) {
  // PNG stores 16-bit samples most significant byte first.
  std::vector<uint8_t> rows(image.samples.size() * 2);
  for (size_t i = 0; i < image.samples.size(); ++i) {
    rows[2 * i] = static_cast<uint8_t>(image.samples[i] >> 8);
    rows[2 * i + 1] = static_cast<uint8_t>(image.samples[i]);
  }
  return Encode({image.width,
                 image.height,
                 16,
                 PNG_COLOR_TYPE_GRAY,
                 rows.data(),
                 static_cast<size_t>(image.width) * 2,
                 {},
                 {}},
                image.texts);
}

bool DecodeGrey16(std::span<const uint8_t> bytes, GreyImage& image, std::string& error) {
  const png_rows::ByteSource source = [&bytes](std::span<uint8_t> into, size_t& count,
                                               std::string&) {
    count = std::min(into.size(), bytes.size());
    std::copy_n(bytes.begin(), count, into.begin());
    bytes = bytes.subspan(count);
    return true;
  };
  const auto on_size = [&image](const png_rows::Picture& picture) {
    image.width = picture.width;
    image.height = picture.height;
    image.samples.assign(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height),
                         0);
  };
  const auto on_row = [&image](int y, int first_x, int x_step, std::span<const uint16_t> samples) {
    size_t at =
        static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(first_x);
    for (uint16_t sample : samples) {
      image.samples[at] = sample;
      at += static_cast<size_t>(x_step);
    }
  };
  png_rows::Picture picture;
  if (!png_rows::ReadGrey16(source, on_size, on_row, picture, error)) return false;
  image.texts = picture.texts;
  return true;
}

}  // namespace png_images
