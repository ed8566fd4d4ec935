// Whole analyses of generated killer puzzles (fixtures/killer_*.txt, made by
// tools/killer_to_puzzle.py from sgt-puzzles' solo) and of puzzles derived
// from them, checked against the brute-force counter.
#include <gtest/gtest.h>

#include <set>

#include "cage_test_util.h"
#include "framework/command_line.h"

namespace {

using cage::FillOrder;
using cage_test::BruteForce;
using cage_test::Count;
using cage_test::Plain;
using cage_test::TempRoot;
namespace fs = std::filesystem;

const char* const kKillers[] = {"killer_t01.txt", "killer_i01.txt", "killer_i03.txt", "killer_a01.txt",
                                "killer_a03.txt", "killer_e03.txt", "killer_e05.txt", "killer_u02.txt",
                                "killer_u05.txt", "killer_u06.txt", "killer_hard.txt"};

// Analyses `p` with `order` as the window would after clicking it in.
struct Analysis {
  int solutions;
  bool cut_off;
  fw::VerdictKind verdict;
  std::vector<std::string> board;
};
Analysis Analyse(const Plain& p, FillOrder order, bool classic = false) {
  const TempRoot root("analyse");
  cage::CageProgram program(root.Path());
  program.folder.no_save = true;
  program.run.search.classic = classic;
  cage_test::ToModel(p, program.model);
  program.model.ChooseFillOrder(order);
  program.run.RunHere();
  return {program.run.search.solution_count, program.run.result.cut_off, program.run.result.verdict,
          program.run.result.board};
}

FillOrder OrderAt(int k) { return cage::InfoAt(k).order; }

// Cells of the listed cages become cells of no cage.
Plain WithoutCages(Plain p, std::set<int> cages) {
  for (int& c : p.cage)
    if (cages.count(c)) c = 0;
  for (int c : cages) p.sum[c] = 0;
  return p;
}

class GeneratedPuzzle : public ::testing::TestWithParam<const char*> {};

TEST_P(GeneratedPuzzle, HasItsOneSolutionInEveryOrder) {
  const char* name = GetParam();
  const Plain p = cage_test::LoadFixture(name);
  const Count truth = BruteForce(p, 2);
  ASSERT_EQ(truth.solutions, 1) << name;
  for (int k = 0; k < 2 * cage::kFillOrders; ++k) {
    const bool classic = k >= cage::kFillOrders;
    const std::string where =
        std::string(name) + " " + cage::InfoAt(k % cage::kFillOrders).caption + (classic ? " classic" : "");
    const Analysis a = Analyse(p, OrderAt(k % cage::kFillOrders), classic);
    EXPECT_LE(a.solutions, 1) << where;
    EXPECT_NE(a.verdict, fw::VerdictKind::kBad) << where;
    EXPECT_EQ(a.board, truth.first) << where;
  }
}

INSTANTIATE_TEST_SUITE_P(Killer, GeneratedPuzzle, ::testing::ValuesIn(kKillers),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           return name.substr(7, name.size() - 11);  // "killer_XXX.txt"
                         });

// Puzzles with several solutions, or none, made from the generated ones.
struct Derived {
  std::string what;
  Plain puzzle;
};

// Cages of t01 with cells in boxes 4 and 8; in boxes 5 and 8.
const std::set<int> kT01Boxes48 = {9, 10, 14, 18, 21, 26, 27, 30, 31, 35, 36, 38};
const std::set<int> kT01Boxes58 = {14, 15, 16, 22, 23, 27, 30, 31, 35, 36, 38};

