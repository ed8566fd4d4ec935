#include <gtest/gtest.h>

#include "cage/fill_order.h"
#include "cage_test_util.h"

namespace {

using cage::CellIndex;
using cage::FillOrder;
using cage::kWorkPlane;
using cage_test::FromRows;

const std::vector<std::string> kNoCages(9, ".........");

TEST(FillOrders, FirstGuessOfEveryOrder) {
  cage::CageModel m;
  // Every cell filled but five.
  for (int y = 1; y <= 9; ++y)
    for (int x = 1; x <= 9; ++x) m.board(x, y, kWorkPlane) = 1;
  const int empty[5][2] = {{3, 2}, {7, 2}, {2, 8}, {8, 8}, {5, 5}};
  for (const auto& c : empty) m.board(c[0], c[1], kWorkPlane) = 0;
  auto set_counts = [&](std::initializer_list<int> counts) {
    auto it = counts.begin();
    for (const auto& c : empty) m.board(c[0], c[1], cage::kExcludedCountPlane) = static_cast<int16_t>(*it++);
  };
  struct Case {
    std::initializer_list<int> counts;  // excluded counts of the five cells
    FillOrder order;
    int x, y;
  };
  const Case cases[] = {
      {{0, 0, 0, 0, 0}, FillOrder::kTopLeft, 3, 2},
      {{0, 0, 0, 0, 0}, FillOrder::kBottomRight, 8, 8},
      {{0, 0, 0, 0, 0}, FillOrder::kTopRight, 8, 8},
      {{0, 0, 0, 0, 0}, FillOrder::kBottomLeft, 2, 8},
      {{3, 5, 6, 1, 4}, FillOrder::kSpecial, 2, 8},
      {{3, 5, 6, 1, 4}, FillOrder::kSpecialCoarsest, 2, 8},
      {{3, 5, 6, 1, 4}, FillOrder::kTopLeft, 3, 2},
      {{0, 0, 1, 1, 0}, FillOrder::kSpecial, 3, 2},
      {{0, 0, 1, 1, 0}, FillOrder::kSpecialCoarsest, 3, 2},
      {{0, 0, 1, 1, 0}, FillOrder::kSpecialCoarse, 3, 2},
      {{0, 0, 1, 1, 0}, FillOrder::kSpecialFine, 2, 8},
      // Counts 8 and 9 are reached only by the fallback; the coarser
      // orders stop at their own lowest count.
      {{8, 9, 3, 3, 3}, FillOrder::kSpecial, 5, 5},
      {{8, 9, 3, 3, 3}, FillOrder::kSpecialCoarse, 5, 5},
      {{8, 9, 3, 3, 3}, FillOrder::kSpecialCoarsest, 3, 2},
      {{2, 0, 0, 0, 2}, FillOrder::kSpecial, 3, 2},
      {{0, 2, 0, 0, 2}, FillOrder::kSpecial, 7, 2},
      {{0, 2, 0, 0, 2}, FillOrder::kSpecialCoarse, 3, 2},
  };
  for (const Case& c : cases) {
    set_counts(c.counts);
    int x = 0, y = 0;
    ASSERT_TRUE(cage::ChooseCell(m.board, c.order, &x, &y));
    EXPECT_EQ(x * 10 + y, c.x * 10 + c.y) << cage::InfoOf(c.order).caption << " " << testing::PrintToString(std::vector<int>(c.counts));
  }
  // The push is the cell's code with digit 1; a full board pushes nothing.
  fw::TrialSearch s(m.board, cage::kRoles, m.stack);
  m.ChooseFillOrder(FillOrder::kBottomLeft);
  m.PushNext(s);
  EXPECT_EQ(m.stack.top, 2);
  EXPECT_EQ(m.stack[2], 821);
  for (const auto& c : empty) m.board(c[0], c[1], kWorkPlane) = 2;
  m.PushNext(s);
  EXPECT_EQ(m.stack.top, 2);
}

TEST(FillOrders, CodesAndTags) {
  const char* codes = "4756 123";
  for (int k = 0; k < cage::kFillOrders; ++k) {
    const cage::FillOrderInfo& info = cage::InfoAt(k);
    EXPECT_EQ(info.code, codes[k]);
    EXPECT_EQ(cage::FillOrderOfCode(info.code), info.order);
    EXPECT_EQ(std::string(info.tag).substr(0, 3), "(" + std::to_string(k + 1) + ")");
  }
  EXPECT_FALSE(cage::FillOrderOfCode('8'));
  EXPECT_FALSE(cage::FillOrderOfCode('0'));
}

// One trial step on a model prepared as the search has it: givens in the
// WorkPlane and the BasePlane, the saved figures taken, one guess pushed.
class TrialStepTest : public ::testing::Test {
 protected:
  void Setup(const cage_test::Plain& p, int gx, int gy, int digit = 1) {
    cage_test::ToModel(p, m);
    m.board.ClearPlanes(kWorkPlane);
    m.board.CopyPlane(kWorkPlane, cage::kGivenPlane);
    m.board.CopyPlane(cage::kBasePlane, kWorkPlane);
    for (int c = 1; c <= 40; ++c) {
      m.fig.saved_size[c] = m.fig.size[c];
      m.fig.saved_sum[c] = m.fig.sum[c];
    }
    m.stack.Clear();
    m.stack.Push(gx, gy, digit);
    s.rules = &m;
    s.give_up_at = cage::kGiveUpAt;
  }
  // True when the guess survived (the stack still holds it).
  bool Step() {
    s.changed = 0;
    m.TrialStep(s);
    return m.stack.top == 2;
  }

