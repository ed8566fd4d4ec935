// The rules wide_overlap_solver adds to the overlap engine: the pointing
// rule, the colour groups in the pass and in the trial step, the colour
// check before a run, and guesses that start at a cell's first candidate.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "framework/files.h"
#include "giant/program.h"
#include "tests/giant/oracle.h"
#include "tests/test_folders.h"

namespace {

namespace fs = std::filesystem;
using giant::kRoles;

// A 21 x 21 board with one grid at (1, 1) and the given colour groups.
struct OneGrid {
  explicit OneGrid(const giant::ColourGroups& groups = {})
      : board(giant::kBoardExtent, giant::kBoardExtent, 26),
        engine(board, overlap::Slots{kRoles.work, giant::kExcludedSlot, giant::kCandidateSlot}) {
    board.SetCopyArea(21, 21);
    board.SetClearArea(21, 21);
    overlap::FreeLayout l(5, 5);
    l.SetFlag(1, 1, 1);
    l.RecomputeCoverage();
    engine.SetPlan(overlap::FreePlan(21, 21, l, false));
    engine.SetColourGroups(groups);
  }
  void Put(int x, int y, int v) { board(x, y, kRoles.work) = static_cast<int16_t>(v); }
  int Flag(int x, int y, int d) const { return board(x, y, d); }
  fw::CellBoard board;
  giant::GiantEngine engine;
};

TEST(Pointing, ADigitOpenInTwoCellsOfABoxRowLeavesTheRestOfTheGridRow) {
  OneGrid g;
  // Box (1..3, 1..3) holds seven digits; 5 (and 9) can only go to (1, 2) or (2, 2).
  const int filled[7][3] = {{1, 1, 1}, {2, 1, 2}, {3, 1, 3}, {3, 2, 4}, {1, 3, 6}, {2, 3, 7}, {3, 3, 8}};
  for (const auto& f : filled) g.Put(f[0], f[1], f[2]);
  g.engine.GridPass(1, 1);
  for (int x = 3; x <= 9; ++x) EXPECT_EQ(g.Flag(x, 2, 5), 1) << "column " << x;
  EXPECT_EQ(g.Flag(1, 2, 5), 0);
  EXPECT_EQ(g.Flag(2, 2, 5), 0);
  for (int x = 10; x <= 21; ++x) EXPECT_EQ(g.Flag(x, 2, 5), 0) << "past the grid, column " << x;
  EXPECT_EQ(g.Flag(4, 3, 5), 0) << "other rows untouched";
}

TEST(Pointing, ThreeOpenCellsOfOneColumn) {
  OneGrid g;
  // Box (4..6, 4..6): 5 is excluded from columns 4 and 5 by 5s outside the box.
  g.Put(4, 1, 5);
  g.Put(5, 9, 5);
  g.engine.GridPass(1, 1);
  for (int y : {1, 2, 3, 7, 8, 9}) EXPECT_EQ(g.Flag(6, y, 5), 1) << "row " << y;
  for (int y : {4, 5, 6}) EXPECT_EQ(g.Flag(6, y, 5), 0) << "row " << y;
}

TEST(ColourGroups, MarkingAndTheDuplicateTestOfTheTrialStep) {
  giant::ColourGroups groups;
  // Colour 1: nine cells of different rows, columns and boxes... of the grid and one outside it.
  const overlap::Cell members[9] = {{1, 1}, {5, 2}, {9, 3}, {2, 4}, {6, 5}, {7, 6}, {3, 7}, {4, 8}, {15, 15}};
  for (const overlap::Cell& m : members) groups.cells[1][groups.size[1]++] = m;
  groups.used = 1;
  OneGrid g(groups);
  g.Put(1, 1, 3);
  g.engine.GridPass(1, 1);
  for (const overlap::Cell& m : members) EXPECT_EQ(g.Flag(m.x, m.y, 3), 1) << m.x << "," << m.y;

  // A guess of 3 in another member is a duplicate of the group: the trial
  // step advances it.
  g.board.CopyPlane(kRoles.base, kRoles.work);
  fw::GuessStack stack(giant::kStackCapacity, fw::CodeFormat::kWide);
  fw::TrialSearch s(g.board, kRoles, stack);
  stack.Push(6, 5, 3);
  g.engine.TrialStep(s);
  EXPECT_EQ(stack.top, 2);
  EXPECT_EQ(stack.Top().d, 4);
  EXPECT_EQ(g.board(6, 5, kRoles.work), 4);
  EXPECT_FALSE(g.engine.ColourDuplicate(g.board.Plane(kRoles.work)));
}

TEST(Guesses, StartAtTheCellsFirstCandidate) {
  giant::GiantSolver s;
  s.model.free.SetFlag(1, 1, 1);
  s.model.free.RecomputeCoverage();
  s.SyncRules();
  // Row 1 leaves 4 and 7 to cells (1, 1) and (9, 1).
  const int row[] = {0, 1, 2, 3, 5, 6, 8, 9, 0};
  for (int x = 1; x <= 9; ++x) s.board(x, 1, kRoles.work) = static_cast<int16_t>(row[x - 1]);
  s.GetEngine().GridPass(1, 1);
  fw::TrialSearch ts(s.board, kRoles, s.stack);
  s.PushNext(ts);
  ASSERT_EQ(s.stack.top, 2);
  EXPECT_EQ(s.stack.Top().x, 1);
  EXPECT_EQ(s.stack.Top().y, 1);
  EXPECT_EQ(s.stack.Top().d, 4);
}

class ColourCheck : public ::testing::Test {
 protected:
  void SetUp() override { root = test_folders::Fresh("giant_colours"); }
  void TearDown() override { fs::remove_all(root); }
  fs::path root;
};

TEST_F(ColourCheck, EightCellsOfAColourRefuseTheRunUntilTheNinth) {
  giant::Program p(root);
  p.folder.no_save = true;
  ASSERT_TRUE(p.ApplyPreset(giant::kModeX));
  for (int x = 1; x <= 8; ++x) ASSERT_TRUE(p.SetCell(x, 1, 0, 4));
  EXPECT_EQ(p.Counts()[4], 8);
  EXPECT_FALSE(p.Analyse());
  EXPECT_TRUE(p.colour_refused);
  EXPECT_FALSE(p.run.Running());
  ASSERT_TRUE(p.SetCell(9, 1, 0, 4));
  EXPECT_TRUE(p.Analyse());
  p.run.Wait();
  EXPECT_TRUE(p.colour_refused) << "the message stays";
  EXPECT_TRUE(p.run.result.analysed);
  EXPECT_GT(p.run.search.solution_count, 0);
}

TEST_F(ColourCheck, TheCommandLineRefusesSuchAPuzzle) {
  giant_oracle::Puzzle z;
  z.starts = giant_oracle::XLattice(21, 21);
  for (int x = 1; x <= 10; ++x) z.colours[{x, 1}] = 36;
  fs::create_directories(root);
  const std::string path = (root / "ten.txt").string();
  std::ofstream(path, std::ios::binary) << z.Bytes();
  giant::Program p(root);
  p.Load(path);
  p.run.RunHere();
  EXPECT_FALSE(p.run.result.analysed);
  EXPECT_EQ(p.run.result.refusal, giant::kColourMessage);
}

TEST_F(ColourCheck, AColourAlongAGridRowChangesNothing) {
  giant_oracle::Puzzle frame;
  frame.starts = giant_oracle::XLattice(21, 21);
  giant_oracle::Puzzle plain = giant_oracle::MakePuzzle(frame, 11, 0.4);
  giant_oracle::Puzzle coloured = plain;
  for (int x = 13; x <= 21; ++x) coloured.colours[{x, 17}] = 9;
  fs::create_directories(root);
  std::vector<int> counts;
  std::vector<std::vector<std::string>> boards;
  for (const giant_oracle::Puzzle* z : {&plain, &coloured}) {
    const std::string path = (root / ("p" + std::to_string(counts.size()) + ".txt")).string();
    std::ofstream(path, std::ios::binary) << z->Bytes();
    for (bool classic : {false, true}) {
      giant::Program p(root);
      p.folder.no_save = true;
      p.run.search.classic = classic;
      p.Load(path);
      p.run.RunHere();
      counts.push_back(p.run.search.solution_count);
      boards.push_back(p.run.result.board);
    }
  }
  for (size_t k = 1; k < counts.size(); ++k) {
    EXPECT_EQ(counts[k], counts[0]) << k;
    EXPECT_EQ(boards[k], boards[0]) << k;
  }
}

}  // namespace
