// libpng reads through a callback that serves its small requests from a buffer refilled from the
// source. libpng reports errors by longjmp: the calls that may jump are in one function that
// creates nothing owning memory after its setjmp. Without libpng's interlace handling, which would
// need the whole picture, each pass of an interlaced picture is read as the small picture it is,
// its pixels placed by the pass's start and step.
#include "host/frame/png_rows.h"

#include <png.h>

#include <algorithm>
#include <cstring>

namespace png_rows {
namespace {

constexpr size_t kBufferSize = 64 << 10;
constexpr int kPasses = 7;

struct Reader {
  explicit Reader(const ByteSource& bytes) : source(bytes) {}

  const ByteSource& source;
  std::vector<uint8_t> buffer = std::vector<uint8_t>(kBufferSize);
  size_t start = 0;
  size_t end = 0;
  std::string error;
};

void TakeBytes(png_structp png, png_bytep data, size_t length) {
  auto* reader = static_cast<Reader*>(png_get_io_ptr(png));
  while (length > 0) {
    if (reader->start == reader->end) {
      size_t count = 0;
      if (!reader->source(reader->buffer, count, reader->error)) png_error(png, "read failed");
      if (count == 0) png_error(png, "the file ends too early");
      reader->start = 0;
      reader->end = count;
    }
    const size_t taken = std::min(length, reader->end - reader->start);
    std::memcpy(data, reader->buffer.data() + reader->start, taken);
    reader->start += taken;
    data += taken;
    length -= taken;
  }
}

void KeepError(png_structp png, png_const_charp message) {
  auto* reader = static_cast<Reader*>(png_get_error_ptr(png));
  if (reader->error.empty()) reader->error = "a damaged PNG file: " + std::string(message);
  png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

// Asks libpng for one 16-bit grey sample per pixel whatever the file holds.
void RequestGrey16(png_structp png, png_infop info) {
  png_set_expand(png);
  png_set_strip_alpha(png);
  if ((png_get_color_type(png, info) & PNG_COLOR_MASK_COLOR) != 0) {
    png_set_rgb_to_gray_fixed(png, 1, -1, -1);
  }
  if (png_get_bit_depth(png, info) < 16) png_set_expand_16(png);
}

// The pixels of a pass along a side of this size: start, start + 2^shift, ...
png_uint_32 PassCount(png_uint_32 size, int start, int shift) {
  const auto first = static_cast<png_uint_32>(start);
  return size > first ? ((size - first - 1) >> shift) + 1 : 0;
}

// The rows of one pass (the whole picture when it is not interlaced) to the sink, samples taken
// from the bytes most significant first.
void ReadPass(png_structp png, const Picture& picture, int pass, bool interlaced,
              std::vector<uint8_t>& row, std::vector<uint16_t>& samples, const RowSink& rows) {
  const auto width = static_cast<png_uint_32>(picture.width);
  const auto height = static_cast<png_uint_32>(picture.height);
  const int first_x = interlaced ? PNG_PASS_START_COL(pass) : 0;
  const int x_shift = interlaced ? PNG_PASS_COL_SHIFT(pass) : 0;
  const int first_y = interlaced ? PNG_PASS_START_ROW(pass) : 0;
  const int y_shift = interlaced ? PNG_PASS_ROW_SHIFT(pass) : 0;
  const png_uint_32 columns = PassCount(width, first_x, x_shift);
  const png_uint_32 count = PassCount(height, first_y, y_shift);
  if (columns == 0 || count == 0) return;  // libpng skips an empty pass too
  const int x_step = 1 << x_shift;
  const int y_step = 1 << y_shift;
  samples.resize(columns);
  for (png_uint_32 i = 0; i < count; ++i) {
    png_read_row(png, row.data(), nullptr);
    for (size_t x = 0; x < columns; ++x) {
      samples[x] = static_cast<uint16_t>(row[2 * x] << 8 | row[2 * x + 1]);
    }
    rows(first_y + static_cast<int>(i) * y_step, first_x, x_step, samples);
  }
}

void ReadTexts(png_structp png, png_infop info, Picture& picture) {
  png_textp chunks = nullptr;
  const int count = png_get_text(png, info, &chunks, nullptr);
  for (int i = 0; i < count; ++i) picture.texts.push_back({chunks[i].key, chunks[i].text});
}

// The size as the header declares it; a side over the limit is refused before any row is read.
bool ReadHeader(png_structp png, png_infop info, Picture& picture, Reader& reader) {
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  if (width > kLargestSide || height > kLargestSide) {
    reader.error = std::to_string(width) + " x " + std::to_string(height) +
                   " pixels, larger than " + std::to_string(kLargestSide) + " pixels on a side";
    return false;
  }
  picture.width = static_cast<int>(width);
  picture.height = static_cast<int>(height);
  return true;
}

// Every libpng call of a read that may jump back here; false when one did.
bool ReadWithLibpng(png_structp png, png_infop info, Reader& reader,
                    const std::function<void(const Picture&)>& on_size, const RowSink& rows,
                    std::vector<uint8_t>& row, std::vector<uint16_t>& samples, Picture& picture) {
  if (setjmp(png_jmpbuf(png))) return false;
  // The header's own limit is ours, checked with words of our own.
  png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
  png_set_read_fn(png, &reader, TakeBytes);
  if (!ReadHeader(png, info, picture, reader)) return false;
  const bool interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
  RequestGrey16(png, info);
  png_read_update_info(png, info);
  row.resize(png_get_rowbytes(png, info));
  on_size(picture);
  for (int pass = 0; pass < (interlaced ? kPasses : 1); ++pass) {
    ReadPass(png, picture, pass, interlaced, row, samples, rows);
  }
  png_read_end(png, info);
  ReadTexts(png, info, picture);
  return true;
}

}  // namespace

bool ReadGrey16(const ByteSource& source, const std::function<void(const Picture&)>& on_size,
                const RowSink& rows, Picture& picture, std::string& error) {
  Reader reader(source);
  std::vector<uint8_t> signature(8);
  size_t filled = 0;
  while (filled < signature.size()) {
    size_t count = 0;
    if (!source(std::span(signature).subspan(filled), count, error)) return false;
    if (count == 0) break;
    filled += count;
  }
  if (filled < signature.size() || png_sig_cmp(signature.data(), 0, 8) != 0) {
    error = "not a PNG file";
    return false;
  }
  std::vector<uint8_t> row;
  std::vector<uint16_t> samples;
  png_structp png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, KeepError, IgnoreWarning);
  if (png == nullptr) {
    error = "out of memory";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  png_set_sig_bytes(png, 8);
  const bool read =
      info != nullptr && ReadWithLibpng(png, info, reader, on_size, rows, row, samples, picture);
  png_destroy_read_struct(&png, &info, nullptr);
  if (!read) error = reader.error.empty() ? "a damaged PNG file" : reader.error;
  return read;
}

}  // namespace png_rows
