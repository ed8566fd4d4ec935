// The overlap window as a user drives it: choose a layout, click digits in,
// save and load back, analyse to a verdict, build a free layout, run the mini
// analysis, stop and resume, and try to edit during a run. Checks the model,
// the files, the controls and the pixels of the window.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "framework/files.h"
#include "framework/recording_canvas.h"
#include "overlap/files.h"
#include "overlap/window.h"
#include "ui/main_window.h"
#include "tests/test_folders.h"
#include "ui/test_access.h"
#include "tests/window_fixture.h"

namespace {

namespace fs = std::filesystem;
using overlap::kRoles;

class OverlapWindowTest : public WindowFixture<overlap::Form> {
 protected:
  OverlapWindowTest() : WindowFixture("overlap_window") {}

  overlap::Program& program() { return form->program(); }
  overlap::Model& model() { return program().solver.model; }
  int Given(int x, int y) { return program().solver.board(x, y, kRoles.given); }
  fs::path Work() const { return root / overlap::kWorkFolder; }
  std::set<std::string> Files() const { return test_folders::FileNames(Work()); }

  // Window positions (client + frame offset) of what the program draws.
  void ClickCell(int x, int y) { Click(24 * x + 2, 24 * y + 29); }
  void ClickPalette(int n) { Click(560, 36 * n + 23); }
  void ClickBlank() { Click(560, 395); }
  void ClickReset() { Click(560, 443); }
  void ClickGridStart(int i, int j) { Click(72 * (i - 1) + 12, 72 * (j - 1) + 42); }

  bool DigitIn(int x, int y, uint32_t colour) {
    return CountIn(24 * x - 6, 24 * y - 5, 24 * x + 11, 24 * y + 16, colour) > 0;
  }
  // The leftmost and rightmost columns with ink on the status line, in left..right-1.
  std::pair<int, int> InkColumns(int left, int right) {
    int first = -1, last = -1;
    for (int x = left; x < right; ++x)
      if (InkIn(x, 525, x + 1, 543) > 0) {
        if (first < 0) first = x;
        last = x;
      }
    return {first, last};
  }
  // The palette's clickable boxes as drawn: its frame, every digit, the
  // blank box and the cyan reset box.
  bool PaletteShown() {
    if (Pixel(540, 100) != fw::kBlack || Pixel(576, 300) != fw::kBlack) return false;
    for (int n = 1; n <= 9; ++n)
      if (InkIn(545, 36 * n - 15, 572, 36 * n + 10) == 0) return false;
    return Pixel(540, 370) == fw::kBlack && InkIn(543, 372, 574, 388) > 0 && Pixel(550, 405) == overlap::kResetCyan;
  }
  int CellsShowing(uint32_t colour) {
    int n = 0;
    for (int y = 1; y <= overlap::kField; ++y)
      for (int x = 1; x <= overlap::kField; ++x) n += DigitIn(x, y, colour);
    return n;
  }

