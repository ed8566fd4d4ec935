// Whole analyses: agreement with the independent counter, the command line,
// stop and resume, the verdicts, the limit, the saves at the end, the mini
// analysis and the worker thread.
#include <cstdlib>
#include <thread>

#include "framework/command_line.h"
#include "framework/display.h"
#include "helpers.h"
#include "overlap/layouts.h"
#include "overlap/window.h"

namespace {

using otest::Fixture;
using otest::MakeProgram;
using otest::ReadBytes;
using otest::TempRoot;
using overlap::kRoles;
namespace fs = std::filesystem;

// Analyses the program's puzzle without writing anything and checks the count
// and the merged board against the reference.
void ExpectAgreement(overlap::Program& p, const std::string& what) {
  const ref::Result want = ref::Count(otest::ToReference(p), 1000);
  ASSERT_LT(want.count, 100) << what << ": keep test puzzles below the limit";
  p.folder.no_save = true;
  p.run.RunHere();
  EXPECT_EQ(p.run.search.solution_count == 0 && want.count == 1 ? 1 : p.run.search.solution_count, want.count)
      << what;
  EXPECT_EQ(p.run.result.board, otest::Rows(want.merged)) << what;
  const fw::VerdictKind v = p.run.result.verdict;
  if (want.count == 1)
    EXPECT_TRUE(v == fw::VerdictKind::kPerfect || v == fw::VerdictKind::kTrialPerfect) << what;
  else
    EXPECT_EQ(v, fw::VerdictKind::kBad) << what;
}

TEST(Analysis, AgreesWithTheReferenceOnTheFixtures) {
  TempRoot root;
  for (const char* name : {"cross_multi.txt", "windmill_diag.txt", "free_multi.txt", "double4_diag.txt"}) {
    auto p = MakeProgram(root.path);
    p->Load(Fixture(name));
    ExpectAgreement(*p, name);
  }
}

// Puzzles made from random boards of several layouts by the reference
// counter (with and without diagonals, unique and with a few solutions).
TEST(Analysis, AgreesWithTheReferenceOnMadePuzzles) {
  TempRoot root;
  for (const char* name : {"made_3.txt", "made_8.txt", "made_13d.txt", "made_19.txt", "made_16.txt",
                           "made_free.txt", "made_2d.txt", "made_freed.txt", "made_11d.txt", "made_20.txt"}) {
    auto p = MakeProgram(root.path);
    p->Load(Fixture(name));
    ExpectAgreement(*p, name);
  }
}

TEST(Analysis, TheDiagonalOptionChangesTheCount) {
  TempRoot root;
  auto p = MakeProgram(root.path);
  p->Load(Fixture("double4_diag.txt"));
  p->SetDiagonal(false);
  ExpectAgreement(*p, "diagonals off");
  EXPECT_GT(p->run.search.solution_count, 2);
}

// "analyse --json" gives the true count and the common values.
std::string Field(const std::string& json, const std::string& key) {
  const size_t at = json.find("\"" + key + "\":");
  if (at == std::string::npos) return "";
  size_t b = at + key.size() + 3, e = b;
  if (json[b] == '[') e = json.find(']', b) + 1;
  else if (json[b] == '"') e = json.find('"', b + 1) + 1;
  else e = json.find_first_of(",}", b);
  return json.substr(b, e - b);
}

std::string JsonRows(const std::vector<std::string>& rows) {
  std::string s = "[";
  for (size_t k = 0; k < rows.size(); ++k) s += (k ? ",\"" : "\"") + rows[k] + "\"";
  return s + "]";
}

std::vector<std::string> Analyse(const std::vector<std::string>& args) {
  testing::internal::CaptureStdout();
  const int status = fw::AnalyseMain(overlap::Info(), args);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, 0) << out;
  std::vector<std::string> lines;
  for (size_t b = 0, e; (e = out.find('\n', b)) != std::string::npos; b = e + 1) lines.push_back(out.substr(b, e - b));
  return lines;
}

