#include <gtest/gtest.h>

#include "cage/regions.h"
#include "cage/sum_rules.h"
#include "cage_test_util.h"

namespace {

using cage::kWorkPlane;
using cage_test::FromRows;
using cage_test::Plain;

// A model holding `p` as a run holds it after taking the saved figures:
// WorkPlane = givens, rules prepared, no flags.
class RulesTest : public ::testing::Test {
 protected:
  void Setup(const Plain& p) {
    cage_test::ToModel(p, m);
    m.board.ClearPlanes(kWorkPlane);
    m.board.CopyPlane(kWorkPlane, cage::kGivenPlane);
    for (int c = 1; c <= 40; ++c) {
      m.fig.saved_size[c] = m.fig.size[c];
      m.fig.saved_sum[c] = m.fig.sum[c];
    }
    rules().Prepare();
    rules().ClearFlags();
  }
  cage::SumRules& rules() { return m.Rules(); }
  // The excluded digits of a cell as text, "" for none.
  std::string Excluded(int x, int y) {
    std::string s;
    for (int d = 1; d <= 9; ++d)
      if (rules().Excluded(x, y, d)) s += static_cast<char>('0' + d);
    return s;
  }
  // Every cell with an exclusion, as "x,y:digits".
  std::vector<std::string> Flagged() {
    std::vector<std::string> out;
    for (int y = 1; y <= 9; ++y)
      for (int x = 1; x <= 9; ++x)
        if (!Excluded(x, y).empty()) out.push_back(std::to_string(x) + "," + std::to_string(y) + ":" + Excluded(x, y));
    return out;
  }

