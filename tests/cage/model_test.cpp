/*
 * Tests of the cage editor model: how cage numbers map to letters and colours, how typed digits
 * build a cage sum, how clicks paint cages and givens, what ClearAll resets, and when the edited
 * flag is raised. The last tests run a search and edit from its trial-step callback or from the
 * window thread: cells, sums and clears are refused while the run owns the board, a fill order is
 * taken at once, and its edit flag is applied only when the run ends.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "cage_test_util.h"

namespace {

using cage::FillOrder;
using cage::InputMode;
using cage_test::TempRoot;

// Each test gets a fresh temporary root and program; `root` is declared before `program`, so it is
// built first and its path is ready when `program` is constructed.
class ModelTest : public ::testing::Test {
 protected:
  TempRoot root{"model"};
  cage::CageProgram program{root.Path()};
  cage::CageModel& m = program.model;
};

TEST(Cages, LettersAndColours) {
  struct Row {
    int number;
    char letter;
    uint32_t colour;
  };
  // Numbers 1 to 18 map to 'a' to 'r' and 21 to 38 map to 'A' to 'R', e.g. 14 is 'a' plus 13,
  // which is 'n'.
  for (const Row& r : {Row{1, 'a', 0xFFDCD8}, Row{14, 'n', 0xFF7868}, Row{18, 'r', 0x80F860},
                       Row{21, 'A', 0xFFB8B8}, Row{34, 'N', 0x60FC98}, Row{38, 'R', 0xF854D8}}) {
    EXPECT_EQ(cage::CageLetter(r.number), r.letter);
    EXPECT_EQ(cage::CageOfLetter(r.letter), r.number);
    EXPECT_EQ(cage::CageColour(r.number), r.colour);
  }
  // The numbers between and around the two ranges are not cages and are coloured white.
  for (int unused : {0, 19, 20, 39, 40}) {
    EXPECT_FALSE(cage::IsCageNumber(unused));
    EXPECT_EQ(cage::CageColour(unused), 0xFFFFFFu);
  }
  // A blank letter stands for no cage (0); letters past 'r' or 'R' are rejected with -1.
  EXPECT_EQ(cage::CageOfLetter(' '), 0);
  EXPECT_EQ(cage::CageOfLetter('s'), -1);
  EXPECT_EQ(cage::CageOfLetter('S'), -1);
}

TEST_F(ModelTest, TypedSumsShiftTheOnesIntoTheTens) {
  struct Step {
    int digit, sum;
  };
  // Each digit d turns the entry into 10 * (entry % 10) + d, keeping two digits: 1, then 12, 25,
  // 50, and a second 0 gives 0 because 50 % 10 is 0.
  for (const Step& s : {Step{1, 1}, Step{2, 12}, Step{5, 25}, Step{0, 50}, Step{0, 0}, Step{7, 7}}) {
    m.TypeSumDigit(s.digit);
    EXPECT_EQ(m.sum_entry, s.sum) << s.digit;
    EXPECT_EQ(m.fig.sum[1], s.sum) << "mirrored into the selected cage";
  }
  // Each cage keeps its own sum; selecting a cage reloads `sum_entry` from it, so cage 5 builds 23
  // and cage 1 still shows 7.
  m.SelectCage(5);
  m.TypeSumDigit(2);
  m.TypeSumDigit(3);
  m.SelectCage(1);
  EXPECT_EQ(m.sum_entry, 7);
  m.SelectCage(5);
  EXPECT_EQ(m.sum_entry, 23);
  m.TypeSumDigit(4);
  EXPECT_EQ(m.fig.sum[5], 34);
  // An invalid cage number leaves the selection unchanged.
  m.SelectCage(19);  // no such cage
  EXPECT_EQ(m.selected_cage, 5);
}

TEST_F(ModelTest, PaintingCagesAndGivens) {
  m.SelectCage(21);
  m.ClickCell(4, 4);
  m.ClickCell(5, 4);
  EXPECT_EQ(m.fig.size[21], 2);
  m.SelectCage(3);
  // A cell belongs to one cage only, so painting it into cage c removes it from cage A and updates
  // both sizes.
  m.ClickCell(4, 4);  // moves from cage A to cage c
  EXPECT_EQ(m.board(4, 4, cage::kCagePlane), 3);
  EXPECT_EQ(m.fig.size[21], 1);
  EXPECT_EQ(m.fig.size[3], 1);
  EXPECT_EQ(program.run.edited_flag, 1);
  EXPECT_EQ(m.Label(1), cage::kEditedMark);

  m.SetMode(InputMode::kDigit);
  m.SetPenDigit(8);
  m.ClickCell(9, 9);
  EXPECT_EQ(m.board(9, 9, cage::kGivenPlane), 8);
  EXPECT_EQ(m.board(9, 9, cage::kCagePlane), 0) << "digit mode leaves the cages alone";
  // Pen digit 0 erases the given.
  m.SetPenDigit(0);
  m.ClickCell(9, 9);
  EXPECT_EQ(m.board(9, 9, cage::kGivenPlane), 0);

  // Cage b with sum 15 over three cells.
  m.SetMode(InputMode::kCage);
  m.SelectCage(2);
  m.TypeSumDigit(1);
  m.TypeSumDigit(5);
  for (int x = 1; x <= 3; ++x) m.ClickCell(x, 8);
  EXPECT_EQ(m.fig.size[2], 3);
  EXPECT_EQ(m.fig.sum[2], 15);
  // Five caged cells: one left in A, one in c and three in b; only b has a sum, so the total is
  // 15.
  EXPECT_EQ(m.TotalCells(), 5);
  EXPECT_EQ(m.TotalSum(), 15);
}

TEST_F(ModelTest, ClearAllStartsOver) {
  program.Load(cage_test::FixturePath("killer_t01.txt"));
  m.SelectCage(7);
  m.SetMode(InputMode::kDigit);
  m.SetPenDigit(4);
  m.ChooseFillOrder(FillOrder::kTopRight);
  m.ClearAll();
  EXPECT_EQ(m.TotalCells(), 0);
  EXPECT_EQ(m.TotalSum(), 0);
  EXPECT_EQ(m.selected_cage, 1);
  EXPECT_EQ(m.sum_entry, 0);
  EXPECT_EQ(m.pen_digit, 0);
  EXPECT_EQ(m.mode, InputMode::kCage);
  EXPECT_EQ(m.Order(), FillOrder::kSpecial);
  EXPECT_EQ(m.loaded_code, ' ');
  // ClearAll leaves the edited flag at 1, and the loaded code and the path are cleared.
  EXPECT_EQ(program.run.edited_flag, 1) << "the order changed back to スペシャル";
  EXPECT_EQ(program.run.CurrentPath(), "");
  for (int y = 1; y <= 9; ++y)
    for (int x = 1; x <= 9; ++x) EXPECT_EQ(m.board(x, y, cage::kCagePlane), 0);
}

// With no other edit, the flag only tracks whether the chosen order differs from the file's, so
// choosing the file's order again clears it.
TEST_F(ModelTest, FillOrderEditRule) {
  program.Load(cage_test::FixturePath("killer_t01.txt"));  // code "4"
  EXPECT_EQ(program.run.edited_flag, 0);
  m.ChooseFillOrder(FillOrder::kBottomRight);
  EXPECT_EQ(program.run.edited_flag, 1);
  EXPECT_EQ(m.Label(1), cage::kEditedMark);
  m.ChooseFillOrder(FillOrder::kSpecial);
  EXPECT_EQ(program.run.edited_flag, 0);
  EXPECT_EQ(m.Label(1), "");
  // Going back to the file's order does not take back an edited cell.
  m.ClickCell(1, 1);
  m.ChooseFillOrder(FillOrder::kBottomRight);
  m.ChooseFillOrder(FillOrder::kSpecial);
  EXPECT_EQ(program.run.edited_flag, 1);
  EXPECT_EQ(m.Label(1), cage::kEditedMark);
}

TEST_F(ModelTest, ANewSumIsAnEditChoosingACageIsNot) {
  program.Load(cage_test::FixturePath("killer_t01.txt"));
  m.SelectCage(21);
  const int sum = m.sum_entry;
  EXPECT_EQ(program.run.edited_flag, 0) << "choosing a cage changes no puzzle";
  m.SetMode(InputMode::kDigit);
  m.SetPenDigit(4);
  EXPECT_EQ(program.run.edited_flag, 0) << "neither does the pen digit";
  m.SetMode(InputMode::kCage);
  m.TypeSumDigit(sum % 10);  // 10 * (sum % 10) + sum % 10: the same only for 0, 11, 22...
  // The flag stays 0 only if the typed digit happened to rebuild the same sum.
  EXPECT_EQ(program.run.edited_flag, m.sum_entry == sum ? 0 : 1);
  m.TypeSumDigit(sum / 10);
  m.TypeSumDigit(sum % 10);
  EXPECT_EQ(m.fig.sum[21], sum) << "typed back";
  EXPECT_EQ(program.run.edited_flag, 1) << "still an edit, as a cell clicked twice";
  EXPECT_EQ(m.Label(1), cage::kEditedMark);
  // Going back to the file's fill order does not take back a new sum.
  m.ChooseFillOrder(FillOrder::kBottomRight);
  m.ChooseFillOrder(FillOrder::kSpecial);
  EXPECT_EQ(program.run.edited_flag, 1);
}

// Every edit tried from inside the run is refused, so the cages and sums match the loaded puzzle
// afterwards; only the fill order change survives.
TEST_F(ModelTest, EditingWaitsForTheRunButTheFillOrderDoesNot) {
  program.Load(cage_test::FixturePath("killer_a01.txt"));
  program.folder.no_save = true;
  // The fill order picks each next cell of the step-by-step search; the
  // candidate search solves this puzzle without a guess.
  program.run.search.classic = true;
  const cage_test::Plain before = cage_test::FromModel(m);
  bool once = false;
  m.on_trial_step = [&] {
    if (once) return;
    once = true;
    m.ClickCell(1, 1);
    m.SelectCage(3);
    m.TypeSumDigit(9);
    m.ClearAll();
    m.ChooseFillOrder(FillOrder::kBottomLeft);
    EXPECT_EQ(m.Order(), FillOrder::kBottomLeft) << "the next push uses it";
    EXPECT_EQ(program.run.edited_flag, 0) << "the run owns the edit flag";
  };
  program.run.RunHere();
  ASSERT_TRUE(once);
  EXPECT_EQ(program.run.search.solution_count, 1);
  const cage_test::Plain after = cage_test::FromModel(m);
  EXPECT_EQ(after.cage, before.cage);
  EXPECT_EQ(after.sum, before.sum);
  EXPECT_EQ(program.run.edited_flag, 1) << "the order's edit counts once the run is over";
  EXPECT_EQ(m.Label(1), cage::kEditedMark);
}

TEST_F(ModelTest, AFillOrderChosenAsTheRunEndsIsNotLost) {
  program.Load(cage_test::FixturePath("killer_a01.txt"));
  // The worker has finished its search and puts its figures back, but the
  // run still counts as busy until it ends: a click in that moment.
  program.run.HoldActiveForTest(true);
  m.AfterSearch();
  m.ChooseFillOrder(FillOrder::kBottomLeft);
  EXPECT_EQ(program.run.edited_flag, 0) << "the run owns the edit flag";
  program.run.HoldActiveForTest(false);
  m.RunEnded();
  EXPECT_EQ(program.run.edited_flag, 1);
  EXPECT_EQ(m.Label(1), cage::kEditedMark);
}

TEST_F(ModelTest, TheWindowThreadDuringARun) {
  // A puzzle with 80 solutions keeps the worker busy for a while.
  cage_test::Plain p = cage_test::LoadFixture("killer_t01.txt");
  // Removing these cages leaves the puzzle with 80 solutions.
  for (int& c : p.cage)
    if (c == 7 || c == 11 || c == 12 || c == 14 || c == 15 || c == 16 || (c >= 21 && c <= 31 && c != 25 && c != 28))
      c = 0;
  cage_test::ToModel(p, m);
  program.folder.no_save = true;
  const cage_test::Plain before = cage_test::FromModel(m);
  // The worker waits in its fifth trial step until the window thread has
  // tried everything once, so every try falls inside the run.
  std::atomic<bool> waiting{false}, go_on{false};
  // The counter is atomic because the worker thread increments it while the test thread reads the
  // flags.
  std::atomic<int> steps{0};
  m.on_trial_step = [&] {
    if (++steps != 5) return;
    waiting = true;
    while (!go_on) std::this_thread::yield();
  };
  program.run.Start();
  while (!waiting && program.run.Running()) std::this_thread::yield();
  ASSERT_TRUE(waiting.load());
  // Twenty rounds cycle through every fill order and click cells in the first rows, all while the
  // worker is held.
  for (int k = 0; k < 20; ++k) {
    m.ChooseFillOrder(cage::InfoAt(k % cage::kFillOrders).order);
    m.ClickCell(1 + k % 9, 1 + k / 9);  // refused while the run owns the board
    m.TypeSumDigit(k % 10);
    m.ClearAll();
    (void)m.Label(3);
    (void)m.FileLine();
  }
  // The worker is released before Stop and Wait, or it would spin forever in the callback.
  go_on = true;
  program.run.Stop();
  program.run.Wait();
  EXPECT_FALSE(program.run.Running());
  const cage_test::Plain after = cage_test::FromModel(m);
  EXPECT_EQ(after.cage, before.cage);
  EXPECT_EQ(after.given, before.given);
  EXPECT_EQ(after.sum, before.sum);
}

}  // namespace