TEST(CommandLine, JsonGivesTheCountAndTheCommonValues) {
  TempRoot root;
  const std::vector<std::string> names = {"cross_multi.txt", "free_multi.txt", "double4_diag.txt", "windmill_diag.txt"};
  std::vector<std::string> args = {"--root", root.path.string(), "--json", "--no-save"};
  for (const std::string& n : names) args.push_back(Fixture(n));
  const std::vector<std::string> lines = Analyse(args);
  EXPECT_FALSE(fs::exists(root.path)) << "--no-save writes nothing, not even the settings";
  ASSERT_EQ(lines.size(), names.size());
  for (size_t k = 0; k < names.size(); ++k) {
    auto p = MakeProgram(root.path);
    p->Load(Fixture(names[k]));
    const ref::Result want = ref::Count(otest::ToReference(*p), 1000);
    const std::string solutions = Field(lines[k], "solutions");
    if (Field(lines[k], "verdict") == "\"かんぺき\"")
      EXPECT_EQ(want.count, 1) << names[k];
    else
      EXPECT_EQ(solutions, std::to_string(want.count)) << names[k];
    EXPECT_EQ(Field(lines[k], "board"), JsonRows(otest::Rows(want.merged))) << names[k];
    EXPECT_EQ(Field(lines[k], "written"), "[]");
  }
}

TEST(CommandLine, LimitCutsTheSearchOff) {
  TempRoot root;
  auto lines = Analyse({"--root", root.path.string(), "--json", "--no-save", "--limit", "1", Fixture("free_multi.txt")});
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(Field(lines[0], "solutions"), "1");
  EXPECT_EQ(Field(lines[0], "cut_off"), "true");
  EXPECT_EQ(Field(lines[0], "verdict"), "\"ばっど\"");
  lines = Analyse({"--root", root.path.string(), "--json", "--no-save", "--limit", "0", Fixture("cross_multi.txt")});
  EXPECT_EQ(Field(lines[0], "solutions"), "1") << "0 stops at the first solution";
  EXPECT_EQ(Field(lines[0], "cut_off"), "true");
}

// Stopping after every single trial and resuming from each BreakFile ends
// as one uninterrupted run does, in either search and from the other
// search's snapshots.
TEST(CommandLine, StopAndResumeEndsAsOneRun) {
  const struct {
    const char* name;
    const char* stop_search;    // the search of every stopped round
    const char* resume_search;  // the search of the last round
    int min_rounds;
  } cases[] = {
      {"free_multi.txt", "classic", "classic", 2}, {"cross_multi.txt", "classic", "classic", 2},
      {"x5_unique.txt", "fast", "fast", 2},        {"free_unique.txt", "fast", "fast", 2},
      {"free_unique.txt", "classic", "fast", 2},   {"x5_unique.txt", "fast", "classic", 1},
  };
  for (const auto& c : cases) {
    const char* name = c.name;
    TempRoot root;
    const std::vector<std::string> whole = Analyse({"--root", root.path.string(), "--json", "--no-save", Fixture(name)});
    ASSERT_EQ(whole.size(), 1u);
    const std::string puzzle = otest::CopyFixture(root.path, name);
    std::string file = puzzle;
    std::string last;
    int rounds = 0;
    for (;; ++rounds) {
      ASSERT_LT(rounds, 2000) << name;
      const auto lines = Analyse({"--root", root.path.string(), "--json", "--search", c.stop_search, "--time-limit",
                                  "0", file});
      ASSERT_EQ(lines.size(), 1u);
      last = lines[0];
      if (Field(last, "stopped") == "false") break;
      if (rounds + 1 >= c.min_rounds && std::string(c.stop_search) != c.resume_search) {
        const std::string written = Field(last, "written");
        const std::string snapshot = written.substr(2, written.find('"', 2) - 2);
        const auto rest = Analyse({"--root", root.path.string(), "--json", "--search", c.resume_search, snapshot});
        ASSERT_EQ(rest.size(), 1u);
        last = rest[0];
        ++rounds;
        break;
      }
      const std::string written = Field(last, "written");
      ASSERT_GE(written.size(), 4u) << last;
      const std::string snapshot = written.substr(2, written.find('"', 2) - 2);
      ASSERT_EQ(fs::path(snapshot).filename().string().rfind("Break-", 0), 0u) << snapshot;
      if (file != puzzle && file != snapshot) fs::remove(file);
      file = snapshot;
    }
    EXPECT_GE(rounds, c.min_rounds) << name << " " << c.stop_search;
    EXPECT_EQ(Field(last, "stopped"), "false") << name;
    EXPECT_EQ(Field(last, "solutions"), Field(whole[0], "solutions")) << name;
    EXPECT_EQ(Field(last, "board"), Field(whole[0], "board")) << name;
    EXPECT_EQ(Field(last, "verdict"), Field(whole[0], "verdict")) << name;
  }
}

