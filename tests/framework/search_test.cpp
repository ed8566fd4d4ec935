/*
 * Exercises the guess stack's codes, capacity and figure, the trial search's pop, reject and
 * advance steps on hand-built stacks, and whole searches of the tiny Latin variant that count
 * solutions and merge them into the solution plane. The Search helper drives every whole search
 * the same way. It seeds the work plane from the givens, runs the variant's first deduction,
 * copies that board into the solution plane, calls RunFresh and copies the count and cut-off back
 * into the variant. The candidate tests check that the candidate-driven search counts and merges
 * like the step-by-step one, and that its cell choice matches a plain scan.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/trial_search.h"
#include "tiny_latin.h"

namespace {

using testing_variant::kRoles;
using testing_variant::TinyLatin;

// Runs the bare search on the givens of `v` (no run, no files).
void Search(TinyLatin& v, int give_up_at = 100, const fw::TrialSearch::Loop& loop = {}, bool candidates = false) {
  // The search shares the variant's board and stack, so every result the tests read afterwards is
  // in `v`.
  fw::TrialSearch s(v.board, kRoles, v.stack);
  // Set before RunFresh because the variant's BuildCandidates returns false unless this flag is
  // on, which keeps the step-by-step search.
  v.candidates = candidates;
  // Guesses take digits 1 to n; an entry already at n cannot advance, as the PopGuess tests below
  // rely on.
  s.max_digit = v.n;
  s.give_up_at = give_up_at;
  // The work plane is emptied before the givens are copied in, so nothing from an earlier search
  // of the same variant survives.
  v.board.ClearPlanes(kRoles.work);
  v.board.CopyPlane(kRoles.work, kRoles.given);
  v.FirstDeduction();
  // The solution plane starts as the deduced board; the tests below read it after the search as
  // the merge of every solution found.
  v.board.CopyPlane(kRoles.solution, kRoles.work);
  s.RunFresh(v, loop);
  // Copied out because the TrialSearch `s` ends with this function.
  v.run_solutions = s.solution_count;
  v.run_cut_off = s.cut_off;
}

TEST(GuessStack, CodesRoundTrip) {
  fw::GuessStack wide(451, fw::CodeFormat::kWide);
  // Wide codes give y, x and digit two decimal places each: 13 * 10000 + 21 * 100 + 9 = 132109.
  EXPECT_EQ(wide.Encode(21, 13, 9), 132109);
  const fw::Guess g = wide.Decode(132109);
  EXPECT_EQ(g.x, 21);
  EXPECT_EQ(g.y, 13);
  EXPECT_EQ(g.d, 9);
  fw::GuessStack narrow(91, fw::CodeFormat::kNarrow);
  // Narrow codes give each one decimal place: 7 * 100 + 4 * 10 + 2 = 742.
  EXPECT_EQ(narrow.Encode(4, 7, 2), 742);
  EXPECT_EQ(narrow.Decode(742).x, 4);
  EXPECT_EQ(narrow.Decode(742).y, 7);
  EXPECT_EQ(narrow.Digit(742), 2);
}

TEST(GuessStack, PushStopsAtCapacity) {
  fw::GuessStack s(4, fw::CodeFormat::kWide);
  // Pushes start at entry 2, so a capacity of 4 leaves room for entries 2 and 3 only; the third
  // push is refused and top stays at 3.
  EXPECT_TRUE(s.Push(1, 1, 1));
  EXPECT_TRUE(s.Push(2, 1, 1));
  EXPECT_FALSE(s.Push(3, 1, 1));
  EXPECT_EQ(s.top, 3);
}

TEST(GuessStack, FigureFromEntriesTwoToFive) {
  fw::GuessStack s(101, fw::CodeFormat::kWide);
  s.Push(1, 1, 3);
  s.Push(2, 1, 1);
  s.Push(3, 1, 4);
  s.Push(4, 1, 2);
  // Figure reads the digits of entries 2 to 5 as places in the given base: 3, 1, 4, 2 give 3*100^3
  // + 1*100^2 + 4*100 + 2 = 3010402, and base 10 gives 3142.
  EXPECT_EQ(s.Figure(100), 3010402);
  EXPECT_EQ(s.Figure(10), 3142);
}

TEST(TrialSearch, PopGuessEmptiesAStackOfExhaustedEntries) {
  TinyLatin v(3);
  fw::TrialSearch s(v.board, kRoles, v.stack);
  s.max_digit = 3;
  // Every entry already holds the largest digit 3, so none can advance; the pop removes all of
  // them, leaving top at 1 and entry 2 cleared to 0.
  v.stack.Push(1, 1, 3);
  v.stack.Push(2, 1, 3);
  v.stack.Push(3, 1, 3);
  s.PopGuess();
  EXPECT_EQ(v.stack.top, 1);
  EXPECT_EQ(v.stack[2], 0);
}

TEST(TrialSearch, PopGuessAdvancesTheNewTop) {
  TinyLatin v(3);
  fw::TrialSearch s(v.board, kRoles, v.stack);
  s.max_digit = 3;
  v.stack.Push(1, 1, 2);
  v.stack.Push(2, 1, 3);
  // Only the top entry holds digit 3; once it is dropped, the new top (1, 1, 2) advances to digit
  // 3 and top falls from 3 to 2.
  s.PopGuess();
  EXPECT_EQ(v.stack.top, 2);
  EXPECT_EQ(v.stack[2], v.stack.Encode(1, 1, 3));
}

TEST(TrialSearch, RejectWithNoGuessLeftKeepsTheWorkPlane) {
  TinyLatin v(3);
  fw::TrialSearch s(v.board, kRoles, v.stack);
  s.max_digit = 3;
  v.board(1, 1, kRoles.base) = 2;  // stale
  v.board(1, 1, kRoles.work) = 3;
  // The one guess is at the largest digit, so the reject empties the stack; the work plane is not
  // restored from the base, as the stale 2 would show.
  v.stack.Push(2, 2, 3);
  s.RejectGuess();
  EXPECT_EQ(v.stack.top, 1);
  EXPECT_EQ(v.board(1, 1, kRoles.work), 3);
  EXPECT_TRUE(s.rejected);
}

TEST(TrialSearch, AdvanceRestoresTheBaseAndReappliesTheStack) {
  TinyLatin v(3);
  fw::TrialSearch s(v.board, kRoles, v.stack);
  s.max_digit = 3;
  // The base plane is copied back into the work plane first, which brings back (3, 3) and drops
  // the deduction at (2, 2). Both entries are then written again with their digits from before the
  // advance, and only the stack's top entry moves from digit 1 to 2.
  v.board(3, 3, kRoles.base) = 1;
  v.board(2, 2, kRoles.work) = 3;  // a deduced value, dropped by the restore
  v.stack.Push(1, 1, 2);
  v.stack.Push(2, 1, 1);
  s.AdvanceGuess();
  EXPECT_EQ(v.board(3, 3, kRoles.work), 1);
  EXPECT_EQ(v.board(2, 2, kRoles.work), 0);
  EXPECT_EQ(v.board(1, 1, kRoles.work), 2);
  EXPECT_EQ(v.board(2, 1, kRoles.work), 1) << "the old digit stays until the entry is applied";
  EXPECT_EQ(v.stack.TopDigit(), 2);
}

TEST(TrialSearch, CountsEveryLatinSquareAndMergesThem) {
  TinyLatin v(3);
  // Every 3 x 3 Latin square is reached, 12 in all; no cell holds the same digit in all of them,
  // so every cell of the merged plane is kDisagree.
  Search(v);
  EXPECT_EQ(v.run_solutions, 12);
  EXPECT_FALSE(v.run_cut_off);
  for (int y = 1; y <= 3; ++y)
    for (int x = 1; x <= 3; ++x) EXPECT_EQ(v.board(x, y, kRoles.solution), fw::kDisagree);
}

TEST(TrialSearch, TwoSolutionsLeaveOnlyTheCommonCells) {
  // Rows 3 and 4 can end in "1 2" or "2 1".
  TinyLatin w(4);
  // Column 2 already holds 2 and 1, so row 3 must begin 3 4 and row 4 must begin 4 3; only the
  // last two columns stay open.
  const int g[4][4] = {{1, 2, 3, 4}, {2, 1, 4, 3}, {3, 0, 0, 0}, {4, 0, 0, 0}};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) w.board(x + 1, y + 1, kRoles.given) = static_cast<int16_t>(g[y][x]);
  Search(w);
  EXPECT_EQ(w.run_solutions, 2);
  // The merge is read through the work plane: common cells keep their digit, and cells where the
  // two solutions differ read 0.
  w.board.CopyPlane(kRoles.work, kRoles.solution);
  EXPECT_EQ(w.board(1, 1, kRoles.work), 1);
  EXPECT_EQ(w.board(2, 3, kRoles.work), 4);
  for (int y = 3; y <= 4; ++y)
    for (int x = 3; x <= 4; ++x) EXPECT_EQ(w.board(x, y, kRoles.work), 0) << "the solutions differ here";
}

TEST(TrialSearch, GivesUpAtTheLimitWithTheFigureOfThatMoment) {
  TinyLatin v(4);  // 576 Latin squares
  // The limit stops the count at exactly 100 and marks it cut off; OnCutOff records the figure at
  // that moment, and four guesses of digit 1 or more make it at least 1010101.
  Search(v, 100);
  EXPECT_EQ(v.run_solutions, 100);
  EXPECT_TRUE(v.run_cut_off);
  EXPECT_EQ(v.cut_off_figure, v.stack.Figure(100));
  EXPECT_GT(v.cut_off_figure, 1000000) << "entries 2..5 hold guesses";
}

TEST(CandidateSearch, CountsAndMergesAsTheStepByStepSearch) {
  // Latin squares with a few givens: from none to hundreds of solutions.
  const char* const boards[] = {"...", ".2.|...|...", "12..|....|....|...1", "1...|.2..|..3.|...4",
                                "1234|2143|3...|4...", "11..|....|....|....", "....|....|....|...."};
  for (const char* text : boards) {
    // The length of the first row gives n; rows the text does not write stay empty.
    int n = 0;
    while (text[n] && text[n] != '|') ++n;
    TinyLatin classic(n), fast(n);
    // '|' starts the next row and '.' is an empty cell; both variants get the same givens.
    for (int i = 0, y = 1, x = 1; text[i]; ++i) {
      if (text[i] == '|') {
        ++y, x = 1;
        continue;
      }
      const int16_t v = text[i] == '.' ? 0 : static_cast<int16_t>(text[i] - '0');
      classic.board(x, y, kRoles.given) = fast.board(x, y, kRoles.given) = v;
      ++x;
    }
    // Both searches stop at 1000 solutions; "11..", with a repeated given in one row, checks that
    // they also agree on a board with no solution.
    Search(classic, 1000);
    Search(fast, 1000, {}, true);
    EXPECT_EQ(fast.run_solutions, classic.run_solutions) << text;
    for (int y = 1; y <= n; ++y)
      for (int x = 1; x <= n; ++x)
        EXPECT_EQ(fast.board(x, y, kRoles.solution), classic.board(x, y, kRoles.solution)) << text;
  }
}

TEST(CandidateSearch, PropagatesUnitsPairsAndSums) {
  fw::CellBoard board(5, 5, 2);
  fw::CandidateSearch c;
  // Four digits on a 5 x 5 board; cells are numbered in the order AddCell sees them, so row 1 is
  // cells 0 to 3 and row 2 is cells 4 to 7.
  c.Reset(4, 5, 5);
  for (int y = 1; y <= 2; ++y)
    for (int x = 1; x <= 4; ++x) c.AddCell(x, y);
  c.AddUnit({0, 1, 2, 3});  // row 1 holds 1..4
  const int less = c.AddRelation([](int a, int b) { return a < b; });
  c.AddPair(4, 5, less);   // (1,2) < (2,2)
  c.AddPair(5, 6, less);   // (2,2) < (3,2)
  c.AddSum({6, 7}, 7);     // (3,2) + (4,2) = 7: {3,4}
  c.Finish();
  board(1, 1, 1) = 2;
  board(2, 1, 1) = 3;
  board(3, 1, 1) = 4;
  // Start reads the givens from plane 1. Masks keep digit d in bit d, so 1 << 1 is digit 1.
  ASSERT_TRUE(c.Start(board, 1));
  EXPECT_EQ(c.Candidates(3), fw::Mask(1 << 1)) << "the last digit of the row";
  // The chain works back from the sum: cell 6 is 3 or 4, so cell 5 is 2 or 3 and cell 4 is 1 or 2.
  EXPECT_EQ(c.Candidates(4), fw::DigitRange(1, 2)) << "below two larger cells";
  EXPECT_EQ(c.Candidates(5), fw::DigitRange(2, 3));
  EXPECT_EQ(c.Candidates(6), fw::DigitRange(3, 4));
  EXPECT_EQ(c.Candidates(7), fw::DigitRange(3, 4));
  // A guess and its undo.
  const int mark = c.Mark();
  // Fixing cell 6 at 3 settles the chain and the sum at once: cell 7 becomes 4, cell 5 becomes 2
  // and cell 4 becomes 1.
  ASSERT_TRUE(c.Restrict(6, fw::Mask(1 << 3)) && c.Propagate());
  EXPECT_EQ(c.Candidates(7), fw::Mask(1 << 4));
  EXPECT_EQ(c.Candidates(5), fw::Mask(1 << 2));
  EXPECT_EQ(c.Candidates(4), fw::Mask(1 << 1));
  EXPECT_TRUE(c.AllAssigned());
  // Undo to the mark restores every candidate set changed since Mark, so cell 7 is back to 3 or 4.
  c.Undo(mark);
  EXPECT_EQ(c.Candidates(7), fw::DigitRange(3, 4));
  EXPECT_FALSE(c.AllAssigned());
  // No digit can be both below 2 and above 3.
  EXPECT_FALSE(c.Restrict(5, fw::Mask(1 << 1)) && c.Propagate());
}

// On a board of thousands of cells the next cell comes from sets filed by
// the number of candidates, kept through guesses and undos: it must be the
// cell a scan of every cell picks (the earliest of the fewest candidates).
TEST(CandidateSearch, LargeBoardChoosesTheEarliestCellOfTheFewestCandidates) {
  // Each row of 60 holds six units of nine cells, and its last six cells belong to no unit.
  const int w = 60, h = 60;  // 3600 cells: above the size where sets are kept
  fw::CellBoard board(w + 1, h + 1, 2);
  fw::CandidateSearch c;
  c.Reset(9, w + 1, h + 1);
  for (int y = 1; y <= h; ++y)
    for (int x = 1; x <= w; ++x) c.AddCell(x, y);
  // Rows of nine cells never share a digit: guesses spread through them.
  for (int y = 0; y < h; ++y)
    for (int x0 = 0; x0 + 9 <= w; x0 += 9) {
      std::vector<int> unit;
      // Cell numbers follow AddCell's row-major order: y * w + x0 + i.
      for (int i = 0; i < 9; ++i) unit.push_back(y * w + x0 + i);
      c.AddUnit(unit);
    }
  c.Finish();
  ASSERT_TRUE(c.Start(board, 1));
  // The reference choice is the first cell with the fewest candidates above one. The strict <
  // keeps the earliest on a tie, and -1 means every cell has a single candidate.
  auto scan = [&] {
    int best = -1, fewest = 99;
    for (int i = 0; i < c.Cells(); ++i) {
      const int k = fw::CountBits(c.Candidates(i));
      if (k > 1 && k < fewest) best = i, fewest = k;
    }
    return best;
  };
  unsigned seed = 12345;
  // A fixed linear congruential sequence keeps every run the same; the shift drops the low bits.
  auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 8; };
  std::vector<int> marks;
  for (int step = 0; step < 3000; ++step) {
    ASSERT_EQ(c.ChooseCell(), scan()) << "step " << step;
    // A third of the steps undo the latest guess, so the filed sets are checked after undos as
    // well as after restrictions.
    if (!marks.empty() && next() % 3 == 0) {
      c.Undo(marks.back());
      marks.pop_back();
      continue;
    }
    const int cell = static_cast<int>(next() % c.Cells());
    const fw::Mask m = c.Candidates(cell);
    if (fw::SingleBit(m)) continue;
    marks.push_back(c.Mark());
    // Leave a random part of the cell's candidates, never none.
    const fw::Mask keep = static_cast<fw::Mask>(m & (next() | (m & -m)));
    // A restriction that fails is undone at once, so the stack of marks only holds states that
    // propagated.
    if (!(c.Restrict(cell, keep) && c.Propagate())) {
      c.Undo(marks.back());
      marks.pop_back();
    }
  }
  // Undoing every mark gives back the starting board, where all cells tie at nine candidates and
  // cell 0 is the earliest.
  while (!marks.empty()) {
    c.Undo(marks.back());
    marks.pop_back();
  }
  EXPECT_EQ(c.ChooseCell(), 0) << "every cell open again, the first one first";
}

TEST(TrialSearch, NoCellLeftOnABoardThatIsNotCompleteFailsTheGuess) {
  // Every cell gets filled, yet no board counts as complete: each full
  // board is a dead end, and the search runs out having found nothing.
  for (int n : {3, 4}) {
    TinyLatin v(n);
    // stray_digit makes TrialStep return before SolutionFound on every board, full or not.
    v.stray_digit = true;
    int steps = 0;
    fw::TrialSearch::Loop loop;
    // The step limit turns an endless loop into a failed expectation instead of a test that never
    // ends.
    loop.stop_wanted = [&] { return ++steps > 100000; };
    Search(v, 100, loop);
    EXPECT_LE(steps, 100000) << n << ": the search repeats one step for ever";
    EXPECT_EQ(v.run_solutions, 0) << n;
    EXPECT_LT(v.stack.top, 2) << n << ": every digit of the first cell was tried";
  }
}

// Counts reports from the rule gap handler while the test below has it installed.
int g_gaps = 0;
void CountGap(const char*) { ++g_gaps; }

TEST(TrialSearch, ABoardThatBreaksARuleIsNeverASolution) {
  // The variant forgets its duplicate test; the full-board check catches
  // every wrong board, reports the gap and the count stays true.
  TinyLatin v(3);
  v.skip_duplicate_test = true;
  // Installed before the search; the test expects at least one full board with a repeat to reach
  // this handler through CheckBoard.
  fw::SetRuleGapHandler(&CountGap);
  g_gaps = 0;
  Search(v);
  // The handler that fails a test on any rule gap is put back, so later tests still catch gaps.
  fw::SetRuleGapHandler([](const char* what) { ADD_FAILURE() << "rule gap: " << what; });
  EXPECT_EQ(v.run_solutions, 12);
  EXPECT_GT(g_gaps, 0);
}

}  // namespace
