// The cage window as a user drives it: select cages, type their sums, paint
// their cells, write givens, save and load back, clear, analyse to a
// verdict, stop and resume, and try to edit during a run. Checks the model,
// the files, the labels and the pixels of the window.
#include <gtest/gtest.h>

#include <QLabel>
#include <QRadioButton>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "cage/window.h"
#include "framework/files.h"
#include "ui/main_window.h"
#include "tests/test_folders.h"
#include "ui/test_access.h"
#include "tests/window_fixture.h"

namespace {

namespace fs = std::filesystem;
using cage::CellLeft;
using cage::CellTop;
using cage::DigitX;
using cage::DigitY;

class CageWindowTest : public WindowFixture<cage::Form> {
 protected:
  CageWindowTest() : WindowFixture("cage_window") {}

  cage::CageModel& model() { return form->program().model; }
  int Cage(int x, int y) { return model().board(x, y, cage::kCagePlane); }
  int Given(int x, int y) { return model().board(x, y, cage::kGivenPlane); }
  fs::path Work() const { return root / cage::kWorkFolderName; }
  std::set<std::string> Files() const { return test_folders::FileNames(Work()); }
  std::string FileStartingWith(const std::string& prefix) const {
    for (const std::string& f : Files())
      if (f.rfind(prefix, 0) == 0) return (Work() / f).string();
    return "";
  }

  // Window positions (client + frame offset), as the hit ranges read them.
  void ClickCell(int x, int y) { ui::test::ClickAt(*window, CellLeft(x) + 20, CellTop(y) + 20); }
  void SelectCage(int c) {
    const int row = c <= 18 ? c : c - 20;
    Click(c <= 18 ? 450 : 560, 60 + (row - 1) * 35 / 2 + 8);
  }
  void Key(int d) {
    const int column = d == 0 ? 4 : (d - 1) % 5;
    Click(433 + 33 * column + 16, d >= 1 && d <= 5 ? 400 : 432);
  }
  void ClickClear() { Click(620, 436); }

  // Black text: small sizes come out grey, so any dark pixel counts.
  int DarkIn(int left, int top, int right, int bottom) {
    const QImage& image = ui::test::Image(*window);
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) {
        const uint32_t p = image.pixel(x, y);
        n += ((p >> 16) & 0xFF) < 0x90 && ((p >> 8) & 0xFF) < 0x90 && (p & 0xFF) < 0x90;
      }
    return n;
  }
  bool DigitIn(int x, int y, uint32_t colour) {
    const int left = DigitX(x), top = DigitY(y), right = left + 18, bottom = top + 28;
    return (colour == fw::kBlack ? DarkIn(left, top, right, bottom) : NearIn(left, top, right, bottom, colour)) > 0;
  }
  // A pixel of the cell away from its sum and its digit.
  uint32_t CellColour(int x, int y) { return Pixel(CellLeft(x) + 35, CellTop(y) + 36); }
  bool CornerHasText(int x, int y) {
    return DarkIn(CellLeft(x), CellTop(y), CellLeft(x) + 10, CellTop(y) + 10) > 0;
  }
  bool FileLineShown() { return DarkIn(20, 5, 600, 19) > 0; }
  bool EntryBoxEmpty() { return DarkIn(600, 362, 630, 388) == 0; }

  std::string Copy(const std::string& name) { return test_folders::CopyFixture(CAGE_FIXTURES, name, root / "in"); }
  void LoadFile(const std::string& path) { WindowFixture::LoadFile(path, cage::kButton3); }

};