TEST(Verdicts, ABrokenBoardCompletedByTheFirstDeductionIsBad) {
  TempRoot root;
  auto p = MakeProgram(root.path);
  p->SelectLayout(15);
  ref::Board full = ref::RandomSolution(otest::ToReference(*p), 5);
  std::swap(full[2][2], full[2][3]);  // two cells of grid (1,1)'s row 2: columns break
  otest::SetGivens(*p, full);
  p->run.edited_flag = 1;
  p->run.RunHere();
  EXPECT_EQ(p->run.result.verdict, fw::VerdictKind::kBad);
  EXPECT_EQ(p->solver.texts.Get().verdict, "ばっど");
  for (const std::string& f : root.Files()) EXPECT_NE(f.rfind("Perfect-", 0), 0u) << f;
}

TEST(Verdicts, ADigitOutsideEveryGridNeverCompletes) {
  TempRoot root;
  auto p = MakeProgram(root.path);
  p->SelectLayout(15);
  ref::Board full = ref::RandomSolution(otest::ToReference(*p), 6);
  full[1][1] = 0;     // one grid cell open
  full[20][2] = 4;    // a digit where no grid lies
  otest::SetGivens(*p, full);
  p->folder.no_save = true;
  p->run.RunHere();
  EXPECT_EQ(p->run.search.solution_count, 0);
  EXPECT_EQ(p->run.result.verdict, fw::VerdictKind::kBad);

  // A puzzle the search must fill: every full board of the grids is a dead
  // end, whether the run starts fresh or resumes from a snapshot.
  for (int stop_at : {0, 3}) {
    TempRoot r;
    auto q = MakeProgram(r.path);
    q->Load(otest::CopyFixture(r.path, "cross_multi.txt"));
    ASSERT_TRUE(q->SetGiven(1, 1, 5));
    // The step-by-step search is the one that fills every covered cell; the
    // candidate search knows at its start that the digit has no grid.
    q->run.search.classic = true;
    int steps = 0;
    if (stop_at > 0) {
      q->solver.before_trial_step = [&] {
        if (++steps == stop_at) q->Stop();
      };
      q->run.RunHere();
      ASSERT_TRUE(q->run.result.stopped);
      const std::string snapshot = q->run.Folder().written.back();
      q = MakeProgram(r.path);
      q->Load(snapshot);
      q->run.search.classic = true;
    }
    q->folder.no_save = true;
    steps = 0;
    q->solver.before_trial_step = [&] {
      if (++steps == 20000) q->Stop();
    };
    q->run.RunHere();
    EXPECT_FALSE(q->run.result.stopped) << stop_at << ": the search never ends";
    EXPECT_EQ(q->run.search.solution_count, 0) << stop_at;
    EXPECT_EQ(q->run.result.verdict, fw::VerdictKind::kBad) << stop_at;
  }
  // The candidate search: no solution either.
  TempRoot r;
  auto q = MakeProgram(r.path);
  q->Load(otest::CopyFixture(r.path, "cross_multi.txt"));
  ASSERT_TRUE(q->SetGiven(1, 1, 5));
  q->folder.no_save = true;
  q->run.RunHere();
  EXPECT_EQ(q->run.search.solution_count, 0);
  EXPECT_EQ(q->run.result.verdict, fw::VerdictKind::kBad);
}

TEST(Verdicts, UniqueBySearchRenamesTheLastSavedPuzzle) {
  TempRoot root;
  auto q = MakeProgram(root.path);
  q->Load(otest::CopyFixture(root.path, "made_19.txt"));  // one solution, found by the search
  ASSERT_TRUE(q->Save());
  const std::string saved = q->solver.last_saved;
  ASSERT_NE(saved, (root.path / "made_19.txt").string());
  q->run.RunHere();
  EXPECT_EQ(q->run.result.verdict, fw::VerdictKind::kTrialPerfect);
  EXPECT_EQ(q->run.search.solution_count, 1);
  EXPECT_EQ(q->solver.texts.Get().verdict, "仮定法で完璧");
  EXPECT_EQ(q->solver.texts.Get().verdict_sub, "青・ピンクが答え");
  EXPECT_FALSE(fs::exists(saved));
  EXPECT_TRUE(fs::exists(fw::PerfectPath(saved)));
  EXPECT_TRUE(fs::exists(root.path / "made_19.txt")) << "only the last saved puzzle is renamed";
  EXPECT_EQ(q->solver.texts.Get().path, fw::PerfectPath(saved));
}

