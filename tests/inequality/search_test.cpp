// The candidate-driven search against the step-by-step search and an
// independent count: generated small boards of both programs, the fixtures,
// hard 9 x 9 puzzles, and stop and resume across the two searches.
#include <gtest/gtest.h>

#include <random>

#include "helpers.h"

namespace {

using namespace ineq_test;
using ineq::Kind;

class Search : public ::testing::Test {
 protected:
  void SetUp() override { root = TempRoot(); }
  void TearDown() override { fs::remove_all(root); }
  fs::path root;
};

struct Outcome {
  int solutions;
  bool cut_off;
  fw::VerdictKind verdict;
  std::vector<std::string> board;
  int64_t trials;
};

// Copies givens, marks, size and box switch of `from` into a fresh program.
std::unique_ptr<ineq::Program> Clone(const ineq::Model& from, const fs::path& root) {
  auto p = Make(from.kind, root, from.n, from.box);
  for (int y = 1; y <= from.n; ++y)
    for (int x = 1; x <= from.n; ++x) {
      p->model.board(x, y, kRoles.given) = from.board(x, y, kRoles.given);
      p->model.hsign[x][y] = from.hsign[x][y];
      p->model.vsign[x][y] = from.vsign[x][y];
    }
  return p;
}

Outcome Analyse(const ineq::Model& puzzle, const fs::path& root, bool classic) {
  auto p = Clone(puzzle, root);
  p->folder.no_save = true;
  p->run.search.classic = classic;
  p->run.RunHere();
  // A board the first deduction completed is one solution the search never
  // counted.
  const bool deduced = p->run.result.verdict == fw::VerdictKind::kPerfect;
  return {deduced ? 1 : p->run.search.solution_count, p->run.result.cut_off, p->run.result.verdict,
          p->run.result.board, p->run.search.trials};
}

// A random puzzle: a few givens and marks, most of them keeping a random
// Latin square so that counts spread from none to many.
void RandomPuzzle(ineq::Model& m, std::mt19937& rng, int n) {
  m.SetSize(n);
  m.ClearPuzzle();
  std::vector<std::vector<int>> sq(n, std::vector<int>(n));
  std::vector<int> perm(n);
  for (int i = 0; i < n; ++i) perm[i] = i + 1;
  std::shuffle(perm.begin(), perm.end(), rng);
  const int shift = 1 + static_cast<int>(rng() % (n - 1));
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) sq[y][x] = perm[(x + y * shift) % n];
  auto chance = [&](int percent) { return static_cast<int>(rng() % 100) < percent; };
  for (int y = 1; y <= n; ++y)
    for (int x = 1; x <= n; ++x) {
      const int v = sq[y - 1][x - 1];
      if (chance(12)) m.board(x, y, kRoles.given) = static_cast<int16_t>(chance(90) ? v : 1 + rng() % n);
      for (int dir = 0; dir < 2; ++dir) {
        const int tx = x + (dir == 0), ty = y + (dir == 1);
        if (tx > n || ty > n || !chance(35)) continue;
        const int w = sq[ty - 1][tx - 1];
        int code = 0;
        if (m.kind == Kind::kPlain) {
          code = v < w ? 1 : 2;
        } else {
          code = std::abs(v - w) == 1 && chance(60) ? 1 : (v < w ? 2 : 3);
        }
        if (chance(5)) code = 1 + static_cast<int>(rng() % (m.marks.codes - 1));
        (dir == 0 ? m.hsign[x][y] : m.vsign[x][y]) = static_cast<int16_t>(code);
      }
    }
}

TEST_F(Search, BothSearchesAndTheIndependentCountAgreeOnGeneratedBoards) {
  std::mt19937 rng(20261213);
  int boards = 0, several = 0, none = 0, capped = 0;
  for (Kind kind : {Kind::kPlain, Kind::kLinked})
    for (int n = 3; n <= 6; ++n)
      for (int i = 0; i < 40; ++i) {
        ineq::Program holder(kind, root);
        RandomPuzzle(holder.model, rng, n);
        const Outcome fast = Analyse(holder.model, root, false);
        const Outcome classic = Analyse(holder.model, root, true);
        const brute::Result b = brute::Count(ToBrute(holder.model), 100);
        const std::string what = (kind == Kind::kPlain ? "plain " : "linked ") + std::to_string(n) + " #" +
                                 std::to_string(i);
        ++boards;
        EXPECT_EQ(fast.solutions, b.count) << what;
        EXPECT_EQ(classic.solutions, b.count) << what;
        EXPECT_EQ(fast.cut_off, classic.cut_off) << what;
        EXPECT_EQ(fast.verdict, classic.verdict) << what;
        // The first hundred solutions of two search orders are not the
        // same hundred: boards are compared below the cut-off. With no
        // solution the board shows what the first deduction left.
        if (!fast.cut_off && b.count > 0) {
          EXPECT_EQ(fast.board, b.merged) << what;
          EXPECT_EQ(classic.board, b.merged) << what;
        }
        none += b.count == 0;
        several += b.count > 1 && b.count < 100;
        capped += b.count >= 100;
      }
  // The generator must reach every kind of outcome for the table to mean
  // anything.
  EXPECT_GT(none, 10);
  EXPECT_GT(several, 10);
  EXPECT_GT(capped, 5);
  EXPECT_EQ(boards, 320);
}

