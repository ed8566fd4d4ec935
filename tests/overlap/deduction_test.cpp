// The deduction: GridPass, BlockSingle, the band passes and the whole pass.
#include "helpers.h"
#include "overlap/engine/engine.h"
#include "overlap/layouts.h"

namespace {

using overlap::Cell;
using overlap::Engine;
using overlap::FreeLayout;
constexpr int kWork = 19;

class Deduction : public ::testing::Test {
 protected:
  Deduction() : engine(board, {kWork, 13, 14}) { UseGrids({{1, 1}}); }

  void UseGrids(const std::vector<std::pair<int, int>>& starts, bool diagonal = false) {
    FreeLayout f(5, 5);
    for (auto [i, j] : starts) f.Toggle(i, j);
    engine.SetPlan(overlap::FreePlan(21, 21, f, diagonal));
  }
  int16_t& V(int x, int y) { return board(x, y, kWork); }
  int16_t& F(int x, int y, int d) { return board(x, y, d); }
  // Flags of every cell of a band (rows y0..y0+2, columns 1..9) for digit d.
  void SetBandFlags(int y0, int d, int16_t value) {
    for (int y = y0; y < y0 + 3; ++y)
      for (int x = 1; x <= 9; ++x) F(x, y, d) = value;
  }

  fw::CellBoard board{22, 22, 26};
  Engine engine;
};

TEST_F(Deduction, GridPassNakedSinglesAndCandidates) {
  // Row 1 holds 1..7 in columns 1..7: (8,1) and (9,1) keep 8 and 9.
  for (int x = 1; x <= 7; ++x) V(x, 1) = static_cast<int16_t>(x);
  V(8, 6) = 9;  // column 8 sees 9: (8,1) can only be 8
  board(5, 5, 17) = 42;  // slot 17 of a cell with three candidates keeps its value
  V(4, 5) = 1;
  V(6, 4) = 2;
  V(5, 9) = 3;
  V(5, 8) = 4;
  V(1, 5) = 5;
  V(9, 5) = 6;
  engine.changed = 0;
  engine.GridPass(1, 1);
  EXPECT_EQ(V(8, 1), 8) << "eight flags at 1: the ninth digit";
  EXPECT_EQ(engine.changed, 2);
  EXPECT_EQ(V(9, 1), 0) << "the single placed in this pass is not seen by the cells after it";
  EXPECT_EQ(board(9, 1, 13), 7);
  // (5,5) sees 1..6: candidates 7, 8, 9 in slots 14..16.
  EXPECT_EQ(board(5, 5, 13), 6);
  EXPECT_EQ(board(5, 5, 14), 7);
  EXPECT_EQ(board(5, 5, 15), 8);
  EXPECT_EQ(board(5, 5, 16), 9);
  EXPECT_EQ(board(5, 5, 17), 42);
  EXPECT_EQ(F(1, 1, 1), 1) << "a digit flags its own cell too";
  EXPECT_EQ(F(10, 1, 1), 0) << "nothing outside the grid";

  // A cell with all nine flags at 1 stays empty with the count 9.
  for (int d = 1; d <= 9; ++d) F(3, 7, d) = 1;
  engine.GridPass(1, 1);
  EXPECT_EQ(V(3, 7), 0);
  EXPECT_EQ(board(3, 7, 13), 9);
}

TEST_F(Deduction, GridPassWritesTheNinthDigitOverABandMark) {
  for (int d = 1; d <= 8; ++d) F(5, 5, d) = 1;
  F(5, 5, 9) = 2;
  engine.GridPass(1, 1);
  EXPECT_EQ(V(5, 5), 9);
}

TEST_F(Deduction, DiagonalsOnlyWithTheOption) {
  V(1, 1) = 4;
  engine.GridPass(1, 1);
  EXPECT_EQ(F(5, 5, 4), 0) << "option off: no diagonal flags";
  EXPECT_EQ(F(2, 2, 4), 1) << "same block";
  UseGrids({{1, 1}}, true);
  engine.GridPass(1, 1);
  EXPECT_EQ(F(5, 5, 4), 1);
  EXPECT_EQ(F(9, 9, 4), 1);
  EXPECT_EQ(F(9, 1, 4), 1) << "row";
  EXPECT_EQ(F(8, 2, 4), 0) << "the other diagonal does not hold 4";
  EXPECT_FALSE(engine.contradiction);
  V(9, 9) = 4;
  engine.GridPass(1, 1);
  EXPECT_TRUE(engine.contradiction) << "a diagonal duplicate is reported";
}

TEST_F(Deduction, BlockSingle) {
  for (int y = 1; y <= 3; ++y)
    for (int x = 1; x <= 3; ++x) F(x, y, 6) = 1;
  F(2, 3, 6) = 0;
  engine.changed = 0;
  engine.BlockSingle(6, 1, 1);
  EXPECT_EQ(V(2, 3), 6);
  EXPECT_EQ(engine.changed, 3);
  engine.changed = 0;
  engine.BlockSingle(5, 1, 1);
  EXPECT_EQ(engine.changed, 0) << "nine open cells: nothing";
}

// Band passes: the three examples, in both directions. A column band is the
// row band transposed.
struct BandCase {
  const char* name;
  std::vector<std::pair<int, int>> open;  // (x, y) inside rows 1..3, columns 1..9
  std::pair<int, int> placed;             // where the digit lands, {0, 0}: nowhere
};

TEST_F(Deduction, BandPassExamples) {
  const std::vector<BandCase> cases = {
      {"two blocks confined, the third left with one cell", {{1, 1}, {2, 1}, {5, 2}, {8, 3}, {7, 1}, {9, 2}}, {8, 3}},
      {"all three blocks confined", {{1, 1}, {2, 1}, {5, 2}, {8, 3}, {9, 3}}, {0, 0}},
      {"two rows open in every block", {{1, 1}, {2, 2}, {4, 2}, {6, 3}, {7, 1}, {9, 3}}, {0, 0}},
  };
  constexpr int d = 4;
  for (bool rows : {true, false})
    for (const BandCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (rows ? " (rows)" : " (columns)"));
      board.ClearPlanes(25);
      auto at = [&](int x, int y) { return rows ? std::pair{x, y} : std::pair{y, x}; };
      // Every digit closed everywhere in the band but d in the open cells.
      for (int dd = 1; dd <= 9; ++dd)
        for (int y = 1; y <= 3; ++y)
          for (int x = 1; x <= 9; ++x) {
            auto [cx, cy] = at(x, y);
            F(cx, cy, dd) = 1;
          }
      for (auto [x, y] : c.open) {
        auto [cx, cy] = at(x, y);
        F(cx, cy, d) = 0;
      }
      fw::CellBoard before = board;
      engine.changed = 0;
      if (rows)
        engine.RowBandPass(1, 1);
      else
        engine.ColumnBandPass(1, 1);
      for (int y = 1; y <= 3; ++y)
        for (int x = 1; x <= 9; ++x) {
          auto [cx, cy] = at(x, y);
          const bool here = c.placed == std::pair{x, y};
          EXPECT_EQ(V(cx, cy), here ? d : 0) << x << "," << y;
          for (int dd = 1; dd <= 9; ++dd) {
            const int was = before(cx, cy, dd), now = board(cx, cy, dd);
            if (was != now) {
              EXPECT_TRUE(now == 2 || now == 5 || now == 7) << "only marks 2, 5, 7 stay: " << now;
            }
          }
        }
      EXPECT_EQ(engine.changed, c.placed.first ? 3 : 0);
    }
}

