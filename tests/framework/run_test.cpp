/*
 * Tests AnalysisRun end to end on the tiny Latin-square variant. It covers verdicts and renaming
 * for puzzles solved by deduction, by a search with one or several solutions, or with broken
 * givens; what an early end leaves on the board; stopping, snapshotting and resuming with the
 * clock carried over; the pruning of periodic snapshots; and the worker thread's stop and field
 * ownership. Every test writes its puzzle through WritePuzzle and loads it into a TinyProgram, and
 * most run it with RunHere on the test's own thread. A FakeClock, advanced from on_trial_step,
 * drives the cases that depend on time.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <set>

#include "tests/test_folders.h"
#include "tiny_latin.h"

namespace {

namespace fs = std::filesystem;
using testing_variant::kRoles;
using testing_variant::TinyProgram;

class RunTest : public ::testing::Test {
 protected:
  // Fresh gives each test an empty folder and TearDown removes it, so files from one test never
  // show up in another test's Files().
  void SetUp() override {
    root = test_folders::Fresh("run_test");
  }
  void TearDown() override { fs::remove_all(root); }

  // Lists the names in the tiny subfolder, where the fixture's programs save.
  std::set<std::string> Files() const { return test_folders::FileNames(root / "tiny"); }

  // Writes a puzzle file with the givens of `rows` and returns its path.
  std::string WritePuzzle(const std::vector<std::string>& rows) {
    // The names seen in these tests are tiny, the size, an underscore and the first row with 0 for
    // each empty cell. For example, a first row of 1... gives tiny4_1000.txt.
    TinyProgram p(root, static_cast<int>(rows.size()));
    for (size_t y = 0; y < rows.size(); ++y)
      for (size_t x = 0; x < rows.size(); ++x)
        p.variant.board(x + 1, y + 1, kRoles.given) = static_cast<int16_t>(rows[y][x] == '.' ? 0 : rows[y][x] - '0');
    return p.run.SavePuzzle();
  }

  fs::path root;
};

// Deduction alone completes the board, so no search runs and solution_count stays 0. The file gets
// the Perfect- prefix and no 仮 file is written. ended_while_running checks that the end notice
// came after Running turned false.
TEST_F(RunTest, SolvedByDeductionIsPerfectAndRenamed) {
  const std::string path = WritePuzzle({"12.", "2..", "..."});
  TinyProgram p(root);
  p.Load(path);
  p.run.RunHere();
  EXPECT_EQ(p.run.result.verdict, fw::VerdictKind::kPerfect);
  EXPECT_EQ(p.variant.shown_verdict, "かんぺき");
  EXPECT_EQ(p.run.search.solution_count, 0);
  EXPECT_EQ(p.run.result.board, (std::vector<std::string>{"123", "231", "312"}));
  EXPECT_EQ(Files(), (std::set<std::string>{"Perfect-tiny3_120.txt"})) << "no 仮 file";
  EXPECT_FALSE(p.run.Running());
  EXPECT_EQ(p.variant.runs_ended, 1);
  EXPECT_EQ(p.variant.ended_while_running, 0) << "told once the run no longer counts as active";
}

// Several solutions give kBad, and the values the solutions share go to a 仮 file. The 5-wide
// puzzle has exactly one solution, which gives kTrialPerfect and a rename.
TEST_F(RunTest, UniqueBySearchIsTrialPerfect) {
  // Needs a guess: nothing is forced by rows and columns alone.
  const std::string path = WritePuzzle({"1...", "..1.", "....", "...."});
  TinyProgram p(root, 4);
  p.Load(path);
  p.run.RunHere();
  EXPECT_GT(p.run.search.solution_count, 1);
  EXPECT_EQ(p.run.result.verdict, fw::VerdictKind::kBad);
  EXPECT_TRUE(Files().count("tiny4_1000仮.txt")) << "several solutions: the common values are saved";

  const std::string unique = WritePuzzle({".4..1", ".3.4.", "..43.", "5....", ".5..3"});
  TinyProgram q(root, 5);
  q.Load(unique);
  q.run.RunHere();
  ASSERT_EQ(q.run.search.solution_count, 1);
  EXPECT_EQ(q.run.result.verdict, fw::VerdictKind::kTrialPerfect);
  EXPECT_EQ(q.variant.shown_verdict, "仮定法で完璧");
  EXPECT_TRUE(Files().count("Perfect-tiny5_04001.txt"));
}

// Givens that fill the board but repeat a digit must be neither called perfect nor renamed.
TEST_F(RunTest, GivensThatBreakARuleAreBadNeverPerfect) {
  // Complete, but 1 twice in the first row.
  const std::string path = WritePuzzle({"113", "231", "312"});
  TinyProgram p(root);
  p.Load(path);
  p.run.RunHere();
  EXPECT_EQ(p.run.result.verdict, fw::VerdictKind::kBad);
  EXPECT_EQ(Files(), (std::set<std::string>{"tiny3_113.txt"})) << "not renamed";
}

// stray_digit is set on both runs. The first run is stopped at trial step 3 to get a snapshot. The
// resumed run must then reach kBad by ending its search, not by hitting the 100000-step guard.
TEST_F(RunTest, ABoardThatCanNeverBeCompleteEndsBad) {
  // Fresh and resumed: the run ends with its verdict instead of guessing on.
  const std::string path = WritePuzzle({"1...", "....", "....", "...2"});
  TinyProgram p(root, 4);
  p.Load(path);
  p.variant.stray_digit = true;
  p.variant.on_trial_step = [&] {
    if (p.variant.trial_steps == 3) p.run.Stop();
    // A guard that makes a search that never ends fail the test instead of hanging.
    if (p.variant.trial_steps > 100000) p.run.Stop();
  };
  p.run.RunHere();
  ASSERT_TRUE(p.run.result.stopped);
  ASSERT_EQ(p.run.Folder().written.size(), 1u);
  TinyProgram q(root, 4);
  q.Load(p.run.Folder().written[0]);
  q.variant.stray_digit = true;
  q.variant.on_trial_step = [&] {
    if (q.variant.trial_steps > 100000) q.run.Stop();
  };
  q.run.RunHere();
  EXPECT_FALSE(q.run.result.stopped) << "the search never ended";
  EXPECT_EQ(q.run.result.verdict, fw::VerdictKind::kBad);
  EXPECT_EQ(q.run.search.solution_count, 0);
}

// The cells on which every board of `boards` agrees; `givens` where none was found.
std::vector<std::string> Common(const std::vector<std::vector<std::string>>& boards,
                                std::vector<std::string> givens) {
  // With no boards nothing was found, so the givens are expected. Otherwise a cell keeps the first
  // board's character only where every board agrees and becomes a space elsewhere; for example,
  // rows 12 and 13 give "1 ".
  if (boards.empty()) return givens;
  std::vector<std::string> out = boards[0];
  // Comparing boards[0] with itself changes nothing, so the loop can start from the first board.
  for (const auto& b : boards)
    for (size_t y = 0; y < out.size(); ++y)
      for (size_t x = 0; x < out[y].size(); ++x)
        if (b[y][x] != out[y][x]) out[y][x] = ' ';
  return out;
}

// Three early endings: give_up_at 3 cuts the search off after three solutions, and the other two
// cases stop after 2 solutions and before any. Each must leave run_state 0, the shared values of
// the solutions seen in the work plane (the givens when none were seen), the givens on the start
// and given planes, and no 仮 file.
TEST_F(RunTest, AStoppedOrCutOffRunShowsTheGivensAndTheCommonValues) {
  const std::string path = WritePuzzle({"1...", "....", "....", "...2"});
  const std::vector<std::string> givens = {"1   ", "    ", "    ", "   2"};
  struct Case {
    const char* what;
    int give_up_at;
    int stop_at_solutions;  // -1: never stop
  } cases[] = {{"cut off at 3", 3, -1}, {"stopped after 2", 100, 2}, {"stopped before any", 100, 0}};
  for (const Case& c : cases) {
    TinyProgram p(root, 4);
    p.Load(path);
    p.run.search.give_up_at = c.give_up_at;
    p.variant.on_trial_step = [&] {
      // With -1 the run never stops here; with 0 it stops at the first trial step, before any
      // solution.
      if (c.stop_at_solutions >= 0 && p.run.search.solution_count >= c.stop_at_solutions) p.run.Stop();
    };
    p.run.RunHere();
    ASSERT_EQ(p.run.search.run_state, 0) << c.what;
    ASSERT_EQ(p.variant.solutions_seen.size(), static_cast<size_t>(c.give_up_at == 3 ? 3 : c.stop_at_solutions))
        << c.what;
    EXPECT_EQ(p.variant.BoardRows(kRoles.work), Common(p.variant.solutions_seen, givens)) << c.what;
    EXPECT_EQ(p.variant.BoardRows(kRoles.start), givens) << c.what;
    EXPECT_EQ(p.variant.BoardRows(kRoles.given), givens) << c.what << ": the puzzle stays as it was";
    for (const std::string& f : Files()) EXPECT_EQ(f.find("仮"), std::string::npos) << c.what << ": " << f;
  }
}

// A run of an edited puzzle first saves the puzzle under its new name, tiny3_123.txt. A folder on
// that name makes the save fail, so the run analyses nothing and keeps edited_flag. It reports one
// error naming the file and still sends the end notice. Once the folder is removed, the same run
// goes ahead and clears edited_flag.
TEST_F(RunTest, AnEditThatCannotBeSavedStartsNoRun) {
  // The loaded puzzle is solved by deduction: a run would rename it.
  const std::string loaded = WritePuzzle({"12.", "2..", "..."});
  TinyProgram p(root);
  p.Load(loaded);
  p.variant.board(3, 1, kRoles.given) = 3;  // the edit changes the file name
  p.run.edited_flag = 1;
  fs::create_directories(root / "tiny" / "tiny3_123.txt");  // a folder sits on it
  p.run.RunHere();
  EXPECT_FALSE(p.run.result.analysed);
  EXPECT_EQ(p.run.result.verdict, fw::VerdictKind::kNone);
  EXPECT_EQ(p.run.edited_flag, 1) << "the puzzle is still an edited one";
  EXPECT_EQ(p.variant.not_saved, 1);
  ASSERT_EQ(p.variant.errors.size(), 1u);
  EXPECT_NE(p.variant.errors[0].find("tiny3_123.txt"), std::string::npos) << p.variant.errors[0];
  EXPECT_TRUE(fs::exists(loaded)) << "not renamed";
  EXPECT_EQ(Files(), (std::set<std::string>{"tiny3_120.txt", "tiny3_123.txt"}));
  EXPECT_FALSE(p.run.Running());
  EXPECT_EQ(p.variant.BoardRows(kRoles.given)[0], "123");
  EXPECT_EQ(p.variant.runs_ended, 1) << "a run that never started ends as well";

  // Once the name is free the same run goes ahead.
  fs::remove(root / "tiny" / "tiny3_123.txt");
  p.run.RunHere();
  EXPECT_TRUE(p.run.result.analysed);
  EXPECT_EQ(p.run.edited_flag, 0);
}

// A run stopped at trial step 1, 5, 17 or 60 writes one Break- snapshot. A second program resumed
// from it must finish with the same count, board and verdict as the run that was never stopped.
TEST_F(RunTest, StopAndResumeEndsAsOneUninterruptedRun) {
  const std::string path = WritePuzzle({"1...", "....", "....", "...2"});
  TinyProgram whole(root, 4);
  whole.Load(path);
  whole.folder.no_save = true;
  whole.run.RunHere();
  ASSERT_GT(whole.run.search.solution_count, 10);

  for (int stop_at : {1, 5, 17, 60}) {
    TinyProgram first(root, 4);
    first.Load(path);
    first.variant.on_trial_step = [&] {
      if (first.variant.trial_steps == stop_at) first.run.Stop();
    };
    first.run.RunHere();
    ASSERT_TRUE(first.run.result.stopped) << stop_at;
    EXPECT_EQ(first.run.result.verdict, fw::VerdictKind::kBad);
    ASSERT_EQ(first.run.Folder().written.size(), 1u);
    const std::string snapshot = first.run.Folder().written[0];
    EXPECT_EQ(fs::path(snapshot).filename().string().rfind("Break-", 0), 0u);
    EXPECT_FALSE(first.run.StopRequested()) << "the end of a run sets it again";

    TinyProgram second(root, 4);
    second.folder.no_save = true;
    second.Load(snapshot);
    second.run.RunHere();
    EXPECT_FALSE(second.run.result.stopped);
    EXPECT_EQ(second.run.search.solution_count, whole.run.search.solution_count) << stop_at;
    EXPECT_EQ(second.run.result.board, whole.run.result.board) << stop_at;
    EXPECT_EQ(second.run.result.verdict, whole.run.result.verdict) << stop_at;
    // Removes the snapshot so that the next stop writes where no earlier snapshot exists.
    fs::remove(snapshot);
  }
}

// Each trial step advances the fake clock by 30 seconds, so periodic snapshots fall due again and
// again, and only the newest Break- file may remain. The seconds in its name must be at least 200
// and within 230 of the total elapsed time, which must pass 400.
TEST_F(RunTest, PeriodicSnapshotsKeepOnlyTheNewest) {
  const std::string path = WritePuzzle({"1...", "....", "....", "...."});
  TinyProgram p(root, 4);
  p.Load(path);
  // 30 seconds of analysis per trial step.
  p.variant.on_trial_step = [&] { p.clock.Advance(30); };
  p.run.RunHere();
  std::vector<std::string> breaks;
  for (const std::string& f : Files())
    if (f.rfind("Break-", 0) == 0) breaks.push_back(f);
  ASSERT_EQ(breaks.size(), 1u) << "older periodic snapshots are deleted";
  // substr(6) skips "Break-", and stoi stops at the '-' that follows the seconds.
  const int seconds = std::stoi(breaks[0].substr(6));
  EXPECT_GE(seconds, 200);
  EXPECT_GT(p.run.result.elapsed, 400) << "several periods passed";
  EXPECT_LE(p.run.result.elapsed - seconds, 230) << "the newest one is kept";
}

// Snapshot deletion is limited to the files that one run wrote. After the second run writes the
// same names again, every file the first run left must still exist.
TEST_F(RunTest, ARunDeletesOnlyItsOwnSnapshots) {
  // Two runs of one program on one puzzle, each with periodic snapshots and
  // a stop; the second writes the first's names again.
  const std::string path = WritePuzzle({"1...", "....", "....", "...."});
  TinyProgram p(root, 4);
  p.Load(path);
  std::set<std::string> first_run;
  for (int run = 0; run < 2; ++run) {
    p.Load(path);
    // Starts a fresh record of written files for this run, so its pruning sees only its own
    // snapshots.
    p.folder.ClearRecord();
    p.variant.trial_steps = 0;
    p.variant.on_trial_step = [&] {
      p.clock.Advance(30);
      if (p.variant.trial_steps == 16) p.run.Stop();
    };
    p.run.RunHere();
    ASSERT_TRUE(p.run.result.stopped);
    const std::vector<std::string>& written = p.folder.written;
    ASSERT_GE(written.size(), 2u) << "periodic snapshots and the stop's";
    // In run 0 first_run is still empty; in run 1 this checks each file the first run left.
    for (const std::string& f : first_run) EXPECT_TRUE(fs::exists(f)) << run << ": " << f << " of the first run";
    if (run == 0)
      for (const std::string& f : written)
        if (fs::exists(f)) first_run.insert(f);
  }
  EXPECT_FALSE(first_run.empty());

  // A stop on a period's turn takes its snapshot twice in one second: the
  // second replaces the run's own first, no copy is left beside it.
  for (const std::string& f : first_run) fs::remove(f);
  p.Load(path);
  p.variant.on_trial_step = [&] {
    p.clock.Advance(250);
    p.run.Stop();
  };
  p.run.RunHere();
  std::set<std::string> at_250;
  for (const std::string& f : Files())
    if (f.rfind("Break-", 0) == 0 && f.find("-2.txt") == std::string::npos) at_250.insert(f);
  ASSERT_EQ(p.run.result.elapsed, 250);
  EXPECT_EQ(at_250.size(), 1u);
  size_t copies = 0;
  for (const std::string& f : Files()) copies += f.rfind("Break-250-", 0) == 0;
  EXPECT_EQ(copies, 1u);
}

// The first run takes 3 steps of 7 seconds and stops at 21, which shows in the snapshot name. The
// resumed run adds 1 second per step and must report 21 plus its own steps.
TEST_F(RunTest, ResumedClockContinuesFromTheSnapshot) {
  const std::string path = WritePuzzle({"1...", "....", "....", "...2"});
  TinyProgram first(root, 4);
  first.Load(path);
  first.variant.on_trial_step = [&] {
    first.clock.Advance(7);
    if (first.variant.trial_steps == 3) first.run.Stop();
  };
  first.run.RunHere();
  ASSERT_EQ(first.run.Folder().written.size(), 1u);
  EXPECT_NE(first.run.Folder().written[0].find("Break-21-"), std::string::npos);
  TinyProgram second(root, 4);
  second.Load(first.run.Folder().written[0]);
  second.variant.on_trial_step = [&] { second.clock.Advance(1); };
  second.run.RunHere();
  EXPECT_EQ(second.run.result.elapsed, 21 + second.variant.trial_steps);
}

// Start runs the search on a worker thread, and a second Start during the run is refused. The loop
// yields until three steps have passed or the run ends on its own. Because the run may be cut off
// before the stop is seen, either flag is accepted.
TEST_F(RunTest, WorkerThreadStopsOnRequest) {
  const std::string path = WritePuzzle({"....", "....", "....", "...."});
  TinyProgram p(root, 4);
  p.folder.no_save = true;
  p.Load(path);
  std::atomic<int> steps{0};
  p.variant.on_trial_step = [&] { steps.fetch_add(1); };
  p.run.Start();
  p.run.Start();  // refused while running
  while (steps.load() < 3 && p.run.Running()) std::this_thread::yield();
  p.run.Stop();
  p.run.Wait();
  EXPECT_FALSE(p.run.Running());
  EXPECT_TRUE(p.run.result.stopped || p.run.result.cut_off);
}

// While the worker is held inside its first trial step, the setters called from the test thread
// return false and change nothing. The same setter called from the worker succeeds, and once
// StopAndWait returns the setters work again.
TEST_F(RunTest, TheRunsOwnFieldsRefuseOtherThreadsDuringARunAndTakeTheWorkers) {
  const std::string path = WritePuzzle({"....", "....", "....", "...."});
  TinyProgram p(root, 4);
  p.folder.no_save = true;
  p.Load(path);
  const std::string loaded = p.run.CurrentPath();
  std::atomic<bool> in_search{false}, release{false}, worker_wrote{false};
  p.variant.on_trial_step = [&] {
    // exchange lets only the first trial step write and wait; every later step returns at once.
    if (in_search.exchange(true)) return;
    worker_wrote = p.run.SetProvisionalFlag(p.run.ProvisionalFlag());
    while (!release.load()) std::this_thread::yield();
  };
  p.run.Start();
  while (!in_search.load()) std::this_thread::yield();
  // The window's thread, while the worker owns the run.
  EXPECT_FALSE(p.run.SetCurrentPath("elsewhere.txt"));
  EXPECT_FALSE(p.run.SetTimeLimit(5));
  EXPECT_FALSE(p.run.SetElapsedOffset(99));
  EXPECT_FALSE(p.run.SetProvisionalFlag(1));
  EXPECT_EQ(p.run.CurrentPath(), loaded);
  // The value -1 shows that the refused SetTimeLimit(5) left the limit unchanged.
  EXPECT_EQ(p.run.TimeLimit(), -1);
  // Releases the worker; without this, StopAndWait would never return.
  release = true;
  p.run.StopAndWait();
  EXPECT_TRUE(worker_wrote.load()) << "the worker writes its own run";
  EXPECT_TRUE(p.run.SetTimeLimit(5)) << "free again once the run is over";
  EXPECT_EQ(p.run.TimeLimit(), 5);
}

// A Stop called before the run starts is kept and honoured at the first trial step, so the search
// takes exactly one step. A request raised during a run is instead cleared when that run ends.
TEST_F(RunTest, AStopPressedWhileIdleStopsTheNextRunAfterOneStep) {
  const std::string path = WritePuzzle({"1...", "....", "....", "...2"});
  TinyProgram p(root, 4);
  p.folder.no_save = true;
  p.Load(path);
  p.run.Stop();
  p.run.RunHere();
  EXPECT_TRUE(p.run.result.stopped);
  EXPECT_EQ(p.variant.trial_steps, 1);
}

}  // namespace
