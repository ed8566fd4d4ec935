// The window of shifted_overlap_solver as a user drives it: set grids in
// frame mode, pick digits and click them in, move the puzzle, save and load
// it back, analyse to a verdict, stop and resume, and try to edit during a
// run. Checks the model, the files, the controls and the pixels drawn.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "deformed/window.h"
#include "framework/files.h"
#include "tests/test_folders.h"
#include "ui/main_window.h"
#include "ui/test_access.h"
#include "tests/window_fixture.h"

namespace {

namespace fs = std::filesystem;
using deformed::kField;
using deformed::kRoles;

// Test fixture that drives the deformed-overlap window the way a user does: clicks at window
// coordinates, control presses and typed text go in, and the helpers read back the program's
// model, the board planes, the files in the work folder and the pixels of the window image.
class DeformedWindowTest : public WindowFixture<deformed::Form> {
 protected:
  DeformedWindowTest() : WindowFixture("deformed_window") {}

  deformed::Program& program() { return form->program(); }
  overlap::Model& model() { return program().solver.model; }
  int Given(int x, int y) { return program().solver.board(x, y, kRoles.given); }
  // Counts non-zero givens over the whole kField by kField board; the loops run from 1 because the
  // board is read with 1-based cell coordinates.
  int GivenCount() {
    int n = 0;
    for (int y = 1; y <= kField; ++y)
      for (int x = 1; x <= kField; ++x) n += Given(x, y) != 0;
    return n;
  }
  // The folder under the test root where saves, answers and snapshots are written; the file checks
  // below compare its contents before and after an action.
  fs::path Work() const { return root / deformed::kWorkFolder; }
  // A sorted set of names, so two listings can be compared with == no matter in which order the
  // files were written.
  std::set<std::string> Files() const { return test_folders::FileNames(Work()); }

  // Window positions, as the hit tests take them.
  void ClickCell(int x, int y) { Click(16 * x + 18, 16 * y + 37); }
  // Palette boxes sit 32 pixels apart in the column at x = 530, so box 5 is clicked at (530, 180)
  // and box 9 at (530, 308).
  void ClickPalette(int k) { Click(530, 32 * k + 20); }
  // Below the box of 9 at y = 308, so that a click at y = 340 between them changes nothing.
  void ClickBlank() { Click(530, 370); }
  void ClickReset() { Click(530, 430); }
  // Grid starts are 48 pixels apart; start (1, 1) is clicked at (30, 45) and start (8, 8) at (366,
  // 381).
  void ClickGridStart(int bx, int by) { Click(48 * bx - 18, 48 * by - 3); }
  // A click toggles the check box, so it is only clicked when its state differs from the one
  // wanted; the assertion then checks that the model followed the control. A failed ASSERT only
  // returns from this helper.
  void FrameMode(bool on) {
    if (Checked(deformed::kCheckBox3) != on) ui::test::ClickControl(*window, deformed::kCheckBox3);
    ASSERT_EQ(model().frame_mode, on);
  }

  // Pixels of text drawn in `colour` on white: text is drawn smoothed, so
  // its pixels lie between white and the colour, and those that are at
  // least half of the way count (a light grey is also a little way towards
  // a light colour).
  int Inked(int left, int top, int right, int bottom, uint32_t colour) {
    // Each pixel and the colour are measured as distances from white; a is how far the pixel lies
    // along the line from white towards the colour. For black, c = (255, 255, 255): a black pixel
    // gives a = 1, while a grey of 128 gives a = 127/255, about 0.498, and is not counted.
    const QImage& image = ui::test::Image(*window);
    // The colour is packed as 0xRRGGBB, so red is taken from bits 16 to 23, green from bits 8 to
    // 15 and blue from the low byte.
    const int c[3] = {255 - static_cast<int>(colour >> 16), 255 - static_cast<int>((colour >> 8) & 0xFF),
                      255 - static_cast<int>(colour & 0xFF)};
    const double cc = c[0] * c[0] + c[1] * c[1] + c[2] * c[2];
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) {
        const QRgb rgb = image.pixel(x, y);
        const int p[3] = {255 - qRed(rgb), 255 - qGreen(rgb), 255 - qBlue(rgb)};
        const double a = (p[0] * c[0] + p[1] * c[1] + p[2] * c[2]) / cc;
        bool along = a >= 0.5;
        // Each channel must also stay within 20 of the scaled colour, which rejects other hues
        // that project strongly. For a red pixel tested against black, p = (0, 255, 255) gives a
        // of about 0.667, but the red channel is off by 170, so the pixel is not counted.
        for (int k = 0; k < 3; ++k) along = along && std::abs(p[k] - a * c[k]) <= 20;
        n += along;
      }
    return n;
  }
  // A cell's digit in the colour.
  bool DigitIn(int x, int y, uint32_t colour) {
    // A box inside the cell, from 2 to 13 pixels across and 1 to 13 pixels down from its corner; a
    // single matching pixel is enough.
    return Inked(deformed::CellLeft(x) + 2, deformed::CellTop(y) + 1, deformed::CellLeft(x) + 14,
                 deformed::CellTop(y) + 14, colour) > 0;
  }
  int CellsShowing(uint32_t colour) {
    int n = 0;
    for (int y = 1; y <= kField; ++y)
      for (int x = 1; x <= kField; ++x) n += DigitIn(x, y, colour);
    return n;
  }
  // One sample near the cell's lower right corner, which the tests compare with the shade, white
  // or line colours to read the cell's fill.
  uint32_t Square(int x, int y) { return Pixel(deformed::CellLeft(x) + 13, deformed::CellTop(y) + 13); }

