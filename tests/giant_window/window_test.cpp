// The wide_overlap_solver window as a user drives it: place grids with the
// frame switch, pick digits and colours and click them in, scroll a wide
// field, save and load back, analyse to a verdict, and be refused for a
// colour used by eight cells. Checks the model, the files, the labels and
// the pixels of the window.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QRadioButton>
#include <QLineEdit>
#include <filesystem>
#include <fstream>

#include "giant/window.h"
#include "tests/giant/oracle.h"
#include "tests/test_folders.h"
#include "ui/main_window.h"
#include "ui/test_access.h"
#include "tests/window_fixture.h"

namespace {

namespace fs = std::filesystem;
using giant::kRoles;

// Fixture over a giant::Form window. program() reaches the form's program, whose solver, view and
// run the tests read after each simulated click. The helpers turn board, digit and colour indices
// into window pixels.
class GiantWindowTest : public WindowFixture<giant::Form> {
 protected:
  GiantWindowTest() : WindowFixture("giant_window") {}
  giant::Program& program() { return form->program(); }
  // Pixels of left..right-1 x top..bottom-1 near `ink` (text is smoothed).
  int Inked(int left, int top, int right, int bottom, uint32_t ink) {
    // Takes the window's rendered image once and scans the half-open rectangle, so right and
    // bottom are excluded.
    const QImage& image = ui::test::Image(*window);
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) {
        const QRgb p = image.pixel(x, y);
        // ink is packed as 0xRRGGBB: red in bits 16..23, green in 8..15 and blue in 0..7. Each
        // channel is compared as a signed difference.
        const int dr = qRed(p) - static_cast<int>(ink >> 16), dg = qGreen(p) - static_cast<int>((ink >> 8) & 0xFF),
                  db = qBlue(p) - static_cast<int>(ink & 0xFF);
        // Counts a pixel when its squared RGB distance is under 3600, that is within 60 of the
        // ink. Smoothed text edges that only approach the colour still count.
        n += dr * dr + dg * dg + db * db < 60 * 60;
      }
    return n;
  }
  // Window positions of the hit tables.
  void ClickViewCell(int c, int r) { Click(36 + 20 * c + 8, 71 + 20 * r + 8); }
  // Digit buttons sit 30 px apart in one column at x = 510, and the click lands mid-button. For
  // example, k = 5 gives y = 39 + 150 + 15 = 204.
  void ClickDigit(int k) { Click(510, 39 + 30 * k + 15); }
  // Colours 1..18 use the column at x = 566 and 19..36 the one at x = 606. (k - 1) % 18 + 1 is the
  // row within a column. For example, k = 3 gives y = 120, while k = 19 and k = 36 give rows 1 and
  // 18 (y = 80 and 420) in the right column.
  void ClickColour(int k) { Click(k <= 18 ? 566 : 606, 50 + 20 * ((k - 1) % 18 + 1) + 10); }
  // Start corners are 60 px apart. For example, (1, 1) is clicked at (30, 60).
  void ClickStart(int bx, int by) { Click(60 * (bx - 1) + 30, 60 * (by - 1) + 60); }

};