constexpr int kDerivedCount = 10;
std::vector<Derived> DerivedPuzzles() {
  std::vector<Derived> out;
  const Plain t01 = cage_test::LoadFixture("killer_t01.txt");
  const Plain u02 = cage_test::LoadFixture("killer_u02.txt");
  const Plain a01 = cage_test::LoadFixture("killer_a01.txt");
  const Count t01_truth = BruteForce(t01, 2);
  out.push_back({"t01 without cages 14 and 15", WithoutCages(t01, {14, 15})});
  out.push_back({"t01 without the cages of box 5", WithoutCages(t01, {14, 15, 16, 22, 23, 27})});
  out.push_back({"a01 without the cages of box 5", WithoutCages(a01, {15, 16, 22, 23, 27, 28})});
  out.push_back({"t01 without the cages of boxes 4 and 8", WithoutCages(t01, kT01Boxes48)});
  out.push_back({"t01 without the cages of boxes 5 and 8", WithoutCages(t01, kT01Boxes58)});
  {
    // Givens put back where the cages were taken away.
    Plain p = WithoutCages(t01, kT01Boxes48);
    for (int i : {27, 37, 67}) p.given[i] = t01_truth.first[i / 9][i % 9] - '0';
    out.push_back({"t01 without the cages of boxes 4 and 8, three givens", p});
  }
  {
    // Two cages merged: their sum, all their digits different.
    Plain p = u02;
    const int a = p.cage[0], b = p.cage[1] != a ? p.cage[1] : p.cage[9];
    for (int& c : p.cage)
      if (c == b) c = a;
    p.sum[a] += p.sum[b];
    p.sum[b] = 0;
    out.push_back({"u02 with two cages merged", p});
  }
  {
    // A merge that puts one digit twice into the new cage leaves nothing.
    Plain p = t01;
    int a = 0, b = 0;
    for (int i = 0; i < 81 && !b; ++i)
      for (int j = i + 1; j < 81 && !b; ++j)
        if (p.cage[i] != p.cage[j] && t01_truth.first[i / 9][i % 9] == t01_truth.first[j / 9][j % 9] &&
            i / 27 == j / 27 && (i % 9) / 3 != (j % 9) / 3) {
          a = p.cage[i];
          b = p.cage[j];
        }
    for (int& c : p.cage)
      if (c == b) c = a;
    p.sum[a] += p.sum[b];
    p.sum[b] = 0;
    out.push_back({"t01 with two cages merged over a repeated digit", p});
  }
  {
    // A full grid less four cells whose two digits can swap (two boxes),
    // with a cage over two opposite corners that takes the sum of the two
    // digits: either filling puts one digit twice into the cage. The last
    // guess fails on a full board.
    const Plain i01 = cage_test::LoadFixture("killer_i01.txt");
    const Count i01_truth = BruteForce(i01, 2);
    auto g = [&](int x, int y) { return i01_truth.first[y][x] - '0'; };
    Plain p;
    for (int y1 = 0; y1 < 9 && !p.sum[1]; ++y1)
      for (int y2 = y1 + 1; y2 < 9 && !p.sum[1]; ++y2)
        for (int x1 = 0; x1 < 9 && !p.sum[1]; ++x1)
          for (int x2 = x1 + 1; x2 < 9 && !p.sum[1]; ++x2) {
            const int a = g(x1, y1), b = g(x2, y1);
            if (g(x1, y2) != b || g(x2, y2) != a || std::max(a, b) != 9) continue;
            if ((y1 / 3 == y2 / 3) == (x1 / 3 == x2 / 3)) continue;  // not two boxes
            for (int i = 0; i < 81; ++i) p.given[i] = g(i % 9, i / 9);
            for (int i : {y1 * 9 + x1, y1 * 9 + x2, y2 * 9 + x1, y2 * 9 + x2}) p.given[i] = 0;
            p.cage[y1 * 9 + x1] = p.cage[y2 * 9 + x2] = 1;
            p.sum[1] = a + b;
          }
    out.push_back({"i01 less a 9-rectangle, its corners caged", p});
  }
  {
    // A given that contradicts a one-cell cage: no solution, whatever the
    // rest of the board allows.
    Plain p;
    p.cage[0] = 1;
    p.sum[1] = 7;
    p.given[0] = 5;
    out.push_back({"one-cell cage of 7 holding a given 5", p});
  }
  return out;
}

class DerivedPuzzle : public ::testing::TestWithParam<int> {
 public:
  static const std::vector<Derived>& All() {
    static const std::vector<Derived> all = DerivedPuzzles();
    return all;
  }
};

