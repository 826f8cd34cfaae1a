// The rows in which two pictures of the same size differ, so that a host whose every painted
// pixel costs (a page's canvas) paints only those: a blinking text cursor changes one row of cells.
#pragma once

#include <cstddef>
#include <cstdint>

struct RowSpan {
  int first = 0;
  int count = 0;

  bool operator==(const RowSpan&) const = default;
};

// From the first row that differs to the last, both included; count 0 when none does. Rows are
// row_bytes long with no gaps.
RowSpan ChangedRows(const uint8_t* before, const uint8_t* after, size_t row_bytes, int rows);