// The layout, the diagonal switch and the free grids are kept in the file:
// changing any of them after a load is an edit, as a digit is.
TEST(Edits, RuleChangesAfterALoadAreEdits) {
  TempRoot root;
  const struct {
    const char* what;
    const char* fixture;
    bool (*change)(overlap::Program&);
    bool edits;
  } cases[] = {
      {"diagonal on", "x5_unique.txt", [](overlap::Program& p) { return p.SetDiagonal(true); }, true},
      {"diagonal as it is", "x5_unique.txt", [](overlap::Program& p) { return p.SetDiagonal(false); }, false},
      {"another layout", "x5_unique.txt", [](overlap::Program& p) { return p.SelectLayout(3); }, true},
      {"the same layout", "x5_unique.txt", [](overlap::Program& p) { return p.SelectLayout(0); }, false},
      {"a free grid", "free_multi.txt", [](overlap::Program& p) { return p.ToggleGridStart(3, 3); }, true},
      {"shift left", "x5_unique.txt", [](overlap::Program& p) { return p.ShiftLeft(); }, true},
      {"same-name switch", "x5_unique.txt", [](overlap::Program& p) { return p.SetSameNameAvoidance(false); }, false},
  };
  for (const auto& c : cases) {
    auto p = MakeProgram(root.path);
    p->Load(Fixture(c.fixture));
    ASSERT_TRUE(c.change(*p)) << c.what;
    EXPECT_EQ(p->run.edited_flag, c.edits ? 1 : 0) << c.what;
  }
}

TEST(Edits, ADiagonalTickedAfterALoadIsSavedAndNamedByTheVerdict) {
  // The fixture is solved with its diagonals and has many solutions without:
  // a copy stored with the switch off must not be called perfect.
  TempRoot root;
  fs::create_directories(root.path / "in");
  const std::string loaded = (root.path / "in" / "off.txt").string();
  otest::WriteBytes(loaded, ReadBytes(Fixture("windmill_diag.txt")).replace(1, 1, " "));
  auto p = MakeProgram(root.path);
  p->Load(loaded);
  ASSERT_TRUE(p->SetDiagonal(true));
  p->run.RunHere();
  EXPECT_EQ(p->run.result.verdict, fw::VerdictKind::kPerfect);
  EXPECT_TRUE(fs::exists(loaded)) << "the loaded file keeps its name";
  const std::string renamed = p->folder.renamed_to;
  ASSERT_FALSE(renamed.empty());
  EXPECT_EQ(fs::path(renamed).parent_path(), root.Work());
  EXPECT_EQ(ReadBytes(renamed).substr(0, 2), "p1");
}

// A board without any grid has no cell to solve: no verdict, a message.
TEST(Verdicts, ABoardWithNoGridIsRefused) {
  TempRoot root;
  auto p = MakeProgram(root.path);
  p->folder.no_save = true;
  ASSERT_TRUE(p->SelectLayout(overlap::kFreeLayout));
  p->run.RunHere();
  EXPECT_FALSE(p->run.result.analysed);
  EXPECT_EQ(p->run.result.verdict, fw::VerdictKind::kNone);
  EXPECT_EQ(p->run.result.refusal, overlap::kNoGridMessage);
  EXPECT_EQ(p->solver.texts.Get().errors, std::vector<std::string>{overlap::kNoGridMessage});

  // The command line says it too, and fails.
  const std::string file = (root.path / "empty.txt").string();
  fs::create_directories(root.path);
  p->solver.SyncRules();
  otest::WriteBytes(file, p->solver.PuzzleImage().bytes);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int status = fw::AnalyseMain(overlap::Info(), {"--root", root.path.string(), "--no-save", file});
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 1);
  EXPECT_NE(err.find(file + ": " + overlap::kNoGridMessage), std::string::npos) << err;
  EXPECT_EQ(out.find("かんぺき"), std::string::npos) << out;

  // And the window.
  overlap::Form form(root.path / "window");
  fw::NullCanvas canvas;
  fw::MemoryControls controls;
  form.Attach(canvas, controls);
  form.ListClicked(overlap::kListBox1, overlap::kFreeLayout);
  form.ButtonClicked(overlap::kButton1);
  form.program().run.Wait();
  EXPECT_EQ(controls.messages, std::vector<std::string>{overlap::kNoGridMessage});
}

