// The relief at start and its file image: offsets, byte order and the round trip.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "platform/int16.h"
#include "state/globals.h"
#include "state/relief.h"

namespace {

// Points are stored row by row, 6 bytes each and 44 * 6 = 264 bytes a row; X, Y and H take two
// bytes each, so H starts at 4. For (43, 43) this is 42 * 264 + 42 * 6 + 4 = 11344.
size_t HeightOffset(int row, int column) {
  return static_cast<size_t>((row - 1) * 264 + (column - 1) * 6 + 4);
}

bool OnRing(int row, int column) {
  return row == 1 || row == GridSize || column == 1 || column == GridSize;
}

// Distinct values in every field, negative ones included, so that a swapped field, a swapped
// byte or a wrong offset shows.
Relief DistinctRelief() {
  Relief relief;
  int n = 0;
  for (ReliefPoint& point : relief.points) {
    point.X = Wrap16(n * 7 - 20000);
    point.Y = Wrap16(-n * 13 + 311);
    // The heights climb by 34 through nearly the whole 16-bit range. From n = 1928 on the result
    // passes 32767 and wraps, to even values the earlier points did not use.
    point.H = Wrap16(n * 34 - 32768);
    ++n;
  }
  return relief;
}

}  // namespace

TEST(InitRelief, MakesAFlatInteriorInsideARingOfNoHeightAndLeavesPositionsAlone) {
  ResetProgramState();
  // The height 6 is neither 0 nor NoHeight, so each point that InitRelief failed to set would
  // show.
  for (ReliefPoint& point : TheRelief.points) point = {123, -45, 6};
  InitRelief();
  for (int row = 1; row <= GridSize; ++row) {
    for (int column = 1; column <= GridSize; ++column) {
      const ReliefPoint& point = TheRelief(row, column);
      EXPECT_EQ(point.H, OnRing(row, column) ? NoHeight : 0) << row << "," << column;
      EXPECT_EQ(point.X, 123);
      EXPECT_EQ(point.Y, -45);
    }
  }
}

TEST(ReliefImage, OfTheStartReliefHoldsNoHeightInTheRingAndZeroInside) {
  // The reset has to come first: InitRelief leaves X and Y alone, so the zero expected at byte 0
  // comes from the reset.
  ResetProgramState();
  InitRelief();
  const ReliefImage image = EncodeRelief(TheRelief);
  ASSERT_EQ(image.size(), 11616u);
  // Bytes 4 and 5 are the height of (1, 1), 0x7FFF with the low byte first. Bytes 274 and 275 are
  // the height of (2, 2): 264 + 6 + 4.
  EXPECT_EQ(image[4], 0xFF);
  EXPECT_EQ(image[5], 0x7F);
  EXPECT_EQ(image[274], 0x00);
  EXPECT_EQ(image[275], 0x00);
  EXPECT_EQ(image[0], 0x00);  // X and Y of the start relief are zero
}

TEST(ReliefImage, StoresEachPointAtItsOffsetWithTheFieldsLowByteFirst) {
  Relief relief;
  // Three different fields with unequal bytes, so that a swap of fields or of bytes changes the
  // image; -2 is stored as FE FF.
  relief(43, 43) = {0x0102, -2, 0x1234};
  relief(44, 44).H = -32768;
  const ReliefImage image = EncodeRelief(relief);
  const size_t anchor = HeightOffset(43, 43);
  ASSERT_EQ(anchor, 11344u);
  EXPECT_EQ(image[anchor - 4], 0x02);
  EXPECT_EQ(image[anchor - 3], 0x01);
  EXPECT_EQ(image[anchor - 2], 0xFE);
  EXPECT_EQ(image[anchor - 1], 0xFF);
  EXPECT_EQ(image[anchor], 0x34);
  EXPECT_EQ(image[anchor + 1], 0x12);
  EXPECT_EQ(image[11614], 0x00);
  EXPECT_EQ(image[11615], 0x80);
}

TEST(ReliefImage, ReadsLittleEndianWordsIntoTheirPoints) {
  // Starts as all zeros, so each field not set below must decode to 0.
  ReliefImage image{};
  image[HeightOffset(2, 2)] = 0xFF;
  image[HeightOffset(2, 2) + 1] = 0x7F;
  image[HeightOffset(43, 2)] = 0x00;
  image[HeightOffset(43, 2) + 1] = 0x80;
  image[HeightOffset(5, 9) - 4] = 0x39;  // X of (5, 9)
  image[HeightOffset(5, 9) - 3] = 0xFF;
  // Starts from a relief full of other values: (5, 9) has Y = -2081 before and must read 0 after
  // decoding.
  Relief relief = DistinctRelief();
  DecodeRelief(image, relief);
  EXPECT_EQ(relief(2, 2).H, 32767);
  EXPECT_EQ(relief(43, 2).H, -32768);
  // The bytes 39 FF form 0xFF39, which is 65337 unsigned and 65337 - 65536 = -199 as a signed
  // word.
  EXPECT_EQ(relief(5, 9).X, -199);
  EXPECT_EQ(relief(5, 9).Y, 0);
  EXPECT_EQ(relief(1, 1).H, 0);  // every byte replaces the relief, the ring included
}

TEST(ReliefImage, RoundTripReproducesEveryField) {
  const Relief original = DistinctRelief();
  Relief copy;
  // A round trip alone would also pass if both directions shared the same wrong layout; the tests
  // above pin the offsets.
  DecodeRelief(EncodeRelief(original), copy);
  for (size_t i = 0; i < original.points.size(); ++i) {
    EXPECT_EQ(copy.points[i].X, original.points[i].X) << i;
    EXPECT_EQ(copy.points[i].Y, original.points[i].Y) << i;
    EXPECT_EQ(copy.points[i].H, original.points[i].H) << i;
  }
}
