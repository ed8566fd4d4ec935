// The whole analysis on puzzles made by another program (sgt-puzzles'
// generator, unique solutions), on puzzles derived from them with several
// solutions, and on a 9 x 9 puzzle with boxes, each against an independent
// count. Plus stop and resume, verdicts and the files a run leaves.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "framework/display.h"
#include "framework/files.h"
#include "helpers.h"
#include "inequality/window.h"

namespace {

using namespace ineq_test;
using ineq::Kind;

std::vector<std::string> FixtureNames() {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(FIXTURES_DIR))
    if (e.path().extension() == ".txt") names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

Kind KindOf(const std::string& name) { return name.rfind("linked", 0) == 0 ? Kind::kLinked : Kind::kPlain; }

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

class Analysis : public ::testing::Test {
 protected:
  void SetUp() override { root = TempRoot(); }
  void TearDown() override { fs::remove_all(root); }
  fs::path root;
};

TEST_F(Analysis, GeneratedPuzzlesHaveTheirOneSolution) {
  const auto names = FixtureNames();
  ASSERT_GE(names.size(), 10u);
  for (const std::string& name : names) {
    ineq::Program p(KindOf(name), root);
    p.folder.no_save = true;
    p.Load(Fixture(name));
    p.run.RunHere();
    EXPECT_EQ(p.run.search.solution_count <= 1, true) << name;
    EXPECT_NE(p.run.result.verdict, fw::VerdictKind::kBad) << name;
    EXPECT_EQ(p.run.result.board, Lines(Fixture(name.substr(0, name.size() - 4) + ".ans"))) << name;
    const brute::Result b = brute::Count(ToBrute(p.model), 2);
    EXPECT_EQ(b.count, 1) << name;
  }
}

TEST_F(Analysis, DerivedPuzzlesWithSeveralSolutionsMatchTheIndependentCount) {
  // Drop clues one at a time (givens, then marks) and compare each puzzle
  // that has between 2 and 99 solutions.
  int compared = 0;
  for (const std::string& name : FixtureNames()) {
    ineq::Program base(KindOf(name), root);
    base.Load(Fixture(name));
    const int n = base.model.n;
    for (int drop = 0; drop < 3 * n * n && compared < 60; drop += 2) {
      ineq::Program p(KindOf(name), root);
      p.folder.no_save = true;
      p.Load(Fixture(name));
      ineq::Model& m = p.model;
      // Drop the first `drop` clues in reading order (givens, then right
      // marks, then lower marks; a linked bar becomes "<" or ">" so that the
      // puzzle stays solvable).
      int left = drop;
      for (int y = 1; y <= n && left > 0; ++y)
        for (int x = 1; x <= n && left > 0; ++x)
          if (m.board(x, y, kRoles.given) != 0) m.board(x, y, kRoles.given) = 0, --left;
      for (int y = 1; y <= n && left > 0; ++y)
        for (int x = 1; x < n && left > 0; ++x)
          if (m.hsign[x][y] != 0) {
            if (m.kind == Kind::kPlain) m.hsign[x][y] = 0;
            else m.hsign[x][y] = m.hsign[x][y] == 1 ? 2 + (x + y) % 2 : m.hsign[x][y];
            --left;
          }
      const brute::Result b = brute::Count(ToBrute(m), 100);
      if (b.count < 2 || b.count >= 100) continue;
      p.run.RunHere();
      ++compared;
      EXPECT_EQ(p.run.search.solution_count, b.count) << name << " drop " << drop;
      EXPECT_EQ(p.run.result.board, b.merged) << name << " drop " << drop;
      EXPECT_EQ(p.run.result.verdict, fw::VerdictKind::kBad);
    }
  }
  EXPECT_GE(compared, 10);
}

const std::vector<std::string> kSudoku = {"53..7....", "6..195...", ".98....6.", "8...6...3", "4..8.3..1",
                                          "7...2...6", ".6....28.", "...419..5", "....8..79"};

TEST_F(Analysis, TheBoxSwitchTickedAfterALoadIsAnEdit) {
  // Without boxes the puzzle has many solutions; with them, one. The file
  // loaded keeps its switch off, so it must not be called perfect.
  auto maker = Make(Kind::kPlain, root / "in", 9, false);
  SetGivens(maker->model, kSudoku);
  const std::string loaded = maker->run.SavePuzzle();

  ineq::Form form(Kind::kPlain, root);
  fw::NullCanvas canvas;
  fw::MemoryControls controls;
  form.Attach(canvas, controls);
  controls.next_open = loaded;
  form.ButtonClicked(ineq::kButton3);
  ASSERT_EQ(form.program().model.n, 9);
  form.CheckBoxClicked(ineq::kCheckBox1, false);
  EXPECT_EQ(form.program().run.edited_flag, 0) << "no change, no edit";
  form.CheckBoxClicked(ineq::kCheckBox1, true);
  EXPECT_EQ(form.program().run.edited_flag, 1);
  EXPECT_EQ(controls.Text(ineq::kLabel1), "書き込みあり");

  form.ButtonClicked(ineq::kButton1);
  form.program().run.Wait();
  EXPECT_EQ(form.program().run.result.verdict, fw::VerdictKind::kTrialPerfect);
  EXPECT_TRUE(fs::exists(loaded)) << "the loaded file keeps its name";
  // The puzzle as analysed was saved first, and it is the one renamed.
  const std::string renamed = form.program().folder.renamed_to;
  ASSERT_FALSE(renamed.empty());
  EXPECT_EQ(fs::path(renamed).parent_path(), root / "数独不等式");
  EXPECT_EQ(fw::ReadWholeFile(renamed).substr(0, 2), "91");
}

TEST_F(Analysis, BoxesOnlyCountWithNineAndTheSwitch) {
  const struct {
    int drop_rows;  // empty the first rows
    bool box;
  } cases[] = {{0, true}, {1, true}, {0, false}};
  for (const auto& c : cases) {
    auto p = Make(Kind::kPlain, root, 9, c.box);
    std::vector<std::string> rows = kSudoku;
    for (int r = 0; r < c.drop_rows; ++r) rows[r] = ".........";
    SetGivens(p->model, rows);
    p->folder.no_save = true;
    p->run.RunHere();
    const brute::Result b = brute::Count(ToBrute(p->model), 100);
    EXPECT_EQ(p->run.search.solution_count, b.count) << c.drop_rows << " " << c.box;
    // Which hundred solutions come first depends on the search order.
    if (b.count < 100) {
      EXPECT_EQ(p->run.result.board, b.merged) << c.drop_rows << " " << c.box;
    }
  }
}

TEST_F(Analysis, StopAndResumeEndAsOneUninterruptedRun) {
  // Puzzles that need several guesses (the small fixtures are solved by
  // propagation before the first guess, and a stop is taken after a guess).
  for (const char* name : {"plain_9dr.txt", "plain_9dk.txt", "linked_9adk.txt"}) {
    ineq::Program whole(KindOf(name), root);
    whole.folder.no_save = true;
    whole.Load(Fixture(std::string("hard/") + name));
    whole.run.RunHere();

    // Stop after the first trial step, then resume from the snapshot, twice.
    std::string file = test_folders::CopyFixture(FIXTURES_DIR, std::string("hard/") + name, root / "in");
    int rounds = 0;
    for (;; ++rounds) {
      ineq::Program part(KindOf(name), root);
      part.Load(file);
      part.run.SetTimeLimit(rounds < 2 ? 0 : -1);
      part.run.RunHere();
      if (!part.run.result.stopped) {
        EXPECT_EQ(part.run.search.solution_count, whole.run.search.solution_count) << name;
        EXPECT_EQ(part.run.result.board, whole.run.result.board) << name;
        EXPECT_EQ(part.run.result.verdict, whole.run.result.verdict) << name;
        break;
      }
      ASSERT_EQ(part.run.Folder().written.size(), 1u) << name;
      file = part.run.Folder().written[0];
      EXPECT_TRUE(fw::IsSnapshotPath(file));
    }
    EXPECT_EQ(rounds, 2) << name;
  }
}

TEST_F(Analysis, VerdictLabelsAndTheFilesARunLeaves) {
  // Unique by search: "仮定法で完璧", renamed with "Perfect-", nothing else.
  fs::create_directories(root / "数独不等式");
  const fs::path puzzle = root / "数独不等式" / "6不等式5＜3.txt";
  fs::copy_file(Fixture("plain_08.txt"), puzzle);
  ineq::Program p(Kind::kPlain, root);
  p.Load(puzzle.string());
  p.run.RunHere();
  auto& labels = static_cast<fw::MemoryControls&>(*p.model.controls);
  EXPECT_EQ(labels.Text(ineq::kLabel2), "仮定法で完璧");
  EXPECT_EQ(labels.Text(ineq::kLabel3), "青はＯＫ");
  EXPECT_TRUE(fs::exists(root / "数独不等式" / "Perfect-6不等式5＜3.txt"));
  EXPECT_FALSE(fs::exists(puzzle));
  EXPECT_TRUE(p.run.Folder().written.empty());

  // Several solutions: "ばっど", the common values saved with "仮".
  auto q = Make(Kind::kPlain, root, 4);
  SetGivens(q->model, {"12..", "34..", "....", "...."});
  q->run.RunHere();
  EXPECT_EQ(static_cast<fw::MemoryControls&>(*q->model.controls).Text(ineq::kLabel2), "ばっど");
  ASSERT_EQ(q->run.Folder().written.size(), 1u);
  EXPECT_EQ(fs::path(q->run.Folder().written[0]).filename().string(), "4不等式12仮.txt");
}

TEST_F(Analysis, AnEditThatCannotBeSavedStartsNoRun) {
  fs::create_directories(root / "数独不等式");
  const fs::path puzzle = root / "数独不等式" / "6不等式5＜3.txt";
  fs::copy_file(Fixture("plain_08.txt"), puzzle);
  ineq::Program p(Kind::kPlain, root);
  p.Load(puzzle.string());
  // An edit, and a folder where the edited puzzle would be saved.
  p.model.board(1, 1, kRoles.given) = static_cast<int16_t>(p.model.board(1, 1, kRoles.given) == 1 ? 2 : 1);
  p.run.edited_flag = 1;
  p.run.SetProvisionalFlag(0);
  const fs::path blocked = root / "数独不等式" / p.model.PuzzleName();
  ASSERT_NE(blocked, puzzle);
  fs::create_directories(blocked);
  p.run.RunHere();
  auto& controls = static_cast<fw::MemoryControls&>(*p.model.controls);
  ASSERT_EQ(controls.messages.size(), 1u);
  EXPECT_NE(controls.messages[0].find(blocked.filename().string()), std::string::npos) << controls.messages[0];
  EXPECT_EQ(controls.Text(ineq::kLabel1), "書き込みあり");
  EXPECT_EQ(controls.Text(ineq::kLabel2), "") << "no verdict";
  EXPECT_EQ(p.run.edited_flag, 1);
  EXPECT_TRUE(fs::exists(puzzle)) << "the file loaded before the edit keeps its name";
  EXPECT_TRUE(p.run.Folder().written.empty());
}

}  // namespace
