// The rows' starts within the page repeat after page / gcd(step, page) rows: those are the places
// to keep away from.
#include "host/frame/placed_buffer.h"

#include <numeric>

namespace placed_buffer {

size_t PlaceApartFrom(const void* first_row, size_t step) {
  const size_t first = reinterpret_cast<uintptr_t>(first_row) % kPage;
  const size_t repeat = kPage / std::gcd(step % kPage, kPage);
  std::vector<size_t> starts;
  for (size_t row = 0; row < repeat; ++row) starts.push_back((first + row * step) % kPage);
  std::sort(starts.begin(), starts.end());
  size_t widest_start = starts.back();
  size_t widest = starts.front() + kPage - starts.back();
  for (size_t i = 1; i < starts.size(); ++i) {
    if (starts[i] - starts[i - 1] > widest) {
      widest = starts[i] - starts[i - 1];
      widest_start = starts[i - 1];
    }
  }
  return (widest_start + widest / 2) % kPage;
}

}  // namespace placed_buffer
