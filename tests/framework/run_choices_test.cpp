// The choices a variant makes in the framework: the guess code of a wide
// field, the first digit of a push, what the end of a run leaves on the
// board, and a stop that comes during the first deduction.
#include <gtest/gtest.h>

#include <filesystem>

#include "framework/snapshot_io.h"
#include "framework/text_io.h"
#include "tests/test_folders.h"
#include "tiny_latin.h"

namespace {

namespace fs = std::filesystem;
using testing_variant::kRoles;
using testing_variant::TinyLatin;

// CodeFormatForWidth gives kWide up to width 99 and kWideField from width 100. The cases fit
// y*10000 + x*100 + d for kWide and y*100000 + x*100 + d for kWideField; for example (7,12,3)
// gives 1200000 + 700 + 3 = 1200703. The larger step for y leaves room for x up to 141.
TEST(GuessCodes, FormatFollowsTheFieldWidth) {
  struct Case {
    int width;
    fw::CodeFormat format;
    int x, y, d;
    int32_t code;
  };
  const Case cases[] = {
      {9, fw::CodeFormat::kWide, 9, 9, 9, 90909},
      {99, fw::CodeFormat::kWide, 99, 141, 9, 1419909},  // the narrow codes stay as they were
      {100, fw::CodeFormat::kWideField, 100, 1, 1, 110001},
      {141, fw::CodeFormat::kWideField, 141, 141, 9, 14114109},
      {141, fw::CodeFormat::kWideField, 7, 12, 3, 1200703},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("width " + std::to_string(c.width));
    EXPECT_EQ(fw::CodeFormatForWidth(c.width), c.format);
    // The stack is built in kNarrow and then switched, so the test also covers changing the format
    // after construction.
    fw::GuessStack s(10, fw::CodeFormat::kNarrow);
    s.SetFormat(fw::CodeFormatForWidth(c.width));
    EXPECT_EQ(s.Encode(c.x, c.y, c.d), c.code);
    // Decode and Digit must undo Encode exactly for every case.
    const fw::Guess g = s.Decode(c.code);
    EXPECT_EQ(g.x, c.x);
    EXPECT_EQ(g.y, c.y);
    EXPECT_EQ(g.d, c.d);
    EXPECT_EQ(s.Digit(c.code), c.d);
  }
  // The largest code still fills the 8 characters of a snapshot's stack line.
  fw::GuessStack s(3, fw::CodeFormat::kWideField);
  // Stops the test if the push is refused, because the printed stack would then mean nothing.
  ASSERT_TRUE(s.Push(141, 141, 9));
  fw::FixedWriter w;
  fw::PutStack(w, s);
  // PutStack writes 8-wide, right-aligned lines ending in CRLF. The code for (141,141,9),
  // 14114109, fills all 8 characters with none to spare.
  EXPECT_EQ(w.Bytes(), "       2\r\n       0\r\n14114109\r\n");
}

// The tiny Latin squares with the choices under test.
class ChoosingLatin : public TinyLatin {
 public:
  using TinyLatin::TinyLatin;
  bool lowest_first = false;  // push each cell with its lowest digit left
  fw::EndOfRunPolicy policy;
  // The first deduction gives up after its first round when a stop was asked for.
  bool deduction_looks_at_stop = false;
  bool stop_during_deduction = false;
  bool deduction_stopped = false;