  // Works on a copy under root/in, so files written next to the puzzle, such as its answer file,
  // land in the temporary root.
  std::string Copy(const std::string& name) {
    return test_folders::CopyFixture(DEFORMED_FIXTURES, name, root / "in");
  }
  // Loads through the load button, kButton3.
  void LoadFile(const std::string& path) { WindowFixture::LoadFile(path, deformed::kButton3); }
  // Returns the first snapshot in the work folder in name order, or "" when there is none.
  std::string Snapshot() {
    for (const std::string& f : Files())
      if (fw::IsSnapshotPath(f)) return (Work() / f).string();
    return "";
  }

};

// Checks the title, the client size, the geometry and captions of each control, the state of both
// check boxes and a few pixels of the start-up picture.
TEST_F(DeformedWindowTest, OpensWithItsControlsOnTheEmptyField) {
  EXPECT_EQ(window->windowTitle().toStdString(), "数独解析ソフト「変形重複ほたゆ」 ver. 1.06");
  EXPECT_EQ(window->Layout().client_width, 755);
  EXPECT_EQ(window->Layout().client_height, 541);
  struct Place {
    int id, left, top, width, height;
    const char* caption;
  };
  for (const Place& p :
       {Place{deformed::kButton3, 651, 24, 89, 41, "ロード"}, Place{deformed::kButton4, 651, 76, 89, 36, "表示"},
        Place{deformed::kCheckBox3, 652, 125, 87, 17, "枠を設定"}, Place{deformed::kEdit1, 657, 179, 64, 20, "100"},
        Place{deformed::kButton2, 652, 209, 88, 39, "セーブ"}, Place{deformed::kButton6, 652, 259, 88, 37, "中断"},
        Place{deformed::kButton5, 652, 308, 88, 47, "ﾐﾆ解析"}, Place{deformed::kButton1, 652, 364, 88, 50, "解析"},
        Place{deformed::kCheckBox2, 652, 423, 88, 17, "斜め有り"},
        Place{deformed::kButton8, 637, 470, 54, 25, "左上へ６"}, Place{deformed::kButton7, 695, 470, 50, 25, "上へ１２"},
        Place{deformed::kButton9, 637, 503, 54, 25, "左へ１２"}}) {
    const QWidget* w = window->Control(p.id);
    ASSERT_NE(w, nullptr) << p.caption;
    EXPECT_EQ(w->geometry(), QRect(p.left, p.top, p.width, p.height)) << p.caption;
  }
  EXPECT_EQ(window->Control(deformed::kLabel3)->pos(), QPoint(702, 505));
  EXPECT_EQ(Label(deformed::kLabel3), "移動");
  EXPECT_EQ(window->Control(deformed::kLabel2)->pos(), QPoint(651, 162));
  EXPECT_TRUE(Checked(deformed::kCheckBox3)) << "frame mode at start-up";
  EXPECT_FALSE(Checked(deformed::kCheckBox2));
  // The start-up picture: green cells with dark lines, the palette with its
  // cyan reset box.
  EXPECT_EQ(Square(1, 1), deformed::kShade);
  EXPECT_EQ(Square(30, 30), deformed::kShade);
  EXPECT_EQ(Pixel(37, 30), deformed::kCellLine);
  EXPECT_EQ(Pixel(525, 400), deformed::kPictureCyan);
  EXPECT_EQ(Pixel(517, 100), fw::kBlack);
}