TEST_P(DerivedPuzzle, MatchesTheBruteForceCountInEveryOrder) {
  ASSERT_EQ(All().size(), static_cast<size_t>(kDerivedCount));
  const Derived& d = All()[GetParam()];
  const Count truth = BruteForce(d.puzzle, 150);
  for (int k = 0; k < 2 * cage::kFillOrders; ++k) {
    // Both searches in every fill order.
    const bool classic = k >= cage::kFillOrders;
    const Analysis a = Analyse(d.puzzle, OrderAt(k % cage::kFillOrders), classic);
    const std::string where = d.what + " (" + std::to_string(truth.solutions) + "), " +
                              cage::InfoAt(k % cage::kFillOrders).caption + (classic ? " classic" : "");
    if (truth.solutions >= cage::kGiveUpAt) {
      EXPECT_EQ(a.solutions, cage::kGiveUpAt) << where;
      EXPECT_TRUE(a.cut_off) << where;
      EXPECT_EQ(a.verdict, fw::VerdictKind::kBad) << where;
      continue;
    }
    EXPECT_FALSE(a.cut_off) << where;
    EXPECT_EQ(a.solutions, truth.solutions) << where;
    if (truth.solutions > 0) {
      EXPECT_EQ(a.board, truth.common) << where;
    }
    EXPECT_EQ(a.verdict, truth.solutions == 1 ? fw::VerdictKind::kTrialPerfect : fw::VerdictKind::kBad) << where;
  }
}

INSTANTIATE_TEST_SUITE_P(Killer, DerivedPuzzle, ::testing::Range(0, kDerivedCount));

TEST(Killer, FullyGivenBoardsAreJudgedByEveryRule) {
  const Plain t01 = cage_test::LoadFixture("killer_t01.txt");
  const Count truth = BruteForce(t01, 2);
  Plain full = t01;
  for (int i = 0; i < 81; ++i) full.given[i] = truth.first[i / 9][i % 9] - '0';
  Plain wrong_sum = full;
  wrong_sum.sum[wrong_sum.cage[40]] += 9;
  Plain latin;  // no cages; rows and columns right, boxes wrong
  for (int i = 0; i < 81; ++i) latin.given[i] = 1 + (i % 9 + i / 9) % 9;
  struct Case {
    const char* what;
    const Plain* p;
    fw::VerdictKind verdict;
  };
  for (const Case& c : {Case{"the solution", &full, fw::VerdictKind::kPerfect},
                        Case{"a cage sum off", &wrong_sum, fw::VerdictKind::kBad},
                        Case{"boxes broken", &latin, fw::VerdictKind::kBad}}) {
    const TempRoot root("full");
    cage::CageProgram program(root.Path());
    cage_test::ToModel(*c.p, program.model);
    program.run.edited_flag = 1;  // as the clicks that put it in leave it
    program.run.RunHere();
    EXPECT_EQ(program.run.result.verdict, c.verdict) << c.what;
    EXPECT_EQ(program.run.search.solution_count, 0) << c.what;
    // The edited puzzle was saved first; only a sound one is renamed.
    const std::vector<std::string> files = root.Files();
    ASSERT_GE(files.size(), 1u) << c.what;
    EXPECT_EQ(files[0].rfind("Perfect-", 0) == 0, c.verdict == fw::VerdictKind::kPerfect) << c.what;
  }
}

TEST(Killer, TooManySolutionsStopAtNinetyNine) {
  const TempRoot root("many");
  cage::CageProgram program(root.Path());
  program.model.ClearAll();
  program.run.edited_flag = 1;
  program.run.RunHere();  // an empty board, no cages
  EXPECT_EQ(program.run.search.solution_count, 99);
  EXPECT_TRUE(program.run.result.cut_off);
  EXPECT_EQ(program.run.result.verdict, fw::VerdictKind::kBad);
  EXPECT_EQ(program.model.Label(4), "多数解の為打ち切り");
  EXPECT_EQ(program.model.Label(3), "仮定数" + std::to_string(program.model.stack.Figure(10, true)));
  EXPECT_EQ(program.model.Label(3).size(), std::string("仮定数").size() + 4);
  // Abandoned: no "仮" file; the puzzle file saved at the start is all.
  EXPECT_EQ(root.Files().size(), 1u);
  // The board keeps the values the solutions found share.
  EXPECT_EQ(program.model.BoardRows(cage::kWorkPlane), program.run.result.board);
  EXPECT_NE(program.run.result.board, std::vector<std::string>(9, std::string(9, ' ')));
}

