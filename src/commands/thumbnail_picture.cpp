// Each new row is the sum of the old rows under it, each of them first shrunk across, in the order
// and with the weights of AreaAverage, so that every sum and so every rounded value is the same.
// The sums hold the colours times the opacity and the opacity; a pixel's colour is their ratio.
#include "commands/thumbnail_picture.h"

#include <algorithm>
#include <cstddef>

#include "commands/area_average.h"

namespace {

constexpr size_t kChannels = 4;
constexpr double kOpaque = 255.0;

// Old row y shrunk across to the new width, kChannels values a pixel.
void ShrinkRow(const Picture& picture, int y, const std::vector<std::vector<Share>>& columns,
               std::vector<double>& out) {
  std::fill(out.begin(), out.end(), 0.0);
  const uint8_t* row = picture.indices.data() + static_cast<size_t>(y * picture.width);
  for (size_t x = 0; x < columns.size(); ++x) {
    for (const Share& share : columns[x]) {
      const uint8_t index = row[share.from];
      const double opacity = index == 0 ? 0.0 : kOpaque;
      const uint32_t argb = picture.palette[index];
      const double weighted[kChannels] = {((argb >> 16) & 0xFF) * opacity,
                                          ((argb >> 8) & 0xFF) * opacity, (argb & 0xFF) * opacity,
                                          opacity};
      for (size_t c = 0; c < kChannels; ++c) out[x * kChannels + c] += weighted[c] * share.weight;
    }
  }
}

uint8_t Rounded(double value) {
  return static_cast<uint8_t>(std::clamp(value + 0.5, 0.0, kOpaque));
}

void AppendPixel(const double* sums, std::vector<uint8_t>& rgba) {
  const double opacity = sums[kChannels - 1];
  for (size_t c = 0; c + 1 < kChannels; ++c) {
    rgba.push_back(opacity > 0 ? Rounded(sums[c] / opacity) : 0);
  }
  rgba.push_back(Rounded(opacity));
}

}  // namespace

std::vector<uint8_t> ThumbnailRgba(const Picture& picture, int width, int height) {
  const auto columns = SharesAlong(picture.width, width);
  const auto rows = SharesAlong(picture.height, height);
  const size_t row_values = static_cast<size_t>(width) * kChannels;
  std::vector<double> across(row_values);
  std::vector<double> sum(row_values);
  std::vector<uint8_t> rgba;
  rgba.reserve(row_values * static_cast<size_t>(height));
  for (const std::vector<Share>& row_shares : rows) {
    std::fill(sum.begin(), sum.end(), 0.0);
    for (const Share& share : row_shares) {
      ShrinkRow(picture, share.from, columns, across);
      for (size_t i = 0; i < row_values; ++i) sum[i] += across[i] * share.weight;
    }
    for (size_t i = 0; i < row_values; i += kChannels) AppendPixel(&sum[i], rgba);
  }
  return rgba;
}
