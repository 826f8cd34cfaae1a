// The area mean separates into the two axes: along each, a new pixel takes the old ones under it
// with weights equal to their covered length, divided by its own length. The accumulator turns
// the same shares around, from each old index to the new ones it falls in.
#include "commands/area_average.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

// Two routes reach the same area means, and both take their weights from SharesAlong. AreaAverage
// needs the whole source at once and resamples in two passes, rows first. AreaAccumulator turns
// the tables around once, in its constructor, and then spreads each pixel given to Add over the
// new ones it touches. The weights are already shares, so no division remains at the end, but
// Result holds true means only after each source pixel has been added exactly once.
std::vector<std::vector<Share>> SharesAlong(int old_size, int new_size) {
  std::vector<std::vector<Share>> shares(static_cast<size_t>(new_size));
  const double step = static_cast<double>(old_size) / new_size;
  for (int i = 0; i < new_size; ++i) {
    const double start = i * step;
    const double end = (i + 1) * step;
    // An old pixel that the end merely touches is left out, and the min keeps a rounded-up end
    // inside the axis. From 5 to 2 the step is 2.5: new index 0 takes old 0, 1 and 2 with weights
    // 0.4, 0.4 and 0.2.
    const int last = std::min(old_size - 1, static_cast<int>(std::ceil(end)) - 1);
    for (int from = static_cast<int>(start); from <= last; ++from) {
      const double covered = std::min<double>(end, from + 1) - std::max<double>(start, from);
      if (covered > 0) shares[static_cast<size_t>(i)].push_back({from, covered / step});
    }
  }
  return shares;
}

Samples AreaAverage(const Samples& source, int width, int height) {
  const auto columns = SharesAlong(source.width, width);
  const auto rows = SharesAlong(source.height, height);
  const auto channels = static_cast<size_t>(source.channels);
  // First across: source.height rows of the new width.
  std::vector<double> across(static_cast<size_t>(source.height * width) * channels, 0.0);
  for (int y = 0; y < source.height; ++y) {
    for (int x = 0; x < width; ++x) {
      double* out = &across[(static_cast<size_t>(y * width + x)) * channels];
      for (const Share& share : columns[static_cast<size_t>(x)]) {
        const double* in =
            &source.values[(static_cast<size_t>(y * source.width + share.from)) * channels];
        for (size_t c = 0; c < channels; ++c) out[c] += in[c] * share.weight;
      }
    }
  }
  Samples result{width, height, source.channels,
                 std::vector<double>(static_cast<size_t>(width * height) * channels, 0.0)};
  // The second pass blends whole rows of the new width, so pixels and channels run as one flat
  // index.
  for (int y = 0; y < height; ++y) {
    for (const Share& share : rows[static_cast<size_t>(y)]) {
      for (size_t i = 0; i < static_cast<size_t>(width) * channels; ++i) {
        result.values[static_cast<size_t>(y * width) * channels + i] +=
            across[static_cast<size_t>(share.from * width) * channels + i] * share.weight;
      }
    }
  }
  return result;
}

AreaAccumulator::AreaAccumulator(int source_width, int source_height, int width, int height)
    : from_columns_(PartsFrom(source_width, width)),
      from_rows_(PartsFrom(source_height, height)),
      sums_{width, height, 1, std::vector<double>(static_cast<size_t>(width * height), 0.0)} {}

// From 5 to 2, old index 2 straddles the border and gets two parts, 0.2 to each new index; the
// others get one.
std::vector<std::vector<AreaAccumulator::Part>> AreaAccumulator::PartsFrom(int old_size,
                                                                           int new_size) {
  std::vector<std::vector<Part>> from(static_cast<size_t>(old_size));
  const auto shares = SharesAlong(old_size, new_size);
  for (int to = 0; to < new_size; ++to) {
    for (const Share& share : shares[static_cast<size_t>(to)]) {
      from[static_cast<size_t>(share.from)].push_back({to, share.weight});
    }
  }
  return from;
}

// The weights of both axes multiply: from 5 x 5 to 2 x 2 the middle pixel gives 0.04 of its value
// to each new one. The coordinates are not checked and must lie within the source size.
void AreaAccumulator::Add(int x, int y, double value) {
  for (const Part& row : from_rows_[static_cast<size_t>(y)]) {
    double* sums = &sums_.values[static_cast<size_t>(row.to * sums_.width)];
    for (const Part& column : from_columns_[static_cast<size_t>(x)]) {
      sums[column.to] += value * row.weight * column.weight;
    }
  }
}
