// The rows a presenter or the page repaints after a frame: those whose indices differ within the
// screen's width, those under the old and the new cursor when it moved, every row for a new
// screen (size or palette), and none when nothing changed.
#include "host/frame/frame_copy.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "support/named_case.h"

namespace {

constexpr int kWidth = 4;
constexpr int kPitch = 6;  // two bytes past the width in every row, which never count
constexpr int kHeight = 24;

// The index at column x of row y, rows kPitch apart.
size_t At(int x, int y) {
  return static_cast<size_t>(y * kPitch + x);
}

using Runs = std::vector<std::pair<int, int>>;

CursorOverlay CursorAt(int y) {
  CursorOverlay cursor;
  cursor.visible = true;
  cursor.y = y;
  cursor.hot_y = 1;
  return cursor;
}

struct Case : NamedCase {
  std::vector<int> changed_rows;  // the last index within the width of each
  bool beyond_width = false;      // a change past the width of row 5 as well
  CursorOverlay next_cursor;
  bool new_palette = false;
  Runs expected;
};

class FrameCopyAfter : public testing::TestWithParam<Case> {};

TEST_P(FrameCopyAfter, ChangesAreTheRowsToRepaint) {
  const Case& test = GetParam();
  std::vector<uint8_t> pixels(At(0, kHeight), 7);
  Palette palette{};
  FrameCopy kept;
  EXPECT_TRUE(kept.Keep(Frame(kWidth, kHeight, pixels.data(), &palette, {}, kPitch)));
  kept.ClearChanges();

  for (int row : test.changed_rows) pixels[At(kWidth - 1, row)] = 8;
  if (test.beyond_width) pixels[At(kWidth, 5)] = 8;
  if (test.new_palette) palette[3] = 0xFF0000;
  EXPECT_EQ(kept.Keep(Frame(kWidth, kHeight, pixels.data(), &palette, test.next_cursor, kPitch)),
            test.new_palette);

  Runs runs;
  kept.ForEachChangedRun([&](int first, int count) { runs.emplace_back(first, count); });
  EXPECT_EQ(runs, test.expected);
  EXPECT_EQ(kept.AsFrame().Row(test.changed_rows.empty() ? 0 : test.changed_rows[0])[kWidth - 1],
            test.changed_rows.empty() ? 7 : 8);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FrameCopyAfter,
    testing::Values(Case{{"Nothing"}, {}, false, {}, false, {}},
                    Case{{"OnlyPastTheWidth"}, {}, true, {}, false, {}},
                    Case{{"FirstRow"}, {0}, false, {}, false, {{0, 1}}},
                    Case{{"LastRow"}, {23}, false, {}, false, {{23, 1}}},
                    Case{{"TwoApartAndTwoTogether"}, {2, 5, 6}, false, {}, false, {{2, 1}, {5, 2}}},
                    Case{{"CursorShown"}, {}, false, CursorAt(3), false, {{2, 16}}},
                    Case{{"CursorAtTheBottom"}, {}, false, CursorAt(20), false, {{19, 5}}},
                    Case{{"NewPalette"}, {}, false, {}, true, {{0, kHeight}}}),
    CaseName());

TEST(FrameCopy, AMovedCursorRepaintsItsOldRowsAndItsNewOnes) {
  std::vector<uint8_t> pixels(static_cast<size_t>(kWidth * kHeight), 7);
  const Palette palette{};
  FrameCopy kept;
  kept.Keep(Frame(kWidth, kHeight, pixels.data(), &palette, CursorAt(1)));
  kept.ClearChanges();
  kept.Keep(Frame(kWidth, kHeight, pixels.data(), &palette, CursorAt(21)));
  Runs runs;
  kept.ForEachChangedRun([&](int first, int count) { runs.emplace_back(first, count); });
  EXPECT_EQ(runs, (Runs{{0, 16}, {20, 4}}));
}

}  // namespace