// Stops a run after `steps` trial steps and resumes it from its snapshot.
struct StoppedAndResumed {
  bool stopped;
  int solutions;
  fw::VerdictKind verdict;
  std::vector<std::string> board;
  Plain after;  // the puzzle the model holds once the resumed run is over
  int typed_sum;  // the selected cage's sum as the editor holds it then
};
StoppedAndResumed StopAndResume(const Plain& p, FillOrder order, int steps) {
  const TempRoot root("resume");
  std::string snapshot;
  bool stopped = false;
  {
    cage::CageProgram first(root.Path());
    cage_test::ToModel(p, first.model);
    first.model.ChooseFillOrder(order);
    int n = 0;
    first.model.on_trial_step = [&] {
      if (++n == steps) first.run.Stop();
    };
    first.run.RunHere();
    stopped = first.run.result.stopped;
    for (const std::string& w : first.folder.written)
      if (fw::IsSnapshotPath(w)) snapshot = w;
  }
  if (!stopped) return {false, 0, fw::VerdictKind::kNone, {}, {}, 0};
  cage::CageProgram second(root.Path());
  second.folder.no_save = true;
  second.Load(snapshot);
  second.run.RunHere();
  second.model.RecountCages();  // what the next palette redraw does
  return {true, second.run.search.solution_count, second.run.result.verdict, second.run.result.board,
          cage_test::FromModel(second.model), second.model.sum_entry};
}

TEST(Killer, StopAndResumeEndsAsOneRun) {
  const Plain unique = cage_test::LoadFixture("killer_u05.txt");
  const Plain many = WithoutCages(cage_test::LoadFixture("killer_t01.txt"), kT01Boxes48);
  struct Case {
    const char* what;
    const Plain* p;
    FillOrder order;
  };
  for (const Case& c : {Case{"unique", &unique, FillOrder::kSpecial}, Case{"unique", &unique, FillOrder::kTopRight},
                        Case{"64 solutions", &many, FillOrder::kSpecialFine}}) {
    const Analysis whole = Analyse(*c.p, c.order);
    for (int steps : {1, 3, 20, 100}) {
      const StoppedAndResumed r = StopAndResume(*c.p, c.order, steps);
      if (!r.stopped) continue;  // the run was over before that step
      EXPECT_EQ(r.solutions, whole.solutions) << c.what << " " << steps;
      EXPECT_EQ(r.verdict, whole.verdict) << c.what << " " << steps;
      EXPECT_EQ(r.board, whole.board) << c.what << " " << steps;
      // The cage figures are the entered ones again, not the missing sums
      // the snapshot was taken with.
      EXPECT_EQ(r.after.sum, c.p->sum) << c.what << " " << steps;
      EXPECT_EQ(r.typed_sum, c.p->sum[1]) << c.what << " " << steps;
    }
  }
}

// The command line, as a user runs it.
std::string AnalyseCommand(const std::vector<std::string>& args, int* status) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  *status = fw::AnalyseMain(cage::Info(), args);
  testing::internal::GetCapturedStderr();
  return testing::internal::GetCapturedStdout();
}

std::string JsonBoard(const std::vector<std::string>& rows) {
  std::string out = "\"board\":[";
  for (size_t k = 0; k < rows.size(); ++k) out += (k ? ",\"" : "\"") + rows[k] + "\"";
  return out + "]";
}

