// Whole analyses: "analyse --json" against the independent counter, stop and
// resume, the verdicts of boards that cannot be complete, the frame switch,
// the mini analysis and the worker thread.
#include <atomic>
#include <thread>

#include "helpers.h"

namespace {

using dtest::Analyse;
using dtest::Field;
using dtest::MakeProgram;
using dtest::ReadBytes;
using dtest::TempRoot;
using deformed::kField;
using deformed::kRoles;
namespace fs = std::filesystem;

// The fixtures: free layouts of 2 to 6 grids, with and without diagonals,
// unique or with a few solutions.
std::vector<std::string> FixtureNames() {
  std::vector<std::string> names;
  for (int grids = 2; grids <= 6; ++grids)
    for (const char* diagonal : {"", "d"})
      for (const char* kind : {"unique", "multi"})
        names.push_back("free" + std::to_string(grids) + diagonal + "-" + kind + ".txt");
  return names;
}

dref::Puzzle Fixture(const std::string& name) { return dtest::ReadPuzzle(dtest::Fixture(name)); }

std::string Write(const fs::path& dir, const std::string& name, const dref::Puzzle& p) {
  const std::string path = (dir / name).string();
  dtest::WriteBytes(path, dtest::PuzzleBytes(p));
  return path;
}

TEST(CommandLine, JsonAgreesWithTheReferenceOnFreeLayouts) {
  TempRoot root;
  std::vector<std::string> args = {"--root", root.path.string(), "--json", "--no-save"};
  for (const std::string& name : FixtureNames()) args.push_back(dtest::Fixture(name));
  const dtest::Output out = Analyse(args);
  EXPECT_EQ(out.status, 0) << out.err;
  ASSERT_EQ(out.lines.size(), FixtureNames().size());
  int several = 0;
  for (size_t k = 0; k < out.lines.size(); ++k) {
    const dref::Result want = dref::Count(Fixture(FixtureNames()[k]), 1000);
    ASSERT_LT(want.count, 100) << FixtureNames()[k] << ": keep test puzzles below the limit";
    const std::string& line = out.lines[k];
    const std::string verdict = Field(line, "verdict");
    if (verdict == "\"かんぺき\"") {
      EXPECT_EQ(want.count, 1) << line;
    } else {
      EXPECT_EQ(Field(line, "solutions"), std::to_string(want.count)) << line;
      EXPECT_EQ(verdict, want.count == 1 ? "\"仮定法で完璧\"" : "\"ばっど\"") << line;
    }
    EXPECT_EQ(Field(line, "board"), dtest::JsonRows(dtest::Rows(want.merged))) << line;
    EXPECT_EQ(Field(line, "written"), "[]");
    several += want.count > 1;
  }
  EXPECT_EQ(several, 10) << "half of them have several solutions";
  EXPECT_FALSE(fs::exists(root.path));
}

// Stopping after every trial and resuming from each BreakFile ends as one
// uninterrupted run does, in either search and from the other search's
// snapshots.
TEST(CommandLine, StopAndResumeEndsAsOneRun) {
  const struct {
    const char* name;
    const char* stop_search;
    const char* resume_search;  // after `switch_after` rounds, "" never
    int switch_after;
  } cases[] = {
      {"free6-unique.txt", "fast", "", 0},          {"free6d-multi.txt", "fast", "", 0},
      {"free2-multi.txt", "fast", "", 0},
      {"free3-multi.txt", "classic", "", 0},        {"free2d-multi.txt", "classic", "", 0},
      {"free5d-unique.txt", "classic", "fast", 2},  {"free6-multi.txt", "fast", "classic", 1},
  };
  for (const auto& c : cases) {
    TempRoot root;
    const std::string file0 = test_folders::CopyFixture(FIXTURES_DIR, c.name, root.path / "in");
    const std::string what = std::string(c.name) + " " + c.stop_search;
    const dtest::Output whole = Analyse({"--root", root.path.string(), "--json", "--no-save", file0});
    ASSERT_EQ(whole.lines.size(), 1u) << what;
    std::string file = file0, last;
    int rounds = 0;
    for (;; ++rounds) {
      ASSERT_LT(rounds, 1500) << what;
      const bool switching = *c.resume_search && rounds == c.switch_after && rounds > 0;
      const dtest::Output o =
          switching ? Analyse({"--root", root.path.string(), "--json", "--search", c.resume_search, file})
                    : Analyse({"--root", root.path.string(), "--json", "--search", c.stop_search, "--time-limit",
                               "0", file});
      ASSERT_EQ(o.lines.size(), 1u) << what << o.err;
      last = o.lines[0];
      if (switching || Field(last, "stopped") == "false") break;
      const std::string snapshot = dtest::FirstWritten(last);
      ASSERT_EQ(fs::path(snapshot).filename().string().rfind("Break-変形重複", 0), 0u) << snapshot;
      if (file != file0 && file != snapshot) fs::remove(file);
      file = snapshot;
    }
    EXPECT_GE(rounds, 1) << what << ": the search was stopped at least once";
    EXPECT_EQ(Field(last, "stopped"), "false") << what;
    EXPECT_EQ(Field(last, "solutions"), Field(whole.lines[0], "solutions")) << what;
    EXPECT_EQ(Field(last, "board"), Field(whole.lines[0], "board")) << what;
    EXPECT_EQ(Field(last, "verdict"), Field(whole.lines[0], "verdict")) << what;
  }
}

TEST(CommandLine, ABoardWithNoGridIsRefused) {
  TempRoot root;
  dref::Puzzle none;
  none.givens[1][1] = 3;
  const std::string file = Write(root.path, "none.txt", none);
  const dtest::Output o = Analyse({"--root", root.path.string(), "--no-save", file});
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find(file + ": " + overlap::kNoGridMessage), std::string::npos) << o.err;
}

