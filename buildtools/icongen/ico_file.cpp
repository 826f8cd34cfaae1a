// An .ico: a directory of entries, then each picture. Pictures up to 128 pixels are stored as
// 32-bit bitmaps with their transparency mask, which every Windows version and every icon tool
// reads; the 256-pixel one as a PNG, as Windows expects at that size.
#include "ico_file.h"

#include <stdexcept>

#include "png_file.h"

namespace {

void Put16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

// A bitmap entry: the header with twice the height (picture and mask), the rows bottom up in
// blue, green, red, alpha order, then the 1-bit mask (set where fully transparent), rows padded
// to 32 bits.
std::vector<uint8_t> EncodeBitmap(const RgbaImage& image) {
  const uint32_t side = static_cast<uint32_t>(image.size);
  std::vector<uint8_t> out;
  Put32(out, 40);
  Put32(out, side);
  Put32(out, side * 2);
  Put16(out, 1);   // planes
  Put16(out, 32);  // bits per pixel
  Put32(out, 0);   // no compression
  const uint32_t mask_row_bytes = (side + 31) / 32 * 4;
  Put32(out, side * side * 4 + mask_row_bytes * side);
  for (int i = 0; i < 4; ++i) Put32(out, 0);  // resolution and palette: none
  for (int y = image.size - 1; y >= 0; --y) {
    for (int x = 0; x < image.size; ++x) {
      const uint8_t* p = image.At(x, y);
      out.insert(out.end(), {p[2], p[1], p[0], p[3]});
    }
  }
  for (int y = image.size - 1; y >= 0; --y) {
    std::vector<uint8_t> row(mask_row_bytes, 0);
    for (int x = 0; x < image.size; ++x) {
      if (image.At(x, y)[3] == 0)
        row[static_cast<size_t>(x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

}  // namespace

std::vector<uint8_t> EncodeIco(const std::vector<RgbaImage>& images) {
  std::vector<std::vector<uint8_t>> entries;
  for (const RgbaImage& image : images) {
    if (image.size < 1 || image.size > 256) throw std::runtime_error("an icon is 1 to 256 pixels");
    entries.push_back(image.size == 256 ? EncodePng(image) : EncodeBitmap(image));
  }
  std::vector<uint8_t> out;
  Put16(out, 0);
  Put16(out, 1);  // an icon, not a cursor
  Put16(out, static_cast<uint32_t>(images.size()));
  uint32_t offset = static_cast<uint32_t>(6 + 16 * images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    const uint8_t side = static_cast<uint8_t>(images[i].size == 256 ? 0 : images[i].size);
    out.insert(out.end(), {side, side, 0, 0});  // 0 stands for 256; no palette
    Put16(out, 1);
    Put16(out, 32);
    Put32(out, static_cast<uint32_t>(entries[i].size()));
    Put32(out, offset);
    offset += static_cast<uint32_t>(entries[i].size());
  }
  for (const auto& entry : entries) out.insert(out.end(), entry.begin(), entry.end());
  return out;
}
