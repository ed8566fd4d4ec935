// The windows driven hard on the offscreen platform: stop and resume
// through their buttons, a run started and stopped as fast as the event
// loop goes, the window closed at any point of a run (every program's
// window), and every command the inequality window refuses pressed during
// a run. No run may be left behind, no
// snapshot lost or torn, and the puzzle never changed by a refused command.
#include <gtest/gtest.h>

#include <QApplication>
#include <chrono>
#include <filesystem>
#include <random>
#include <set>
#include <thread>

#include "framework/files.h"
#include "cage/cage_program.h"
#include "cage/window.h"
#include "deformed/program.h"
#include "deformed/window.h"
#include "giant/files.h"
#include "giant/program.h"
#include "giant/window.h"
#include "inequality/window.h"
#include "overlap/program.h"
#include "overlap/files.h"
#include "overlap/window.h"
#include "tests/reliability/puzzles.h"
#include "tests/test_folders.h"
#include "ui/main_window.h"
#include "ui/test_access.h"
#include "tests/window_fixture.h"

namespace {

namespace fs = std::filesystem;
using ineq::Kind;

// What the stress needs of a window: how it is made, its load, analyse and
// stop buttons, where its files go, a puzzle whose search has many trials,
// and a check that a file loads whole.
struct InequalityWindow {
  using Form = ineq::Form;
  static constexpr const char* kName = "rel_window_ineq";
  static constexpr int kLoad = ineq::kButton3, kAnalyse = ineq::kButton1, kStop = ineq::kButton6;
  static std::unique_ptr<Form> Make(const fs::path& root) { return std::make_unique<Form>(Kind::kPlain, root); }
  static fs::path Work(const fs::path& root) { return root / "数独不等式"; }
  static std::string ManySolutions(const fs::path& root) {
    ineq::Program p(Kind::kPlain, root);
    return reliability::InequalityPuzzle(p);
  }
  static std::unique_ptr<fw::Program> Program(const fs::path& root) {
    return std::make_unique<ineq::Program>(Kind::kPlain, root);
  }
};

struct OverlapWindow {
  using Form = overlap::Form;
  static constexpr const char* kName = "rel_window_overlap";
  static constexpr int kLoad = overlap::kButton3, kAnalyse = overlap::kButton1, kStop = overlap::kButton6;
  static std::unique_ptr<Form> Make(const fs::path& root) { return std::make_unique<Form>(root); }
  static fs::path Work(const fs::path& root) { return root / overlap::kWorkFolder; }
  static std::string ManySolutions(const fs::path& root) {
    overlap::Program p(root);
    return reliability::OverlapPuzzle(p);
  }
  static std::unique_ptr<fw::Program> Program(const fs::path& root) { return std::make_unique<overlap::Program>(root); }
};

struct CageWindow {
  using Form = cage::Form;
  static constexpr const char* kName = "rel_window_cage";
  static constexpr int kLoad = cage::kButton3, kAnalyse = cage::kButton1, kStop = cage::kButton6;
  static std::unique_ptr<Form> Make(const fs::path& root) { return std::make_unique<Form>(root); }
  static fs::path Work(const fs::path& root) { return root / cage::kWorkFolderName; }
  // Large cages: the search is cut off at 99 solutions after some hundreds
  // of trials.
  static std::string ManySolutions(const fs::path& root) {
    return test_folders::CopyFixture(CAGE_LARGE_CAGES, "large-01.txt", root / "in");
  }
  static std::unique_ptr<fw::Program> Program(const fs::path& root) { return std::make_unique<cage::CageProgram>(root); }
};

// The shifted and wide windows share the overlap window's form and run
// view, but each has its own field, files and program: each is driven too.
struct ShiftedWindow {
  using Form = deformed::Form;
  static constexpr const char* kName = "rel_window_shifted";
  static constexpr int kLoad = deformed::kButton3, kAnalyse = deformed::kButton1, kStop = deformed::kButton6;
  static std::unique_ptr<Form> Make(const fs::path& root) { return std::make_unique<Form>(root); }
  static fs::path Work(const fs::path& root) { return root / deformed::kWorkFolder; }
  // Cut off at its limit after some two hundred trials.
  static std::string ManySolutions(const fs::path& root) {
    return test_folders::CopyFixture(SHIFTED_CAPPED, "capped-01.txt", root / "in");
  }
  static std::unique_ptr<fw::Program> Program(const fs::path& root) { return std::make_unique<deformed::Program>(root); }
};

struct WideWindow {
  using Form = giant::Form;
  static constexpr const char* kName = "rel_window_wide";
  static constexpr int kLoad = giant::kButton3, kAnalyse = giant::kButton1, kStop = giant::kButton6;
  static std::unique_ptr<Form> Make(const fs::path& root) { return std::make_unique<Form>(root); }
  static fs::path Work(const fs::path& root) { return root / giant::kWorkFolder; }
  // Cut off at its limit after some two hundred trials.
  static std::string ManySolutions(const fs::path& root) {
    return test_folders::CopyFixture(GIANT_FIXTURES, "capped-00.txt", root / "in");
  }
  static std::unique_ptr<fw::Program> Program(const fs::path& root) { return std::make_unique<giant::Program>(root); }
};

template <class W>
class WindowStress : public WindowFixture<typename W::Form> {
 protected:
  using Base = WindowFixture<typename W::Form>;
  WindowStress() : Base(W::kName) {}