TEST_F(CageWindowTest, OpensWithItsControlsAndPicture) {
  EXPECT_EQ(window->windowTitle().toStdString(), "数独解析ソフト「サムほたゆ」 ver. 1.04");
  EXPECT_EQ(window->Layout().client_width, 743);
  EXPECT_EQ(window->Layout().client_height, 477);
  struct Place {
    int id, left, top;
    const char* caption;
  };
  for (const Place& p :
       {Place{cage::kButton3, 649, 16, "ロード"}, Place{cage::kButton4, 650, 57, "表示"},
        Place{cage::kButton2, 650, 99, "セーブ"}, Place{cage::kButton6, 650, 143, "中断"},
        Place{cage::kButton1, 650, 187, "解析"}, Place{cage::kRadioButton1, 648, 269, "サム入力"},
        Place{cage::kRadioButton2, 649, 284, "9x9数値入力"}, Place{cage::kGroupBox1, 645, 306, ""},
        Place{cage::RadioId(7), 649, 320, "スペシャル"}, Place{cage::RadioId(10), 647, 341, "スペ粗粗"},
        Place{cage::RadioId(8), 648, 358, "スペ粗く"}, Place{cage::RadioId(9), 648, 373, "スペ細かく"},
        Place{cage::RadioId(3), 648, 388, "左上→右下"}, Place{cage::RadioId(4), 648, 404, "右下→左上"},
        Place{cage::RadioId(5), 649, 419, "右上→左下"}, Place{cage::RadioId(6), 649, 436, "左下→右上"},
        Place{cage::kLabel2, 546, 430, ""}, Place{cage::kLabel3, 546, 455, ""}, Place{cage::kLabel4, 211, 454, ""},
        Place{cage::CountLabel(1), 452, 34, ""}, Place{cage::SumLabel(2), 479, 52, ""},
        Place{cage::CountLabel(38), 558, 332, ""}, Place{cage::SumLabel(21), 584, 34, ""},
        Place{cage::kTotalCellsLabel, 558, 347, ""}, Place{cage::kTotalSumLabel, 584, 347, ""}}) {
    const QWidget* w = window->Control(p.id);
    ASSERT_NE(w, nullptr) << p.id;
    EXPECT_EQ(w->pos(), QPoint(p.left, p.top)) << p.id << " " << p.caption;
  }
  EXPECT_TRUE(Checked(cage::kRadioButton1));
  EXPECT_TRUE(Checked(cage::RadioId(7)));
  for (int c : {1, 18, 21, 38}) {
    EXPECT_EQ(Label(cage::CountLabel(c)), "0");
    EXPECT_EQ(Label(cage::SumLabel(c)), "0");
  }
  EXPECT_EQ(Label(cage::kTotalCellsLabel), "0");

  // The board: the outer frame, thick lines between boxes, thin ones
  // between cells, white cells of no cage with 0 in their corners.
  EXPECT_EQ(Pixel(13, 200), fw::kBlack);
  EXPECT_EQ(Pixel(CellLeft(3) + 41, 200), fw::kBlack);
  EXPECT_EQ(CountIn(CellLeft(1) + 40, 150, CellLeft(2), 151, fw::kBlack), 1);
  EXPECT_EQ(CellColour(5, 5), fw::kWhite);
  EXPECT_TRUE(CornerHasText(5, 5));
  // The palette: swatches in their cages' colours, the marker on cage a,
  // the cyan clear key, the entry box showing 0.
  EXPECT_EQ(Pixel(445, cage::PaletteRowTop(1) + 8), cage::CageColour(1));
  EXPECT_EQ(Pixel(549, cage::PaletteRowTop(18) + 8), cage::CageColour(38));
  EXPECT_GT(DarkIn(504, 35, 520, 45), 0) << "◎ on row a";
  EXPECT_EQ(DarkIn(504, 53, 520, 62), 0) << "none on row b";
  EXPECT_EQ(Pixel(620, 408), cage::kClearCyan);
  EXPECT_FALSE(EntryBoxEmpty());
}

// The "ｸﾘｱ" key is drawn exactly where a click clears the puzzle: a click
// beside it does nothing.
TEST_F(CageWindowTest, ClearKeyIsDrawnOnItsClickArea) {
  struct Point {
    int x, y;  // client position
    bool on_key;
  };
  for (const Point& p : {Point{607, 400, true}, Point{639, 400, true}, Point{607, 415, true}, Point{639, 415, true},
                         Point{623, 408, true}, Point{606, 408, false}, Point{640, 408, false},
                         Point{623, 399, false}, Point{623, 416, false}, Point{600, 395, false}}) {
    SelectCage(2);
    ClickCell(1, 1);
    ASSERT_EQ(Cage(1, 1), 2);
    const uint32_t drawn = Pixel(p.x, p.y);
    ui::test::ClickAt(*window, p.x, p.y);
    EXPECT_EQ(Cage(1, 1) == 0, p.on_key) << p.x << "," << p.y;
    if (p.on_key)
      EXPECT_TRUE(drawn == cage::kClearCyan || drawn == fw::kBlack) << p.x << "," << p.y << " the key or its edge";
    else
      EXPECT_NE(drawn, cage::kClearCyan) << p.x << "," << p.y;
  }
}

