// Tests of the quarter turn of the relief: where the corners go each way, turns that undo each
// other, the direction characters, the ring, and heights moved without arithmetic.
#include "tools/relief_rotation.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "state/relief.h"

namespace {

// Every interior height tells where it stood; the ring holds NoHeight.
Relief Numbered() {
  Relief relief;
  for (int r = 1; r <= GridSize; ++r) {
    for (int c = 1; c <= GridSize; ++c) {
      const bool ring = r == 1 || r == GridSize || c == 1 || c == GridSize;
      // Row * 100 + column is unique because columns stay below 100, and the largest value, 4343,
      // fits in 16 bits.
      relief(r, c).H = ring ? NoHeight : static_cast<int16_t>(r * 100 + c);
    }
  }
  return relief;
}

// Compares heights only, because a turn also clears the positions. The assertion leaves just this
// helper at the first difference; the calling test goes on.
void ExpectSameHeights(const Relief& actual, const Relief& expected) {
  for (int r = 1; r <= GridSize; ++r) {
    for (int c = 1; c <= GridSize; ++c) {
      ASSERT_EQ(actual(r, c).H, expected(r, c).H) << "row " << r << ", column " << c;
    }
  }
}

struct CornerMove {
  char direction;
  int from_row, from_column;
  int to_row, to_column;
};

// A left turn takes (r, c) to (45 - c, r) and a right turn takes it to (c, 45 - r), so (2, 2) goes
// to (43, 2) or to (2, 43). Four corners in each direction tell a turn from a mirror image.
constexpr CornerMove kCornerMoves[] = {
    {'L', 2, 2, 43, 2}, {'L', 43, 2, 43, 43}, {'L', 43, 43, 2, 43}, {'L', 2, 43, 2, 2},
    {'R', 2, 2, 2, 43}, {'R', 43, 2, 2, 2},   {'R', 43, 43, 43, 2}, {'R', 2, 43, 43, 43},
};

TEST(ReliefRotation, MovesTheFourCornersAsTheTableSaysBothWays) {
  const Relief before = Numbered();
  for (const CornerMove& move : kCornerMoves) {
    Relief relief = before;
    RotateRelief(relief, move.direction);
    EXPECT_EQ(relief(move.to_row, move.to_column).H, before(move.from_row, move.from_column).H)
        << move.direction << " from row " << move.from_row << ", column " << move.from_column;
  }
}

TEST(ReliefRotation, GivesBackEveryHeightAfterTurnsThatCancel) {
  const Relief before = Numbered();
  // Opposite pairs check that the two directions are inverses; four equal turns make a full
  // circle.
  const char* sequences[] = {"LR", "RL", "LLLL", "RRRR"};
  for (const char* sequence : sequences) {
    SCOPED_TRACE(sequence);
    Relief relief = before;
    for (const char* direction = sequence; *direction != '\0'; ++direction) {
      RotateRelief(relief, *direction);
    }
    ExpectSameHeights(relief, before);
  }
}

TEST(ReliefRotation, TurnsClockwiseForEveryDirectionButL) {
  Relief clockwise = Numbered();
  RotateRelief(clockwise, 'R');
  // The lower case 'l' is in the list on purpose: only the capital L turns the other way.
  for (char direction : {'l', 'r', ',', '.', '\0', 'X'}) {
    // Traced as a number, since '\0' has no visible form.
    SCOPED_TRACE(static_cast<int>(direction));
    Relief relief = Numbered();
    RotateRelief(relief, direction);
    ExpectSameHeights(relief, clockwise);
  }
}

TEST(ReliefRotation, LeavesNoHeightOnTheWholeRingWhateverItHeld) {
  Relief relief = Numbered();
  // None of these values equals NoHeight, so a ring that was merely kept or turned along with the
  // interior would show.
  for (int i = 1; i <= GridSize; ++i) {
    relief(1, i).H = static_cast<int16_t>(-i);
    relief(GridSize, i).H = static_cast<int16_t>(i);
    relief(i, 1).H = 0;
    relief(i, GridSize).H = -32768;
  }
  RotateRelief(relief, 'L');
  for (int i = 1; i <= GridSize; ++i) {
    EXPECT_EQ(relief(1, i).H, NoHeight) << "row 1, column " << i;
    EXPECT_EQ(relief(GridSize, i).H, NoHeight) << "row 44, column " << i;
    EXPECT_EQ(relief(i, 1).H, NoHeight) << "row " << i << ", column 1";
    EXPECT_EQ(relief(i, GridSize).H, NoHeight) << "row " << i << ", column 44";
  }
}

TEST(ReliefRotation, MovesExtremeHeightsUnchanged) {
  Relief relief = Numbered();
  relief(2, 43).H = -32768;
  // 32767 is the value of NoHeight, here placed inside the ring: the turn has to carry it along
  // like any other height.
  relief(43, 43).H = 32767;
  relief(43, 2).H = -1;
  relief(20, 30).H = 32766;
  RotateRelief(relief, 'L');
  EXPECT_EQ(relief(2, 2).H, -32768);
  EXPECT_EQ(relief(2, 43).H, 32767);
  EXPECT_EQ(relief(43, 43).H, -1);
  // By the rule for a left turn, (20, 30) goes to (45 - 30, 20) = (15, 20).
  EXPECT_EQ(relief(15, 20).H, 32766);
}

TEST(ReliefRotation, SetsEveryPositionToZero) {
  Relief relief = Numbered();
  // Covers the ring as well as the interior, with a value that cannot pass for a cleared one.
  for (ReliefPoint& point : relief.points) point.X = point.Y = 1234;
  RotateRelief(relief, 'R');
  for (const ReliefPoint& point : relief.points) {
    ASSERT_EQ(point.X, 0);
    ASSERT_EQ(point.Y, 0);
  }
}

}  // namespace
