// The span of changed rows: the first differing row from the top, the last from the bottom.
#include "host/frame/changed_rows.h"

#include <cstring>

namespace {

bool RowsDiffer(const uint8_t* before, const uint8_t* after, size_t row_bytes, int row) {
  const size_t offset = static_cast<size_t>(row) * row_bytes;
  return std::memcmp(before + offset, after + offset, row_bytes) != 0;
}

}  // namespace

RowSpan ChangedRows(const uint8_t* before, const uint8_t* after, size_t row_bytes, int rows) {
  int first = 0;
  while (first < rows && !RowsDiffer(before, after, row_bytes, first)) ++first;
  if (first == rows) return {};
  int last = rows - 1;
  while (!RowsDiffer(before, after, row_bytes, last)) --last;
  return {first, last - first + 1};
}