// The field starts in frame mode, so these clicks toggle grid starts instead of entering digits.
TEST_F(DeformedWindowTest, FrameClicksToggleTheGrids) {
  // (15, 30) lies on the area of start (1, 1), (70, 30) on that of (2, 1);
  // (50, 30) between them toggles nothing but still redraws.
  Click(15, 30);
  EXPECT_EQ(model().free.Flag(1, 1), 1);
  EXPECT_EQ(Square(1, 1), fw::kWhite);
  EXPECT_EQ(Square(9, 9), fw::kWhite);
  EXPECT_EQ(Square(10, 1), deformed::kShade);
  EXPECT_EQ(Pixel(100, 22), deformed::kGridOutline) << "the outline's top edge";
  EXPECT_EQ(Pixel(69, 100), deformed::kShade) << "an inner block line";
  Click(70, 30);
  EXPECT_EQ(model().free.Flag(2, 1), 1);
  EXPECT_EQ(model().free.Coverage(3, 2), 2);
  // Two 81-cell grids one block column apart share six blocks of 9 cells: 81 + 81 - 54 = 108.
  EXPECT_EQ(model().free.ExpectedCellTotal(), 108);
  // This click lies between the two start areas, so both flags stay set.
  Click(50, 30);
  EXPECT_EQ(model().free.Flag(1, 1) + model().free.Flag(2, 1), 2);
  // The last start, and the same start twice.
  ClickGridStart(8, 8);
  EXPECT_EQ(model().free.Flag(8, 8), 1);
  EXPECT_EQ(Square(30, 30), fw::kWhite);
  ClickGridStart(8, 8);
  EXPECT_EQ(model().free.Flag(8, 8), 0);
  EXPECT_EQ(Square(30, 30), deformed::kShade);
  // In frame mode neither the palette nor the cells take digits.
  ClickPalette(4);
  ClickCell(2, 2);
  EXPECT_EQ(form->pen_digit, 0);
  EXPECT_EQ(Given(2, 2), 0);
  EXPECT_EQ(Label(deformed::kLabel1), "書き込みあり") << "the grids are part of the puzzle";
}

// Entering digits needs a grid and frame mode off. The raw clicks probe the edges of cell hit
// areas, the field's far corner and the blank box.
TEST_F(DeformedWindowTest, PaletteAndCells) {
  ClickGridStart(1, 1);
  FrameMode(false);
  ClickPalette(5);
  EXPECT_EQ(form->pen_digit, 5);
  EXPECT_GT(CountIn(519, 448, 549, 477, fw::kBlack), 0) << "the choice in the preview box";
  // hx 24..41, hy 45..60: cell (1, 1); hx 42 starts column 2.
  Click(24, 45);
  EXPECT_EQ(Given(1, 1), 5);
  ClickPalette(7);
  Click(41, 60);
  EXPECT_EQ(Given(1, 1), 7);
  Click(42, 60);
  EXPECT_EQ(Given(2, 1), 7);
  EXPECT_EQ(Given(1, 2), 0);
  EXPECT_TRUE(DigitIn(1, 1, deformed::kTyped));
  EXPECT_EQ(Label(deformed::kLabel1), "書き込みあり");
  // The far corner of the field, and just outside it.
  Click(504, 524);
  EXPECT_EQ(Given(30, 30), 7);
  Click(300, 525);
  // The click at y = 525 lies just below the field, so the count stays at the three cells (1, 1),
  // (2, 1) and (30, 30).
  EXPECT_EQ(GivenCount(), 3);
  // Between the box of 9 and the blank's box nothing changes.
  Click(530, 340);
  EXPECT_EQ(form->pen_digit, 7);
  ClickBlank();
  EXPECT_EQ(form->pen_digit, 0);
  ClickCell(2, 1);
  EXPECT_EQ(Given(2, 1), 0);
  EXPECT_FALSE(DigitIn(2, 1, deformed::kTyped));
  // "ｸﾘｱ": the empty field, frame mode, and the pen keeps its digit.
  ClickPalette(3);
  ClickReset();
  EXPECT_EQ(GivenCount(), 0);
  EXPECT_EQ(model().free.CoveredBlocks(), 0);
  EXPECT_TRUE(model().frame_mode);
  EXPECT_TRUE(Checked(deformed::kCheckBox3));
  EXPECT_EQ(form->pen_digit, 3);
  EXPECT_EQ(Square(1, 1), deformed::kShade);
}

