// The inequality window as a user drives it: draw a board, pick digits and
// click them into cells, click marks, save, load, analyse, stop and resume.
// Checks the model, the labels, the files and the pixels of the window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <filesystem>
#include <thread>

#include "framework/files.h"
#include "inequality/window.h"
#include "ui/main_window.h"
#include "tests/test_folders.h"
#include "ui/test_access.h"
#include "tests/window_fixture.h"

namespace {

namespace fs = std::filesystem;
using ineq::kRoles;

constexpr uint32_t kBlue = 0x2222EE;

class WindowTest : public WindowFixture<ineq::Form> {
 protected:
  WindowTest() : WindowFixture("ineq_window") {}
  void SetUp() override {
    WindowFixture::SetUp();
    Open(ineq::Kind::kPlain);
  }
  void Open(ineq::Kind kind) { WindowFixture::Open(std::make_unique<ineq::Form>(kind, root)); }
  ineq::Model& model() { return form->program().model; }
  // Window positions of the places the program draws (client + frame).
  void ClickCell(int x, int y) { ui::test::ClickAtWindowPosition(*window, 48 * x + 56, 48 * y + 58); }
  void ClickHMark(int x, int y) { ui::test::ClickAtWindowPosition(*window, 48 * x + 80, 48 * y + 58); }
  void ClickVMark(int x, int y) { ui::test::ClickAtWindowPosition(*window, 48 * x + 56, 48 * y + 82); }
  void ClickPalette(int k) { ui::test::ClickAtWindowPosition(*window, 40, 30 * k + 70); }
  void DrawSize(int n) {
    ui::test::TypeInto(*window, ineq::kEdit1, std::to_string(n));
    ui::test::ClickControl(*window, ineq::kButton5);
  }
  // A copy of a fixture in the test's own folder (the verdict renames the
  // file it analysed).
  std::string Copy(const std::string& name) { return test_folders::CopyFixture(INEQUALITY_FIXTURES, name, root / "in"); }
  // Whether any pixel of a cell's digit box has the colour.
  bool DigitIn(int x, int y, uint32_t colour) {
    for (int py = 48 * y + 20; py < 48 * y + 46; ++py)
      for (int px = 48 * x + 40; px < 48 * x + 66; ++px)
        if (ui::test::Pixel(*window, px, py) == colour) return true;
    return false;
  }
  QImage Area(int left, int top, int right, int bottom) {
    return ui::test::Image(*window).copy(left, top, right - left, bottom - top);
  }

};

TEST_F(WindowTest, DrawEnterSaveAndLoadBack) {
  DrawSize(5);
  EXPECT_EQ(model().n, 5);
  EXPECT_EQ(ui::test::Pixel(*window, 48 + 37, 48 + 30), fw::kBlack) << "cell frame of (1,1)";
  EXPECT_EQ(ui::test::Pixel(*window, 21, 30 * 5 + 30 + 10), fw::kBlack) << "palette digit 5";

  ClickPalette(3);
  EXPECT_EQ(form->pen_digit, 3);
  ClickCell(1, 1);
  ClickPalette(1);
  ClickCell(4, 1);
  EXPECT_EQ(model().board(1, 1, kRoles.given), 3);
  EXPECT_EQ(model().board(4, 1, kRoles.given), 1);
  EXPECT_TRUE(DigitIn(1, 1, fw::kBlack));
  EXPECT_EQ(Label(ineq::kLabel1), "書き込みあり");

  ClickHMark(1, 1);  // "<"
  for (int i = 0; i < 2; ++i) ClickHMark(3, 1);  // ">"
  ClickVMark(2, 1);
  ClickVMark(2, 1);  // "V"
  EXPECT_EQ(model().hsign[1][1], 1);
  EXPECT_EQ(model().hsign[3][1], 2);
  EXPECT_EQ(model().vsign[2][1], 2);
  EXPECT_EQ(ui::test::Pixel(*window, 48 + 77, 48 + 30), fw::kBlack) << "the \"<\" stroke";

  // Four clicks go round "<", ">", nothing, "<".
  for (int i = 0; i < 4; ++i) ClickHMark(2, 3);
  EXPECT_EQ(model().hsign[2][3], 1);
  ClickHMark(2, 3);
  ClickHMark(2, 3);
  EXPECT_EQ(model().hsign[2][3], 0);

  // The place after the last column is out of reach.
  ClickHMark(5, 1);
  EXPECT_EQ(model().hsign[5][1], 0);

  ui::test::ClickControl(*window, ineq::kButton2);
  const fs::path saved = root / "数独不等式" / "5不等式3＜＞1V.txt";
  ASSERT_TRUE(fs::exists(saved));
  EXPECT_EQ(fw::ReadWholeFile(saved.string()),
            "5    \r\n3  1 \r\n     \r\n     \r\n     \r\n     \r\n"
            "< >  \r\n     \r\n     \r\n     \r\n     \r\n"
            " V   \r\n     \r\n     \r\n     \r\n     \r\n");
  EXPECT_EQ(Label(ineq::kLabel1), "");

  // Reset with "ｸﾘｱ", then load the file back.
  ui::test::ClickAtWindowPosition(*window, 40, 30 * 5 + 190);
  EXPECT_EQ(model().board(1, 1, kRoles.given), 0);
  EXPECT_EQ(model().hsign[1][1], 0);
  window->QueueOpenFileAnswer(saved.string());
  ui::test::ClickControl(*window, ineq::kButton3);
  EXPECT_EQ(model().board(1, 1, kRoles.given), 3);
  EXPECT_EQ(model().hsign[3][1], 2);
  EXPECT_EQ(model().vsign[2][1], 2);
  EXPECT_TRUE(DigitIn(1, 1, fw::kBlack));

  // A cancelled load changes nothing.
  window->QueueOpenFileAnswer(std::nullopt);
  ui::test::ClickControl(*window, ineq::kButton3);
  EXPECT_EQ(model().board(1, 1, kRoles.given), 3);
}

TEST_F(WindowTest, AnalyseShowsTheAnswerInBlue) {
  window->QueueOpenFileAnswer(Copy("plain_03.txt"));
  ui::test::ClickControl(*window, ineq::kButton3);
  ASSERT_EQ(model().n, 5);
  ui::test::ClickControl(*window, ineq::kButton1);
  WaitForRun();
  EXPECT_EQ(Label(ineq::kLabel2), "仮定法で完璧");
  EXPECT_EQ(Label(ineq::kLabel3), "青はＯＫ");
  int blue_cells = 0;
  for (int y = 1; y <= 5; ++y)
    for (int x = 1; x <= 5; ++x) blue_cells += DigitIn(x, y, kBlue);
  EXPECT_GE(blue_cells, 15) << "the answer's digits";
}

TEST_F(WindowTest, StopAndResumeFromTheSnapshot) {
  window->QueueOpenFileAnswer(Copy("hard/plain_9dr.txt"));
  ui::test::ClickControl(*window, ineq::kButton3);
  // A stop pressed before the run makes it stop after its first step.
  ui::test::ClickControl(*window, ineq::kButton6);
  ui::test::ClickControl(*window, ineq::kButton1);
  WaitForRun();
  EXPECT_TRUE(run().result.stopped);
  std::string snapshot;
  for (const auto& e : fs::directory_iterator(root / "数独不等式"))
    if (fw::IsSnapshotPath(e.path().string())) snapshot = e.path().string();
  ASSERT_FALSE(snapshot.empty());

  window->QueueOpenFileAnswer(snapshot);
  ui::test::ClickControl(*window, ineq::kButton3);
  ui::test::ClickControl(*window, ineq::kButton1);
  WaitForRun();
  EXPECT_FALSE(run().result.stopped);
  EXPECT_EQ(run().search.solution_count, 1);
  EXPECT_EQ(Label(ineq::kLabel2), "仮定法で完璧");
}

TEST_F(WindowTest, EditsAreRefusedDuringARunAndClosingKeepsTheSnapshot) {
  DrawSize(9);  // the empty 9 x 9: a long search
  ui::test::ClickControl(*window, ineq::kButton1);
  ClickPalette(4);
  ClickCell(1, 1);
  ui::test::ClickControl(*window, ineq::kButton5);
  EXPECT_EQ(model().board(1, 1, kRoles.given), 0) << "no edit while running (or after)";
  window->close();
  ui::test::Flush();
  EXPECT_FALSE(run().Running());
  ASSERT_FALSE(window->Messages().empty());
  EXPECT_EQ(window->Messages().back(), "解析ソフトを終了します");
}

TEST_F(WindowTest, StopDuringALongRunWritesTheSnapshot) {
  // A sudoku with linked marks whose search takes seconds, far longer than
  // this test waits.
  window.reset();
  Open(ineq::Kind::kLinked);
  window->QueueOpenFileAnswer(Copy("slow/linked_box.txt"));
  ui::test::ClickControl(*window, ineq::kButton3);
  ui::test::ClickControl(*window, ineq::kButton1);
  for (int i = 0; i < 50; ++i) {
    QApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(run().Running());
  ui::test::ClickControl(*window, ineq::kButton6);
  WaitForRun();
  EXPECT_TRUE(run().result.stopped);
  int snapshots = 0;
  for (const auto& e : fs::directory_iterator(root / "数独_joint")) snapshots += fw::IsSnapshotPath(e.path().string());
  EXPECT_EQ(snapshots, 1);
  EXPECT_EQ(Label(ineq::kLabel2), "ばっど");
}

TEST_F(WindowTest, LinkedMarksCycleThroughFourStatesAndNamesCarryTheTime) {
  window.reset();
  Open(ineq::Kind::kLinked);
  EXPECT_EQ(window->windowTitle().toStdString(), "数独解析ソフト「ジョイント＆不等式ほたゆ」 ver. 1.02");
  EXPECT_EQ(window->Control(ineq::kEdit1)->y(), 6);
  DrawSize(4);
  const int expected[] = {1, 2, 3, 0, 1};
  for (int code : expected) {
    ClickHMark(1, 1);
    EXPECT_EQ(model().hsign[1][1], code);
  }
  EXPECT_EQ(ui::test::Pixel(*window, 48 + 76, 48 + 33), fw::kBlack) << "the bar";
  ClickVMark(1, 1);
  EXPECT_EQ(model().vsign[1][1], 1);
  EXPECT_EQ(ui::test::Pixel(*window, 48 + 53, 48 + 57), fw::kBlack) << "the vertical bar";

  ui::test::ClickControl(*window, ineq::kButton2);
  std::string saved;
  for (const auto& e : fs::directory_iterator(root / "数独_joint")) saved = e.path().filename().string();
  EXPECT_EQ(saved.rfind("4不等式_20", 0), 0u) << saved;
  bool name_drawn = false;
  for (int x = 20; x < 200 && !name_drawn; ++x)
    for (int y = 40; y < 52 && !name_drawn; ++y) name_drawn = ui::test::Pixel(*window, x, y) == kBlue;
  EXPECT_TRUE(name_drawn) << "\"ファイル名:\" and the path in blue";
}

// Every mark keeps 2 pixels clear of the frame lines around it (2 pixels
// wide, shared by a mark place and the cells beside it).
TEST_F(WindowTest, MarksKeepClearOfTheirFrames) {
  struct Case {
    ineq::Kind kind;
    bool horizontal;
    int clicks;
    const char* mark;
  };
  for (const Case& c : {Case{ineq::Kind::kPlain, true, 1, "<"}, Case{ineq::Kind::kPlain, true, 2, ">"},
                        Case{ineq::Kind::kPlain, false, 1, "∧"}, Case{ineq::Kind::kPlain, false, 2, "∨"},
                        Case{ineq::Kind::kLinked, true, 1, "bar"}, Case{ineq::Kind::kLinked, false, 1, "bar"}}) {
    window.reset();
    Open(c.kind);
    DrawSize(4);
    const int X = 48 * 2, Y = 48 * 2;  // the place after cell (2, 2)
    for (int i = 0; i < c.clicks; ++i) c.horizontal ? ClickHMark(2, 2) : ClickVMark(2, 2);
    const std::string what = std::string(c.horizontal ? "horizontal " : "vertical ") + c.mark;
    if (c.horizontal) {
      for (int col : {66, 67, 85, 86}) EXPECT_EQ(ui::test::Pixel(*window, X + col, Y + 25), fw::kBlack) << what << col;
      EXPECT_EQ(InkIn(X + 68, Y + 20, X + 70, Y + 46), 0) << what << ": left gap";
      EXPECT_EQ(InkIn(X + 83, Y + 20, X + 85, Y + 46), 0) << what << ": right gap";
      EXPECT_GT(InkIn(X + 70, Y + 20, X + 83, Y + 46), 0) << what;
    } else {
      for (int row : {47, 48, 66, 67}) EXPECT_EQ(ui::test::Pixel(*window, X + 42, Y + row), fw::kBlack) << what << row;
      EXPECT_EQ(InkIn(X + 39, Y + 49, X + 66, Y + 51), 0) << what << ": upper gap";
      EXPECT_EQ(InkIn(X + 39, Y + 64, X + 66, Y + 66), 0) << what << ": lower gap";
      EXPECT_GT(InkIn(X + 39, Y + 51, X + 66, Y + 64), 0) << what;
    }
  }
}

// "ｸﾘｱ" leaves nothing of the digits in the cells; "描画" to a smaller size
// leaves nothing of the larger board and its palette.
TEST_F(WindowTest, ClearAndASmallerBoardLeaveNothingBehind) {
  DrawSize(9);
  for (int k = 1; k <= 9; ++k) {
    ClickPalette(k);
    ClickCell(k, 1);
    ClickCell(10 - k, 9);
  }
  ASSERT_GT(InkIn(48 + 39, 48 + 20, 48 + 66, 48 + 46), 0);
  ui::test::ClickAtWindowPosition(*window, 40, 30 * 9 + 190);  // "ｸﾘｱ"
  ASSERT_EQ(model().board(1, 1, kRoles.given), 0);
  for (int y : {1, 9})
    for (int x = 1; x <= 9; ++x) EXPECT_EQ(InkIn(48 * x + 39, 48 * y + 20, 48 * x + 66, 48 * y + 46), 0) << x << "," << y;

  DrawSize(5);
  EXPECT_EQ(InkIn(48 * 5 + 70, 60, 520, 505), 0) << "right of the 5 x 5 board";
  EXPECT_EQ(InkIn(15, 30 * 5 + 192, 520, 505), 0) << "below it and its palette, the 9 x 9 palette's fields included";
}

// The linked program's "仮定数" shows only the figure of its last redraw,
// and ends before the verdict label over the status line's right part.
TEST_F(WindowTest, LinkedGuessFigureIsRedrawnOnAClearField) {
  window.reset();
  Open(ineq::Kind::kLinked);
  DrawSize(4);
  fw::GuessStack& stack = model().stack;
  auto figure_of = [&](int d) {
    stack.Clear();
    for (int k = 2; k <= 5; ++k) stack.Push(1, 1, d);
  };
  const int field[4] = {220, 500, 635, 534};
  figure_of(2);
  form->view().DrawStatus(1, 0);
  ui::test::Flush();
  const QImage alone = Area(field[0], field[1], field[2], field[3]);
  model().ClearResults();
  figure_of(8);
  form->view().DrawStatus(1, 0);
  figure_of(2);
  form->view().DrawStatus(1, 0);
  ui::test::Flush();
  EXPECT_GT(NearIn(field[0], field[1], field[2], field[3], 0x8822EE), 0);
  EXPECT_TRUE(Area(field[0], field[1], field[2], field[3]) == alone) << "the earlier figure shows through";
  figure_of(9);  // "仮定数9090909", the longest
  form->view().DrawStatus(123456, 0);
  ui::test::Flush();
  EXPECT_EQ(NearIn(480, field[1], field[2], field[3], 0x8822EE), 0) << "under the verdict";
  EXPECT_EQ(NearIn(340, field[1], field[2], field[3], 0x00CC00), 0) << "the time runs into the figure";
}

// "表示" 200 seconds or more after the start writes the snapshot and then
// shows the status line and the board as "表示" shows them without one.
TEST_F(WindowTest, ShowAfterTheSnapshotTimeShowsTheStatusAndTheBoardAgain) {
  // A snapshot whose planes hold values beyond the givens (flags, the guess).
  window->QueueOpenFileAnswer(Copy("hard/plain_9dr.txt"));
  ui::test::ClickControl(*window, ineq::kButton3);
  ui::test::ClickControl(*window, ineq::kButton6);
  ui::test::ClickControl(*window, ineq::kButton1);
  WaitForRun();
  ASSERT_TRUE(run().result.stopped);
  std::string snapshot;
  for (const auto& e : fs::directory_iterator(root / "数独不等式"))
    if (fw::IsSnapshotPath(e.path().string())) snapshot = e.path().string();
  window->QueueOpenFileAnswer(snapshot);
  ui::test::ClickControl(*window, ineq::kButton3);
  ui::test::ClickControl(*window, ineq::kButton4);
  const int n = model().n;
  const QImage board = Area(48 + 30, 48 + 10, 48 * n + 75, 48 * n + 55);
  ASSERT_GT(ui::test::CountIn(*window, 48 + 37, 48 + 18, 48 * n + 68, 48 * n + 49, fw::kRed), 0) << "the guess";

  run().SetElapsedOffset(run().ElapsedOffset() + 400);  // as if 400 seconds had passed since the load
  ui::test::ClickControl(*window, ineq::kButton4);
  ui::test::Flush();
  int snapshots = 0;
  for (const auto& e : fs::directory_iterator(root / "数独不等式")) snapshots += fw::IsSnapshotPath(e.path().string());
  EXPECT_EQ(snapshots, 2);
  EXPECT_GT(NearIn(220, 508, 470, 534, 0x00CC00), 0) << "経過時間";
  EXPECT_TRUE(Area(48 + 30, 48 + 10, 48 * n + 75, 48 * n + 55) == board) << "the snapshot's red pass stays";
}

}  // namespace
