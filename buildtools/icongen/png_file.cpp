// A PNG of 8-bit RGBA without interlacing and without any chunk that would change from one run to
// the next (no time, no text): the header, the compressed rows, the end.
#include "png_file.h"

#include <cstring>
#include <stdexcept>

#include <zlib.h>

namespace {

void PutBigEndian32(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

void PutChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
  PutBigEndian32(out, static_cast<uint32_t>(data.size()));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  uLong crc = crc32(0L, &out[start], static_cast<uInt>(out.size() - start));
  PutBigEndian32(out, static_cast<uint32_t>(crc));
}

}  // namespace

std::vector<uint8_t> EncodePng(const RgbaImage& image) {
  const uint32_t side = static_cast<uint32_t>(image.size);
  std::vector<uint8_t> header;
  PutBigEndian32(header, side);
  PutBigEndian32(header, side);
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter, no interlace

  // Each row starts with its filter type, 0 (none).
  const size_t row_bytes = side * 4;
  std::vector<uint8_t> rows;
  rows.reserve(side * (row_bytes + 1));
  for (uint32_t y = 0; y < side; ++y) {
    rows.push_back(0);
    const uint8_t* row = image.At(0, static_cast<int>(y));
    rows.insert(rows.end(), row, row + row_bytes);
  }
  uLongf compressed_size = compressBound(static_cast<uLong>(rows.size()));
  std::vector<uint8_t> compressed(compressed_size);
  if (compress2(compressed.data(), &compressed_size, rows.data(), static_cast<uLong>(rows.size()),
                Z_BEST_COMPRESSION) != Z_OK) {
    throw std::runtime_error("cannot compress the icon's pixels");
  }
  compressed.resize(compressed_size);

  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", compressed);
  PutChunk(png, "IEND", {});
  return png;
}
