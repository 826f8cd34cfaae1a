// PNG pictures in memory, through libpng: a picture of colour indices with its palette, an 8-bit
// RGB or RGBA picture and a 16-bit greyscale one with text chunks are encoded, and any PNG is
// decoded as 16-bit greyscale with its text chunks. The bytes go to and come from files elsewhere.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "host/frame/png_text.h"
#include "host/host.h"

namespace png_images {

struct GreyImage {
  int width = 0;
  int height = 0;
  std::vector<uint16_t> samples;  // row by row
  std::vector<TextChunk> texts;
};

struct IndexedImage {
  int width = 0;
  int height = 0;
  std::span<const uint8_t> indices;  // one a pixel, row by row
  const Palette& palette;
};

// How an indexed picture's rows are compressed: PNG's row filters tried on each row or none, the
// zlib level, and zlib's run-length strategy or its default one.
struct Compression {
  bool filter_rows = false;
  int level = 6;
  bool run_lengths = false;
};

// The compression of the program's pictures (the command line's and the screenshots): no row
// filters and zlib's run-length strategy, chosen by bench/png_encoding_bench.cpp (PngEncoding): on
// the Edit screen both the smallest and the fastest of the choices measured, on the View screen in
// triangles the fastest, a little larger than level 6; row filters made every choice slower.
inline constexpr Compression kPictureCompression{false, 1, true};
// The compression of a thumbnail (8-bit RGBA, shrunk and so smooth), chosen by the same
// benchmarks: no row filters at zlib level 1 was the fastest but for the run-length strategy, whose
// files were a third larger, and smaller than libpng's own choice (every filter, level 6), which
// took several times as long.
inline constexpr Compression kThumbnailCompression{false, 1, false};

// A palette PNG holding only the colours the picture uses, at the fewest bits a pixel (1, 2, 4 or
// 8) that tell them apart.
std::vector<uint8_t> EncodeIndexed(const IndexedImage& image, const Compression& compression);
// `rgb` holds width x height pixels of three bytes, row by row.
std::vector<uint8_t> EncodeRgb(int width, int height, std::span<const uint8_t> rgb);
// `rgba` holds width x height pixels of four bytes, the last one the opacity.
std::vector<uint8_t> EncodeRgba(int width, int height, std::span<const uint8_t> rgba,
                                const Compression& compression);
std::vector<uint8_t> EncodeGrey16(const GreyImage& image);

// Any PNG, colour ones as their luminance and transparency dropped; false with the reason in error
// for bytes that are no PNG, a damaged one or one over 8192 pixels on a side.
bool DecodeGrey16(std::span<const uint8_t> bytes, GreyImage& image, std::string& error);

}  // namespace png_images