  void OpenWindow() { this->Open(W::Make(this->root)); }
  void Load(const std::string& path) {
    this->window->QueueOpenFileAnswer(path);
    this->Press(W::kLoad);
  }
  // Every file left in the work folder: no temporary file, and every
  // snapshot loads whole.
  void ExpectOnlyWholeFiles() {
    int snapshots = 0;
    const fs::path folder = W::Work(this->root);
    for (const std::string& name : test_folders::FileNames(folder)) {
      EXPECT_NE(name.rfind(fw::kWritingPrefix, 0), 0u) << name;
      if (!fw::IsSnapshotPath(name)) continue;
      ++snapshots;
      EXPECT_NO_THROW(W::Program(this->root / "check")->Load((folder / name).string())) << name;
    }
    last_snapshots = snapshots;
  }

  int last_snapshots = 0;
};

using Windows = ::testing::Types<InequalityWindow, OverlapWindow, CageWindow, ShiftedWindow, WideWindow>;
TYPED_TEST_SUITE(WindowStress, Windows);

TYPED_TEST(WindowStress, StopLoadTheSnapshotAndAnalyseTwentyTimesIsOneRun) {
  using W = TypeParam;
  const std::string puzzle = W::ManySolutions(this->root);
  const auto once = W::Program(this->root / "once");
  once->Run().Folder().no_save = true;
  once->Load(puzzle);
  once->Run().RunHere();
  ASSERT_GT(once->Run().search.solution_count, 1);

  this->OpenWindow();
  std::string file = puzzle;
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE("stop " + std::to_string(i + 1));
    this->Load(file);
    // "中断" pressed before "解析": the run stops after its first trial.
    this->Press(W::kStop);
    this->Press(W::kAnalyse);
    this->WaitForRun();
    ASSERT_TRUE(this->run().result.stopped);
    ASSERT_FALSE(this->run().Folder().written.empty());
    file = this->run().Folder().written.back();
    ASSERT_TRUE(fw::IsSnapshotPath(file)) << file;
  }
  this->Load(file);
  this->Press(W::kAnalyse);
  this->WaitForRun();
  const fw::AnalysisRun& one = once->Run();
  EXPECT_FALSE(this->run().result.stopped);
  EXPECT_EQ(this->run().search.solution_count, one.search.solution_count);
  EXPECT_EQ(this->run().result.cut_off, one.result.cut_off);
  EXPECT_EQ(this->run().result.board, one.result.board);
  EXPECT_EQ(this->run().result.verdict, one.result.verdict);
}