TEST_F(CageWindowTest, CagesSumsAndGivensAreClickedIn) {
  // The palette's hit ranges: the right table's first and last rows.
  Click(540, 60);
  EXPECT_EQ(model().selected_cage, 21);
  Click(540, 373);
  EXPECT_EQ(model().selected_cage, 38);
  Click(540, 374);
  EXPECT_EQ(model().selected_cage, 38) << "py 374 is below the table";
  EXPECT_EQ(DarkIn(504, 35, 520, 45), 0) << "the marker left row a";
  EXPECT_GT(DarkIn(609, cage::PaletteRowTop(18) + 3, 625, cage::PaletteRowTop(18) + 13), 0);

  // Cage b: sum 15, three cells.
  SelectCage(2);
  Key(1);
  Key(5);
  EXPECT_EQ(model().sum_entry, 15);
  EXPECT_FALSE(EntryBoxEmpty());
  ClickCell(1, 1);
  ClickCell(2, 1);
  ClickCell(1, 2);
  EXPECT_EQ(Cage(1, 1), 2);
  EXPECT_EQ(Label(cage::CountLabel(2)), "3");
  EXPECT_EQ(Label(cage::SumLabel(2)), "15");
  EXPECT_EQ(Label(cage::kTotalCellsLabel), "3");
  EXPECT_EQ(Label(cage::kTotalSumLabel), "15");
  EXPECT_EQ(CellColour(2, 1), cage::CageColour(2));
  EXPECT_EQ(Label(cage::kLabel1), "書き込みあり");
  // A key click shifts the ones into the tens: 15 then 1 gives 51.
  Key(1);
  EXPECT_EQ(model().sum_entry, 51);
  Key(1);
  EXPECT_EQ(model().sum_entry, 11);

  // The board's hit range (window positions): px 16..410, py 66..446.
  SelectCage(21);
  Click(16, 66);
  EXPECT_EQ(Cage(1, 1), 21);
  Click(410, 446);
  EXPECT_EQ(Cage(9, 9), 21);
  Click(411, 300);
  Click(200, 65);
  Click(200, 447);
  int caged = 0;
  for (int y = 1; y <= 9; ++y)
    for (int x = 1; x <= 9; ++x) caged += Cage(x, y) != 0;
  EXPECT_EQ(caged, 4);
  EXPECT_EQ(Label(cage::CountLabel(2)), "2") << "cell (1,1) moved to cage A";
  EXPECT_EQ(Label(cage::CountLabel(21)), "2");

  // Digit mode: the keys choose the pen digit, clicks write givens, 0 erases.
  Key(2);
  Press(cage::kRadioButton2);
  EXPECT_EQ(model().mode, cage::InputMode::kDigit);
  Key(7);
  EXPECT_EQ(model().pen_digit, 7);
  EXPECT_EQ(model().sum_entry, 2) << "the sum is left alone";
  ClickCell(5, 5);
  EXPECT_EQ(Given(5, 5), 7);
  EXPECT_TRUE(DigitIn(5, 5, fw::kBlack));
  Key(0);
  ClickCell(5, 5);
  EXPECT_EQ(Given(5, 5), 0);

  // "表示" repaints the board: every cell of a cage in its colour with the
  // cage's sum in the corner.
  Press(cage::kButton4);
  EXPECT_EQ(CellColour(1, 1), cage::CageColour(21));
  EXPECT_EQ(CellColour(5, 5), fw::kWhite);
  EXPECT_FALSE(DigitIn(5, 5, fw::kBlack));
  for (const auto& [x, y] : {std::pair{1, 1}, std::pair{2, 1}, std::pair{1, 2}, std::pair{9, 9}})
    EXPECT_TRUE(CornerHasText(x, y)) << x << "," << y;

  // "ｸﾘｱ": everything goes, cage a and cage mode come back.
  ClickClear();
  EXPECT_EQ(Cage(1, 1), 0);
  EXPECT_EQ(model().selected_cage, 1);
  EXPECT_EQ(model().sum_entry, 0);
  EXPECT_EQ(model().mode, cage::InputMode::kCage);
  EXPECT_TRUE(Checked(cage::kRadioButton1));
  EXPECT_EQ(Label(cage::CountLabel(21)), "0");
  EXPECT_EQ(Label(cage::kTotalCellsLabel), "0");
  EXPECT_EQ(CellColour(1, 1), fw::kWhite);
}

