// A PNG read row by row from a stream of bytes, as 16-bit grey samples (colour as its luminance,
// transparency dropped), so that what a read holds is a row and a buffer, whatever size the
// picture declares. An interlaced picture comes as the rows of its seven passes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "host/frame/png_text.h"

namespace png_rows {

// The largest width and height read; a larger picture is refused in words.
inline constexpr int kLargestSide = 8192;

// Gives up to bytes.size() more bytes of the file in count (0 at its end); false with the reason.
using ByteSource = std::function<bool(std::span<uint8_t> bytes, size_t& count, std::string& error)>;

// Samples of the pixels first_x, first_x + x_step, ... of row y.
using RowSink =
    std::function<void(int y, int first_x, int x_step, std::span<const uint16_t> samples)>;

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<png_images::TextChunk> texts;  // filled at the end of the read
};

// Reads the whole picture: on_size learns its size before the first row, then every pixel goes
// to rows once, then the texts are filled in. False with the reason in error.
bool ReadGrey16(const ByteSource& source, const std::function<void(const Picture&)>& on_size,
                const RowSink& rows, Picture& picture, std::string& error);

}  // namespace png_rows
