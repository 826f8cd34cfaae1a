// PNG pictures in memory, through libpng: an 8-bit RGB picture and a 16-bit greyscale one with
// text chunks are encoded, and any PNG is decoded as 16-bit greyscale with its text chunks. The
// bytes go to and come from files elsewhere.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace png_images {

struct TextChunk {
  std::string key;
  std::string text;
};

struct GreyImage {
  int width = 0;
  int height = 0;
  std::vector<uint16_t> samples;  // row by row
  std::vector<TextChunk> texts;
};

// `rgb` holds width x height pixels of three bytes, row by row.
std::vector<uint8_t> EncodeRgb(int width, int height, std::span<const uint8_t> rgb);
std::vector<uint8_t> EncodeGrey16(const GreyImage& image);

// Any PNG, colour ones as their luminance and transparency dropped; false with libpng's reason in
// error for bytes that are no PNG, a damaged one or one over 8192 pixels on a side.
bool DecodeGrey16(std::span<const uint8_t> bytes, GreyImage& image, std::string& error);

}  // namespace png_images
