// The inequality window driven hard on the offscreen platform: stop and
// resume through its buttons, a run started and stopped as fast as the
// event loop goes, the window closed at any point of a run, and every
// command it refuses pressed during one. No run may be left behind, no
// snapshot lost or torn, and the puzzle never changed by a refused command.
#include <gtest/gtest.h>

#include <QApplication>
#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "framework/files.h"
#include "inequality/window.h"
#include "tests/test_folders.h"
#include "ui/main_window.h"
#include "ui/test_access.h"

namespace {

namespace fs = std::filesystem;
using ineq::Kind;

class WindowStress : public ::testing::Test {
 protected:
  void SetUp() override { root = test_folders::Fresh("rel_window"); }
  void TearDown() override {
    window.reset();
    fs::remove_all(root);
  }
  void Open(Kind kind) {
    window.reset();
    auto made = std::make_unique<ineq::Form>(kind, root);
    form = made.get();
    window = std::make_unique<ui::MainWindow>(std::move(made));
    window->show();
    ui::test::Flush();
  }
  fw::AnalysisRun& run() { return form->program().run; }
  void Click(int id) { ui::test::ClickControl(*window, id); }
  void LoadFile(const std::string& path) {
    window->QueueOpenFileAnswer(path);
    Click(ineq::kButton3);
  }
  // A 9 x 9 square with signs less two of its givens (99 solutions, some
  // hundred trials), written where the window keeps its files.
  std::string ManySolutions() {
    ineq::Program p(Kind::kPlain, root);
    p.Load(INEQUALITY_FIXTURES "/hard/plain_9dk.txt");
    int dropped = 0;
    for (int y = 1; y <= 9 && dropped < 2; ++y)
      for (int x = 1; x <= 9 && dropped < 2; ++x)
        if (p.model.board(x, y, ineq::kRoles.given) != 0) {
          p.model.board(x, y, ineq::kRoles.given) = 0;
          ++dropped;
        }
    return p.run.SavePuzzle();
  }
  // Every file left in `folder`: no temporary file, and every snapshot
  // loads whole.
  void ExpectOnlyWholeFiles(const fs::path& folder, Kind kind) {
    int snapshots = 0;
    for (const std::string& name : test_folders::FileNames(folder)) {
      EXPECT_NE(name.rfind(fw::kWritingPrefix, 0), 0u) << name;
      if (!fw::IsSnapshotPath(name)) continue;
      ++snapshots;
      ineq::Program check(kind, root / "check");
      EXPECT_NO_THROW(check.Load((folder / name).string())) << name;
    }
    last_snapshots = snapshots;
  }

  fs::path root;
  std::unique_ptr<ui::MainWindow> window;
  ineq::Form* form = nullptr;
  int last_snapshots = 0;
};

TEST_F(WindowStress, StopLoadTheSnapshotAndAnalyseTwentyTimesIsOneRun) {
  const std::string puzzle = ManySolutions();
  ineq::Program once(Kind::kPlain, root / "once");
  once.folder.no_save = true;
  once.Load(puzzle);
  once.run.RunHere();
  ASSERT_GT(once.run.search.solution_count, 1);

  Open(Kind::kPlain);
  std::string file = puzzle;
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE("stop " + std::to_string(i + 1));
    LoadFile(file);
    // "中断" pressed before "解析": the run stops after its first trial.
    Click(ineq::kButton6);
    Click(ineq::kButton1);
    ui::test::WaitForRun(run());
    ASSERT_TRUE(run().result.stopped);
    ASSERT_FALSE(run().Folder().written.empty());
    file = run().Folder().written.back();
    ASSERT_TRUE(fw::IsSnapshotPath(file)) << file;
  }
  LoadFile(file);
  Click(ineq::kButton1);
  ui::test::WaitForRun(run());
  EXPECT_FALSE(run().result.stopped);
  EXPECT_EQ(run().search.solution_count, once.run.search.solution_count);
  EXPECT_EQ(run().result.board, once.run.result.board);
  EXPECT_EQ(run().result.verdict, once.run.result.verdict);
  EXPECT_EQ(ui::test::LabelText(*window, ineq::kLabel2), fw::VerdictText(once.run.result.verdict));
}