TEST_F(Search, FixturesEndAsInTheClassicSearch) {
  for (const auto& e : fs::directory_iterator(FIXTURES_DIR)) {
    const std::string name = e.path().filename().string();
    if (e.path().extension() != ".txt") continue;
    ineq::Program holder(name.rfind("linked", 0) == 0 ? Kind::kLinked : Kind::kPlain, root);
    holder.folder.no_save = true;
    holder.Load(e.path().string());
    const Outcome fast = Analyse(holder.model, root, false);
    const Outcome classic = Analyse(holder.model, root, true);
    EXPECT_EQ(fast.solutions, classic.solutions) << name;
    EXPECT_EQ(fast.verdict, classic.verdict) << name;
    EXPECT_EQ(fast.board, classic.board) << name;
  }
}

std::string Hard(const std::string& name) { return Fixture("hard/" + name); }
Kind KindOf(const std::string& name) { return name.rfind("linked", 0) == 0 ? Kind::kLinked : Kind::kPlain; }

TEST_F(Search, HardNineByNinePuzzlesOfEveryLevelFinish) {
  // Generated at every level of the generator; the step-by-step search
  // takes minutes or more on some of them.
  for (const auto& e : fs::directory_iterator(FIXTURES_DIR "/hard")) {
    const std::string name = e.path().filename().string();
    if (e.path().extension() != ".txt" || name == "sources.txt") continue;
    ineq::Program p(KindOf(name), root);
    p.folder.no_save = true;
    p.Load(e.path().string());
    p.run.RunHere();
    EXPECT_EQ(p.run.search.solution_count, 1) << name;
    EXPECT_EQ(p.run.result.verdict, fw::VerdictKind::kTrialPerfect) << name;
    EXPECT_EQ(p.run.result.elapsed, 0) << name;
  }
}

TEST_F(Search, StopAndResumeAcrossBothSearchesEndAsOneRun) {
  const struct {
    const char* name;
    int drop;  // givens taken away in reading order, for several solutions
    bool stop_classic, resume_classic;
    int solutions;
  } cases[] = {
      {"plain_9dr.txt", 0, false, false, 1},  {"plain_9dk.txt", 1, false, false, 12},
      {"linked_9ade.txt", 0, true, false, 1}, {"linked_9adx.txt", 4, true, false, 1},
      {"linked_9adx.txt", 1, false, true, 1},
  };
  for (const auto& c : cases) {
    const std::string what = std::string(c.name) + " drop " + std::to_string(c.drop) +
                             (c.stop_classic ? " classic" : " fast") + (c.resume_classic ? "->classic" : "->fast");
    ineq::Program holder(KindOf(c.name), root);
    holder.Load(Hard(c.name));
    for (int i = 0, dropped = 0; i < 81 && dropped < c.drop; ++i) {
      int16_t& g = holder.model.board(i % 9 + 1, i / 9 + 1, kRoles.given);
      if (g != 0) g = 0, ++dropped;
    }
    const Outcome whole = Analyse(holder.model, root, false);
    ASSERT_FALSE(whole.cut_off) << what;
    ASSERT_EQ(whole.solutions, c.solutions) << what;

    auto part = Clone(holder.model, root);
    part->run.search.classic = c.stop_classic;
    part->run.SetTimeLimit(0);
    part->run.RunHere();
    ASSERT_TRUE(part->run.result.stopped) << what;
    std::string snapshot;
    for (const std::string& f : part->run.Folder().written)
      if (fw::IsSnapshotPath(f)) snapshot = f;
    ASSERT_FALSE(snapshot.empty()) << what;

    ineq::Program rest(KindOf(c.name), root);
    rest.Load(snapshot);
    rest.run.search.classic = c.resume_classic;
    rest.run.RunHere();
    EXPECT_FALSE(rest.run.result.stopped) << what;
    EXPECT_EQ(rest.run.search.solution_count, whole.solutions) << what;
    EXPECT_EQ(rest.run.result.board, whole.board) << what;
    EXPECT_EQ(rest.run.result.verdict, whole.verdict) << what;
    fs::remove_all(root);
  }
}

}  // namespace
