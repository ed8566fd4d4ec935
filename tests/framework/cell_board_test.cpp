/*
 * Tests the plane operations of fw::CellBoard on a board built the way InequalityBoard builds it:
 * copying one slot plane into another over the copy area, clearing planes, counting values,
 * marking row and column flags, and filling cells that have a single digit left. Each test sets
 * cells through the board's call operator, indexed (x, y, slot), runs one operation and checks the
 * values it leaves behind.
 */
#include "framework/cell_board.h"

#include <gtest/gtest.h>

namespace {

// The inequality shape: 11 x 11 x 16, work 14, given 15.
fw::CellBoard InequalityBoard(int n) {
  fw::CellBoard b(11, 11, 16);
  b.SetCopyArea(n, n);
  b.SetClearArea(9, 9);
  return b;
}

TEST(CellBoard, CopyTurns25IntoZeroAndCopiesEverythingElse) {
  fw::CellBoard b = InequalityBoard(9);
  const int16_t values[] = {0, 1, 9, 24, 25, 26, 99, -3};
  for (int i = 0; i < 8; ++i) b(i + 1, 1, 13) = values[i];
  b(5, 5, 14) = 7;  // overwritten by the copy
  b.CopyPlane(14, 13);
  // Each of the eight values lands in row 1 of slot 14. Only 25 is expected to read back as 0;
  // negative values and values above 25 are copied unchanged.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(b(i + 1, 1, 14), values[i] == 25 ? 0 : values[i]) << values[i];
  EXPECT_EQ(b(5, 5, 14), 0);
  EXPECT_EQ(b(5, 1, 13), 25) << "the source is untouched";
}

TEST(CellBoard, CopyCoversTheCurrentBoardAndClearTheLargest) {
  fw::CellBoard b = InequalityBoard(5);
  for (int y = 1; y <= 9; ++y)
    for (int x = 1; x <= 9; ++x)
      for (int s = 0; s <= 15; ++s) b(x, y, s) = 3;
  b(6, 1, 15) = 8;
  // The first copy is checked at (5,5), inside the 5 x 5 copy area. Changing (1,1) afterwards and
  // copying again shows that each copy reads the source anew.
  b.CopyPlane(14, 15);
  EXPECT_EQ(b(5, 5, 14), 3);
  b(1, 1, 15) = 4;
  b.CopyPlane(14, 15);
  EXPECT_EQ(b(1, 1, 14), 4);
  EXPECT_EQ(b(6, 1, 14), 3) << "column 6 lies outside a 5 x 5 copy area";

  b.ClearPlanes(14);
  for (int y = 1; y <= 9; ++y)
    for (int x = 1; x <= 9; ++x) {
      // ClearPlanes(14) is expected to zero slots 1 to 14 over the whole 9 x 9 clear area, not
      // only the 5 x 5 copy area. Slot 15 and slot 0 keep their values.
      for (int s = 1; s <= 14; ++s) ASSERT_EQ(b(x, y, s), 0) << x << "," << y << " slot " << s;
      EXPECT_NE(b(x, y, 15), 0) << "givens kept";
      EXPECT_EQ(b(x, y, 0), 3) << "scratch slot kept";
    }
}

TEST(CellBoard, CountsOverTheCopyArea) {
  fw::CellBoard b = InequalityBoard(4);
  b(1, 1, 13) = 2;
  b(4, 4, 13) = 25;
  b(5, 5, 13) = 1;  // outside the 4 x 4 board
  // Of the three non-zero cells, only (1,1) and (4,4) lie in the 4 x 4 area, which gives 2. Of
  // those two values, only 2 falls in 1..4, which gives 1.
  EXPECT_EQ(b.CountNonZero(13), 2);
  EXPECT_EQ(b.CountInRange(13, 1, 4), 1);
}

TEST(CellBoard, MarkRowColumnFlagsOnAnEmptyBoardTouchesOnlyTheScratchSlot) {
  fw::CellBoard b = InequalityBoard(4);
  b.MarkRowColumnFlags(14, 4);
  for (int y = 1; y <= 4; ++y)
    for (int x = 1; x <= 4; ++x) {
      EXPECT_EQ(b(x, y, 0), 1);
      for (int s = 1; s <= 9; ++s) EXPECT_EQ(b(x, y, s), 0);
    }
}

TEST(CellBoard, MarkRowColumnFlagsMarksRowColumnAndTheCellItself) {
  fw::CellBoard b = InequalityBoard(4);
  b(2, 3, 14) = 4;
  b.MarkRowColumnFlags(14, 4);
  // Digit 4 at (2,3) sets flag slot 4 at the cell itself, at (4,3) in its row and at (2,1) in its
  // column. It does not set (1,1), which shares neither.
  EXPECT_EQ(b(2, 3, 4), 1);
  EXPECT_EQ(b(4, 3, 4), 1);
  EXPECT_EQ(b(2, 1, 4), 1);
  EXPECT_EQ(b(1, 1, 4), 0);
}

TEST(CellBoard, FillSinglesFillsTheOnlyDigitLeftAndCounts) {
  fw::CellBoard b = InequalityBoard(8);
  for (int d = 1; d <= 8; ++d) {
    if (d != 6) b(3, 3, d) = 1;  // 7 of 8 excluded: 6 is left
    b(5, 5, d) = 1;              // all 8 excluded: stays empty
  }
  b(1, 1, 14) = 2;
  int filled = 0;
  EXPECT_TRUE(b.FillSingles(14, 8, &filled));
  EXPECT_EQ(b(3, 3, 14), 6);
  EXPECT_EQ(b(5, 5, 14), 0);
  // The count of 2 matches the cells non-zero in slot 14 afterwards: the preset (1,1) and the
  // newly filled (3,3).
  EXPECT_EQ(filled, 2);
  EXPECT_FALSE(b.FillSingles(14, 8, &filled)) << "nothing left to fill";
}

}  // namespace
