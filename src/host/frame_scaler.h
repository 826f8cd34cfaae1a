// The fit of a frame to the display area on the CPU, for a window without a hardware renderer. It
// gives the picture that the renderer's two steps give: each axis enlarged by the smallest whole
// factor that reaches the area (nearest neighbour), then sampled linearly at the centres of the
// area's pixels. Where the whole factor meets the area exactly, every area pixel is one frame
// pixel's colour, unblended.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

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
using Colours = std::array<uint32_t, 256>;

// Paints the rows of an area from the rows of a frame.
class Scaler {
 public:
  // Fits frames of frame_width x frame_height to an area of area_width x area_height.
  Scaler(int frame_width, int frame_height, int area_width, int area_height);

  int AreaWidth() const { return static_cast<int>(columns_.size()); }
  int AreaHeight() const { return static_cast<int>(rows_.size()); }
  // The frame rows that area row `row` shows.
  const Sample& RowSample(int row) const { return rows_[static_cast<size_t>(row)]; }

  // Paints area row `row` into `out` (AreaWidth() pixels). `shown_row(y, indices)` writes frame
  // row y as shown into `indices`, frame_width of them.
  template <typename ShownRow>
  void PaintRow(int row, const Colours& colours, ShownRow shown_row, uint32_t* out);
  // Forgets the frame rows painted before: call when the frame or the colours changed.
  void ForgetRows();

 private:
  // Frame row y scaled across the area; kept for the next area rows, which mostly show it too.
  template <typename ShownRow>
  const uint32_t* ScaledRow(int y, const Colours& colours, ShownRow& shown_row);
  void ScaleIndices(const Colours& colours, uint32_t* out) const;

  std::vector<Sample> columns_;
  std::vector<Sample> rows_;
  std::vector<uint8_t> indices_;
  bool blends_columns_;
  std::array<std::vector<uint32_t>, 2> scaled_;
  std::array<int, 2> scaled_y_ = {-1, -1};
  size_t next_slot_ = 0;
};

template <typename ShownRow>
const uint32_t* Scaler::ScaledRow(int y, const Colours& colours, ShownRow& shown_row) {
  for (size_t slot = 0; slot < scaled_.size(); ++slot) {
    if (scaled_y_[slot] == y) return scaled_[slot].data();
  }
  const size_t slot = next_slot_;
  next_slot_ = (next_slot_ + 1) % scaled_.size();
  shown_row(y, indices_.data());
  ScaleIndices(colours, scaled_[slot].data());
  scaled_y_[slot] = y;
  return scaled_[slot].data();
}

template <typename ShownRow>
void Scaler::PaintRow(int row, const Colours& colours, ShownRow shown_row, uint32_t* out) {
  const Sample& sample = RowSample(row);
  const uint32_t* first = ScaledRow(sample.first, colours, shown_row);
  const auto width = static_cast<size_t>(AreaWidth());
  if (sample.weight == 0) {
    std::copy(first, first + width, out);
    return;
  }
  const uint32_t* second = ScaledRow(sample.second, colours, shown_row);
  for (size_t x = 0; x < width; ++x) out[x] = Mix(first[x], second[x], sample.weight);
}

}  // namespace frame_scaler
