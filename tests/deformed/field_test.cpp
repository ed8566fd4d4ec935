// The 30 x 30 field: the grid starts and their coverage, the field reset and
// the three shifts of the puzzle under the frame.
#include "helpers.h"

namespace {

using dtest::Given;
using dtest::MakeProgram;
using dtest::TempRoot;
using deformed::kField;
using deformed::kRoles;

// A different digit in nearly every cell, whether or not it makes a sudoku:
// the shifts move values, they do not check them.
int Pattern(int x, int y) { return (x + 2 * y + x * y / 7) % 10; }

// Each test gets its own temporary root and a program built there; MakeProgram gives it a fake
// clock unless one is passed in.
class Field : public ::testing::Test {
 protected:
  void SetUp() override { p = MakeProgram(root.path); }
  // Grids at starts {1, 4, 7, 8} both ways: every block covered.
  void CoverAll() {
    // A start at index i covers blocks i..i+2, so 1..3, 4..6, 7..9 and 8..10 reach all ten blocks
    // each way, with blocks 8 and 9 covered twice.
    for (int j : {1, 4, 7, 8})
      for (int i : {1, 4, 7, 8}) ASSERT_TRUE(p->ToggleGridStart(i, j));
  }
  // SetGiven accepts every cell, covered or not; the no-grid test below relies on this.
  void FillPattern() {
    for (int y = 1; y <= kField; ++y)
      for (int x = 1; x <= kField; ++x) ASSERT_TRUE(p->SetGiven(x, y, Pattern(x, y)));
  }
  TempRoot root;
  std::unique_ptr<deformed::Program> p;
};

TEST_F(Field, GridStartsCoverBlocksAndSetTheCellTotal) {
  fw::CellBoard& b = p->solver.board;
  EXPECT_EQ(b.ExtentX(), 31);
  EXPECT_EQ(b.Slots(), 26);
  EXPECT_EQ(p->solver.stack.Capacity(), 911);
  ASSERT_TRUE(p->ToggleGridStart(1, 1));
  ASSERT_TRUE(p->ToggleGridStart(2, 1));
  const overlap::FreeLayout& f = p->solver.model.free;
  // Starts (1,1) and (2,1) span x-blocks 1..3 and 2..4 over y-blocks 1..3. Block (2,3) lies in
  // both, block (4,1) only in the second, and block (5,1) in neither.
  EXPECT_EQ(f.Coverage(1, 1), 1);
  EXPECT_EQ(f.Coverage(2, 3), 2);
  EXPECT_EQ(f.Coverage(4, 1), 1);
  EXPECT_EQ(f.Coverage(5, 1), 0);
  // The union is x-blocks 1..4 by y-blocks 1..3, which is 12 blocks of 9 cells, or 108.
  EXPECT_EQ(f.ExpectedCellTotal(), 108);
  // The last start reaches the field's last block.
  ASSERT_TRUE(p->ToggleGridStart(8, 8));
  EXPECT_EQ(f.Coverage(10, 10), 1);
  // Blocks 8..10 each way share nothing with the first two grids, so all 81 of their cells add to
  // the total.
  EXPECT_EQ(f.ExpectedCellTotal(), 108 + 81);
  // Start indices run from 1 to 8. Index 9 would need blocks 9..11, and index 0 lies below the
  // range.
  EXPECT_FALSE(p->ToggleGridStart(9, 1));
  EXPECT_FALSE(p->ToggleGridStart(1, 0));
  // Toggling a start twice gives back the flags and the coverage.
  const overlap::FreeLayout before = f;
  ASSERT_TRUE(p->ToggleGridStart(2, 1));
  EXPECT_EQ(f.Coverage(2, 3), 1);
  ASSERT_TRUE(p->ToggleGridStart(2, 1));
  EXPECT_EQ(f, before);
  // A fresh program drops the three starts set above before CoverAll.
  p = MakeProgram(root.path);
  CoverAll();
  p->solver.SyncRules();
  // Ten by ten blocks of 9 cells give 900. The total is read only after SyncRules.
  EXPECT_EQ(p->solver.CellTotal(), 900) << "every block of the field";
}

TEST_F(Field, EachShiftMovesTheGivensAndEmptiesWhatItLeaves) {
  const struct {
    const char* what;
    deformed::ShiftMove move;
  } cases[] = {{"上へ１２", deformed::kUp12}, {"左上へ６", deformed::kUpLeft6}, {"左へ１２", deformed::kLeft12}};
  for (const auto& c : cases) {
    p = MakeProgram(root.path);
    CoverAll();
    FillPattern();
    ASSERT_TRUE(p->Shift(c.move)) << c.what;
    for (int y = 1; y <= kField; ++y)
      for (int x = 1; x <= kField; ++x) {
        // The value shown at (x, y) comes from the cell left and up further on. A source past
        // column or row 30 leaves the cell empty.
        const int sx = x + c.move.left, sy = y + c.move.up;
        const int want = sx <= kField && sy <= kField ? Pattern(sx, sy) : 0;
        ASSERT_EQ(Given(*p, x, y), want) << c.what << " at " << x << "," << y;
        // After a shift, the work plane holds the same values as the givens.
        ASSERT_EQ(p->solver.board(x, y, kRoles.work), want) << c.what << " at " << x << "," << y;
      }
  }
}

TEST_F(Field, GivensLandingOutsideEveryGridAreLost) {
  ASSERT_TRUE(p->ToggleGridStart(1, 1));  // blocks 1..3 x 1..3: cells 1..9
  ASSERT_TRUE(p->SetGiven(13, 13, 4));    // through (7, 7) to (1, 1)
  ASSERT_TRUE(p->SetGiven(16, 16, 5));    // through (10, 10), outside every grid
  // With one grid, a value is erased at the first step where it lands outside the grid, even if a
  // later step would bring it back inside.
  ASSERT_TRUE(p->SetGiven(19, 14, 6));    // to (13, 8) then (7, 2)
  ASSERT_TRUE(p->Shift(deformed::kUpLeft6));
  EXPECT_EQ(Given(*p, 7, 7), 4);
  EXPECT_EQ(Given(*p, 10, 10), 0) << "the block at (10, 10) has no grid";
  EXPECT_EQ(Given(*p, 13, 8), 0);
  ASSERT_TRUE(p->Shift(deformed::kUpLeft6));
  EXPECT_EQ(Given(*p, 1, 1), 4) << "twice is a move of 12 and 12 for what stays inside";
  EXPECT_EQ(Given(*p, 4, 4), 0) << "erased at the first press";
  EXPECT_EQ(Given(*p, 7, 2), 0);
  int left = 0;
  for (int y = 1; y <= kField; ++y)
    for (int x = 1; x <= kField; ++x) left += Given(*p, x, y) != 0;
  // Only the 4 from (13, 13) survives both presses.
  EXPECT_EQ(left, 1);

  // With every block covered, twice is exactly one move by 12 and 12.
  p = MakeProgram(root.path);
  CoverAll();
  FillPattern();
  ASSERT_TRUE(p->Shift(deformed::kUpLeft6));
  ASSERT_TRUE(p->Shift(deformed::kUpLeft6));
  // With nothing lost at the middle step, cells up to 18 take the pattern from 12 further right
  // and down. The rest are empty.
  for (int y = 1; y <= kField; ++y)
    for (int x = 1; x <= kField; ++x)
      ASSERT_EQ(Given(*p, x, y), x <= 18 && y <= 18 ? Pattern(x + 12, y + 12) : 0) << x << "," << y;
}

TEST_F(Field, AShiftWithNoGridErasesEveryGiven) {
  FillPattern();
  ASSERT_TRUE(p->Shift(deformed::kLeft12));
  // Every plane from 1 up to the given plane must be empty.
  for (int s = 1; s <= kRoles.given; ++s) EXPECT_EQ(p->solver.board.CountNonZero(s), 0) << s;
}

TEST_F(Field, AShiftStartsANewPuzzle) {
  auto clock = std::make_unique<fw::FakeClock>();
  // The reference stays valid because the program owns the clock for as long as p lives.
  fw::FakeClock& time = *clock;
  p = MakeProgram(root.path, std::move(clock));
  CoverAll();
  FillPattern();
  fw::CellBoard& b = p->solver.board;
  // What an earlier run left: planes, a stack, solutions, elapsed time.
  for (int s = 1; s < kRoles.given; ++s) b(5, 20, s) = 3;
  b(6, 20, kRoles.solution) = 25;
  ASSERT_TRUE(p->solver.stack.Push(3, 3, 2));
  p->run.search.solution_count = 4;
  p->run.SetElapsedOffset(390);
  p->run.Loaded(390);
  time.Advance(15);
  // The elapsed time is 390 from the offset plus 15 advanced.
  EXPECT_EQ(p->run.Elapsed(), 405);
  // The flag is cleared first, so the check below shows that Shift set it.
  p->run.edited_flag = 0;
  ASSERT_TRUE(p->Shift(deformed::kUp12));
  for (int s = 1; s < kRoles.work; ++s) EXPECT_EQ(b.CountNonZero(s), 0) << "slot " << s;
  EXPECT_EQ(b.CountNonZero(kRoles.work), b.CountNonZero(kRoles.given));
  EXPECT_TRUE(p->solver.stack.Empty());
  EXPECT_EQ(p->run.search.solution_count, 0);
  EXPECT_EQ(p->run.edited_flag, 1) << "saved under its own name when analysed";
  EXPECT_FALSE(p->solver.model.frame_mode);
  // The 15 seconds on the clock are dropped, and timing restarts at 390.
  EXPECT_EQ(p->run.Elapsed(), 390) << "the clock starts again from the time shown";
  // The next 200-second snapshot is not due at once.
  p->run.RefreshDisplay();
  EXPECT_TRUE(root.Files().empty());
  time.Advance(10);
  p->run.RefreshDisplay();
  EXPECT_EQ(root.Files().size(), 1u) << "at 400 seconds";
}

TEST_F(Field, ResetEmptiesTheFieldAndTicksTheFrameSwitch) {
  CoverAll();
  FillPattern();
  // Saving sets last_saved, so the reset's clearing of it can be seen.
  ASSERT_TRUE(p->Save());
  // The switch is turned off first, so the check that ResetField turns it on means something.
  p->solver.model.frame_mode = false;
  p->solver.board(3, 3, kRoles.solution) = 7;
  p->run.search.solution_count = 3;
  ASSERT_TRUE(p->solver.stack.Push(2, 2, 1));
  ASSERT_TRUE(p->ResetField());
  for (int s = 1; s <= kRoles.given; ++s) EXPECT_EQ(p->solver.board.CountNonZero(s), 0) << s;
  EXPECT_EQ(p->solver.model.free, overlap::FreeLayout(8, 8));
  EXPECT_TRUE(p->solver.model.frame_mode);
  EXPECT_EQ(p->run.search.solution_count, 0);
  EXPECT_TRUE(p->solver.stack.Empty());
  EXPECT_EQ(p->run.CurrentPath(), (root.Work()).string() + std::string(8, ' '));
  EXPECT_EQ(p->solver.last_saved, "") << "a later verdict renames nothing";
  EXPECT_EQ(p->solver.CellTotal(), 0);
}

}  // namespace
