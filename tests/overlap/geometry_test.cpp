// Layouts, cell codes, the free layout's coverage and the completion test.
#include "helpers.h"
#include "overlap/engine/engine.h"
#include "overlap/layouts.h"

namespace {

using overlap::Cell;
using overlap::FreeLayout;

TEST(Geometry, CellCodesAndTables) {
  // A code's tens digit is the column and its ones digit the row, counted from the grid's origin.
  // For example, 91 from (7,13) is x = 7 + 9 - 1 = 15 and y = 13 + 1 - 1 = 13.
  EXPECT_EQ(overlap::CellOfCode({1, 1}, 19), (Cell{1, 9})) << "19 is the bottom-left cell";
  EXPECT_EQ(overlap::CellOfCode({7, 13}, 91), (Cell{15, 13})) << "91 is the top-right cell";
  // BlockOf gives a block's top-left cell: (9,10) gives ((9-1)/3*3+1, (10-1)/3*3+1) = (7,10).
  EXPECT_EQ(overlap::BlockOf(9, 10), (Cell{7, 10}));
  EXPECT_EQ(overlap::BlockOf(21, 1), (Cell{19, 1}));
  // Every block of the table is a 3 x 3 square, and the nine cover the grid once.
  std::set<int> all;
  // Each row of the table must stay in the block of its first code, and the 81 distinct codes show
  // that no cell is used twice.
  for (int k = 0; k < 9; ++k) {
    const Cell first = overlap::CellOfCode({1, 1}, overlap::kBlockCodeTable[k][0]);
    for (int code : overlap::kBlockCodeTable[k]) {
      const Cell c = overlap::CellOfCode({1, 1}, code);
      EXPECT_EQ(overlap::BlockOf(c.x, c.y), first) << code;
      all.insert(code);
    }
  }
  EXPECT_EQ(all.size(), 81u);
  // Code 55 is on both diagonals.
  EXPECT_EQ(overlap::kDiagonalTable[0][4], 55);
  EXPECT_EQ(overlap::kDiagonalTable[1][4], 55);
}

TEST(Geometry, PresetTotalsAreTheCoveredCells) {
  // This checks each preset layout, the ones numbered below kFreeLayout.
  for (int layout = 0; layout < overlap::kFreeLayout; ++layout) {
    const std::vector<Cell>& grids = overlap::PresetGrids(layout);
    EXPECT_EQ(overlap::PresetCellTotal(layout), overlap::CoveredCellCount(grids)) << layout;
    // The plan's orders name the layout's grids and only covered blocks.
    const overlap::Plan p = overlap::PlanForLayout(layout, false, FreeLayout(5, 5));
    for (const Cell& g : p.choose_grids)
      EXPECT_NE(std::find(grids.begin(), grids.end(), g), grids.end()) << layout;
    const std::vector<Cell> covered = overlap::CoveredBlocksOf(grids);
    for (const Cell& b : p.choose_blocks)
      EXPECT_NE(std::find(covered.begin(), covered.end(), b), covered.end()) << layout;
    // Every row band and every column band of every grid is visited.
    std::set<std::tuple<bool, int, int>> bands;
    for (const overlap::Band& b : p.bands) bands.insert({b.rows, b.x, b.y});
    for (const Cell& g : grids)
      for (int k = 0; k < 3; ++k) {
        // A row band is keyed by the grid's column and its band's top row, and a column band by
        // its left column and the grid's top row.
        EXPECT_TRUE(bands.count({true, g.x, g.y + 3 * k})) << layout;
        EXPECT_TRUE(bands.count({false, g.x + 3 * k, g.y})) << layout;
      }
  }
  // 4 * 81 - 4 * 18 = 324 - 72 = 252 cells.
  EXPECT_EQ(overlap::PresetCellTotal(7), 4 * 81 - 4 * 18) << "windmill: 252";
  EXPECT_EQ(overlap::PlanForLayout(1, false, FreeLayout(5, 5)).bands.size(), 26u) << "5重┼ visits shared bands once";
}

TEST(Geometry, LettersAndLabels) {
  EXPECT_EQ(overlap::Layout(0).letter, 'a');
  EXPECT_EQ(overlap::Layout(1).letter, 'k');
  EXPECT_EQ(overlap::Layout(23).letter, 'x');
  EXPECT_STREQ(overlap::Layout(13).label, "(13)３重1Ａ");
  EXPECT_STREQ(overlap::Layout(1).text, "5重┼");
  std::set<char> letters;
  for (int k = 0; k < overlap::kLayoutCount; ++k) {
    letters.insert(overlap::Layout(k).letter);
    EXPECT_EQ(overlap::LayoutOfLetter(overlap::Layout(k).letter), k);
  }
  EXPECT_EQ(letters.size(), 24u);
  EXPECT_EQ(overlap::LayoutOfLetter('y'), -1);
}

TEST(FreeLayoutTest, CoverageAndTotals) {
  FreeLayout f(5, 5);
  // An empty free layout has nothing to fill.
  EXPECT_EQ(f.ExpectedCellTotal(), 0) << "no grid: nothing to fill";
  f.Toggle(1, 1);
  f.Toggle(2, 1);
  // Toggle marks a grid start in block units, and a grid covers 3 x 3 blocks. Starts (1,1) and
  // (2,1) both cover block columns 2..3, so (2,1) and (3,3) give 2 and the edges give 1.
  EXPECT_EQ(f.Coverage(2, 1), 2);
  EXPECT_EQ(f.Coverage(3, 3), 2);
  EXPECT_EQ(f.Coverage(1, 2), 1);
  EXPECT_EQ(f.Coverage(4, 1), 1);
  // The two grids cover 4 block columns by 3 block rows, 12 blocks of 9 cells: 108.
  EXPECT_EQ(f.ExpectedCellTotal(), 9 * 12);
  const FreeLayout before = f;
  f.Toggle(3, 3);
  EXPECT_EQ(f.Coverage(3, 3), 3);
  f.Toggle(3, 3);
  EXPECT_EQ(f, before) << "toggling twice restores flags and coverage";
  // The block start (2,1) becomes the cell origin (4,1), that is 3 * (2 - 1) + 1.
  EXPECT_EQ(f.GridOrigins(), (std::vector<Cell>{{1, 1}, {4, 1}}));
  f.Clear();
  EXPECT_EQ(f.CoveredBlocks(), 0);
}

TEST(FreeLayoutTest, PlanScansBlocksByCoverage) {
  FreeLayout f(5, 5);
  f.Toggle(3, 1);
  f.Toggle(1, 3);
  f.Toggle(2, 2);
  const overlap::Plan p = overlap::FreePlan(21, 21, f, false);
  // The starts (3,1), (1,3) and (2,2) give the origins (7,1), (1,7) and (4,4), and these are
  // listed by row.
  EXPECT_EQ(p.grids, (std::vector<Cell>{{7, 1}, {4, 4}, {1, 7}})) << "row positions from the top";
  ASSERT_FALSE(p.choose_blocks.empty());
  // Block (3,3) lies inside each grid's 3 x 3 blocks, and its top-left cell is (7,7).
  EXPECT_EQ(p.choose_blocks.front(), (Cell{7, 7})) << "block (3,3) is covered by all three grids";
  // Each of the three grids has three row bands and three column bands: 18.
  EXPECT_EQ(p.bands.size(), 18u);
  EXPECT_TRUE(p.bands[0].rows);
  EXPECT_FALSE(p.bands[3].rows) << "each grid's row bands, then its column bands";
}

// The completion test: every grid cell filled and nothing outside the grids.
TEST(Completion, DigitsOutsideTheGridsNeverComplete) {
  fw::CellBoard b(22, 22, 26);
  overlap::Engine e(b, {19, 13, 14});
  FreeLayout none(5, 5);
  e.SetPlan(overlap::FreePlan(21, 21, none, false));
  // With no grid, an empty field is complete. A digit outside any grid ends that.
  EXPECT_TRUE(e.Complete(19)) << "no grid and an empty field counts as complete";
  b(5, 5, 19) = 3;
  EXPECT_FALSE(e.Complete(19));

  // One grid full but for one cell, and a digit outside: the counts add up
  // to the total, but the board is not complete.
  FreeLayout one(5, 5);
  one.Toggle(1, 1);
  e.SetPlan(overlap::FreePlan(21, 21, one, false));
  b(5, 5, 19) = 0;
  for (int y = 1; y <= 9; ++y)
    for (int x = 1; x <= 9; ++x) b(x, y, 19) = static_cast<int16_t>((x + 3 * (y - 1) + (y - 1) / 3) % 9 + 1);
  EXPECT_TRUE(e.Complete(19));
  EXPECT_TRUE(e.RulesHold(19, 20));
  // Emptying one grid cell and placing one digit outside gives 80 + 1 = 81, the grid's total, yet
  // the board is not complete.
  b(9, 9, 19) = 0;
  b(15, 15, 19) = 4;
  const overlap::Engine::Filled f = e.CountFilled(19);
  EXPECT_EQ(f.covered + f.outside, 81);
  EXPECT_FALSE(e.Complete(19));
  EXPECT_FALSE(e.RulesHold(19, 20));
}

}  // namespace