// Starts at blocks 1, 4, 7 and 8 in each direction lay 16 grids over the field; each shift button
// then moves the givens and turns frame mode off.
TEST_F(DeformedWindowTest, ShiftButtonsMoveThePuzzleUnderTheFrame) {
  for (int j : {1, 4, 7, 8})
    for (int i : {1, 4, 7, 8}) ClickGridStart(i, j);
  FrameMode(false);
  ClickPalette(6);
  ClickCell(13, 25);
  ClickPalette(2);
  ClickCell(2, 2);
  Press(deformed::kButton7);  // "上へ１２"
  EXPECT_EQ(Given(13, 13), 6);
  EXPECT_EQ(Given(13, 25), 0);
  EXPECT_EQ(Given(2, 2), 0) << "moved off the field";
  // After the move the digit is drawn in black and no longer in the typed colour.
  EXPECT_TRUE(DigitIn(13, 13, fw::kBlack));
  EXPECT_FALSE(DigitIn(13, 25, deformed::kTyped));
  EXPECT_FALSE(model().frame_mode);
  EXPECT_FALSE(Checked(deformed::kCheckBox3));
  Press(deformed::kButton8);  // "左上へ６"
  EXPECT_EQ(Given(7, 7), 6);
  // Cell (7, 7) moved 12 columns to the left falls off the field, so no given is left.
  Press(deformed::kButton9);  // "左へ１２": off the field
  EXPECT_EQ(GivenCount(), 0);
  EXPECT_EQ(Label(deformed::kLabel1), "書き込みあり");
}

TEST_F(DeformedWindowTest, SavedAndLoadedBack) {
  ClickGridStart(2, 2);
  FrameMode(false);
  ClickPalette(4);
  ClickCell(5, 4);
  ClickPalette(8);
  ClickCell(4, 6);
  ui::test::ClickControl(*window, deformed::kCheckBox2);
  EXPECT_TRUE(model().diagonal);
  Press(deformed::kButton2);
  const fs::path saved = Work() / ("変形重複+++4++8" + std::string(25, '+') + ".txt");
  ASSERT_TRUE(fs::exists(saved)) << (Files().empty() ? "" : *Files().begin());
  // 1047 bytes: a 7-byte first line, 30 rows of 30 characters plus CRLF from offset 7, then 8 rows
  // of 8 flag characters plus CRLF from offset 967 (7 + 960 + 80).
  const std::string bytes = fw::ReadWholeFile(saved.string());
  ASSERT_EQ(bytes.size(), 1047u);
  EXPECT_EQ(bytes.substr(0, 7), " 1   \r\n");
  // Row 4 holds the 4 in its fifth column, which is given (5, 4).
  EXPECT_EQ(bytes.substr(7 + 3 * 32, 32), "    4" + std::string(25, ' ') + "\r\n");
  // The second flag row marks column 2, which is grid start (2, 2).
  EXPECT_EQ(bytes.substr(967 + 10, 10), " 1      \r\n");
  EXPECT_EQ(Label(deformed::kLabel1), "");
  EXPECT_GT(Inked(20, 2, 400, 16, fw::kBlack), 0) << "ファイル名 and the path";

  ClickReset();
  FrameMode(false);
  // The pen still holds 8 after the reset, so this puts an 8 at (9, 9); the cancelled load must
  // leave it there.
  ClickCell(9, 9);
  window->QueueOpenFileAnswer(std::nullopt);
  Press(deformed::kButton3);
  EXPECT_EQ(Given(9, 9), 8) << "a cancelled load changes nothing";
  LoadFile(saved.string());
  EXPECT_EQ(Given(5, 4), 4);
  EXPECT_EQ(Given(4, 6), 8);
  EXPECT_EQ(Given(9, 9), 0);
  EXPECT_EQ(model().free.Flag(2, 2), 1);
  EXPECT_TRUE(Checked(deformed::kCheckBox2));
  EXPECT_TRUE(DigitIn(5, 4, fw::kBlack));
  EXPECT_EQ(Square(4, 4), fw::kWhite);

  // A file that ends early is refused with its name, and the board stays.
  const std::string bad = (root / "short.txt").string();
  // A valid first line followed by only three bytes of the board.
  std::ofstream(bad, std::ios::binary) << " 1   \r\n123";
  LoadFile(bad);
  ASSERT_FALSE(window->Messages().empty());
  EXPECT_NE(window->Messages().back().find("short.txt"), std::string::npos) << window->Messages().back();
  EXPECT_EQ(Given(5, 4), 4);
}