TEST_F(WindowStress, StartAndStopTwoHundredTimesAsFastAsTheEventLoopGoes) {
  const std::string puzzle = ManySolutions();
  Open(Kind::kPlain);
  LoadFile(puzzle);
  for (int i = 0; i < 200; ++i) {
    Click(ineq::kButton1);
    Click(ineq::kButton6);
    QApplication::processEvents();
  }
  ui::test::WaitForRun(run());
  EXPECT_FALSE(run().Running());
  // Every snapshot a run wrote is still there (none was rotated away: each
  // run wrote one), and whole.
  for (const std::string& path : run().Folder().written) EXPECT_TRUE(fs::exists(path)) << path;
  ExpectOnlyWholeFiles(root / "数独不等式", Kind::kPlain);
  EXPECT_GE(last_snapshots, 1);
}

TEST_F(WindowStress, ClosingAtAnyPointOfARunEndsItAndKeepsItsFiles) {
  const std::string puzzle = ManySolutions();
  std::mt19937 random(50);
  for (int i = 0; i < 50; ++i) {
    SCOPED_TRACE("close " + std::to_string(i));
    Open(Kind::kPlain);
    LoadFile(puzzle);
    Click(ineq::kButton1);
    const auto until = std::chrono::steady_clock::now() +
                       std::chrono::microseconds(std::uniform_int_distribution<>(0, 20000)(random));
    while (std::chrono::steady_clock::now() < until) QApplication::processEvents();
    window->close();
    ui::test::Flush();
    EXPECT_FALSE(run().Running());
    window.reset();
    ExpectOnlyWholeFiles(root / "数独不等式", Kind::kPlain);
  }
}

TEST_F(WindowStress, EveryRefusedCommandDuringARunChangesNothing) {
  // The linked 9 x 9 with boxes: its search takes far longer than this test.
  Open(Kind::kLinked);
  LoadFile(INEQUALITY_FIXTURES "/slow/linked_box.txt");
  const std::string before = form->program().model.PuzzleImage().bytes;
  const std::string path = run().CurrentPath();
  Click(ineq::kButton1);
  while (!run().Running()) QApplication::processEvents();

  for (const fw::ControlDef& c : form->ControlTable()) {
    if (c.id == ineq::kButton6) continue;  // "中断" is the one that stays live
    SCOPED_TRACE(c.caption);
    switch (c.kind) {
      case fw::ControlKind::kButton:
      case fw::ControlKind::kCheckBox:
        window->QueueOpenFileAnswer(INEQUALITY_FIXTURES "/plain_00.txt");
        Click(c.id);
        break;
      case fw::ControlKind::kEdit: ui::test::TypeInto(*window, c.id, "4"); break;
      case fw::ControlKind::kUpDown: ui::test::StepUpDown(*window, c.id, 2); break;
      default: break;
    }
    QApplication::processEvents();
  }
  // The palette, the cells and the marks between them, everywhere left of
  // the column of buttons (where "中断" is).
  const fw::WindowLayout layout = form->Window();
  for (int y = 0; y < layout.client_height; y += 12)
    for (int x = 0; x < 520; x += 12) ui::test::ClickAt(*window, x, y);
  ASSERT_TRUE(run().Running()) << "the run ended before the commands were all pressed";
  Click(ineq::kButton6);
  ui::test::WaitForRun(run());
  EXPECT_TRUE(run().result.stopped);
  EXPECT_EQ(form->program().model.PuzzleImage().bytes, before);
  EXPECT_EQ(run().CurrentPath(), path);
  ASSERT_EQ(run().Folder().written.size(), 1u) << "the stop's snapshot, and nothing else";
  ExpectOnlyWholeFiles(root / "数独_joint", Kind::kLinked);
  EXPECT_EQ(last_snapshots, 1);
}

}  // namespace