TEST_F(Deduction, BandMarksFollowTheVisitOrder) {
  // Row band 1..3: 3 at (2,1); other digits at (1,1) (visited before it) and
  // (5,1) (after it), and at (2,3), which the 3 sees across the band.
  V(2, 1) = 3;
  V(1, 1) = 8;
  V(5, 1) = 6;
  V(2, 3) = 1;
  engine.RowBandPass(1, 1);
  EXPECT_EQ(F(2, 1, 3), 5) << "holds the digit";
  EXPECT_EQ(F(1, 1, 3), 2) << "7 first, then 2 from the later 3";
  EXPECT_EQ(F(5, 1, 3), 7) << "2 from the earlier 3, then 7";
  EXPECT_EQ(F(2, 3, 3), 7);
  EXPECT_EQ(F(9, 1, 3), 2) << "empty cell of the row";
  EXPECT_EQ(F(3, 2, 3), 2) << "empty cell of the block";
  EXPECT_EQ(F(4, 2, 3), 0) << "not seen";
  EXPECT_EQ(F(2, 1, 8), 7);
  // (1,2) shares the 3's block. Row by row it is visited after the 3 (7
  // stays); column by column before it (the 2 comes last).
  V(1, 2) = 4;
  board.ClearPlanes(9);
  engine.RowBandPass(1, 1);
  EXPECT_EQ(F(1, 2, 3), 7);
  board.ClearPlanes(9);
  engine.ColumnBandPass(1, 1);
  EXPECT_EQ(F(1, 2, 3), 2);
  EXPECT_EQ(F(2, 1, 1), 2) << "the 1 below it in the column comes later";
}

TEST_F(Deduction, PassWithNoGridDoesNothing) {
  engine.SetPlan(overlap::FreePlan(21, 21, FreeLayout(5, 5), false));
  V(4, 4) = 5;
  const fw::CellBoard before = board;
  engine.DeductionPass();
  EXPECT_EQ(engine.changed, 0);
  for (int s = 1; s < 26; ++s)
    for (int y = 0; y < 22; ++y)
      for (int x = 0; x < 22; ++x) ASSERT_EQ(board(x, y, s), before(x, y, s));
}

TEST_F(Deduction, SharedBlocksCarryOneSetOfFlags) {
  // "2重１A": a 7 in row 8 of grid (7,7), outside grid (1,1). Row 8 of the
  // field is two units: the flag reaches the shared block's cells of the row
  // but not grid (1,1)'s own part of it.
  engine.SetPlan(overlap::PlanForLayout(15, false, FreeLayout(5, 5)));
  V(15, 8) = 7;
  engine.GridPass(7, 7);
  engine.GridPass(1, 1);
  EXPECT_EQ(F(8, 8, 7), 1);
  EXPECT_EQ(board(8, 8, 13), 1) << "counted by every grid that holds the cell";
  EXPECT_EQ(F(2, 8, 7), 0);
}

}  // namespace
