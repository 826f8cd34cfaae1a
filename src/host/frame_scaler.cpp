// The two-step fit as one pass: per axis, a table of the frame pixels each area pixel samples.
#include "host/frame_scaler.h"

#include <algorithm>

namespace frame_scaler {

// The area pixel o samples the enlarged image (whole factor f, size I = f * frame_size) at
// u = (o + 1/2) * I / A - 1/2, that is (num / 2A) with num = (2o + 1) * I - A, which is never
// negative as I >= A. Its two enlarged pixels are floor(u) and the next, clamped to the image.
std::vector<Sample> AxisSamples(int frame_size, int area_size) {
  const int factor = std::max(1, (area_size + frame_size - 1) / frame_size);
  const int64_t enlarged = int64_t{factor} * frame_size;
  const int64_t denominator = 2 * int64_t{area_size};
  std::vector<Sample> samples(static_cast<size_t>(area_size));
  for (int o = 0; o < area_size; ++o) {
    const int64_t numerator = (2 * int64_t{o} + 1) * enlarged - area_size;
    int64_t first = numerator / denominator;
    auto weight =
        static_cast<uint32_t>(((numerator % denominator) * 256 + area_size) / denominator);
    if (weight == 256) {
      ++first;
      weight = 0;
    }
    const int64_t second = std::min(first + 1, enlarged - 1);
    Sample& sample = samples[static_cast<size_t>(o)];
    sample.first = static_cast<int>(first / factor);
    sample.second = static_cast<int>(second / factor);
    sample.weight = sample.first == sample.second ? 0 : weight;
    if (sample.weight == 0) sample.second = sample.first;
  }
  return samples;
}

Scaler::Scaler(int frame_width, int frame_height, int area_width, int area_height)
    : columns_(AxisSamples(frame_width, area_width)),
      rows_(AxisSamples(frame_height, area_height)),
      indices_(static_cast<size_t>(frame_width)),
      blends_columns_(std::any_of(columns_.begin(), columns_.end(),
                                  [](const Sample& column) { return column.weight != 0; })) {
  for (std::vector<uint32_t>& row : scaled_) row.resize(columns_.size());
}

void Scaler::ForgetRows() {
  scaled_y_ = {-1, -1};
}

void Scaler::ScaleIndices(const Colours& colours, uint32_t* out) const {
  const uint8_t* indices = indices_.data();
  if (!blends_columns_) {
    for (size_t x = 0; x < columns_.size(); ++x) {
      out[x] = colours[indices[static_cast<size_t>(columns_[x].first)]];
    }
    return;
  }
  for (size_t x = 0; x < columns_.size(); ++x) {
    const Sample& column = columns_[x];
    const uint32_t first = colours[indices[static_cast<size_t>(column.first)]];
    out[x] = column.weight == 0
                 ? first
                 : Mix(first, colours[indices[static_cast<size_t>(column.second)]], column.weight);
  }
}

}  // namespace frame_scaler