// The limit box: a text that is no number is said, as the other boxes say
// it; a number out of range ends the run before it starts, as before.
TEST(Limit, TheBoxSaysWhenItHoldsNoNumber) {
  TempRoot root;
  overlap::Form form(root.path);
  fw::NullCanvas canvas;
  fw::MemoryControls controls;
  form.Attach(canvas, controls);
  form.program().Load(otest::CopyFixture(root.path / "in", "x5_unique.txt"));
  form.EditChanged(overlap::kEdit1, "1O0");
  form.ButtonClicked(overlap::kButton1);
  form.program().run.Wait();
  EXPECT_EQ(controls.messages, std::vector<std::string>{"「1O0」は正しい整数値ではありません"});
  EXPECT_FALSE(form.program().run.result.analysed);
  EXPECT_EQ(form.program().folder.written, std::vector<std::string>{}) << "not started at all";

  form.EditChanged(overlap::kEdit1, " 100");
  form.ButtonClicked(overlap::kButton1);
  form.program().run.Wait();
  EXPECT_EQ(controls.messages.size(), 1u);
  EXPECT_TRUE(form.program().run.result.analysed);
}

TEST(Limit, OutsideTheRangeNothingIsAnalysed) {
  TempRoot root;
  for (const char* text : {"10000", "-1", "abc", ""}) {
    auto p = MakeProgram(root.path);
    p->folder.no_save = true;
    p->Load(Fixture("cross_multi.txt"));
    p->solver.model.limit_text = text;
    p->run.RunHere();
    EXPECT_FALSE(p->run.result.analysed) << text;
    EXPECT_EQ(p->run.result.verdict, fw::VerdictKind::kNone) << text;
    EXPECT_FALSE(p->run.Running());
    EXPECT_FALSE(p->run.StopRequested());
  }
  EXPECT_EQ(overlap::ParseLimit("  9999"), 9999);
  EXPECT_EQ(overlap::ParseLimit("0"), 0);
  EXPECT_EQ(overlap::ParseLimit("+5"), 5);
}

TEST(Limit, ThreeSolutionsLeaveTheirDifferencesOpen) {
  TempRoot root;
  auto p = MakeProgram(root.path);
  p->Load(otest::CopyFixture(root.path, "free_multi.txt"));
  const ref::Result want = ref::Count(otest::ToReference(*p), 10);
  p->run.RunHere();
  EXPECT_EQ(p->run.search.solution_count, 3);
  EXPECT_EQ(p->run.search.run_state, 2);
  int open = 0;
  for (int y = 1; y <= 21; ++y)
    for (int x = 1; x <= 21; ++x)
      if (p->solver.GetEngine().Covered(x, y) && want.merged[y][x] == 0) {
        EXPECT_EQ(p->solver.board(x, y, kRoles.solution), 25) << x << "," << y;
        ++open;
      }
  EXPECT_GT(open, 0);
  // The common values are saved as a "仮" puzzle.
  bool provisional = false;
  for (const std::string& f : root.Files()) provisional |= f.find("仮") != std::string::npos;
  EXPECT_TRUE(provisional);
}

TEST(Limit, ZeroStopsAtTheFirstSolution) {
  TempRoot root;
  auto p = MakeProgram(root.path);
  p->folder.no_save = true;
  p->Load(Fixture("free_multi.txt"));
  p->SetLimit(0);
  p->run.RunHere();
  EXPECT_EQ(p->run.search.solution_count, 1);
  EXPECT_EQ(p->run.search.run_state, 0);
  EXPECT_EQ(p->solver.texts.Get().cut_off, "多数解の為打ち切り");
  EXPECT_EQ(p->run.result.verdict, fw::VerdictKind::kBad);
}

