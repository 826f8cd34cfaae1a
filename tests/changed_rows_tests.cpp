// The span of rows a page repaints: from the first changed row to the last, none when nothing
// changed, the whole picture when its first and last rows changed.
#include "host/frame/changed_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kRows = 5;
constexpr size_t kRowBytes = 3;

struct Case {
  const char* name;
  std::vector<size_t> changed_rows;
  RowSpan expected;
};

class ChangedRowsOf : public testing::TestWithParam<Case> {};

TEST_P(ChangedRowsOf, SpanFromTheFirstChangedRowToTheLast) {
  const std::vector<uint8_t> before(kRows * kRowBytes, 7);
  std::vector<uint8_t> after = before;
  // The last byte of each changed row, so that a comparison of less than the row misses it.
  for (size_t row : GetParam().changed_rows) after[row * kRowBytes + kRowBytes - 1] = 8;
  EXPECT_EQ(ChangedRows(before.data(), after.data(), kRowBytes, kRows), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChangedRowsOf,
    testing::Values(Case{"Nothing", {}, {0, 0}}, Case{"FirstRow", {0}, {0, 1}},
                    Case{"LastRow", {4}, {4, 1}}, Case{"OneInside", {2}, {2, 1}},
                    Case{"TwoApart", {1, 3}, {1, 3}}, Case{"FirstAndLast", {0, 4}, {0, 5}}),
    [](const testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

}  // namespace