  std::string Copy(const std::string& name) { return test_folders::CopyFixture(OVERLAP_FIXTURES, name, root / "in"); }
  void LoadFile(const std::string& path) { WindowFixture::LoadFile(path, overlap::kButton3); }

};

TEST_F(OverlapWindowTest, OpensOnTheEmptyFiveGridBoard) {
  EXPECT_EQ(window->windowTitle().toStdString(), "数独解析ソフト「重複ほたゆ」 ver. 1.12");
  EXPECT_EQ(window->Layout().client_width, 787);
  EXPECT_EQ(window->Layout().client_height, 562);
  struct Place {
    int id, left, top;
    const char* caption;
  };
  for (const Place& p : {Place{overlap::kButton3, 685, 16, "ロード"}, Place{overlap::kButton4, 685, 53, "表示"},
                         Place{overlap::kCheckBox3, 685, 225, "枠を設定"}, Place{overlap::kButton2, 690, 288, "セーブ"},
                         Place{overlap::kButton6, 690, 327, "中断"}, Place{overlap::kButton5, 690, 362, "ﾐﾆ解析"},
                         Place{overlap::kButton1, 690, 407, "解析"}, Place{overlap::kCheckBox2, 690, 455, "斜め有り"},
                         Place{overlap::kButton8, 690, 475, "左へ移動"},
                         Place{overlap::kCheckBox1, 530, 505, "同名ﾌｧｲﾙを回避"}}) {
    const QWidget* w = window->Control(p.id);
    ASSERT_NE(w, nullptr) << p.caption;
    EXPECT_EQ(w->pos(), QPoint(p.left, p.top)) << p.caption;
  }
  auto* list = static_cast<QListWidget*>(window->Control(overlap::kListBox1));
  ASSERT_EQ(list->count(), 24);
  EXPECT_EQ(list->item(7)->text().toStdString(), "4重風車A");
  EXPECT_EQ(list->currentRow(), 0) << "activation selects \"5重Ｘ\"";
  EXPECT_EQ(static_cast<QLineEdit*>(window->Control(overlap::kEdit1))->text().toStdString(), "100");
  EXPECT_TRUE(Checked(overlap::kCheckBox1)) << "no settings file: the switch is on";

  // The field: cells white inside the grids, shaded outside, thin dark
  // lines between cells and the block lines.
  EXPECT_EQ(Pixel(overlap::CellLeft(1) + 3, overlap::CellTop(1) + 3), fw::kWhite);
  EXPECT_EQ(Pixel(overlap::CellLeft(10) + 3, overlap::CellTop(1) + 3), overlap::kShade) << "block above the centre";
  EXPECT_EQ(Pixel(overlap::CellLeft(11) + 3, overlap::CellTop(11) + 3), fw::kWhite) << "centre grid";
  EXPECT_EQ(Pixel(24 * 1 + 12, 30), overlap::kCellLine);
  EXPECT_EQ(Pixel(84, 100), fw::kBlack);
  EXPECT_EQ(Pixel(300, 89), fw::kBlack);
  // The palette: box lines, the cyan reset box, the elapsed time.
  EXPECT_EQ(Pixel(540, 100), fw::kBlack);
  EXPECT_EQ(Pixel(550, 405), overlap::kResetCyan);
  EXPECT_GT(CountIn(250, 525, 400, 543, overlap::kTimeGreen), 0);
}

TEST_F(OverlapWindowTest, DigitsClickedInAreSavedAndLoadedBack) {
  ClickPalette(5);
  EXPECT_EQ(form->palette_digit, 5);
  EXPECT_GT(CountIn(542, 451, 575, 484, fw::kBlack), 0) << "the choice in the preview box";
  ClickCell(1, 1);
  ClickPalette(3);
  ClickCell(2, 1);
  EXPECT_EQ(Given(1, 1), 5);
  EXPECT_EQ(Given(2, 1), 3);
  EXPECT_TRUE(DigitIn(1, 1, overlap::kTyped));
  EXPECT_EQ(Label(overlap::kLabel1), "書き込みあり");

  // The edges of the board's hit range (window positions).
  ClickPalette(7);
  Click(12, 24 * 5 + 29);
  EXPECT_EQ(Given(1, 5), 7) << "mx 12: column 1";
  Click(516, 545);
  EXPECT_EQ(Given(21, 21), 7) << "mx 516, my 545: the last cell";
  Click(300, 546);
  // The blank clears a cell's given and its digit.
  ClickBlank();
  EXPECT_EQ(form->palette_digit, 0);
  ClickCell(1, 5);
  ClickCell(21, 21);
  EXPECT_EQ(Given(1, 5), 0);
  EXPECT_EQ(Given(21, 21), 0);
  EXPECT_FALSE(DigitIn(1, 5, overlap::kTyped));
  int givens = 0;
  for (int y = 1; y <= 21; ++y)
    for (int x = 1; x <= 21; ++x) givens += Given(x, y) != 0;
  EXPECT_EQ(givens, 2) << "my 546 is below the board";

  Press(overlap::kButton2);
  const fs::path saved = Work() / "(0)５重Ｘ53++.txt";
  ASSERT_TRUE(fs::exists(saved)) << *Files().begin();
  std::string expected = "a    \r\n53" + std::string(19, ' ') + "\r\n";
  for (int y = 2; y <= 21; ++y) expected += std::string(21, ' ') + "\r\n";
  EXPECT_EQ(fw::ReadWholeFile(saved.string()), expected);
  EXPECT_EQ(Label(overlap::kLabel1), "");
  EXPECT_GT(CountIn(70, 2, 400, 16, fw::kWhite), 0);
  EXPECT_LT(CountIn(70, 2, 400, 16, fw::kWhite), 330 * 14) << "the path at the top";
  EXPECT_EQ(fw::ReadWholeFile(overlap::SettingsPath(program().folder)), "1");

  // "ｸﾘｱ" empties the board; a cancelled load keeps it; the file comes back.
  ClickReset();
  EXPECT_EQ(Given(1, 1), 0);
  EXPECT_FALSE(DigitIn(1, 1, overlap::kTyped));
  ClickPalette(9);
  ClickCell(4, 4);
  window->QueueOpenFileAnswer(std::nullopt);
  Press(overlap::kButton3);
  EXPECT_EQ(Given(4, 4), 9);
  LoadFile(saved.string());
  EXPECT_EQ(Given(1, 1), 5);
  EXPECT_EQ(Given(2, 1), 3);
  EXPECT_EQ(Given(4, 4), 0);
  EXPECT_TRUE(DigitIn(1, 1, fw::kBlack));

  // A file that ends early is refused with its name, and the board stays.
  const std::string bad = (root / "short.txt").string();
  std::ofstream(bad, std::ios::binary) << "a    \r\n123";
  LoadFile(bad);
  ASSERT_FALSE(window->Messages().empty());
  EXPECT_NE(window->Messages().back().find("short.txt"), std::string::npos) << window->Messages().back();
  EXPECT_EQ(Given(1, 1), 5);
}

TEST_F(OverlapWindowTest, ShiftLeftAndTheSwitches) {
  ClickPalette(6);
  ClickCell(14, 1);
  ClickCell(21, 21);
  Press(overlap::kButton8);
  EXPECT_EQ(Given(2, 1), 6);
  EXPECT_EQ(Given(9, 21), 6);
  EXPECT_EQ(Given(14, 1), 0);
  EXPECT_EQ(Given(21, 21), 0);
  EXPECT_TRUE(DigitIn(2, 1, fw::kBlack));
  EXPECT_FALSE(DigitIn(14, 1, overlap::kTyped));
  // Another layout: the givens stay where they are.
  ui::test::ClickControl(*window, overlap::kListBox1, 1);
  ClickCell(14, 8);
  Press(overlap::kButton8);
  EXPECT_EQ(Given(14, 8), 6);

  ui::test::ClickControl(*window, overlap::kCheckBox2);
  EXPECT_TRUE(model().diagonal);
  ui::test::StepUpDown(*window, overlap::kUpDown1, 2);
  EXPECT_EQ(model().limit_text, "300");
  ui::test::StepUpDown(*window, overlap::kUpDown1, -5);
  EXPECT_EQ(model().limit_text, "100") << "the spinner stops at 100";
  ui::test::ClickControl(*window, overlap::kCheckBox1);
  EXPECT_FALSE(model().same_name_avoid);
  Press(overlap::kButton4);  // "表示" writes the settings
  EXPECT_EQ(fw::ReadWholeFile(overlap::SettingsPath(program().folder)), "0");
}

TEST_F(OverlapWindowTest, AnalysisEndsWithTheVerdictAndTheAnswer) {
  const std::string puzzle = Copy("x5_unique.txt");
  LoadFile(puzzle);
  ASSERT_EQ(model().layout, 0);
  const int givens = CellsShowing(fw::kBlack);
  Press(overlap::kButton1);
  WaitForRun();
  const fw::VerdictKind v = run().result.verdict;
  EXPECT_TRUE(v == fw::VerdictKind::kPerfect || v == fw::VerdictKind::kTrialPerfect);
  EXPECT_GT(CountIn(530, 460, 640, 476, overlap::kVerdictBlue), 0) << "verdict line";
  EXPECT_GT(CountIn(530, 480, 640, 496, overlap::kVerdictBlue), 0) << "\"青・ピンクが答え\"";
  EXPECT_TRUE(fs::exists(fw::PerfectPath(puzzle)));
  // Givens pink, the rest of the 369 cells blue.
  EXPECT_EQ(CellsShowing(overlap::kStartPink), givens);
  EXPECT_EQ(CellsShowing(overlap::kSolutionBlue), 369 - givens);
  // From the start of an analysis on, a save marks its puzzle "仮".
  const std::set<std::string> before = Files();
  Press(overlap::kButton2);
  std::string saved;
  for (const std::string& f : Files())
    if (!before.count(f)) saved = f;
  EXPECT_NE(saved.find("仮.txt"), std::string::npos) << saved;
}

TEST_F(OverlapWindowTest, PaletteStaysDrawnWheneverItTakesClicks) {
  ASSERT_TRUE(PaletteShown());
  ClickPalette(5);
  ClickCell(1, 1);
  Press(overlap::kButton2);
  EXPECT_TRUE(PaletteShown()) << "after セーブ";
  EXPECT_GT(CountIn(542, 451, 575, 484, fw::kBlack), 0) << "the choice stays in the preview box";
  ClickReset();
  EXPECT_TRUE(PaletteShown()) << "after ｸﾘｱ";
  LoadFile(Copy("free_unique.txt"));
  EXPECT_TRUE(PaletteShown()) << "after ロード";

  // A run lists its guesses in the palette's column; once it is over, the
  // palette is back above the verdict.
  Press(overlap::kButton6);
  Press(overlap::kButton1);
  WaitForRun();
  ASSERT_TRUE(run().result.stopped);
  EXPECT_TRUE(PaletteShown()) << "after the verdict";
  EXPECT_GT(InkIn(530, 460, 640, 476), 0) << "\"ばっど\" under the palette";
  std::string snapshot;
  for (const std::string& f : Files())
    if (fw::IsSnapshotPath(f)) snapshot = (Work() / f).string();
  LoadFile(snapshot);
  EXPECT_TRUE(PaletteShown()) << "after loading a snapshot";
  const fw::Guess g = program().solver.stack.Top();
  EXPECT_TRUE(DigitIn(g.x, g.y, fw::kRed)) << "the stopped search's guess on the board";
}

TEST_F(OverlapWindowTest, CutOffIsDrawnAfterAFourDigitCount) {
  // The refresh redraws the count: it must leave "多数解の為打ち切り" whole.
  overlap::BoardView& view = form->view();
  run().search.solution_count = 9999;
  view.SolutionCounted(9999);
  const auto [count_left, count_right] = InkColumns(10, 250);
  view.ClearStatus();
  view.CutOff();
  const auto [cut_left, cut_right] = InkColumns(10, 250);
  const int cut_ink = InkIn(cut_left, 525, 250, 543);
  EXPECT_GE(cut_left, 110);
  EXPECT_GT(cut_left, count_right + 1) << "a gap between the two texts";
  view.ClearStatus();
  view.SolutionCounted(9999);
  view.CutOff();
  view.DrawStatus(7, 9999);
  EXPECT_EQ(InkColumns(10, cut_left).second, count_right);
  EXPECT_EQ(InkIn(cut_left, 525, 250, 543), cut_ink) << "the cut-off text is whole";
}

TEST_F(OverlapWindowTest, VerdictAndPaletteLeaveTheTrialLineWhole) {
  overlap::BoardView& view = form->view();
  fw::GuessStack& stack = program().solver.stack;
  for (int k = 2; k <= 120; ++k) stack.Push(1 + k % 21, 1 + k / 21, 1 + k % 9);
  view.TrialLine(run().search, 345);
  const int ink = InkIn(450, 525, 787, 543);
  ASSERT_GT(InkColumns(450, 787).second, 560) << "\"仮定数1234/120/345\" reaches past the verdict's column";
  view.ShowVerdict(fw::VerdictKind::kBad, "");
  EXPECT_EQ(InkIn(450, 525, 787, 543), ink);
  Press(overlap::kButton4);  // "表示" draws the palette again
  EXPECT_EQ(InkIn(450, 525, 787, 543), ink);
}

TEST_F(OverlapWindowTest, SolutionCountKeepsItsColourBetweenNewSolutions) {
  // The search draws each new count; the refresh every second must not draw
  // the same count again in the other colour.
  overlap::BoardView& view = form->view();
  view.SolutionCounted(5);
  view.DrawStatus(1, 5);
  EXPECT_GT(CountIn(20, 525, 120, 543, overlap::kTrialGreen), 0);
  EXPECT_EQ(CountIn(20, 525, 120, 543, overlap::kCountBrown), 0);
  // A count the search has not drawn (a loaded snapshot's) is drawn by the refresh.
  view.ClearStatus();
  view.DrawStatus(2, 6);
  EXPECT_GT(CountIn(20, 525, 120, 543, overlap::kCountBrown), 0);
}

TEST(OverlapTrialLine, FigureIsTheFirstFourGuessDigits) {
  const fs::path root = test_folders::Fresh("overlap_trial_line");
  overlap::Form form(root);
  fw::RecordingCanvas canvas;
  fw::MemoryControls controls;
  form.Attach(canvas, controls);
  fw::GuessStack& stack = form.program().solver.stack;
  stack.Clear();
  for (int k = 2; k <= 98; ++k) ASSERT_TRUE(stack.Push(1 + k % 21, 1 + k / 21, k <= 5 ? k - 1 : 1 + k % 9));
  form.view().TrialLine(form.program().run.search, 265);
  const std::vector<std::string> drawn = canvas.Matching("仮定数");
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_NE(drawn[0].find("\"仮定数1234/98/265\""), std::string::npos) << drawn[0];
  fs::remove_all(root);
}

TEST_F(OverlapWindowTest, ACutOffOrAStopLeavesTheGivensAndTheCommonValuesOnTheBoard) {
  LoadFile(Copy("cross_multi.txt"));  // two solutions
  const int givens = CellsShowing(fw::kBlack);
  ASSERT_GT(givens, 0);
  program().SetLimit(2);
  Press(overlap::kButton1);
  WaitForRun();
  ASSERT_TRUE(run().result.cut_off);
  int merged = 0;
  for (const std::string& row : run().result.board)
    for (char c : row) merged += c != ' ';
  ASSERT_GT(merged, givens);
  for (int pass = 0; pass < 2; ++pass) {  // as the run ended, then after "表示"
    EXPECT_EQ(CellsShowing(overlap::kStartPink), givens) << pass;
    EXPECT_EQ(CellsShowing(overlap::kSolutionBlue), merged - givens) << pass << ": the values both solutions share";
    Press(overlap::kButton4);
    ui::test::Flush();
  }

  // Stopped after its first step, before any solution (the step-by-step
  // search: the candidate search needs too few steps on this puzzle).
  program().SetLimit(100);
  run().search.classic = true;
  Press(overlap::kButton6);
  Press(overlap::kButton1);
  WaitForRun();
  ASSERT_TRUE(run().result.stopped);
  EXPECT_EQ(CellsShowing(overlap::kStartPink), givens);
}

TEST_F(OverlapWindowTest, FreeLayoutIsBuiltInFrameMode) {
  ui::test::ClickControl(*window, overlap::kListBox1, overlap::kFreeLayout);
  EXPECT_EQ(model().layout, overlap::kFreeLayout);
  EXPECT_TRUE(model().frame_mode);
  EXPECT_TRUE(Checked(overlap::kCheckBox3));
  EXPECT_EQ(Pixel(overlap::CellLeft(1) + 3, overlap::CellTop(1) + 3), overlap::kShade) << "no grid yet";

  ClickGridStart(1, 1);
  ClickGridStart(2, 1);
  EXPECT_EQ(model().free.Flag(1, 1), 1);
  EXPECT_EQ(model().free.Flag(2, 1), 1);
  EXPECT_EQ(model().free.Coverage(2, 1), 2);
  EXPECT_EQ(model().free.ExpectedCellTotal(), 108);
  EXPECT_EQ(Pixel(overlap::CellLeft(1) + 3, overlap::CellTop(1) + 3), fw::kWhite);
  EXPECT_EQ(Pixel(overlap::CellLeft(13) + 3, overlap::CellTop(1) + 3), overlap::kShade);
  EXPECT_EQ(Pixel(50, 17), overlap::kGridOutline);
  EXPECT_EQ(Pixel(156, 120), overlap::kShade) << "inner block line of a free grid";
  // No digits in FrameMode (the palette takes no choice either).
  ClickPalette(4);
  ClickCell(2, 2);
  EXPECT_EQ(form->palette_digit, 0);
  EXPECT_EQ(Given(2, 2), 0);
  // The far corner of the hit range of grid (1, 1) removes it.
  form->Clicked(0, 30);
  ui::test::Flush();
  EXPECT_EQ(model().free.Flag(1, 1), 0);
  EXPECT_EQ(Pixel(overlap::CellLeft(1) + 3, overlap::CellTop(1) + 3), overlap::kShade);
  ClickGridStart(1, 1);

  // Digits go in once the frame switch is off; the file keeps the grids.
  ui::test::ClickControl(*window, overlap::kCheckBox3);
  EXPECT_FALSE(model().frame_mode);
  ClickPalette(4);
  ClickCell(2, 2);
  EXPECT_EQ(Given(2, 2), 4);
  Press(overlap::kButton2);
  const fs::path saved = Work() / ("(23)その他+4" + std::string(20, '+') + ".txt");
  ASSERT_TRUE(fs::exists(saved)) << *Files().begin();
  const std::string bytes = fw::ReadWholeFile(saved.string());
  ASSERT_EQ(bytes.size(), 525u);
  EXPECT_EQ(bytes.substr(490), "11   \r\n     \r\n     \r\n     \r\n     \r\n");

  // Another layout keeps the free grids' outlines on the board.
  ui::test::ClickControl(*window, overlap::kListBox1, 3);
  EXPECT_EQ(model().layout, 3);
  EXPECT_EQ(Pixel(50, 17), overlap::kGridOutline);
}

TEST_F(OverlapWindowTest, MiniAnalysisSavesThePlainAndTheProvisionalPuzzle) {
  LoadFile(Copy("x5_unique.txt"));
  int before = 0;
  for (int y = 1; y <= 21; ++y)
    for (int x = 1; x <= 21; ++x) before += Given(x, y) != 0;
  // An edit that changes nothing but sets the edited mark.
  ClickBlank();
  int ex = 1;
  while (Given(ex, 1) != 0) ++ex;
  ClickCell(ex, 1);
  ASSERT_EQ(run().edited_flag, 1);
  Press(overlap::kButton5);
  int after = 0;
  for (int y = 1; y <= 21; ++y)
    for (int x = 1; x <= 21; ++x) after += Given(x, y) != 0;
  EXPECT_GT(after, before) << "the rules found digits";
  EXPECT_EQ(run().edited_flag, 0);
  const std::set<std::string> files = Files();
  ASSERT_EQ(files.size(), 2u);
  const std::string plain = *files.begin();
  const std::string provisional = *files.rbegin();
  EXPECT_EQ(plain.rfind("(0)５重Ｘ", 0), 0u) << plain;
  EXPECT_NE(provisional.find("仮.txt"), std::string::npos) << provisional;
  EXPECT_EQ(CellsShowing(overlap::kStartPink), before) << "the earlier givens in pink";
  EXPECT_EQ(CellsShowing(fw::kBlack), after - before) << "the found digits in black";
}

TEST_F(OverlapWindowTest, StopAndResumeFromTheSnapshot) {
  LoadFile(Copy("free_unique.txt"));
  ASSERT_EQ(model().layout, overlap::kFreeLayout);
  // A stop pressed before the run makes it stop after its first step.
  Press(overlap::kButton6);
  Press(overlap::kButton1);
  WaitForRun();
  ASSERT_TRUE(run().result.stopped);
  std::string snapshot;
  for (const std::string& f : Files())
    if (fw::IsSnapshotPath(f)) snapshot = (Work() / f).string();
  ASSERT_FALSE(snapshot.empty());

  ClickReset();
  LoadFile(snapshot);
  EXPECT_GE(program().solver.stack.top, 2);
  Press(overlap::kButton1);
  WaitForRun();
  EXPECT_FALSE(run().result.stopped);
  EXPECT_EQ(run().result.verdict, fw::VerdictKind::kTrialPerfect);
  EXPECT_EQ(run().search.solution_count, 1);
  EXPECT_GT(CountIn(530, 460, 640, 476, overlap::kVerdictBlue), 0);
}

TEST_F(OverlapWindowTest, CommandsAreRefusedDuringARunAndClosingKeepsTheSnapshot) {
  LoadFile(Copy("free_unique.txt"));
  std::atomic<bool> hold{true}, reached{false};
  // The worker waits at its first TrialStep until the checks are done or
  // the run is told to stop.
  program().solver.before_trial_step = [&] {
    reached = true;
    while (hold.load() && !run().StopRequested()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  };
  Press(overlap::kButton1);
  ASSERT_TRUE(run().Running());
  // The first deduction is over and the progress before the first guess
  // has been drawn.
  while (!reached.load() && run().Running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const std::set<std::string> files = Files();
  const int given = Given(1, 1);

  ClickPalette(4);
  ClickCell(1, 1);
  ClickReset();
  ui::test::ClickControl(*window, overlap::kListBox1, 3);
  ui::test::ClickControl(*window, overlap::kCheckBox2);
  ui::test::TypeInto(*window, overlap::kEdit1, "500");
  Press(overlap::kButton8);
  Press(overlap::kButton5);
  Press(overlap::kButton2);
  Press(overlap::kButton4);
  window->QueueOpenFileAnswer(Copy("x5_unique.txt"));
  Press(overlap::kButton3);
  ui::test::Flush();
  EXPECT_EQ(Given(1, 1), given);
  EXPECT_EQ(model().layout, overlap::kFreeLayout);
  EXPECT_EQ(static_cast<QListWidget*>(window->Control(overlap::kListBox1))->currentRow(), overlap::kFreeLayout);
  EXPECT_FALSE(model().diagonal);
  EXPECT_FALSE(Checked(overlap::kCheckBox2));
  EXPECT_EQ(model().limit_text, "100");
  EXPECT_EQ(static_cast<QLineEdit*>(window->Control(overlap::kEdit1))->text().toStdString(), "100");
  EXPECT_EQ(model().free.Flag(1, 1) + model().free.Flag(2, 1) + model().free.Flag(3, 1) > 0, true);
  EXPECT_EQ(Files(), files);
  // The progress so far: the elapsed time and the first guess in the list.
  EXPECT_GT(CountIn(250, 525, 400, 543, overlap::kTimeGreen), 0);
  EXPECT_GT(CountIn(525, 28, 700, 45, fw::kRed), 0);

  window->close();
  ui::test::Flush();
  EXPECT_FALSE(run().Running());
  EXPECT_TRUE(run().result.stopped);
  bool snapshot = false;
  for (const std::string& f : Files()) snapshot |= fw::IsSnapshotPath(f);
  EXPECT_TRUE(snapshot);
  ASSERT_FALSE(window->Messages().empty());
  EXPECT_EQ(window->Messages().back(), "解析ソフトを終了します");
}

}  // namespace