  // Pushes the first empty cell, scanning rows in order from the top and columns within each row.
  // With lowest_first, seen gets bit v for each value v in the cell's row and column, and d
  // becomes the smallest digit not seen. For example, with n 4, a 1 in the row and a 2 in the
  // column give d 3. If every digit is seen, d ends at n+1.
  void PushNext(fw::TrialSearch& s) override {
    for (int y = 1; y <= n; ++y)
      for (int x = 1; x <= n; ++x) {
        if (V(x, y) != 0) continue;
        int d = 1;
        if (lowest_first) {
          unsigned seen = 0;
          // Empty cells set bit 0, which is never tested because d starts at 1. The shift needs n
          // below 32.
          for (int k = 1; k <= n; ++k) seen |= 1u << V(k, y) | 1u << V(x, k);
          while (d <= n && (seen & (1u << d))) ++d;
        }
        // Records every first digit, so the test can check that some push started above 1.
        pushed_digits.push_back(d);
        s.PushCell(x, y, d);
        // Each call pushes exactly one cell.
        return;
      }
  }
  // Hands back whatever policy the test set, so each program can end its run differently.
  fw::EndOfRunPolicy EndPolicy() const override { return policy; }
  // Can ask for a stop from inside the deduction. When deduction_looks_at_stop is set and a stop
  // is pending, it returns without deducing and sets deduction_stopped. The flag is reset on every
  // call, so a later run is not reported as stopped by an earlier one.
  void FirstDeduction() override {
    deduction_stopped = false;
    if (stop_during_deduction) run->Stop();
    if (deduction_looks_at_stop && run->StopRequested()) {
      deduction_stopped = true;
      return;
    }
    TinyLatin::FirstDeduction();
  }
  // The stop test expects that no search follows once this returns true.
  bool FirstDeductionStopped() const override { return deduction_stopped; }
  std::vector<int> pushed_digits;
};

// Members are built in the order they are declared, so variant, folder and clock all exist before
// run is built from them.
struct ChoosingProgram {
  ChoosingProgram(const fs::path& root, int n)
      : variant(n), folder(root, "tiny"), run(variant, variant.board, kRoles, variant.stack, folder, clock) {}
  ChoosingLatin variant;
  fw::WorkFolder folder;
  fw::FakeClock clock;
  fw::AnalysisRun run;
};

class RunChoices : public ::testing::Test {
 protected:
  void SetUp() override { root = test_folders::Fresh("run_choices"); }
  void TearDown() override { fs::remove_all(root); }