TEST(EndOfRun, ALongSolvedRunKeepsItsSolution) {
  for (double step : {0.0, 30.0}) {
    TempRoot root;
    auto p = MakeProgram(root.path, std::make_unique<otest::TickingClock>(step));
    p->Load(otest::CopyFixture(root.path, "windmill_diag.txt"));
    p->run.RunHere();
    EXPECT_EQ(p->run.result.verdict, fw::VerdictKind::kPerfect);
    std::vector<std::string> saved;
    for (const std::string& f : root.Files()) saved.push_back(f);
    EXPECT_TRUE(fs::exists(root.path / "Perfect-windmill_diag.txt"));
    if (step == 0.0) {
      EXPECT_TRUE(saved.empty()) << "a short run saves nothing";
      continue;
    }
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_NE(saved[0].find("仮.txt"), std::string::npos) << saved[0];
    // Its givens are the whole solution.
    auto q = MakeProgram(root.path);
    q->Load((root.Work() / saved[0]).string());
    EXPECT_EQ(q->solver.BoardRows(kRoles.given), p->run.result.board);
  }
}

TEST(MiniAnalysis, TurnsWhatTheRulesFindIntoGivens) {
  TempRoot root;
  auto p = MakeProgram(root.path);
  p->Load(otest::CopyFixture(root.path, "windmill_diag.txt"));  // solved by the rules alone
  const std::vector<std::string> givens = p->solver.BoardRows(kRoles.given);
  p->SetGiven(21, 21, 0);  // an edit: the puzzle is saved first
  ASSERT_TRUE(p->MiniAnalysis());
  EXPECT_EQ(root.Files().size(), 2u);
  EXPECT_EQ(p->solver.BoardRows(kRoles.start), givens) << "the earlier givens";
  auto q = MakeProgram(root.path);
  q->Load(p->solver.last_saved);
  EXPECT_NE(p->solver.last_saved.find("仮.txt"), std::string::npos);
  q->solver.SyncRules();
  EXPECT_TRUE(q->solver.GetEngine().Complete(kRoles.given)) << "every covered cell is filled";
  EXPECT_TRUE(q->solver.GetEngine().RulesHold(kRoles.given, kRoles.given));
}

TEST(MiniAnalysis, StaleFlagsNeverWriteWrongDigits) {
  TempRoot root;
  auto p = MakeProgram(root.path);
  p->folder.no_save = true;
  p->Load(Fixture("windmill_diag.txt"));
  const ref::Result want = ref::Count(otest::ToReference(*p), 2);
  ASSERT_EQ(want.count, 1);
  // Flags left behind (as after a stopped run) that exclude the true digit of
  // an empty cell and all but one other.
  for (int y = 1; y <= 21; ++y)
    for (int x = 1; x <= 21; ++x)
      if (p->solver.GetEngine().Covered(x, y) && p->solver.board(x, y, kRoles.given) == 0) {
        for (int d = 1; d <= 9; ++d) p->solver.board(x, y, d) = 1;
        p->solver.board(x, y, want.merged[y][x] % 9 + 1) = 0;
      }
  ASSERT_TRUE(p->MiniAnalysis());
  for (int y = 1; y <= 21; ++y)
    for (int x = 1; x <= 21; ++x) {
      const int v = p->solver.board(x, y, kRoles.given);
      if (v != 0) {
        EXPECT_EQ(v, want.merged[y][x]) << x << "," << y;
      }
    }
}

TEST(MiniAnalysis, ARuleThatCannotAdvanceSavesTheSameGivens) {
  TempRoot root;
  auto p = MakeProgram(root.path);
  p->SelectLayout(0);
  p->SetGiven(1, 1, 5);
  p->run.edited_flag = 0;
  ASSERT_TRUE(p->MiniAnalysis());
  EXPECT_EQ(root.Files(), (std::set<std::string>{"(0)５重Ｘ5++仮.txt"}));
}