  cage::CageModel m;
  fw::TrialSearch s{m.board, cage::kRoles, m.stack};
};

TEST_F(TrialStepTest, ADigitTheFirstDeductionExcludedIsSkippedUnchecked) {
  Setup(FromRows(kNoCages, {}), 5, 5);
  m.board(5, 5, cage::kSavedFlagPlane) = 1;  // digit 1 was excluded
  m.Rules().flags[CellIndex(9, 9)] = 0x3FE;  // a mark no rule would leave
  EXPECT_TRUE(Step());
  EXPECT_EQ(m.stack.TopDigit(), 2) << "1 skipped, 2 tried and kept";
  EXPECT_EQ(m.Rules().flags[CellIndex(9, 9)], 0) << "the rules ran for 2";

  Setup(FromRows(kNoCages, {}), 5, 5);
  for (int d = 1; d <= 9; ++d) m.board(5, 5, cage::kSavedFlagPlane + d - 1) = 1;
  m.Rules().flags[CellIndex(9, 9)] = 0x3FE;
  EXPECT_FALSE(Step());
  EXPECT_EQ(m.stack.top, 1);
  EXPECT_EQ(m.Rules().flags[CellIndex(9, 9)], 0x3FE) << "no rule ran at all";
}

TEST_F(TrialStepTest, LastCellOfACageMustTakeTheMissingValue) {
  // Cage a: 1 and 2 placed, sum 6: its last cell needs 3.
  std::vector<std::string> cages = kNoCages;
  cages[0] = "aaa......";
  struct Case {
    const char* row1;
    bool kept;
  };
  for (const Case& c : {Case{"12......4", true}, Case{"12......3", false}}) {
    std::vector<std::string> givens(9, ".........");
    givens[0] = c.row1;
    Setup(FromRows(cages, {{'a', 6}}, givens), 5, 5);
    EXPECT_EQ(Step(), c.kept) << c.row1;
  }
}

TEST_F(TrialStepTest, AFullCageMustAddUpEvenWhenEveryLineIsValid) {
  std::vector<std::string> cages = kNoCages;
  cages[0] = "aa.......";
  std::vector<std::string> givens(9, ".........");
  givens[0] = "12.......";
  for (int sum : {3, 5, 2}) {
    Setup(FromRows(cages, {{'a', sum}}, givens), 5, 5);
    EXPECT_EQ(Step(), sum == 3) << sum;
  }
}

TEST_F(TrialStepTest, SinglesThatPutADigitTwiceInABoxAreAContradiction) {
  // (1,1) and (2,2) are left only 5 by their rows and columns, so the
  // singles fill both with 5: rows and columns stay valid, box 1 does not.
  std::vector<std::string> givens(9, ".........");
  givens[0] = "...123467";
  givens[1] = "...678912";
  givens[3] = "83.......";
  givens[4] = "94.......";
  Setup(FromRows(kNoCages, {}, givens), 9, 9);
  EXPECT_FALSE(Step());
  EXPECT_EQ(m.stack.top, 1) << "every digit of (9,9) fails";
}

TEST_F(TrialStepTest, UncagedCellsCountForNoCage) {
  // Cage a covers two cells; every other cell, given or not, is in no cage.
  std::vector<std::string> cages = kNoCages;
  cages[8] = ".......aa";
  std::vector<std::string> givens(9, ".........");
  givens[0] = "987654321";
  Setup(FromRows(cages, {{'a', 17}}, givens), 1, 2);
  EXPECT_TRUE(Step());
  EXPECT_EQ(m.fig.size[0], 0) << "cage 0 has no figures to take from";
  EXPECT_EQ(m.fig.size[1], 2);
  EXPECT_EQ(m.fig.sum[1], 17);
}

TEST(CheckBoard, EveryRuleOfTheFullBoard) {
  const cage_test::Plain p = cage_test::LoadFixture("killer_t01.txt");
  const cage_test::Count truth = cage_test::BruteForce(p, 2);
  ASSERT_EQ(truth.solutions, 1);
  cage::CageModel m;
  auto load = [&](const cage_test::Plain& q, const std::vector<std::string>& rows) {
    cage_test::ToModel(q, m);
    for (int c = 1; c <= 40; ++c) m.fig.saved_sum[c] = m.fig.sum[c];
    for (int y = 1; y <= 9; ++y)
      for (int x = 1; x <= 9; ++x) m.board(x, y, kWorkPlane) = static_cast<int16_t>(rows[y - 1][x - 1] - '0');
    return m.CheckBoard(kWorkPlane);
  };
  EXPECT_TRUE(load(p, truth.first));

  cage_test::Plain wrong_sum = p;
  wrong_sum.sum[wrong_sum.cage[0]] += 1;
  EXPECT_FALSE(load(wrong_sum, truth.first));

  cage_test::Plain wrong_given = p;
  wrong_given.given[40] = truth.first[4][4] == '9' ? 1 : truth.first[4][4] - '0' + 1;
  EXPECT_FALSE(load(wrong_given, truth.first));

  // A Latin square whose boxes repeat digits, no cages: rows and columns
  // alone do not make a solution.
  cage_test::Plain none;
  std::vector<std::string> latin;
  for (int y = 0; y < 9; ++y) {
    std::string row;
    for (int x = 0; x < 9; ++x) row += static_cast<char>('1' + (x + y) % 9);
    latin.push_back(row);
  }
  EXPECT_FALSE(load(none, latin));
  // The solution with every cage removed: rows, columns and boxes only.
  EXPECT_TRUE(load(none, truth.first));
  // Two cells of one cage with the same digit, the sum still right.
  cage_test::Plain pair;
  pair.cage[0] = pair.cage[9] = 1;  // (1,1) and (1,2)
  pair.sum[1] = (truth.first[0][0] - '0') + (truth.first[1][0] - '0');
  EXPECT_TRUE(load(pair, truth.first));
  pair.cage[0] = 1;
  pair.cage[9] = 0;
  pair.cage[2] = 1;  // (1,1) and (3,1): different digits in one row
  pair.sum[1] = 2 * (truth.first[0][0] - '0');
  EXPECT_FALSE(load(pair, truth.first));
}

}  // namespace