// Givens are shown in pink after the run and solved cells in blue, so the blue count is the cells
// covered by grids minus the givens.
TEST_F(DeformedWindowTest, AnalysisEndsWithTheVerdictAndTheAnswer) {
  const std::string puzzle = Copy("free3-unique.txt");
  LoadFile(puzzle);
  const int givens = CellsShowing(fw::kBlack);
  ASSERT_EQ(givens, GivenCount());
  const int total = model().free.ExpectedCellTotal();
  Press(deformed::kButton1);
  EXPECT_FALSE(Checked(deformed::kCheckBox3)) << "the frame switch goes off as the run starts";
  WaitForRun();
  const fw::VerdictKind v = run().result.verdict;
  EXPECT_TRUE(v == fw::VerdictKind::kPerfect || v == fw::VerdictKind::kTrialPerfect);
  EXPECT_GT(Inked(515, 460, 640, 476, deformed::kVerdictBlue), 0) << "the verdict";
  EXPECT_GT(Inked(515, 480, 640, 496, deformed::kVerdictBlue), 0) << "\"青・ピンクが答え\"";
  EXPECT_TRUE(fs::exists(fw::PerfectPath(puzzle)));
  EXPECT_EQ(CellsShowing(deformed::kStartPink), givens);
  EXPECT_EQ(CellsShowing(deformed::kSolutionBlue), total - givens);
  EXPECT_GT(Inked(220, 520, 330, 541, deformed::kTimeGreen), 0) << "経過時間";
}

TEST_F(DeformedWindowTest, ACutOffShowsItsTextWholeAndKeepsTheBoard) {
  LoadFile(Copy("free4-multi.txt"));
  const int givens = GivenCount();
  // A limit of 1 cuts the search off at its first solution.
  ui::test::TypeInto(*window, deformed::kEdit1, "1");
  Press(deformed::kButton1);
  WaitForRun();
  ASSERT_TRUE(run().result.cut_off);
  EXPECT_EQ(CellsShowing(deformed::kStartPink), givens);
  // "多数解の為打ち切り" from x = 420, past the palette's column.
  EXPECT_GT(Inked(420, 520, 500, 541, deformed::kTrialGreen), 0);
  EXPECT_GT(Inked(505, 520, 545, 541, deformed::kTrialGreen), 0);
  EXPECT_GT(Inked(20, 520, 110, 541, deformed::kTrialGreen), 0) << "仮定法1回目";

  // To the end: the cells where the three solutions differ show empty, and
  // the cells outside every grid keep their shade.
  ui::test::TypeInto(*window, deformed::kEdit1, "100");
  Press(deformed::kButton1);
  WaitForRun();
  ASSERT_EQ(run().search.solution_count, 3);
  int open = 0;
  for (int y = 1; y <= kField; ++y)
    for (int x = 1; x <= kField; ++x) {
      // (x + 2) / 3 maps cells 1 to 3 to block 1, cells 4 to 6 to block 2, and so on; blocks that
      // no grid covers must keep the shade.
      if (model().free.Coverage((x + 2) / 3, (y + 2) / 3) == 0) {
        ASSERT_EQ(Square(x, y), deformed::kShade) << x << "," << y;
      } else if (run().result.board[y - 1][x - 1] == ' ') {
        EXPECT_EQ(Inked(deformed::CellLeft(x), deformed::CellTop(y), deformed::CellLeft(x) + 15,
                        deformed::CellTop(y) + 15, fw::kBlack), 0);
        ++open;
      }
    }
  EXPECT_GT(open, 0);
}

TEST_F(DeformedWindowTest, StopAndResumeFromTheSnapshot) {
  LoadFile(Copy("free2-unique.txt"));
  run().search.classic = true;
  // A stop pressed before the run makes it stop after its first step.
  Press(deformed::kButton6);
  Press(deformed::kButton1);
  WaitForRun();
  ASSERT_TRUE(run().result.stopped);
  const std::string snapshot = Snapshot();
  ASSERT_FALSE(snapshot.empty());
  EXPECT_EQ(fs::path(snapshot).filename().string().rfind("Break-変形重複", 0), 0u);

  ClickReset();
  LoadFile(snapshot);
  // Loading the snapshot leaves the given plane empty while the start digits are drawn in pink,
  // and the search stack's top guess is drawn in red.
  EXPECT_EQ(GivenCount(), 0) << "a snapshot's givens are in the StartPlane";
  EXPECT_GT(CellsShowing(deformed::kStartPink), 0);
  const fw::Guess g = program().solver.stack.Top();
  EXPECT_TRUE(DigitIn(g.x, g.y, fw::kRed)) << "the stopped search's guess";
  Press(deformed::kButton1);
  WaitForRun();
  EXPECT_FALSE(run().result.stopped);
  EXPECT_EQ(run().result.verdict, fw::VerdictKind::kTrialPerfect);
  EXPECT_EQ(run().search.solution_count, 1);
}