TEST_F(CageWindowTest, SavedPuzzleHasItsBytesAndLoadsBack) {
  // The puzzle of the fixture small_puzzle.txt, clicked in.
  SelectCage(21);
  Key(0);
  Key(5);
  ClickCell(1, 1);
  ClickCell(2, 1);
  SelectCage(1);
  Key(4);
  Key(5);
  ClickCell(9, 9);
  Press(cage::kRadioButton2);
  Key(7);
  ClickCell(5, 5);
  Press(cage::RadioId(4));  // "右下→左上"
  EXPECT_EQ(model().Order(), cage::FillOrder::kBottomRight);
  Press(cage::kButton2);
  const std::string saved = FileStartingWith("サム(6)右下_");
  ASSERT_FALSE(saved.empty()) << Files().size();
  EXPECT_EQ(fw::ReadWholeFile(saved), fw::ReadWholeFile(std::string(CAGE_FIXTURES) + "/small_puzzle.txt"));
  EXPECT_EQ(Label(cage::kLabel1), "");
  EXPECT_TRUE(FileLineShown()) << "the file name at the top";

  // Clearing goes back to "スペシャル": another order than the file's.
  ClickClear();
  EXPECT_TRUE(Checked(cage::RadioId(7)));
  EXPECT_EQ(Label(cage::kLabel1), "書き込みあり");
  EXPECT_FALSE(FileLineShown());
  SelectCage(3);
  ClickCell(4, 4);
  // A cancelled load keeps the board.
  window->QueueOpenFileAnswer(std::nullopt);
  Press(cage::kButton3);
  EXPECT_EQ(Cage(4, 4), 3);

  LoadFile(saved);
  EXPECT_EQ(Cage(4, 4), 0);
  EXPECT_EQ(Cage(1, 1), 21);
  EXPECT_EQ(Given(5, 5), 7);
  EXPECT_EQ(model().selected_cage, 1);
  EXPECT_EQ(model().sum_entry, 45);
  EXPECT_TRUE(Checked(cage::RadioId(4)));
  EXPECT_TRUE(Checked(cage::kRadioButton1));
  EXPECT_EQ(Label(cage::kLabel1), "");
  EXPECT_EQ(Label(cage::CountLabel(21)), "2");
  EXPECT_EQ(Label(cage::SumLabel(21)), "5");
  EXPECT_EQ(Label(cage::kTotalSumLabel), "50");
  EXPECT_EQ(CellColour(2, 1), cage::CageColour(21));
  EXPECT_TRUE(DigitIn(5, 5, fw::kBlack));
  EXPECT_TRUE(FileLineShown());
  // Choosing another order marks the puzzle edited; its own order again
  // takes that back.
  Press(cage::RadioId(3));
  EXPECT_EQ(Label(cage::kLabel1), "書き込みあり");
  Press(cage::RadioId(4));
  EXPECT_EQ(Label(cage::kLabel1), "");

  // A file that ends early is refused with its name, and the board stays.
  const std::string bad = (root / "short.txt").string();
  std::ofstream(bad, std::ios::binary) << "4    \r\n123";
  LoadFile(bad);
  ASSERT_FALSE(window->Messages().empty());
  EXPECT_NE(window->Messages().back().find("short.txt"), std::string::npos) << window->Messages().back();
  EXPECT_EQ(Cage(1, 1), 21);
}

