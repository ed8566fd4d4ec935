// The contradiction tests, the next-cell choice and the TrialStep.
#include "helpers.h"
#include "overlap/engine/engine.h"
#include "reference.h"
#include "overlap/layouts.h"

namespace {

using otest::MakeProgram;
using otest::TempRoot;
using overlap::Cell;
using overlap::kRoles;

class Search : public ::testing::Test {
 protected:
  void SetUp() override {
    p = MakeProgram(root.path);
    p->folder.no_save = true;
  }
  void Layout(int layout, bool diagonal = false) {
    ASSERT_TRUE(p->SelectLayout(layout));
    ASSERT_TRUE(p->SetDiagonal(diagonal));
    p->solver.SyncRules();
  }
  overlap::Engine& E() { return p->solver.GetEngine(); }
  int16_t& V(int x, int y) { return p->solver.board(x, y, kRoles.work); }
  // Prepares the planes and the stack as the run does before a TrialStep with
  // one guess on the stack.
  void Guess(int x, int y, int d) {
    fw::CellBoard& b = p->solver.board;
    b.CopyPlane(kRoles.base, kRoles.work);
    b.CopyPlane(kRoles.checkpoint, kRoles.work);
    p->solver.stack.Clear();
    ASSERT_TRUE(p->solver.stack.Push(x, y, d));
    p->run.search.rules = &p->solver;
    p->run.search.give_up_at = 100;
    p->run.search.ReapplyStack();
  }