// Snapshots written by the first, plain form of the engine, kept as
// fixtures: the search takes the same path and leaves the same planes, band
// marks included.
TEST(Snapshots, StopPointsMatchTheRecordedFiles) {
  struct Stop {
    const char* puzzle;
    int step;  // the TrialStep at whose start "中断" is pressed
  };
  const bool write = std::getenv("OVERLAP_WRITE_GOLDEN") != nullptr;
  int k = 0;
  for (const Stop s : {Stop{"cross_multi.txt", 4}, Stop{"free_unique.txt", 30}, Stop{"free_unique.txt", 120},
                       Stop{"made_freed.txt", 12}, Stop{"x5_unique.txt", 250}}) {
    TempRoot root;
    auto p = MakeProgram(root.path);
    p->Load(otest::CopyFixture(root.path, s.puzzle));
    p->run.search.classic = true;  // the files hold the step-by-step search's planes
    int steps = 0;
    p->solver.before_trial_step = [&] {
      if (++steps == s.step) p->Stop();
    };
    p->run.RunHere();
    ASSERT_TRUE(p->run.result.stopped) << s.puzzle << " " << s.step;
    const std::string bytes = ReadBytes(p->run.Folder().written.back());
    const std::string golden = Fixture("snapshot_" + std::to_string(++k) + ".txt");
    if (write) {
      otest::WriteBytes(golden, bytes);
    }
    EXPECT_EQ(bytes, ReadBytes(golden)) << s.puzzle << " " << s.step;
  }
}

TEST(Model, ShiftLeftMovesTheRightGridsOfTheX) {
  TempRoot root;
  auto p = MakeProgram(root.path);
  p->SetGiven(13, 1, 5);   // top-right grid
  p->SetGiven(21, 21, 7);  // bottom-right grid
  p->SetGiven(11, 11, 3);  // centre grid's middle bands
  p->SetGiven(4, 11, 2);   // between the left grids: untouched
  p->solver.board(2, 2, kRoles.solution) = 9;
  ASSERT_TRUE(p->ShiftLeft());
  auto g = [&](int x, int y) { return p->solver.board(x, y, kRoles.given); };
  EXPECT_EQ(g(1, 1), 5);
  EXPECT_EQ(p->solver.board(1, 1, kRoles.work), 5);
  EXPECT_EQ(g(9, 21), 7);
  EXPECT_EQ(g(13, 1), 0);
  EXPECT_EQ(g(21, 21), 0);
  EXPECT_EQ(g(11, 11), 0);
  EXPECT_EQ(g(4, 11), 2);
  EXPECT_EQ(p->solver.board(2, 2, kRoles.solution), 0);
  // Any other layout only clears the analysis planes.
  p->SelectLayout(3);
  p->SetGiven(13, 1, 6);
  ASSERT_TRUE(p->ShiftLeft());
  EXPECT_EQ(g(13, 1), 6);
}

TEST(Worker, RefusesChangesWhileRunningStopsAndResumes) {
  TempRoot root;
  auto p = MakeProgram(root.path);
  p->Load(otest::CopyFixture(root.path, "free_unique.txt"));  // well over 100 TrialSteps
  p->run.search.classic = true;
  std::atomic<bool> checked{false};
  std::atomic<int> steps{0};
  // The worker waits at its first TrialStep until the checks below are done.
  p->solver.before_trial_step = [&] {
    if (steps.fetch_add(1) == 0)
      while (!checked.load()) std::this_thread::yield();
  };
  ASSERT_TRUE(p->Analyse());
  EXPECT_FALSE(p->Analyse()) << "one run at a time";
  EXPECT_FALSE(p->SelectLayout(3));
  EXPECT_FALSE(p->SetDiagonal(true));
  EXPECT_FALSE(p->SetGiven(1, 1, 1));
  EXPECT_FALSE(p->MiniAnalysis());
  EXPECT_FALSE(p->Save());
  EXPECT_THROW(p->Load(otest::Fixture("x5_unique.txt")), fw::FileError);
  checked = true;
  while (steps.load() < 20 && p->run.Running()) std::this_thread::yield();
  p->Stop();
  p->run.Wait();
  EXPECT_FALSE(p->run.Running());
  ASSERT_TRUE(p->run.result.stopped);
  EXPECT_EQ(p->solver.model.layout, overlap::kFreeLayout);

  auto q = MakeProgram(root.path);
  q->Load(p->run.Folder().written.back());
  q->folder.no_save = true;
  ASSERT_TRUE(q->Analyse());
  q->run.Wait();
  EXPECT_EQ(q->run.result.verdict, fw::VerdictKind::kTrialPerfect);
  EXPECT_EQ(q->run.search.solution_count, 1);
}

}  // namespace