// A digit where no grid lies can never be part of a solution: no search
// calls such a board solved.
TEST(Verdicts, ADigitOutsideEveryGridNeverCompletes) {
  dref::Puzzle layout;
  layout.grids = {{10, 10}, {16, 13}};
  for (bool classic : {false, true}) {
    TempRoot root;
    dref::Puzzle p = layout;
    p.givens = dref::RandomSolution(layout, 3);
    p.givens[10][10] = 0;  // one cell open
    p.givens[1][30] = 6;   // a digit outside both grids
    auto q = MakeProgram(root.path);
    dtest::Put(*q, p);
    q->folder.no_save = true;
    q->run.search.classic = classic;
    q->run.RunHere();
    EXPECT_EQ(q->run.search.solution_count, 0) << classic;
    EXPECT_EQ(q->run.result.verdict, fw::VerdictKind::kBad) << classic;
  }
}

// A stopped or cut-off search leaves the givens and what was found on the
// board, never an empty one.
TEST(Verdicts, AStoppedOrCutOffRunKeepsItsBoard) {
  const dref::Puzzle p = Fixture("free2-multi.txt");
  for (bool cut_off : {false, true}) {
    TempRoot root;
    auto q = MakeProgram(root.path);
    dtest::Put(*q, p);
    q->folder.no_save = true;
    int steps = 0;
    if (cut_off) {
      q->SetLimit(1);
    } else {
      q->run.search.classic = true;
      q->solver.before_trial_step = [&] {
        if (++steps == 3) q->Stop();
      };
    }
    q->run.RunHere();
    EXPECT_EQ(q->run.search.run_state, 0) << cut_off;
    EXPECT_EQ(q->run.result.cut_off ? 1 : q->run.result.stopped ? 0 : -1, cut_off ? 1 : 0);
    for (int y = 1; y <= kField; ++y)
      for (int x = 1; x <= kField; ++x) {
        if (p.givens[y][x] == 0) continue;
        EXPECT_EQ(q->solver.board(x, y, kRoles.given), p.givens[y][x]);
        EXPECT_EQ(q->solver.board(x, y, kRoles.work), p.givens[y][x]) << cut_off << " " << x << "," << y;
      }
  }
}

TEST(Runs, AnalysisAndMiniAnalysisUntickTheFrameSwitch) {
  TempRoot root;
  auto p = MakeProgram(root.path);
  EXPECT_TRUE(p->solver.model.frame_mode) << "ticked at start-up";
  dtest::Put(*p, Fixture("free2-unique.txt"));
  p->folder.no_save = true;
  p->solver.model.frame_mode = true;
  ASSERT_TRUE(p->Analyse());
  EXPECT_FALSE(p->solver.model.frame_mode);
  p->run.Wait();
  EXPECT_EQ(p->run.result.verdict, fw::VerdictKind::kTrialPerfect);
  p->solver.model.frame_mode = true;
  ASSERT_TRUE(p->MiniAnalysis());
  EXPECT_FALSE(p->solver.model.frame_mode);
}

TEST(Runs, MiniAnalysisClearsStaleFlagsAndSavesWithTheMark) {
  TempRoot root;
  auto p = MakeProgram(root.path);
  const dref::Puzzle puzzle = Fixture("free3d-unique.txt");  // the rules alone solve it
  const dref::Result want = dref::Count(puzzle, 2);
  ASSERT_EQ(want.count, 1);
  dtest::Put(*p, puzzle);
  p->run.edited_flag = 1;
  // Flags left behind (as after a stopped run) that exclude the true digit
  // of every empty cell.
  for (int y = 1; y <= kField; ++y)
    for (int x = 1; x <= kField; ++x)
      if (want.merged[y][x] != 0 && puzzle.givens[y][x] == 0) {
        for (int d = 1; d <= 9; ++d) p->solver.board(x, y, d) = 1;
        p->solver.board(x, y, want.merged[y][x] % 9 + 1) = 0;
      }
  ASSERT_TRUE(p->MiniAnalysis());
  int found = 0;
  for (int y = 1; y <= kField; ++y)
    for (int x = 1; x <= kField; ++x) {
      const int v = p->solver.board(x, y, kRoles.given);
      if (v != 0) {
        EXPECT_EQ(v, want.merged[y][x]) << x << "," << y;
      }
      found += v != 0 && puzzle.givens[y][x] == 0;
    }
  EXPECT_GT(found, 0) << "the rules found digits";
  EXPECT_EQ(p->solver.BoardRows(kRoles.start), dtest::Rows(puzzle.givens));
  // The edited puzzle under its plain name, then the enlarged one with "仮".
  ASSERT_EQ(root.Files().size(), 2u);
  EXPECT_NE(p->solver.last_saved.find("仮.txt"), std::string::npos);
}