  cage::CageModel m;
};

const std::vector<std::string> kNoCages(9, ".........");

TEST(RegionList, FourHundredEightyFourPassesOverWholeUnits) {
  const auto& list = cage::RegionList();
  ASSERT_EQ(list.size(), 484u);
  int inside = 0;
  for (size_t k = 0; k < list.size(); ++k) {
    const cage::RegionPass& r = list[k];
    EXPECT_EQ(r.count, 9 * r.units) << k;
    EXPECT_EQ(r.distinct, k < 9) << k << ": only the inside passes on single boxes";
    inside += r.inside;
  }
  EXPECT_EQ(inside, 242);
  // Boxes inside then outside; then bands of 1 row, of 1 column, both outside.
  EXPECT_TRUE(list[8].inside && list[8].units == 1 && list[8].in_region[cage::CellIndex(9, 9)]);
  EXPECT_TRUE(!list[9].inside && list[9].in_region[cage::CellIndex(1, 1)]);
  EXPECT_TRUE(list[18].inside && list[18].in_region[cage::CellIndex(9, 1)] && !list[18].in_region[cage::CellIndex(1, 2)]);
  EXPECT_TRUE(list[27].inside && list[27].in_region[cage::CellIndex(1, 9)] && !list[27].in_region[cage::CellIndex(2, 1)]);
  EXPECT_FALSE(list[36].inside);
  // The last pass: outside on boxes 1+2+4+5+6+7+9.
  const cage::RegionPass& last = list.back();
  EXPECT_FALSE(last.inside);
  EXPECT_EQ(last.units, 7);
  EXPECT_FALSE(last.in_region[cage::CellIndex(7, 1)]);
  EXPECT_FALSE(last.in_region[cage::CellIndex(5, 8)]);
}

TEST_F(RulesTest, TwoCellCageOfSumThreeInARowAndABox) {
  std::vector<std::string> cages = kNoCages;
  cages[0] = "aa.......";
  Setup(FromRows(cages, {{'a', 3}}));
  rules().OwnCageRule();
  rules().CageLineRule();
  for (int x = 1; x <= 2; ++x) EXPECT_EQ(Excluded(x, 1), "3456789");
  for (int x = 3; x <= 9; ++x) EXPECT_EQ(Excluded(x, 1), "12") << x;
  for (int y = 2; y <= 3; ++y)
    for (int x = 1; x <= 3; ++x) EXPECT_EQ(Excluded(x, y), "12") << x << "," << y;
  EXPECT_EQ(Flagged().size(), 2u + 7u + 6u);
}

TEST_F(RulesTest, TwoCellCageOfSumTenExcludesFiveInItselfOnly) {
  std::vector<std::string> cages = kNoCages;
  cages[4] = "....a....";
  cages[5] = "....a....";
  Setup(FromRows(cages, {{'a', 10}}));
  rules().OwnCageRule();
  rules().CageLineRule();
  EXPECT_EQ(Flagged(), (std::vector<std::string>{"5,5:5", "5,6:5"}));
}

TEST_F(RulesTest, InsideAndOutsidePassesOnABox) {
  // Box 1 holds cages a, b, d whole and one cell of c, which goes on into
  // box 2: that cell must make up 45, and the cell of c outside box 1 the
  // rest of c.
  std::vector<std::string> cages = kNoCages;
  cages[0] = "aab......";
  cages[1] = "bbd......";
  cages[2] = "ddcc.....";
  Setup(FromRows(cages, {{'a', 3}, {'b', 15}, {'d', 20}, {'c', 10}}));
  rules().RegionRule();
  EXPECT_EQ(Flagged(), (std::vector<std::string>{"3,3:12345689", "4,3:12456789"}));
}

TEST_F(RulesTest, InsidePassOnARowGivesTheRestToTheCellsOfACageReachingOut) {
  std::vector<std::string> cages = kNoCages;
  cages[0] = "eeeffffgg";
  cages[1] = "........g";
  Setup(FromRows(cages, {{'e', 24}, {'f', 10}, {'g', 15}}));
  rules().RegionRule();
  // Row 1: 45 - 24 - 10 = 11 for two cells that may repeat: not 1. The
  // outside pass on row 1 leaves the third cell of g 15 - 11 = 4, and the
  // six cells of box 1 below e hold 1..6 (45 - 24 = 21).
  EXPECT_EQ(Flagged(), (std::vector<std::string>{"8,1:1", "9,1:1", "1,2:789", "2,2:789", "3,2:789",
                                                 "9,2:12356789", "1,3:789", "2,3:789", "3,3:789"}));
}

TEST_F(RulesTest, OutsidePassOnTwoBoxesSingleCell) {
  // Cage k has one cell in box 1, one in box 2 and one below them; the
  // sums are chosen so that the passes on box 1 or box 2 alone name nothing
  // for (1,4): only the pass on boxes 1+2 knows it, as 95 - 90.
  std::vector<std::string> cages = kNoCages;
  cages[0] = "aaaddd...";
  cages[1] = "bbbeee...";
  cages[2] = "cckkff...";
  cages[3] = "k........";
  Setup(FromRows(cages, {{'a', 10}, {'b', 15}, {'c', 15}, {'d', 10}, {'e', 15}, {'f', 15}, {'k', 15}}));
  rules().RegionRule();
  EXPECT_EQ(Excluded(1, 4), "12346789");

  // With an uncaged cell in box 2 the cages touching boxes 1+2 no longer
  // cover them: that pass tells nothing.
  cages[0] = "aaaddd...";
  cages[0][3] = '.';
  Setup(FromRows(cages, {{'a', 10}, {'b', 15}, {'c', 15}, {'d', 10}, {'e', 15}, {'f', 15}, {'k', 15}}));
  rules().RegionRule();
  EXPECT_EQ(Excluded(1, 4), "");
}

TEST_F(RulesTest, OneCellCageTakesItsSumUnlessTheCellHoldsAnotherValue) {
  std::vector<std::string> cages = kNoCages;
  cages[0] = "a.b.c....";
  std::vector<std::string> givens(9, ".........");
  givens[0] = "..5......";
  Setup(FromRows(cages, {{'a', 7}, {'b', 6}, {'c', 12}}, givens));
  int filled = 0;
  rules().BasicDeduction(&filled);
  EXPECT_EQ(m.board(1, 1, kWorkPlane), 7);
  EXPECT_EQ(m.board(3, 1, kWorkPlane), 5) << "the given stays; the checks find the contradiction";
  EXPECT_EQ(m.board(5, 1, kWorkPlane), 0) << "12 is no digit";
  EXPECT_EQ(filled, 2);
}

TEST_F(RulesTest, BasicDeductionFillsSinglesAndCountsExclusions) {
  std::vector<std::string> givens(9, ".........");
  givens[0] = "12345678.";
  givens[1] = "9........";
  Setup(FromRows(kNoCages, {}, givens));
  EXPECT_TRUE(rules().BasicDeduction(nullptr)) << "(9,1) has only 9 left";
  EXPECT_EQ(m.board(9, 1, kWorkPlane), 9);
  EXPECT_EQ(m.board(9, 1, cage::kExcludedCountPlane), 8);
  EXPECT_EQ(m.board(2, 2, cage::kExcludedCountPlane), 4) << "1, 2, 3 and 9 of box 1, not the 9 just filled";
  EXPECT_EQ(m.board(1, 2, cage::kExcludedCountPlane), 0) << "filled cells get no count";
}

TEST_F(RulesTest, LockedCandidatesFlagTheLineOutsideTheBox) {
  Setup(FromRows(kNoCages, {}));
  // Digit 4 in box 5 is left to (4,5) and (6,5); digit 7 to column 6.
  for (int y = 4; y <= 6; ++y)
    for (int x = 4; x <= 6; ++x) {
      if (!((x == 4 || x == 6) && y == 5)) rules().flags[cage::CellIndex(x, y)] |= cage::DigitBit(4);
      if (x != 6) rules().flags[cage::CellIndex(x, y)] |= cage::DigitBit(7);
    }
  rules().BoxLockedCandidates();
  for (int x = 1; x <= 9; ++x) EXPECT_EQ(rules().Excluded(x, 5, 4), x != 4 && x != 6) << x;
  for (int y = 1; y <= 9; ++y) EXPECT_EQ(rules().Excluded(6, y, 7), y < 4 || y > 6) << y;
}

TEST_F(RulesTest, HiddenSinglesSeeTheValuesPlacedBeforeThem) {
  Setup(FromRows(kNoCages, {}));
  // Box 1: digit 1 only at (1,1); digit 2 only at (1,1) and (2,1). Once 1
  // is placed, 2 has one cell left.
  for (int y = 1; y <= 3; ++y)
    for (int x = 1; x <= 3; ++x) {
      if (x != 1 || y != 1) rules().flags[cage::CellIndex(x, y)] |= cage::DigitBit(1);
      if (y != 1 || x == 3) rules().flags[cage::CellIndex(x, y)] |= cage::DigitBit(2);
    }
  EXPECT_TRUE(rules().BoxHiddenSingles());
  EXPECT_EQ(m.board(1, 1, kWorkPlane), 1);
  EXPECT_EQ(m.board(2, 1, kWorkPlane), 2);
  EXPECT_EQ(m.board(3, 1, kWorkPlane), 0);
}

TEST_F(RulesTest, FirstDeductionNeverExcludesTheSolution) {
  for (const char* name : {"killer_t01.txt", "killer_e05.txt", "killer_u06.txt"}) {
    const Plain p = cage_test::LoadFixture(name);
    const cage_test::Count truth = cage_test::BruteForce(p, 2);
    ASSERT_EQ(truth.solutions, 1) << name;
    Setup(p);
    rules().FirstDeduction();
    for (int y = 1; y <= 9; ++y)
      for (int x = 1; x <= 9; ++x) {
        const int d = truth.first[y - 1][x - 1] - '0';
        const int v = m.board(x, y, kWorkPlane);
        EXPECT_TRUE(v == 0 || v == d) << name << " " << x << "," << y;
        if (v == 0) {
          EXPECT_FALSE(rules().Excluded(x, y, d)) << name << " " << x << "," << y;
          EXPECT_EQ(m.board(x, y, cage::kFlagPlane + d - 1), 0) << "the FlagPlanes hold the flags";
        }
      }
  }
}

}  // namespace
