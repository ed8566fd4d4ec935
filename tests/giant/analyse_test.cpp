// The analysis end to end: `analyse --json` against the independent counter
// of oracle.h on lattices, free layouts, colour groups, diagonals and a field
// wider than 100 columns; stop and resume against one run; a stop during the
// first deduction.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <thread>
#include <filesystem>
#include <fstream>

#include "framework/files.h"
#include "giant/program.h"
#include "tests/giant/oracle.h"
#include "tests/test_folders.h"

namespace {

namespace fs = std::filesystem;
using giant_oracle::Puzzle;

struct Analysed {
  // Stays -1 when the output has no count, as when the command cannot run.
  int solutions = -1;
  std::vector<std::string> board;
  std::string line;
};

// The program's answer for `file`, as its command line prints it.
Analysed AnalyseJson(const fs::path& root, const std::string& file, const std::string& options) {
  // Paths go in single quotes for the shell; --no-save keeps the analysis from writing files.
  const std::string command = std::string(GIANT_PROGRAM) + " analyse --root '" + root.string() +
                              "' --no-save --json " + options + " '" + file + "'";
  Analysed a;
  FILE* out = popen(command.c_str(), "r");
  if (!out) return a;
  char buffer[4096];
  while (fgets(buffer, sizeof buffer, out)) a.line += buffer;
  pclose(out);
  const size_t s = a.line.find("\"solutions\":");
  // 12 is the length of "solutions": with its quotes and colon, so atoi starts at the number.
  if (s != std::string::npos) a.solutions = std::atoi(a.line.c_str() + s + 12);
  size_t p = a.line.find("\"board\":[");
  if (p == std::string::npos) return a;
  // 9 skips "board":[ with its quotes, landing on the first row's opening quote.
  p += 9;
  // Rows are read while a quote follows; the ']' after the last row ends the loop, and a comma
  // between rows is skipped.
  while (p < a.line.size() && a.line[p] == '"') {
    const size_t end = a.line.find('"', p + 1);
    a.board.push_back(a.line.substr(p + 1, end - p - 1));
    p = end + 1;
    if (a.line[p] == ',') ++p;
  }
  return a;
}

// The oracle's common values as the rows the program prints.
std::vector<std::string> Rows(const Puzzle& z, const std::map<std::pair<int, int>, int>& common) {
  // Cells missing from `common` stay blank; common cells are keyed by 1-based (x, y).
  std::vector<std::string> rows(z.h, std::string(z.w, ' '));
  for (const auto& [cell, v] : common) rows[cell.second - 1][cell.first - 1] = static_cast<char>('0' + v);
  return rows;
}

class GiantAnalyse : public ::testing::Test {
 protected:
  // Each test gets a fresh root, removed afterwards.
  void SetUp() override { root = test_folders::Fresh("giant_analyse"); }
  void TearDown() override { fs::remove_all(root); }
  std::string Write(const std::string& name, const Puzzle& z) {
    fs::create_directories(root / "in");
    const std::string path = (root / "in" / name).string();
    // Binary mode keeps the bytes exactly as Puzzle::Bytes gives them.
    std::ofstream(path, std::ios::binary) << z.Bytes();
    return path;
  }
  fs::path root;
};

// Sets only size, start cells and the diagonal flag; MakePuzzle fills in the rest.
Puzzle Frame(int w, int h, std::set<std::pair<int, int>> starts, bool diagonal = false) {
  Puzzle z;
  z.w = w;
  z.h = h;
  z.starts = std::move(starts);
  z.diagonal = diagonal;
  return z;
}

TEST_F(GiantAnalyse, JsonAgreesWithAnIndependentCount) {
  struct Case {
    const char* name;
    Puzzle frame;
    unsigned seed;
    double keep;
    int colours;
  };
  const Case cases[] = {
      {"x21", Frame(21, 21, giant_oracle::XLattice(21, 21)), 1, 0.5, 0},
      {"x21-colours", Frame(21, 21, giant_oracle::XLattice(21, 21)), 2, 0.5, 6},
      {"x33-diagonal", Frame(33, 33, giant_oracle::XLattice(33, 33), true), 3, 0.4, 0},
      {"free27x24", Frame(27, 24, {{1, 1}, {3, 2}, {5, 1}, {2, 4}}), 4, 0.4, 3},
      {"free-diagonal-colours", Frame(30, 30, {{1, 1}, {4, 4}, {7, 1}, {1, 7}}, true), 5, 0.3, 4},
      {"wide105", Frame(105, 21, {{1, 1}, {31, 1}, {33, 3}, {29, 4}}), 6, 0.4, 5},
      {"wide141-colours", Frame(141, 12, {{45, 1}, {40, 2}, {1, 1}}, true), 7, 0.4, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Puzzle z = giant_oracle::MakePuzzle(c.frame, c.seed, c.keep, c.colours);
    std::map<std::pair<int, int>, int> common;
    // Counter gives the count, up to 1000, and the values that all solutions share.
    const int count = giant_oracle::Counter(z).Count(1000, &common);
    // A count of 1 to 999 means the puzzle has a solution and the program's --limit 1000 is never
    // reached, so the two counts are both complete.
    ASSERT_GE(count, 1);
    ASSERT_LT(count, 1000);
    const std::string path = Write(std::string(c.name) + ".txt", z);
    // Both search engines must give the same count and board.
    for (const char* search : {"--search fast", "--search classic"}) {
      SCOPED_TRACE(search);
      const Analysed a = AnalyseJson(root, path, std::string("--limit 1000 ") + search);
      EXPECT_EQ(a.solutions, count) << a.line.substr(0, 300);
      EXPECT_EQ(a.board, Rows(z, common));
      // A count of exactly one expects the first verdict text; any other count expects the second.
      EXPECT_NE(a.line.find(count == 1 ? "仮定法で完璧" : "ばっど"), std::string::npos) << a.line.substr(0, 200);
    }
  }
}

TEST_F(GiantAnalyse, NoSolutionWhenAColourRepeatsAGivenDigit) {
  Puzzle z = giant_oracle::MakePuzzle(Frame(21, 21, giant_oracle::XLattice(21, 21)), 8, 0.3, 1);
  // Two members of colour 1 made to hold the same given digit.
  std::vector<std::pair<int, int>> members;
  // The first two coloured cells get the same given 4, and the oracle must then find no solution.
  for (const auto& [cell, c] : z.colours) members.push_back(cell);
  z.givens[members[0]] = 4;
  z.givens[members[1]] = 4;
  ASSERT_EQ(giant_oracle::Counter(z).Count(10), 0);
  const std::string path = Write("clash.txt", z);
  for (const char* search : {"--search fast", "--search classic"}) {
    const Analysed a = AnalyseJson(root, path, search);
    EXPECT_EQ(a.solutions, 0) << search;
    EXPECT_NE(a.line.find("ばっど"), std::string::npos);
  }
}

// Runs `path` in one go, and again stopped after `stop_after` trials and
// resumed from its snapshot; both must end alike.
void StopAndResume(const fs::path& root, const std::string& path, bool classic, int stop_after) {
  // A reference run from start to end that saves nothing.
  giant::Program once(root / "once");
  once.folder.no_save = true;
  once.run.search.classic = classic;
  once.Load(path);
  once.run.RunHere();
  ASSERT_TRUE(once.run.result.analysed);

  giant::Program first(root / "twice");
  first.run.search.classic = classic;
  first.Load(path);
  int trials = 0;
  // The hook runs before each trial step and asks the run to stop at the stop_after-th.
  first.solver.before_trial_step = [&] {
    if (++trials == stop_after) first.run.Stop();
  };
  first.run.RunHere();
  ASSERT_TRUE(first.run.result.stopped);
  // The last written file is the snapshot to resume from.
  ASSERT_FALSE(first.folder.written.empty());
  const std::string snapshot = first.folder.written.back();
  ASSERT_TRUE(fw::IsSnapshotPath(snapshot)) << snapshot;

  // A new program on the same root loads the snapshot with the same engine.
  giant::Program second(root / "twice");
  second.run.search.classic = classic;
  second.Load(snapshot);
  second.run.RunHere();
  EXPECT_FALSE(second.run.result.stopped);
  // Count, merged board and verdict must match the uninterrupted run.
  EXPECT_EQ(second.run.search.solution_count, once.run.search.solution_count);
  EXPECT_EQ(second.run.result.board, once.run.result.board);
  EXPECT_EQ(second.run.result.verdict, once.run.result.verdict);
}

TEST_F(GiantAnalyse, StopAndResumeIsOneRun) {
  const Puzzle lattice = giant_oracle::MakePuzzle(Frame(33, 33, giant_oracle::XLattice(33, 33)), 21, 0.5, 4);
  const Puzzle wide = giant_oracle::MakePuzzle(Frame(108, 18, {{34, 1}, {32, 2}, {1, 3}}), 22, 0.3, 2);
  for (const Puzzle* z : {&lattice, &wide}) {
    const int count = giant_oracle::Counter(*z).Count(100);
    ASSERT_GT(count, 1) << "a search with several solutions to stop in";
    const std::string path = Write("resume" + std::to_string(z->w) + ".txt", *z);
    for (bool classic : {false, true}) {
      SCOPED_TRACE(std::to_string(z->w) + (classic ? " classic" : " fast"));
      // Each puzzle and engine gets its own root, so their snapshots never meet.
      StopAndResume(root / (std::to_string(z->w) + (classic ? "c" : "f")), path, classic, 2);
    }
  }
}

// The window's display as far as a test needs it: the cycles it was shown.
class CycleStop : public overlap::RunDisplay, public giant::GiantDisplay {
 public:
  explicit CycleStop(fw::AnalysisRun& run) : run_(run) {}
  // Each cycle's start is recorded and asks for a stop, so the first deduction must end at its
  // first cycle.
  void CycleStarted(int cycle) override {
    cycles.push_back(cycle);
    run_.Stop();
  }
  std::vector<int> cycles;

 private:
  fw::AnalysisRun& run_;
};

TEST_F(GiantAnalyse, AStopDuringTheFirstDeductionEndsItBetweenCycles) {
  // A lattice with no givens at all.
  const Puzzle z = Frame(141, 141, giant_oracle::XLattice(141, 141));
  const std::string path = Write("empty141.txt", z);
  giant::Program p(root);
  CycleStop display(p.run);
  p.solver.SetDisplay(&display, &display);
  p.Load(path);
  int trials = 0;
  p.solver.before_trial_step = [&] { ++trials; };
  p.run.RunHere();
  EXPECT_TRUE(p.run.result.stopped);
  EXPECT_EQ(display.cycles, std::vector<int>{1}) << "the pass ended at its first cycle's start";
  // No trial step ran, so no snapshot is written.
  EXPECT_EQ(trials, 0);
  EXPECT_TRUE(p.folder.written.empty()) << "no snapshot: no search to resume";
  EXPECT_FALSE(p.run.Running());
  // `display` is destroyed before `p`, so the solver is detached from it first and holds no
  // pointer to a destroyed object.
  p.solver.SetDisplay(nullptr, nullptr);
}

// A stop pressed with no run is kept for the next run: its first deduction
// goes to its end, and the run stops after its first trial with a snapshot.
TEST_F(GiantAnalyse, AStopPressedBeforeARunStopsItAfterItsFirstTrial) {
  const Puzzle z = giant_oracle::MakePuzzle(Frame(33, 33, giant_oracle::XLattice(33, 33)), 21, 0.5, 4);
  const std::string path = Write("early.txt", z);
  giant::Program p(root);
  p.Load(path);
  int trials = 0;
  p.solver.before_trial_step = [&] { ++trials; };
  // Stop is pressed with no run under way; the test expects it to take effect after the first
  // trial step of the next run.
  p.Stop();
  p.run.RunHere();
  EXPECT_TRUE(p.run.result.stopped);
  EXPECT_EQ(trials, 1);
  ASSERT_EQ(p.folder.written.size(), 1u);
  EXPECT_TRUE(fw::IsSnapshotPath(p.folder.written[0])) << p.folder.written[0];
  EXPECT_FALSE(p.run.StopRequested()) << "the end of the run sets it again";
}

}  // namespace

namespace {

TEST_F(GiantAnalyse, CommandsThatChangeThePuzzleAreRefusedDuringARun) {
  const Puzzle z = giant_oracle::MakePuzzle(Frame(21, 21, giant_oracle::XLattice(21, 21)), 12, 0.4, 2);
  const std::string path = Write("busy.txt", z);
  giant::Program p(root);
  p.folder.no_save = true;
  p.Load(path);
  // Atomics because the hook runs on the run's thread while the test thread waits on it and
  // releases it.
  std::atomic<bool> held{false}, release{false};
  // Holds the run inside its first trial until the test releases it.
  p.solver.before_trial_step = [&] {
    held = true;
    while (!release) std::this_thread::yield();
  };
  // Analyse returns while the run goes on, and the test then waits until the run is held.
  ASSERT_TRUE(p.Analyse());
  while (!held) std::this_thread::yield();
  const int16_t given = p.solver.board(1, 1, giant::kRoles.given);
  // A value unlike the current given, with 9 wrapping to 1, so any change would show.
  EXPECT_FALSE(p.SetCell(1, 1, given == 9 ? 1 : given + 1, 5));
  EXPECT_FALSE(p.ToggleStart(2, 2));
  EXPECT_FALSE(p.SetFieldSize(27, 27));
  EXPECT_FALSE(p.ApplyPreset(giant::kModeO));
  EXPECT_FALSE(p.SetMode(giant::kModeO));
  EXPECT_FALSE(p.SetDiagonal(true));
  EXPECT_FALSE(p.ResetField());
  EXPECT_FALSE(p.Save());
  EXPECT_FALSE(p.Analyse());
  // Load signals its refusal by throwing FileError instead of returning false.
  EXPECT_THROW(p.Load(path), fw::FileError);
  EXPECT_EQ(p.solver.board(1, 1, giant::kRoles.given), given);
  EXPECT_EQ(p.solver.Width(), 21);
  // Stop is asked for before the release, so the run ends stopped instead of searching on.
  p.Stop();
  release = true;
  // Wait lets the run's thread finish before the fixture removes the root.
  p.run.Wait();
  EXPECT_TRUE(p.run.result.stopped);
}

}  // namespace
