#include <gtest/gtest.h>

#include "helpers.h"

namespace {

using namespace ineq_test;
using ineq::Kind;

class Engine : public ::testing::Test {
 protected:
  void SetUp() override { root = TempRoot(); }
  void TearDown() override { fs::remove_all(root); }
  fs::path root;
};

TEST_F(Engine, PropagationPlacesTheOnlyDigitTheMarkAllows) {
  auto p = Make(Kind::kPlain, root, 4);
  ineq::Model& m = p->model;
  m.board(1, 1, kRoles.work) = 3;
  m.hsign[1][1] = 2;               // (1,1) > (2,1): 1 or 2
  m.board(2, 3, kRoles.work) = 1;  // 1 is taken in column 2
  p->run.search.changed = 0;
  m.SignPropagation();
  EXPECT_EQ(m.Work(2, 1), 2);
  EXPECT_EQ(p->run.search.changed, 2);
}

TEST_F(Engine, PropagationPlacesNothingWithoutASingleCandidate) {
  const struct {
    int source;
    int mark;
    int neighbour;  // value already in the target, 0 empty
  } cases[] = {
      {1, 2, 0},  // "larger than 1 on the left": the left cell may be 2..4
      {1, 1, 0},  // a 1 with "<" towards its left: nothing is smaller than 1
      {4, 2, 3},  // the target is filled: no marking at all
  };
  for (const auto& c : cases) {
    auto p = Make(Kind::kPlain, root, 4);
    ineq::Model& m = p->model;
    m.board(2, 1, kRoles.work) = static_cast<int16_t>(c.source);
    m.board(1, 1, kRoles.work) = static_cast<int16_t>(c.neighbour);
    m.hsign[1][1] = static_cast<int16_t>(c.mark);
    p->run.search.changed = 0;
    m.SignPropagation();
    EXPECT_EQ(m.Work(1, 1), c.neighbour) << c.source << " " << c.mark;
    EXPECT_EQ(p->run.search.changed, 0);
  }
}

TEST_F(Engine, LinkedBarAllowsBothNeighbouringDigits) {
  auto p = Make(Kind::kLinked, root, 4);
  ineq::Model& m = p->model;
  m.board(1, 1, kRoles.work) = 2;
  m.hsign[1][1] = 1;               // bar: 1 or 3
  m.board(2, 2, kRoles.work) = 3;  // 3 taken in column 2
  m.SignPropagation();
  EXPECT_EQ(m.Work(2, 1), 1);
}

// Runs the whole analysis on the model's givens without writing files.
const ineq::Program& Analyse(ineq::Program& p) {
  p.folder.no_save = true;
  p.run.RunHere();
  return p;
}

TEST_F(Engine, EmptyFourByFourStopsAtOneHundredSolutions) {
  auto p = Make(Kind::kPlain, root, 4);
  Analyse(*p);
  EXPECT_EQ(p->run.search.solution_count, 100);
  EXPECT_TRUE(p->run.result.cut_off);
  fw::MemoryControls& labels = static_cast<fw::MemoryControls&>(*p->model.controls);
  EXPECT_EQ(labels.Text(ineq::kLabel4), "多数解の為打ち切り");
  EXPECT_EQ(labels.Text(ineq::kLabel3), "仮定数" + std::to_string(p->model.stack.Figure(100)));
  EXPECT_GE(p->model.stack.Figure(100), 1000000) << "the figure holds the digits of entries 2..5";
  EXPECT_EQ(labels.Text(ineq::kLabel2), "ばっど");
  // The board keeps the values the solutions found share.
  EXPECT_EQ(p->model.BoardRows(ineq::kRoles.work), p->run.result.board);
  EXPECT_NE(p->run.result.board, std::vector<std::string>(4, "    ")) << "the first 100 squares share a cell";
}

TEST_F(Engine, LinkedEmptyThreeByThreeHasNoSolution) {
  auto p = Make(Kind::kLinked, root, 3);
  Analyse(*p);
  EXPECT_EQ(p->run.search.solution_count, 0);
  EXPECT_EQ(p->run.result.verdict, fw::VerdictKind::kBad);
}

TEST_F(Engine, AFilledBoxThatRepeatsADigitIsAConflict) {
  // A Latin square whose boxes repeat digits, complete but for (1,1): the
  // guess itself keeps its box, the rest of box 1 does not.
  for (Kind kind : {Kind::kPlain, Kind::kLinked}) {
    auto p = Make(kind, root, 9, true);
    ineq::Model& m = p->model;
    for (int y = 1; y <= 9; ++y)
      for (int x = 1; x <= 9; ++x) {
        m.board(x, y, kRoles.work) = static_cast<int16_t>((x + y) % 9 + 1);
        if (kind == Kind::kLinked) {
          // Mark every pair as it stands so that only the boxes are wrong.
          const int v = (x + y) % 9 + 1, r = (x + y + 1) % 9 + 1;
          m.hsign[x][y] = std::abs(v - r) == 1 ? 1 : (v < r ? 2 : 3);
          m.vsign[x][y] = m.hsign[x][y];
        }
      }
    const int d = m.Work(1, 1);
    m.board(1, 1, kRoles.work) = 0;
    m.board.CopyPlane(kRoles.base, kRoles.work);
    fw::TrialSearch& s = p->run.search;
    s.max_digit = 9;
    s.rules = &m;
    m.stack.Clear();
    m.stack.Push(1, 1, d);
    m.TrialStep(s);
    EXPECT_EQ(s.solution_count, 0) << (kind == Kind::kPlain ? "plain" : "linked");
    EXPECT_NE(m.stack[2], m.stack.Encode(1, 1, d)) << "the guess moved on";
  }
}

TEST_F(Engine, SignAndDuplicateConflictsMoveTheGuessOn) {
  // (1,1) = 2 with "<" towards (2,1): guessing 1 there breaks the sign,
  // 2 repeats the row, 3 stands.
  auto p = Make(Kind::kPlain, root, 3);
  ineq::Model& m = p->model;
  m.board(1, 1, kRoles.work) = 2;
  m.hsign[1][1] = 1;
  m.board.CopyPlane(kRoles.base, kRoles.work);
  fw::TrialSearch& s = p->run.search;
  s.max_digit = 3;
  s.rules = &m;
  m.stack.Clear();
  m.stack.Push(2, 1, 1);
  m.TrialStep(s);
  EXPECT_EQ(m.stack.TopDigit(), 3);
  EXPECT_EQ(m.Work(2, 1), 3);
  EXPECT_EQ(m.Work(3, 1), 1) << "the row's last digit follows";
}

TEST_F(Engine, AMarkPastTheLastColumnNeverFillsACell) {
  // A mark the editor cannot show but a file can carry: the search must not
  // place anything beyond the board, nor loop on it.
  auto p = Make(Kind::kPlain, root, 9);
  ineq::Model& m = p->model;
  m.hsign[9][1] = 2;
  m.vsign[1][9] = 2;
  SetGivens(m, {"2........", ".........", ".........", ".........", ".........", ".........", ".........",
                ".........", "........2"});
  Analyse(*p);
  EXPECT_TRUE(p->run.result.cut_off);
  EXPECT_EQ(m.board(10, 1, kRoles.work), 0);
  EXPECT_EQ(m.board(1, 10, kRoles.work), 0);
}

TEST_F(Engine, FullBoardCheckCoversEveryRule) {
  // Complete boards handed to the check directly: 1 2 3 / 2 3 1 / 3 1 2.
  auto fill = [](ineq::Model& m) {
    for (int y = 1; y <= 3; ++y)
      for (int x = 1; x <= 3; ++x) m.board(x, y, kRoles.work) = static_cast<int16_t>((x + y - 2) % 3 + 1);
  };
  auto plain = Make(Kind::kPlain, root, 3);
  ineq::Model& m = plain->model;
  fill(m);
  EXPECT_TRUE(m.CheckBoard(kRoles.work));
  m.hsign[1][1] = 1;  // 1 < 2 holds
  EXPECT_TRUE(m.CheckBoard(kRoles.work));
  m.hsign[1][1] = 2;
  EXPECT_FALSE(m.CheckBoard(kRoles.work)) << "a broken sign";
  m.hsign[1][1] = 0;
  m.board(3, 3, kRoles.given) = 1;
  EXPECT_FALSE(m.CheckBoard(kRoles.work)) << "a given overwritten";
  m.board(3, 3, kRoles.given) = 0;
  std::swap(m.board(1, 1, kRoles.work), m.board(1, 2, kRoles.work));
  EXPECT_FALSE(m.CheckBoard(kRoles.work)) << "a column repeats";

  // Linked: every consecutive pair needs its bar (or sign), a bar needs a
  // consecutive pair.
  auto linked = Make(Kind::kLinked, root, 3);
  ineq::Model& l = linked->model;
  fill(l);
  for (int y = 1; y <= 3; ++y)
    for (int x = 1; x <= 3; ++x) {
      if (x < 3 && std::abs(l.Work(x, y) - l.Work(x + 1, y)) == 1) l.hsign[x][y] = 1;
      if (y < 3 && std::abs(l.Work(x, y) - l.Work(x, y + 1)) == 1) l.vsign[x][y] = 1;
    }
  EXPECT_TRUE(l.CheckBoard(kRoles.work));
  l.hsign[1][1] = 2;  // "<" instead of the bar: 1 < 2 holds too
  EXPECT_TRUE(l.CheckBoard(kRoles.work));
  l.hsign[1][1] = 0;
  EXPECT_FALSE(l.CheckBoard(kRoles.work)) << "unmarked consecutive neighbours";
  l.hsign[1][1] = 1;
  ASSERT_EQ(l.Work(3, 2), 1);
  ASSERT_EQ(l.Work(2, 2), 3);
  l.hsign[2][2] = 1;
  EXPECT_FALSE(l.CheckBoard(kRoles.work)) << "a bar between 3 and 1";
}

}  // namespace