TEST_F(CageWindowTest, AnalysisShowsTheAnswerInBlue) {
  const std::string puzzle = Copy("killer_a01.txt");
  LoadFile(puzzle);
  Press(cage::kButton1);
  WaitForRun();
  EXPECT_EQ(run().result.verdict, fw::VerdictKind::kTrialPerfect);
  EXPECT_EQ(Label(cage::kLabel2), "仮定法で完璧");
  EXPECT_EQ(Label(cage::kLabel3), "青はＯＫ");
  EXPECT_TRUE(fs::exists(root / "in" / "Perfect-killer_a01.txt"));
  int blue = 0;
  for (int y = 1; y <= 9; ++y)
    for (int x = 1; x <= 9; ++x) blue += DigitIn(x, y, cage::kSolutionBlue);
  EXPECT_EQ(blue, 81);
  EXPECT_EQ(CellColour(1, 1), cage::CageColour(Cage(1, 1)));
  EXPECT_GT(NearIn(220, 440, 420, 459, cage::kTimeGreen), 0) << "経過時間";
  EXPECT_GT(NearIn(20, 440, 220, 459, cage::kCountBrown), 0) << "仮定法1回目";
  // The figures are the puzzle's again, and the corners show the sums.
  EXPECT_EQ(model().fig.sum[model().selected_cage], model().sum_entry);
  EXPECT_TRUE(CornerHasText(1, 1));
  // The renamed file is named at the top.
  EXPECT_TRUE(FileLineShown());
}

// A board the first deduction completed that breaks a cage sum is no
// answer: "ばっど", its found values in red (not the answer's blue) and a
// word on what red means.
TEST_F(CageWindowTest, ACompletedBoardThatBreaksASumIsShownAsNoAnswer) {
  LoadFile(Copy("killer_t01.txt"));
  Press(cage::kButton1);
  WaitForRun();
  const std::vector<std::string> answer = run().result.board;
  ASSERT_EQ(answer.size(), 9u);
  // Every given but two, and cage b's sum one too high.
  for (int y = 1; y <= 9; ++y)
    for (int x = 1; x <= 9; ++x)
      model().board(x, y, cage::kGivenPlane) = static_cast<int16_t>(x == y && x >= 8 ? 0 : answer[y - 1][x - 1] - '0');
  ASSERT_NE(model().selected_cage, 2);
  model().fig.sum[2] += 1;
  Press(cage::kButton1);
  WaitForRun();
  EXPECT_EQ(run().result.verdict, fw::VerdictKind::kBad);
  EXPECT_EQ(run().search.solution_count, 0);
  EXPECT_EQ(run().result.board, answer) << "the first deduction completed it";
  EXPECT_EQ(Label(cage::kLabel2), "ばっど");
  EXPECT_EQ(Label(cage::kLabel3), "赤色はＮＧ");
  int blue = 0;
  for (int y = 1; y <= 9; ++y)
    for (int x = 1; x <= 9; ++x) blue += DigitIn(x, y, cage::kSolutionBlue);
  EXPECT_EQ(blue, 0);
  EXPECT_TRUE(DigitIn(8, 8, fw::kRed));
  EXPECT_TRUE(DigitIn(9, 9, fw::kRed));
  // The next run starts with the answer's colours again.
  LoadFile(Copy("killer_t01.txt"));
  Press(cage::kButton1);
  WaitForRun();
  EXPECT_TRUE(DigitIn(9, 9, cage::kSolutionBlue));
}

// The search's figure ("仮定数" and eight digits) ends before the verdict
// labels, which stand over the status line's right end.
TEST_F(CageWindowTest, GuessFigureEndsBeforeTheVerdict) {
  Press(cage::kButton1);  // the empty board: cut off at 99 solutions, a deep stack
  WaitForRun();
  ASSERT_TRUE(run().result.cut_off);
  ASSERT_GE(model().stack.top, 9);
  EXPECT_GT(NearIn(220, 440, 546, 459, cage::kFigurePurple), 0);
  EXPECT_EQ(NearIn(546, 440, 645, 459, cage::kFigurePurple), 0);
}