// One session in order: the pen digit 5 and colour 19 chosen early are reused after scrolling, and
// the file saved later is reloaded after the clear.
TEST_F(GiantWindowTest, FrameDigitsColoursScrollSaveLoad) {
  EXPECT_EQ(window->windowTitle().toStdString(), "数独解析ソフト「巨大重複ほたゆ」 ver. 1.02");
  EXPECT_EQ(window->width(), 755);
  EXPECT_EQ(window->height(), 541);
  // Frame editing is on at start: a click at a start's corner places a grid.
  ClickStart(1, 1);
  EXPECT_EQ(program().solver.Layout().GridOrigins(), (std::vector<overlap::Cell>{{1, 1}}));
  EXPECT_GT(ui::test::CountIn(*window, 60, 46, 180, 49, giant::kGridOutline), 50) << "its outline";
  EXPECT_EQ(Pixel(455, 300), fw::kWhite);
  EXPECT_EQ(Pixel(300, 300), giant::kUncovered) << "a block no grid covers";

  // Unticking checkbox 3 ends frame editing, so later clicks in the view write digits rather than
  // placing grids.
  ui::test::ClickControl(*window, giant::kCheckBox3);
  EXPECT_FALSE(program().solver.model.frame_mode);
  ClickDigit(5);
  ClickColour(3);
  ClickViewCell(1, 2);
  // View cells are 0-based and board cells 1-based. With the view unscrolled, view cell (1, 2) is
  // board cell (2, 3).
  EXPECT_EQ(program().solver.board(2, 3, kRoles.given), 5);
  EXPECT_EQ(program().solver.board(2, 3, giant::kColourSlot), 3);
  EXPECT_EQ(Pixel(51, 104), giant::ColourOf(3)) << "the cell in its colour";
  // The colour's label shows how many cells carry it.
  EXPECT_EQ(Label(giant::ColourLabel(3)), "1");
  EXPECT_EQ(Label(giant::kLabel1), "書き込みあり");
  ClickColour(36);
  EXPECT_EQ(form->pen_colour, 36);
  ClickColour(19);
  EXPECT_EQ(form->pen_colour, 19);

  // A wide field: the size is read at the next action, the view scrolls.
  ui::test::TypeInto(*window, giant::kEdit2, "141");
  // The new width is taken up by the first of these clicks, and each click scrolls right. Button 8
  // below moves back from 18 to 12.
  for (int k = 0; k < 3; ++k) ui::test::ClickControl(*window, giant::kButton9);
  EXPECT_EQ(program().solver.Width(), 141);
  EXPECT_EQ(program().view.left, 18);
  ui::test::ClickControl(*window, giant::kButton8);
  EXPECT_EQ(program().view.left, 12);
  ui::test::ClickControl(*window, giant::kButton10);
  EXPECT_EQ(program().view.top, 0) << "21 rows: nothing to scroll";
  ClickViewCell(0, 0);  // with pen 5 and colour 19
  // With left at 12 and top at 0, view cell (0, 0) is board cell (13, 1).
  EXPECT_EQ(program().solver.board(13, 1, kRoles.given), 5);
  ui::test::TypeInto(*window, giant::kEdit3, "8");
  ui::test::ClickControl(*window, giant::kButton7);
  EXPECT_EQ(static_cast<QLineEdit*>(window->Control(giant::kEdit3))->text().toStdString(), "21")
      << "a size outside 9..141 becomes 21";

  // Button 2 saves the board, and run.CurrentPath() then names the file written.
  ui::test::ClickControl(*window, giant::kButton2);
  const std::string saved = program().run.CurrentPath();
  ASSERT_TRUE(fs::exists(saved)) << saved;
  EXPECT_EQ(fs::path(saved).filename().string(), "巨大重複++.txt");

  // The clear is clicked by position. It resets the width, the givens and the frame switch, but
  // not the pen.
  Click(510, 420);  // "ｸﾘｱ"
  EXPECT_EQ(program().solver.Width(), 21);
  EXPECT_EQ(program().solver.board(2, 3, kRoles.given), 0);
  EXPECT_TRUE(static_cast<QCheckBox*>(window->Control(giant::kCheckBox3))->isChecked());
  EXPECT_EQ(form->pen_digit, 5) << "the pen stays";

  // The next open dialog answers with this path, so button 3 loads without user input.
  window->QueueOpenFileAnswer(saved);
  ui::test::ClickControl(*window, giant::kButton3);
  EXPECT_EQ(program().solver.Width(), 141);
  EXPECT_EQ(static_cast<QLineEdit*>(window->Control(giant::kEdit2))->text().toStdString(), "141");
  EXPECT_EQ(program().solver.board(2, 3, giant::kColourSlot), 3);
  EXPECT_EQ(program().solver.board(13, 1, giant::kColourSlot), 19);
  // A load puts the view back at its default scroll.
  EXPECT_EQ(program().view, giant::View{});
}

TEST_F(GiantWindowTest, PresetAnalyseAndVerdict) {
  giant_oracle::Puzzle frame;
  frame.starts = giant_oracle::XLattice(21, 21);
  frame.mode = 2;
  // The oracle confirms a unique solution before the window ever sees the puzzle.
  const giant_oracle::Puzzle z = giant_oracle::MakePuzzle(frame, 33, 0.65, 3);
  ASSERT_EQ(giant_oracle::Counter(z).Count(10), 1);
  fs::create_directories(root / giant::kWorkFolder);
  const std::string path = (root / giant::kWorkFolder / "unique.txt").string();
  std::ofstream(path, std::ios::binary) << z.Bytes();
  window->QueueOpenFileAnswer(path);
  ui::test::ClickControl(*window, giant::kButton3);
  // The loaded file's mode selects radio button 2.
  EXPECT_TRUE(static_cast<QRadioButton*>(window->Control(giant::kRadioButton2))->isChecked());
  EXPECT_EQ(program().solver.Layout().GridOrigins().size(), 5u) << "the file's frame, not replaced by the preset";
  EXPECT_EQ(Label(giant::ColourLabel(1)), "9");

  ui::test::ClickControl(*window, giant::kButton1);
  // Blocks until the background analysis ends, so the verdict and the pixels below are final.
  ui::test::WaitForRun(program().run);
  EXPECT_NE(program().run.result.verdict, fw::VerdictKind::kBad);
  EXPECT_GT(Inked(525, 460, 640, 500, giant::kVerdictBlue), 50) << "the verdict's texts";
  // A unique verdict renames the loaded file with the Perfect- prefix.
  EXPECT_TRUE(fs::exists(root / giant::kWorkFolder / "Perfect-unique.txt"));
  EXPECT_GT(Inked(30, 48, 450, 468, giant::kSolutionBlue), 500) << "the answer in blue";
}

TEST_F(GiantWindowTest, AColourOfEightCellsRefusesTheRun) {
  // Radio button 2 places the five-grid preset and turns frame editing off, so the clicks below
  // colour cells.
  ui::test::ClickControl(*window, giant::kRadioButton2);  // "Ｘ型"
  EXPECT_EQ(program().solver.Layout().GridOrigins().size(), 5u);
  EXPECT_FALSE(static_cast<QCheckBox*>(window->Control(giant::kCheckBox3))->isChecked());
  ClickColour(4);
  for (int c = 0; c < 8; ++c) ClickViewCell(c, 0);
  EXPECT_EQ(Label(giant::ColourLabel(4)), "8");
  ui::test::ClickControl(*window, giant::kButton1);
  // The run is refused before it starts: nothing runs and nothing is analysed. Label 42 carries
  // the reason.
  EXPECT_FALSE(program().run.Running());
  EXPECT_FALSE(program().run.result.analysed);
  EXPECT_EQ(Label(giant::kLabel42), "色が0か9でないです");
}

}  // namespace