  // Fills the given plane of a square board, whose size comes from rows.size(), using 1-based
  // coordinates. A '.' becomes 0 and a digit character its value. A throwaway program then saves
  // the puzzle, and its path is returned.
  std::string WritePuzzle(const std::vector<std::string>& rows) {
    ChoosingProgram p(root, static_cast<int>(rows.size()));
    for (size_t y = 0; y < rows.size(); ++y)
      for (size_t x = 0; x < rows.size(); ++x)
        p.variant.board(x + 1, y + 1, kRoles.given) = static_cast<int16_t>(rows[y][x] == '.' ? 0 : rows[y][x] - '0');
    return p.run.SavePuzzle();
  }
  fs::path root;
};

// Starting each push at the lowest free digit may change only the order of the search: the
// solution count, the result board and the verdict must match the plain search. The first puzzle
// has several solutions and the second has one.
TEST_F(RunChoices, APushWithItsFirstDigitFindsTheSameSolutions) {
  for (const std::vector<std::string>& rows : {std::vector<std::string>{"1...", "..1.", "....", "...."},
                                               std::vector<std::string>{".4..1", ".3.4.", "..43.", "5....", ".5..3"}}) {
    const std::string path = WritePuzzle(rows);
    const int n = static_cast<int>(rows.size());
    // Both programs share root but write nothing, because no_save is set before each run.
    ChoosingProgram plain(root, n), lowest(root, n);
    lowest.variant.lowest_first = true;
    for (ChoosingProgram* p : {&plain, &lowest}) {
      p->folder.no_save = true;
      p->variant.Load(path);
      p->run.RunHere();
    }
    EXPECT_EQ(lowest.run.search.solution_count, plain.run.search.solution_count);
    EXPECT_EQ(lowest.run.result.board, plain.run.result.board);
    EXPECT_EQ(lowest.run.result.verdict, plain.run.result.verdict);
    ASSERT_FALSE(lowest.variant.pushed_digits.empty());
    // Guards against a vacuous pass: if every push began at 1, the two searches would be the same
    // search.
    EXPECT_GT(*std::max_element(lowest.variant.pushed_digits.begin(), lowest.variant.pushed_digits.end()), 1)
        << "some push started above 1";
  }
}

// PushCell replaces a first digit outside 1..max_digit with 1: here 0, 5 and -3, with max_digit 4.
// An in-range digit such as 4 is kept.
TEST_F(RunChoices, AFirstDigitOutsideTheDigitsStartsAtOne) {
  TinyLatin v(4);
  fw::TrialSearch s(v.board, kRoles, v.stack);
  s.max_digit = 4;
  for (int d : {0, 5, -3}) {
    // Clearing before each push makes TopDigit read the entry just pushed.
    v.stack.Clear();
    s.PushCell(2, 3, d);
    EXPECT_EQ(v.stack.TopDigit(), 1) << d;
  }
  v.stack.Clear();
  s.PushCell(2, 3, 4);
  EXPECT_EQ(v.stack.TopDigit(), 4);
}

TEST_F(RunChoices, EndPolicyDecidesWhatAUniqueSolutionLeavesOnTheBoard) {
  const std::string path = WritePuzzle({".4..1", ".3.4.", "..43.", "5....", ".5..3"});
  ChoosingProgram usual(root, 5), kept(root, 5);
  // Both policy fields are turned off together, so this test does not separate their effects.
  kept.variant.policy.solutions_to_work_first = false;
  kept.variant.policy.clear_work_when_complete = false;
  for (ChoosingProgram* p : {&usual, &kept}) {
    p->folder.no_save = true;
    p->variant.Load(path);
    p->run.RunHere();
    ASSERT_EQ(p->run.result.verdict, fw::VerdictKind::kTrialPerfect);
  }
  // The usual end clears every plane up to the WorkPlane; the other keeps
  // the solution and the WorkPlane and clears the flags only.
  EXPECT_EQ(usual.variant.board.CountNonZero(kRoles.solution), 0);
  EXPECT_EQ(usual.variant.board.CountNonZero(kRoles.work), 0);
  EXPECT_EQ(kept.variant.BoardRows(kRoles.solution), kept.run.result.board);
  EXPECT_GT(kept.variant.board.CountNonZero(kRoles.work), 0);
  // The flag planes are indexed by digit, 1 to n, which is 5 here.
  for (int d = 1; d <= 5; ++d) EXPECT_EQ(kept.variant.board.CountNonZero(d), 0) << "flag plane " << d;
}

TEST_F(RunChoices, EndPolicyKeepsTheProvisionalFileOfSeveralSolutions) {
  const std::string path = WritePuzzle({"1...", "..1.", "....", "...."});
  // Each program saves into its own folder, a and b, so that each writes exactly one file. With
  // several solutions, the provisional file's contents must not depend on the policy.
  ChoosingProgram usual(root / "a", 4), kept(root / "b", 4);
  kept.variant.policy.solutions_to_work_first = false;
  kept.variant.policy.clear_work_when_complete = false;
  for (ChoosingProgram* p : {&usual, &kept}) {
    p->variant.Load(path);
    p->run.RunHere();
    ASSERT_GT(p->run.search.solution_count, 1);
  }
  // Either way the "仮" file holds the values common to the solutions.
  ASSERT_EQ(usual.folder.written.size(), 1u);
  ASSERT_EQ(kept.folder.written.size(), 1u);
  EXPECT_EQ(fw::ReadWholeFile(usual.folder.written[0]), fw::ReadWholeFile(kept.folder.written[0]));
  // With the policy fields off, the work plane ends up equal to the givens.
  EXPECT_EQ(kept.variant.BoardRows(kRoles.given), kept.variant.BoardRows(kRoles.work));
}

// A stop asked for during FirstDeduction ends the run as stopped and analysed, with verdict kBad
// and no trial step. The request is then cleared, so it does not carry into the next run, and with
// nothing to resume only the puzzle file remains in the folder.
TEST_F(RunChoices, AStopDuringTheFirstDeductionEndsTheRunBeforeAnySearch) {
  const std::string path = WritePuzzle({"1...", "..1.", "....", "...."});
  ChoosingProgram p(root, 4);
  p.variant.deduction_looks_at_stop = true;
  p.variant.stop_during_deduction = true;
  p.variant.Load(path);
  p.run.Start();
  p.run.Wait();
  EXPECT_TRUE(p.run.result.stopped);
  EXPECT_TRUE(p.run.result.analysed);
  EXPECT_EQ(p.variant.trial_steps, 0) << "no search after the stop";
  EXPECT_EQ(p.run.result.verdict, fw::VerdictKind::kBad);
  EXPECT_FALSE(p.run.Running());
  EXPECT_FALSE(p.run.StopRequested()) << "the next run is not stopped by this one's request";
  EXPECT_EQ(test_folders::FileNames(root / "tiny"), (std::set<std::string>{fs::path(path).filename().string()}))
      << "nothing written: there is nothing to resume";

  // A variant that does not look at the stop in its deduction runs on.
  ChoosingProgram q(root, 4);
  q.folder.no_save = true;
  q.variant.stop_during_deduction = true;
  q.variant.Load(path);
  q.run.Start();
  q.run.Wait();
  EXPECT_GT(q.variant.trial_steps, 0);
  EXPECT_TRUE(q.run.result.stopped) << "it stops after its first trial step";
}

}  // namespace
