// Resampling by area: each pixel of the new size is the mean of the part of the old picture it
// covers, pixels cut by its edges counted by the share they give. Used to bring an imported
// heightmap to the 42 x 42 interior, pixel by pixel as it is read, and a picture in memory to a
// thumbnail's size.
#pragma once

#include <vector>

struct Samples {
  int width = 0;
  int height = 0;
  int channels = 1;
  std::vector<double> values;  // row by row, `channels` values a pixel
};

Samples AreaAverage(const Samples& source, int width, int height);

// One old index under a new one along an axis, with the share of the new one it gives.
struct Share {
  int from = 0;
  double weight = 0;
};

// For each new index along an axis, the old indices it covers and their weights (summing to 1), in
// the order AreaAverage adds them.
std::vector<std::vector<Share>> SharesAlong(int old_size, int new_size);

// The same means, of one channel, gathered from the old pixels in any order: it holds the new
// picture and the shares of each old row and column, never the old picture.
class AreaAccumulator {
 public:
  AreaAccumulator(int source_width, int source_height, int width, int height);
  void Add(int x, int y, double value);
  const Samples& Result() const { return sums_; }

 private:
  struct Part {
    int to = 0;
    double weight = 0;
  };
  static std::vector<std::vector<Part>> PartsFrom(int old_size, int new_size);

  std::vector<std::vector<Part>> from_columns_;  // for each old column, the new ones it feeds
  std::vector<std::vector<Part>> from_rows_;
  Samples sums_;
};