TEST(CommandLine, JsonWithEveryOrder) {
  const TempRoot root("cli");
  const std::string file = cage_test::FixturePath("killer_e05.txt");
  const Count truth = BruteForce(cage_test::LoadFixture("killer_e05.txt"), 2);
  for (const char* code : {"4", "7", "5", "6", " ", "1", "2", "3"}) {
    int status = -1;
    const std::string out =
        AnalyseCommand({"--root", root.Path().string(), "--json", "--no-save", "--order", code, file}, &status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(out.find("\"verdict\":\"仮定法で完璧\",\"solutions\":1,\"cut_off\":false"), std::string::npos) << code << out;
    EXPECT_NE(out.find(JsonBoard(truth.first)), std::string::npos) << code << out;
  }
  EXPECT_TRUE(root.Files().empty()) << "--no-save writes nothing";
  int status = -1;
  AnalyseCommand({"--order", "8", file}, &status);
  EXPECT_EQ(status, 2);
}

TEST(CommandLine, TimeLimitStopsAndTheSnapshotResumes) {
  const TempRoot root("cli_resume");
  // Save a puzzle with several solutions into the work folder.
  const Plain many = WithoutCages(cage_test::LoadFixture("killer_t01.txt"), {14, 15, 16, 22, 23, 27});
  const Count truth = BruteForce(many, 150);
  std::string puzzle;
  {
    cage::CageProgram program(root.Path());
    cage_test::ToModel(many, program.model);
    puzzle = program.run.SavePuzzle();
  }
  int status = -1;
  // Stopped in the step-by-step search, resumed in the candidate search (which
  // solves this puzzle without a stop to take).
  std::string out = AnalyseCommand(
      {"--root", root.Path().string(), "--json", "--search", "classic", "--time-limit", "0", puzzle}, &status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(out.find("\"stopped\":true"), std::string::npos) << out;
  const size_t at = out.find("Break-v104-");
  ASSERT_NE(at, std::string::npos) << out;
  const size_t begin = out.rfind('"', at) + 1;
  const std::string snapshot = out.substr(begin, out.find('"', at) - begin);
  EXPECT_TRUE(fs::exists(snapshot)) << snapshot;

  out = AnalyseCommand({"--root", root.Path().string(), "--json", snapshot}, &status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(out.find("\"solutions\":" + std::to_string(truth.solutions) + ",\"cut_off\":false,\"stopped\":false"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find(JsonBoard(truth.common)), std::string::npos) << out;
  // Several solutions: the common values are saved as a "仮" puzzle.
  EXPECT_NE(out.find("仮.txt"), std::string::npos) << out;
}

// Puzzles saved and analysed in one second get names made from the same
// date and time: each run's snapshot or "仮" file is still a file of its own.
TEST(CommandLine, RunsInOneSecondKeepEveryFile) {
  const TempRoot root("cli_names");
  const Plain t01 = cage_test::LoadFixture("killer_t01.txt");
  const Plain a01 = cage_test::LoadFixture("killer_a01.txt");
  const Plain puzzles[] = {WithoutCages(t01, {14, 15}), WithoutCages(t01, {14, 15, 16, 22, 23, 27}),
                           WithoutCages(a01, {15, 16, 22, 23, 27, 28})};
  std::vector<std::string> files;
  int k = 0;
  for (const Plain& p : puzzles) {
    cage::CageProgram program(root.Path() / ("in" + std::to_string(++k)));
    cage_test::ToModel(p, program.model);
    files.push_back(program.run.SavePuzzle());
  }
  for (const bool stop : {true, false}) {
    std::vector<std::string> args = {"--root", root.Path().string(), "--json"};
    // The step-by-step search stops after its first step; the candidate
    // search solves these without a stop to take.
    if (stop) args.insert(args.end(), {"--search", "classic", "--time-limit", "0"});
    args.insert(args.end(), files.begin(), files.end());
    int status = -1;
    const std::string out = AnalyseCommand(args, &status);
    EXPECT_EQ(status, 0);
    std::set<std::string> written;
    for (size_t b = 0; (b = out.find("\"written\":[\"", b)) != std::string::npos;) {
      b += 12;
      const std::string path = out.substr(b, out.find('"', b) - b);
      EXPECT_EQ(fw::IsSnapshotPath(path), stop) << path;
      EXPECT_EQ(path.find("仮") != std::string::npos, !stop) << path;
      EXPECT_TRUE(fs::exists(path)) << path;
      written.insert(path);
    }
    EXPECT_EQ(written.size(), 3u) << "stop=" << stop << "\n" << out;
    for (const std::string& f : written) fs::remove(f);
  }
}

}  // namespace