  TempRoot root;
  std::unique_ptr<overlap::Program> p;
};

TEST_F(Search, LineBlockCheckUsesEveryGridThatHoldsTheCell) {
  Layout(15);  // "2重１A": grids (1,1) and (7,7) share block (7,7)
  V(15, 8) = 5;
  EXPECT_TRUE(E().LineBlockConflict(8, 8, 5)) << "row 8 of the second grid";
  EXPECT_FALSE(E().LineBlockConflict(2, 8, 5)) << "grid (1,1)'s row 8 stops at column 9";
  V(15, 8) = 0;
  V(8, 15) = 5;
  EXPECT_TRUE(E().LineBlockConflict(8, 8, 5)) << "column 8 of the second grid";
  V(8, 15) = 0;
  V(19, 2) = 3;  // a block outside both grids
  EXPECT_TRUE(E().LineBlockConflict(21, 3, 3)) << "the block is tested even outside every grid";
  V(1, 1) = 6;
  EXPECT_TRUE(E().LineBlockConflict(3, 3, 6)) << "block covered by one grid, digit in neither row nor column";
  EXPECT_FALSE(E().LineBlockConflict(3, 3, 0));
}

TEST_F(Search, AGuessRepeatingARowOfTheSecondGridIsAdvanced) {
  Layout(15);
  V(15, 8) = 5;
  Guess(8, 8, 5);
  E().TrialStep(p->run.search);
  ASSERT_GE(p->solver.stack.top, 2);
  EXPECT_GT(p->solver.stack.TopDigit(), 5) << "5 failed, a later digit stands";
  EXPECT_NE(V(8, 8), 5);
}

TEST_F(Search, DiagonalsCountOnlyWithTheOption) {
  Layout(0, false);
  V(1, 1) = 2;
  V(9, 9) = 2;
  EXPECT_FALSE(E().AnyDuplicate());
  Layout(0, true);
  EXPECT_TRUE(E().AnyDuplicate());
  V(9, 9) = 0;
  V(13, 9) = 7;  // grid (13,1): bottom-left cell, on its second diagonal
  V(21, 1) = 7;
  EXPECT_TRUE(E().AnyDuplicate());
  Guess(5, 5, 2);  // the centre of grid (1,1) sees the 2 at (1,1) on a diagonal
  V(13, 9) = 0;
  V(21, 1) = 0;
  p->solver.board.CopyPlane(kRoles.base, kRoles.work);
  p->run.search.ReapplyStack();
  E().TrialStep(p->run.search);
  EXPECT_NE(p->solver.stack.TopDigit(), 2) << "the guess on the diagonal fails";
}

TEST_F(Search, ChooseNextCellTakesADeadCellFirst) {
  Layout(0);
  fw::CellBoard& b = p->solver.board;
  for (int y = 1; y <= 21; ++y)
    for (int x = 1; x <= 21; ++x) b(x, y, overlap::kExcludedSlot) = 3;
  b(8, 8, overlap::kExcludedSlot) = 8;  // core block (7,7)
  b(2, 3, overlap::kExcludedSlot) = 9;  // grid (1,1), no core block
  Cell c;
  ASSERT_TRUE(E().ChooseNextCell(&c));
  EXPECT_EQ(c, (Cell{2, 3}));
  V(2, 3) = 1;  // filled cells are never chosen
  ASSERT_TRUE(E().ChooseNextCell(&c));
  EXPECT_EQ(c, (Cell{8, 8}));
  b(8, 8, overlap::kExcludedSlot) = 3;
  ASSERT_TRUE(E().ChooseNextCell(&c));
  EXPECT_EQ(c, (Cell{7, 7})) << "equal counts: the first core block first";
}

TEST_F(Search, FreeLayoutPushesOneGuessFromTheFirstSharedBlock) {
  Layout(overlap::kFreeLayout);
  p->ToggleGridStart(1, 1);
  p->ToggleGridStart(2, 1);  // shares blocks (2,1)..(3,3)
  p->solver.SyncRules();
  fw::CellBoard& b = p->solver.board;
  for (int y = 1; y <= 21; ++y)
    for (int x = 1; x <= 21; ++x) b(x, y, overlap::kExcludedSlot) = 2;
  b(8, 5, overlap::kExcludedSlot) = 6;  // shared block (7,4)
  b(5, 2, overlap::kExcludedSlot) = 6;  // shared block (4,1)
  p->solver.stack.Clear();
  p->run.search.rules = &p->solver;
  p->solver.PushNext(p->run.search);
  EXPECT_EQ(p->solver.stack.top, 2);
  EXPECT_EQ(p->solver.stack[2], p->solver.stack.Encode(5, 2, 1)) << "row of blocks by row, left to right";
}

TEST_F(Search, NothingIsPushedOnAFullBoard) {
  Layout(15);
  for (int y = 1; y <= 21; ++y)
    for (int x = 1; x <= 21; ++x) V(x, y) = 1;
  Cell c;
  EXPECT_FALSE(E().ChooseNextCell(&c));
}

// The candidate-driven search, the step-by-step search and the independent
// counter on generated puzzles of preset and free layouts, with and without
// diagonals, unique and with a few solutions.
TEST(BothSearches, AgreeWithTheIndependentCount) {
  struct Case {
    int layout;                           // a preset, or the free layout
    std::vector<std::pair<int, int>> starts;  // grid starts of the free layout
    bool diagonal;
    int extra;  // 0: unique; n: 2..n solutions
  };
  const Case cases[] = {
      {15, {}, false, 0}, {15, {}, true, 4},  {0, {}, false, 6},  {0, {}, true, 0},
      {3, {}, true, 5},   {20, {}, false, 3}, {overlap::kFreeLayout, {{1, 1}, {2, 2}, {3, 3}}, true, 0},
      {overlap::kFreeLayout, {{1, 1}, {3, 1}, {1, 3}, {3, 3}}, false, 6},
  };
  uint32_t seed = 11;
  for (const Case& c : cases) {
    TempRoot root;
    auto p = MakeProgram(root.path);
    ASSERT_TRUE(p->SelectLayout(c.layout));
    for (auto [i, j] : c.starts) ASSERT_TRUE(p->ToggleGridStart(i, j));
    ASSERT_TRUE(p->SetDiagonal(c.diagonal));
    const ref::Puzzle puzzle = ref::MakePuzzle(otest::ToReference(*p), ++seed, 110, c.extra);
    otest::SetGivens(*p, puzzle.givens);
    const ref::Result want = ref::Count(puzzle, 100);
    const std::string what = "layout " + std::to_string(c.layout) + (c.diagonal ? " diagonal" : "");
    for (bool classic : {false, true}) {
      p->folder.no_save = true;
      p->run.search.classic = classic;
      p->run.RunHere();
      const bool deduced = p->run.result.verdict == fw::VerdictKind::kPerfect;
      EXPECT_EQ(deduced ? 1 : p->run.search.solution_count, want.count) << what << (classic ? " classic" : "");
      EXPECT_EQ(p->run.result.board, otest::Rows(want.merged)) << what << (classic ? " classic" : "");
    }
  }
}

}  // namespace