TYPED_TEST(WindowStress, StartAndStopTwoHundredTimesAsFastAsTheEventLoopGoes) {
  using W = TypeParam;
  const std::string puzzle = W::ManySolutions(this->root);
  this->OpenWindow();
  this->Load(puzzle);
  for (int i = 0; i < 200; ++i) {
    this->Press(W::kAnalyse);
    this->Press(W::kStop);
    QApplication::processEvents();
  }
  this->WaitForRun();
  EXPECT_FALSE(this->run().Running());
  // Every snapshot a run wrote is still there (none was rotated away: each
  // run wrote one), and whole.
  for (const std::string& path : this->run().Folder().written) EXPECT_TRUE(fs::exists(path)) << path;
  this->ExpectOnlyWholeFiles();
  EXPECT_GE(this->last_snapshots, 1);
}

TYPED_TEST(WindowStress, ClosingAtAnyPointOfARunEndsItAndKeepsItsFiles) {
  using W = TypeParam;
  const std::string puzzle = W::ManySolutions(this->root);
  std::mt19937 random(50);
  for (int i = 0; i < 50; ++i) {
    SCOPED_TRACE("close " + std::to_string(i));
    this->OpenWindow();
    this->Load(puzzle);
    this->Press(W::kAnalyse);
    const auto until = std::chrono::steady_clock::now() +
                       std::chrono::microseconds(std::uniform_int_distribution<>(0, 20000)(random));
    while (std::chrono::steady_clock::now() < until) QApplication::processEvents();
    this->window->close();
    ui::test::Flush();
    EXPECT_FALSE(this->run().Running());
    this->window.reset();
    this->ExpectOnlyWholeFiles();
  }
}

// The inequality window's commands refused during a run, all of them (the
// other windows' window tests press theirs).
class RefusedCommands : public WindowFixture<ineq::Form> {
 protected:
  RefusedCommands() : WindowFixture("rel_window_refused") {}
};

TEST_F(RefusedCommands, EveryRefusedCommandDuringARunChangesNothing) {
  // The linked 9 x 9 with boxes: its search takes far longer than this test.
  Open(std::make_unique<ineq::Form>(Kind::kLinked, root));
  LoadFile(INEQUALITY_FIXTURES "/slow/linked_box.txt", ineq::kButton3);
  const std::string before = form->program().model.PuzzleImage().bytes;
  const std::string path = run().CurrentPath();
  Press(ineq::kButton1);
  while (!run().Running()) QApplication::processEvents();

  for (const fw::ControlDef& c : form->ControlTable()) {
    if (c.id == ineq::kButton6) continue;  // "中断" is the one that stays live
    SCOPED_TRACE(c.caption);
    switch (c.kind) {
      case fw::ControlKind::kButton:
      case fw::ControlKind::kCheckBox:
        window->QueueOpenFileAnswer(INEQUALITY_FIXTURES "/plain_00.txt");
        Press(c.id);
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
  Press(ineq::kButton6);
  ui::test::WaitForRun(run());
  EXPECT_TRUE(run().result.stopped);
  EXPECT_EQ(form->program().model.PuzzleImage().bytes, before);
  EXPECT_EQ(run().CurrentPath(), path);
  ASSERT_EQ(run().Folder().written.size(), 1u) << "the stop's snapshot, and nothing else";
  const std::set<std::string> left = test_folders::FileNames(root / "数独_joint");
  ASSERT_EQ(left.size(), 1u) << "no temporary file beside the snapshot";
  ineq::Program check(Kind::kLinked, root / "check");
  EXPECT_NO_THROW(check.Load((root / "数独_joint" / *left.begin()).string()));
}

}  // namespace