// After a snapshot is loaded and the puzzle moved, the next run analyses the
// moved puzzle from its start; it never resumes the snapshot's stack.
TEST(Runs, AShiftAfterLoadingASnapshotStartsAFreshRun) {
  TempRoot root;
  const dref::Puzzle p = Fixture("free3-unique.txt");
  auto q = MakeProgram(root.path);
  dtest::Put(*q, p);
  q->run.edited_flag = 1;
  q->run.search.classic = true;
  q->solver.before_trial_step = [&] { q->Stop(); };
  q->run.RunHere();
  ASSERT_TRUE(q->run.result.stopped);

  auto r = MakeProgram(root.path);
  r->Load(q->folder.written.back());
  ASSERT_TRUE(fw::IsSnapshotPath(r->run.CurrentPath()));
  // A snapshot keeps its givens in the StartPlane: put back as givens, as
  // a user would click them in, and moved.
  r->solver.board.CopyPlane(kRoles.given, kRoles.start);
  ASSERT_TRUE(r->Shift(deformed::kLeft12));
  EXPECT_FALSE(fw::IsSnapshotPath(r->run.CurrentPath()));
  r->SetLimit(5);
  r->run.RunHere();
  EXPECT_TRUE(r->run.result.analysed);
  ASSERT_FALSE(r->folder.written.empty());
  const std::string saved = fs::path(r->folder.written.front()).filename().string();
  EXPECT_EQ(saved.rfind("変形重複", 0), 0u) << "the moved puzzle is saved as the run starts: " << saved;
  // The count is that of the moved givens on the grids as they stand.
  dref::Puzzle moved = p;
  for (int y = 1; y <= kField; ++y)
    for (int x = 1; x <= kField; ++x) moved.givens[y][x] = r->solver.board(x, y, kRoles.given);
  const long want = std::min(dref::Count(moved, 100).count, 5L);
  const int found = r->run.search.solution_count;
  EXPECT_EQ(found == 0 && r->run.result.verdict == fw::VerdictKind::kPerfect ? 1 : found, want);
}

TEST(Worker, RefusesChangesWhileRunningThenStopsAndResumes) {
  TempRoot root;
  const dref::Puzzle puzzle = Fixture("free2-unique.txt");
  auto p = MakeProgram(root.path);
  dtest::Put(*p, puzzle);
  p->run.edited_flag = 1;
  p->run.search.classic = true;
  std::atomic<bool> checked{false};
  std::atomic<int> steps{0};
  // The worker waits at its first trial step until the checks below are done.
  p->solver.before_trial_step = [&] {
    if (steps.fetch_add(1) == 0)
      while (!checked.load()) std::this_thread::yield();
  };
  ASSERT_TRUE(p->Analyse());
  while (steps.load() == 0) std::this_thread::yield();
  EXPECT_FALSE(p->Analyse()) << "one run at a time";
  EXPECT_FALSE(p->Shift(deformed::kUp12));
  EXPECT_FALSE(p->Shift(deformed::kUpLeft6));
  EXPECT_FALSE(p->Shift(deformed::kLeft12));
  EXPECT_FALSE(p->ResetField());
  EXPECT_FALSE(p->ToggleGridStart(1, 1));
  EXPECT_FALSE(p->SetDiagonal(true));
  EXPECT_FALSE(p->SetGiven(1, 1, 1));
  EXPECT_FALSE(p->MiniAnalysis());
  EXPECT_FALSE(p->Save());
  EXPECT_THROW(p->Load(p->solver.last_saved), fw::FileError);
  checked = true;
  p->Stop();
  p->run.Wait();
  ASSERT_TRUE(p->run.result.stopped);
  EXPECT_EQ(p->solver.BoardRows(kRoles.given), dtest::Rows(puzzle.givens)) << "nothing changed under the run";

  auto q = MakeProgram(root.path);
  q->Load(p->folder.written.back());
  q->folder.no_save = true;
  ASSERT_TRUE(q->Analyse());
  q->run.Wait();
  EXPECT_EQ(q->run.result.verdict, fw::VerdictKind::kTrialPerfect);
  EXPECT_EQ(q->run.result.board, dtest::Rows(dref::Count(puzzle, 2).merged));
}

}  // namespace