TEST_F(DeformedWindowTest, MiniAnalysisTurnsFoundDigitsIntoGivens) {
  LoadFile(Copy("free2-unique.txt"));
  const int before = GivenCount();
  // Frame mode is turned on first, so the test can show that the mini analysis switches it off.
  FrameMode(true);
  Press(deformed::kButton5);
  EXPECT_GT(GivenCount(), before) << "the rules found digits";
  EXPECT_FALSE(model().frame_mode);
  EXPECT_FALSE(Checked(deformed::kCheckBox3));
  EXPECT_EQ(CellsShowing(deformed::kStartPink), before) << "the earlier givens in pink";
  ASSERT_EQ(Files().size(), 1u);
  EXPECT_NE(Files().begin()->find("仮.txt"), std::string::npos) << *Files().begin();
}

TEST_F(DeformedWindowTest, CommandsAreRefusedDuringARunAndClosingKeepsTheSnapshot) {
  LoadFile(Copy("free2-unique.txt"));
  run().search.classic = true;
  // hold is never cleared in this test, so the worker leaves its wait only when a stop is
  // requested, which here comes from closing the window.
  std::atomic<bool> hold{true}, reached{false};
  // The worker waits at its first trial step until the checks are done or
  // the run is told to stop.
  program().solver.before_trial_step = [&] {
    reached = true;
    while (hold.load() && !run().StopRequested()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  };
  Press(deformed::kButton1);
  ASSERT_TRUE(run().Running());
  while (!reached.load() && run().Running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // The files, givens and frame are taken before the attempted edits, to show afterwards that none
  // of those edits took effect.
  const std::set<std::string> files = Files();
  const std::vector<std::string> givens = program().solver.BoardRows(kRoles.given);
  const overlap::FreeLayout frame = model().free;

  ClickPalette(4);
  ClickCell(1, 1);
  ClickGridStart(1, 1);
  ClickReset();
  ui::test::ClickControl(*window, deformed::kCheckBox3);
  ui::test::ClickControl(*window, deformed::kCheckBox2);
  ui::test::TypeInto(*window, deformed::kEdit1, "500");
  for (int id : {deformed::kButton7, deformed::kButton8, deformed::kButton9, deformed::kButton5, deformed::kButton2,
                 deformed::kButton4})
    Press(id);
  window->QueueOpenFileAnswer(Copy("free2-unique.txt"));
  Press(deformed::kButton3);
  ui::test::Flush();
  EXPECT_EQ(program().solver.BoardRows(kRoles.given), givens);
  EXPECT_EQ(model().free, frame);
  EXPECT_FALSE(model().frame_mode);
  EXPECT_FALSE(Checked(deformed::kCheckBox3));
  EXPECT_FALSE(model().diagonal);
  EXPECT_FALSE(Checked(deformed::kCheckBox2));
  EXPECT_EQ(model().limit_text, "100");
  EXPECT_EQ(static_cast<QLineEdit*>(window->Control(deformed::kEdit1))->text().toStdString(), "100");
  EXPECT_EQ(Files(), files);
  // The progress so far: the elapsed time and the first guess in the list.
  EXPECT_GT(Inked(220, 520, 330, 541, deformed::kTimeGreen), 0);
  EXPECT_GT(Inked(510, 28, 700, 45, fw::kRed), 0);

  // Closing during the run stops the worker, and the stopped run still leaves a snapshot and the
  // closing message.
  window->close();
  ui::test::Flush();
  EXPECT_FALSE(run().Running());
  EXPECT_TRUE(run().result.stopped);
  EXPECT_FALSE(Snapshot().empty());
  ASSERT_FALSE(window->Messages().empty());
  EXPECT_EQ(window->Messages().back(), "解析ソフトを終了します");
}

}  // namespace