TEST_F(CageWindowTest, StopAndResumeFromTheSnapshot) {
  LoadFile(Copy("killer_hard.txt"));
  std::vector<int> entered(std::begin(model().fig.sum), std::end(model().fig.sum));
  // A stop pressed before the run makes it stop after its first step.
  Press(cage::kButton6);
  Press(cage::kButton1);
  WaitForRun();
  ASSERT_TRUE(run().result.stopped);
  const std::string snapshot = FileStartingWith("Break-v104-");
  ASSERT_FALSE(snapshot.empty());

  ClickClear();
  LoadFile(snapshot);
  EXPECT_GE(model().stack.top, 2);
  EXPECT_GT(NearIn(20, 440, 641, 459, cage::kFigurePurple), 0) << "仮定数";
  // The palette shows the cages as entered, not the search's missing sums.
  for (int i = 1; i <= 18; ++i)
    for (const int c : {i, i + 20}) EXPECT_EQ(Label(cage::SumLabel(c)), std::to_string(entered[c])) << c;
  int red = 0;
  for (int y = 1; y <= 9; ++y)
    for (int x = 1; x <= 9; ++x) red += DigitIn(x, y, fw::kRed);
  EXPECT_GT(red, 0) << "the values of the stopped search";
  Press(cage::kButton1);
  WaitForRun();
  EXPECT_FALSE(run().result.stopped);
  EXPECT_EQ(run().result.verdict, fw::VerdictKind::kTrialPerfect);
  EXPECT_EQ(run().search.solution_count, 1);
  const std::vector<std::string> answer = {"674291853", "183754962", "592683174", "846317295", "951826347",
                                           "237549618", "315468729", "729135486", "468972531"};
  EXPECT_EQ(run().result.board, answer);
  EXPECT_EQ(Label(cage::kLabel2), "仮定法で完璧");
}

TEST_F(CageWindowTest, EditsAreRefusedDuringARunAndClosingKeepsTheSnapshot) {
  LoadFile(Copy("killer_hard.txt"));
  std::atomic<bool> hold{true}, reached{false};
  // The worker waits at its first TrialStep until the checks are done or
  // the run is told to stop.
  model().on_trial_step = [&] {
    reached = true;
    while (hold.load() && !run().StopRequested()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  };
  Press(cage::kButton1);
  ASSERT_TRUE(run().Running());
  // The first deduction is over and the progress before the first guess
  // has been drawn.
  while (!reached.load() && run().Running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const std::set<std::string> files = Files();
  const int selected = model().selected_cage;
  const int sum_entry = model().sum_entry;
  const int cage = Cage(1, 1);

  SelectCage(5);
  Key(3);
  ClickCell(1, 1);
  Press(cage::kRadioButton2);
  Key(4);
  ClickCell(1, 1);
  ClickClear();
  Press(cage::kButton2);
  Press(cage::kButton4);
  window->QueueOpenFileAnswer(Copy("killer_a01.txt"));
  Press(cage::kButton3);
  ui::test::Flush();
  EXPECT_EQ(model().selected_cage, selected);
  EXPECT_EQ(model().sum_entry, sum_entry);
  EXPECT_EQ(model().pen_digit, 0);
  EXPECT_EQ(Cage(1, 1), cage);
  EXPECT_EQ(Given(1, 1), 0);
  EXPECT_EQ(Files(), files);
  EXPECT_GT(NearIn(220, 440, 420, 459, cage::kTimeGreen), 0) << "the run's progress";
  // The fill order stays live: the run takes it at its next push.
  Press(cage::RadioId(3));
  EXPECT_EQ(model().Order(), cage::FillOrder::kTopLeft);

  window->close();
  ui::test::Flush();
  EXPECT_FALSE(run().Running());
  EXPECT_TRUE(run().result.stopped);
  EXPECT_FALSE(FileStartingWith("Break-v104-").empty());
  ASSERT_FALSE(window->Messages().empty());
  EXPECT_EQ(window->Messages().back(), "解析ソフトを終了します");
  EXPECT_EQ(model().Label(cage::kLabel1), cage::kEditedMark) << "the order chosen in the run applies at its end";
}

}  // namespace
