// Each new row is the sum of the old rows under it, each of them first shrunk across, in the order
// and with the weights of AreaAverage, so that every sum and so every rounded value is the same.
#include "commands/thumbnail_picture.h"

#include <algorithm>
#include <cstddef>

#include "commands/area_average.h"

namespace {

constexpr size_t kChannels = 3;

// Old row y shrunk across to the new width, kChannels values a pixel.
void ShrinkRow(const Picture& picture, int y, const std::vector<std::vector<Share>>& columns,
               std::vector<double>& out) {
  std::fill(out.begin(), out.end(), 0.0);
  const uint8_t* row = picture.indices.data() + static_cast<size_t>(y * picture.width);
  for (size_t x = 0; x < columns.size(); ++x) {
    for (const Share& share : columns[x]) {
      const uint32_t argb = picture.palette[row[share.from]];
      const double rgb[kChannels] = {static_cast<double>((argb >> 16) & 0xFF),
                                     static_cast<double>((argb >> 8) & 0xFF),
                                     static_cast<double>(argb & 0xFF)};
      for (size_t c = 0; c < kChannels; ++c) out[x * kChannels + c] += rgb[c] * share.weight;
    }
  }
}

uint8_t Rounded(double value) {
  return static_cast<uint8_t>(std::clamp(value + 0.5, 0.0, 255.0));
}

}  // namespace

std::vector<uint8_t> ThumbnailRgb(const Picture& picture, int width, int height) {
  const auto columns = SharesAlong(picture.width, width);
  const auto rows = SharesAlong(picture.height, height);
  const size_t row_values = static_cast<size_t>(width) * kChannels;
  std::vector<double> across(row_values);
  std::vector<double> sum(row_values);
  std::vector<uint8_t> rgb;
  rgb.reserve(row_values * static_cast<size_t>(height));
  for (const std::vector<Share>& row_shares : rows) {
    std::fill(sum.begin(), sum.end(), 0.0);
    for (const Share& share : row_shares) {
      ShrinkRow(picture, share.from, columns, across);
      for (size_t i = 0; i < row_values; ++i) sum[i] += across[i] * share.weight;
    }
    for (double value : sum) rgb.push_back(Rounded(value));
  }
  return rgb;
}
