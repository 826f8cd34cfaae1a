// The fit of a frame to the display area on the CPU, for a window without a hardware renderer. It
// gives the picture that the renderer's two steps give: each axis enlarged by the smallest whole
// factor that reaches the area (nearest neighbour), then sampled linearly at the centres of the
// area's pixels. Where the whole factor meets the area exactly, every area pixel is one frame
// pixel's colour, unblended.
//
// The work is done in 32-bit colour: the frame's changed rows are converted once (the palette
// conversion, cursor included) into a colour copy of the frame; an area row is then that copy's
// row replicated by the whole factor, or blended across, and blended with the next row where the
// area row falls between two.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "host/frame/placed_buffer.h"
#include "host/frame/worker_pool.h"
#include "host/host.h"

namespace frame_scaler {

// Where one pixel of the area samples the frame along one axis: between frame pixels `first` and
// `second`, `weight` 256ths of the way to `second` (0 when both give the same pixel).
struct Sample {
  int first = 0;
  int second = 0;
  uint32_t weight = 0;
};

// The samples of every pixel of an axis of the area, `area_size` long, that shows `frame_size`
// frame pixels.
std::vector<Sample> AxisSamples(int frame_size, int area_size);

// a and b mixed byte by byte, `weight` 256ths of b: a linear mix of each 8-bit channel.
inline uint32_t Mix(uint32_t a, uint32_t b, uint32_t weight) {
  const uint32_t keep = 256 - weight;
  const uint32_t odd = ((a & 0x00FF00FFu) * keep + (b & 0x00FF00FFu) * weight + 0x00800080u) >> 8;
  const uint32_t even =
      ((a >> 8) & 0x00FF00FFu) * keep + ((b >> 8) & 0x00FF00FFu) * weight + 0x00800080u;
  return (odd & 0x00FF00FFu) | (even & 0xFF00FF00u);
}

// Output pixel values for the 256 colour indices.
using Colours = Palette;

// Paints the rows of an area from the rows of a frame.
class Scaler {
 public:
  // Fits frames of frame_width x frame_height to an area of area_width x area_height.
  Scaler(int frame_width, int frame_height, int area_width, int area_height);

  int AreaWidth() const { return static_cast<int>(columns_.size()); }
  int AreaHeight() const { return static_cast<int>(rows_.size()); }
  // The frame rows that area row `row` shows.
  const Sample& RowSample(int row) const { return rows_[static_cast<size_t>(row)]; }

  // Takes `count` rows from `first` of the frame as shown (cursor included) into the colour copy,
  // through the frame's palette, which holds the output pixel values.
  void TakeRows(const Frame& frame, int first, int count);
  // Paints the area rows `rows` (in ascending order) from the colour copy, area row r into
  // area + r * pitch_pixels (AreaWidth() pixels). Rows enough to pay for it are shared out in
  // blocks of consecutive rows among this thread and the pool's; fewer are painted here alone.
  // The rows that the area's rows are copied from are first placed apart from them in the page,
  // where the area moved.
  void PaintRows(std::span<const int> rows, uint32_t* area, size_t pitch_pixels, WorkerPool& pool);

 private:
  // The last two colour rows scaled across the area, kept for the next area rows, which mostly
  // show them too; one for each helper of a paint, as each paints rows of its own.
  struct ScaledRows {
    std::array<PlacedBuffer<uint32_t>, 2> rows;
    std::array<int, 2> ys = {-1, -1};
    size_t next_slot = 0;
  };

  void PlaceApartFrom(const uint32_t* area, size_t pitch_pixels);
  const uint32_t* ColourRow(int y) const;
  const uint32_t* ScaledRow(int y, ScaledRows& scaled) const;
  void ScaleColumns(const uint32_t* colours, uint32_t* out) const;
  void PaintRow(int row, uint32_t* out, ScaledRows& scaled) const;

  int frame_width_;
  std::vector<Sample> columns_;
  std::vector<Sample> rows_;
  // Whole-number enlargement across: each frame pixel is `column_factor_` area pixels.
  bool replicates_columns_;
  int column_factor_;
  // Per area column: its first frame pixel, and the weight of the next one, once for each of the
  // pixel's four bytes.
  std::vector<int> column_firsts_;
  std::vector<uint16_t> byte_weights_;
  PlacedBuffer<uint32_t> colour_copy_;
  std::vector<ScaledRows> scaled_;
  // The area rows that the copy and the scaled rows were last placed apart from (placed_buffer.h).
  const uint32_t* placed_area_ = nullptr;
  size_t placed_pitch_ = 0;
};

// `count` pixels of a and b mixed channel by channel, `weight` 256ths of b, into out.
void MixRows(const uint32_t* a, const uint32_t* b, uint32_t weight, uint32_t* out, size_t count);

}  // namespace frame_scaler
