/*
 * Exercises the inequality program's files through ineq::Program. Puzzle files are saved under a
 * name derived from their contents and read back. Snapshots written by BreakSave round-trip the
 * planes, the trial stack and the counters. Malformed input raises fw::FileError, carrying the
 * path, the line, the column and the problem, and leaves the loaded model untouched. Each test
 * gets a fresh temporary root, removed afterwards. Put writes raw bytes there, so tests build
 * files byte for byte. Example supplies the 5 x 5 puzzle that several tests save and reload. The
 * last tests check the window's messages and the clock-stamped names used by the linked program.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "framework/display.h"
#include "framework/files.h"
#include "helpers.h"
#include "inequality/window.h"

namespace {

using namespace ineq_test;
using ineq::Kind;

class Files : public ::testing::Test {
 protected:
  void SetUp() override { root = TempRoot(); }
  void TearDown() override { fs::remove_all(root); }
  // Creates the root first so the stream can open. Binary mode keeps every \r\n exactly as given.
  std::string Put(const std::string& name, const std::string& bytes) {
    fs::create_directories(root);
    const std::string path = (root / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  fs::path root;
};

// The example puzzle: first row 3 . . 1 . with "<" after the first cell,
// ">" after the third and "V" under the second.
std::unique_ptr<ineq::Program> Example(const fs::path& root) {
  auto p = Make(Kind::kPlain, root, 5);
  SetGivens(p->model, {"3..1.", ".....", "..2..", ".....", "....4"});
  p->model.hsign[1][1] = 1;
  p->model.hsign[3][1] = 2;
  p->model.vsign[2][1] = 2;
  p->model.vsign[5][4] = 1;
  return p;
}

TEST_F(Files, PuzzleFileBytesAndName) {
  auto p = Example(root);
  const std::string path = p->run.SavePuzzle();
  EXPECT_EQ(fs::path(path).filename().string(), "5不等式3＜＞1V.txt");
  EXPECT_EQ(p->run.CurrentPath(), path);
  // A header line padded to n characters. Then three blocks of n lines, each n characters plus
  // CRLF: the givens with spaces for empty cells, the marks right of each cell, and the marks
  // below each cell.
  const std::string expected =
      "5    \r\n"
      "3  1 \r\n     \r\n  2  \r\n     \r\n    4\r\n"
      "< >  \r\n     \r\n     \r\n     \r\n     \r\n"
      " V   \r\n     \r\n     \r\n    A\r\n     \r\n";
  EXPECT_EQ(fw::ReadWholeFile(path), expected);
  // 7 header bytes plus 15 lines of 7 bytes makes 112.
  EXPECT_EQ(expected.size(), 7u + 3 * 5 * 7);

  auto empty = Make(Kind::kPlain, root, 3);
  const std::string small = empty->run.SavePuzzle();
  EXPECT_EQ(fs::path(small).filename().string(), "3不等式.txt");
  // For 3 x 3, 7 + 9 lines of 5 bytes makes 52.
  EXPECT_EQ(fs::file_size(small), 52u);

  empty->model.box = true;
  empty->run.SetProvisionalFlag(1);
  const std::string marked = empty->run.SavePuzzle();
  EXPECT_EQ(fs::path(marked).filename().string(), "3不等式仮.txt");
  // The box switch becomes the header's second character, and the provisional flag appends 仮 to
  // the name.
  EXPECT_EQ(fw::ReadWholeFile(marked).substr(0, 7), "31   \r\n");
}

TEST_F(Files, PuzzleReadsBackAsWritten) {
  auto p = Example(root);
  p->model.box = true;
  p->model.hsign[5][2] = 1;  // past the last column: kept, never shown
  const std::string path = p->run.SavePuzzle();
  auto q = Make(Kind::kPlain, root, 3);
  q->Load(path);
  EXPECT_EQ(q->model.n, 5);
  EXPECT_TRUE(q->model.box);
  EXPECT_EQ(q->run.CurrentPath(), path);
  // Compares the whole 9 x 9 range, so marks past the board's edge are checked too.
  for (int y = 1; y <= 9; ++y)
    for (int x = 1; x <= 9; ++x) {
      EXPECT_EQ(q->model.board(x, y, kRoles.given), p->model.board(x, y, kRoles.given));
      EXPECT_EQ(q->model.hsign[x][y], p->model.hsign[x][y]);
      EXPECT_EQ(q->model.vsign[x][y], p->model.vsign[x][y]);
    }
}

TEST_F(Files, SnapshotRoundTripWithMarkersAndDisagreement) {
  auto p = Example(root);
  ineq::Model& m = p->model;
  m.board(2, 2, 13) = fw::kDisagree;
  m.board(3, 3, 4) = 99;   // "z": only a flag slot may hold it
  m.board(1, 1, 3) = 7;   // a digit in a flag slot
  m.board(2, 1, 3) = 16;  // a marker: repeats the character before it
  m.stack.Clear();
  m.stack.Push(2, 1, 4);
  m.stack.Push(3, 1, 1);
  p->run.search.solution_count = 7;
  p->run.search.changed = 2;
  const std::string path = p->run.BreakSave();
  const std::string name = fs::path(path).filename().string();
  EXPECT_EQ(name.rfind("Break-0-不等式5_3＜＞1V.txt", 0), 0u) << name;
  const std::string bytes = fw::ReadWholeFile(path);
  // 15 planes of 5 lines and a blank, 10 mark lines, top, 3 entries, blank,
  // three counters.
  EXPECT_EQ(bytes.size(), 7u + 15 * (5 * 7 + 2) + 10 * 7 + 10 + 3 * 10 + 2 + 3 * 10);
  EXPECT_NE(bytes.find("77   \r\n"), std::string::npos) << "the marker repeats the 7";
  // Entries are y * 10000 + x * 100 + digit, right-aligned in eight columns: Push(2, 1, 4) gives
  // 10204 and Push(3, 1, 1) gives 10301. The 0 is the entry left by Clear. The counters follow as
  // changed, then solution_count, then 0.
  EXPECT_NE(bytes.find("       3\r\n       0\r\n   10204\r\n   10301\r\n\r\n       2\r\n       7\r\n       0\r\n"),
            std::string::npos);

  auto q = Make(Kind::kPlain, root, 3);
  q->Load(path);
  EXPECT_EQ(q->model.board(2, 2, 13), fw::kDisagree);
  EXPECT_EQ(q->model.board(3, 3, 4), 99);
  EXPECT_EQ(q->model.board(3, 3, kRoles.given), 2);
  // Top 3 counts the cleared bottom entry plus the two pushes.
  EXPECT_EQ(q->model.stack.top, 3);
  EXPECT_EQ(q->model.stack[3], 10301);
  EXPECT_EQ(q->run.search.solution_count, 7);
  EXPECT_TRUE(fw::IsSnapshotPath(q->run.CurrentPath()));
}

// A 3 x 3 puzzle file with one character changed: `line` and `column` are
// 1-based, as the errors count them.
std::string Tiny(int line, int column, char c) {
  std::string bytes = "3    \r\n   \r\n   \r\n   \r\n   \r\n   \r\n   \r\n   \r\n   \r\n   \r\n";
  bytes[static_cast<size_t>(line - 1) * 5 + 2 + static_cast<size_t>(column - 1)] = c;
  return bytes;
}

TEST_F(Files, CharactersTheProgramDoesNotKnowAreRefusedAtTheirPlace) {
  // "-" and "I" are bars to the linked program and no mark at all to the
  // plain one; a digit above N is no digit of the board.
  const struct {
    Kind kind;
    std::string bytes;
    int line, column;
    const char* problem;
  } cases[] = {
      {Kind::kPlain, Tiny(5, 1, '-'), 5, 1, "「-」はこのソフトの印ではありません（使える文字は空白、「<」、「>」）"},
      {Kind::kPlain, Tiny(8, 2, 'I'), 8, 2, "「I」はこのソフトの印ではありません（使える文字は空白、「A」、「V」）"},
      {Kind::kPlain, Tiny(6, 3, 'A'), 6, 3, "「A」はこのソフトの印ではありません"},
      {Kind::kLinked, Tiny(5, 1, 'x'), 5, 1, "（使える文字は空白、「-」、「<」、「>」）"},
      {Kind::kPlain, Tiny(2, 3, '4'), 2, 3, "「4」は3×3の盤の数字ではありません（1から3まで）"},
      {Kind::kLinked, Tiny(4, 1, '9'), 4, 1, "「9」は3×3の盤の数字ではありません"},
      {Kind::kPlain, Tiny(3, 2, 'x'), 3, 2, "「x」は数字ではありません"},
      {Kind::kPlain, Tiny(3, 2, '0'), 3, 2, "「0」は数字ではありません"},
  };
  for (const auto& c : cases) {
    const std::string path = Put("3不等式.txt", c.bytes);
    auto p = Make(c.kind, root, 3);
    // A value set before the load, so a refused file can be seen to have changed nothing.
    p->model.hsign[1][1] = 2;
    try {
      p->Load(path);
      ADD_FAILURE() << c.problem << ": loaded";
    } catch (const fw::FileError& e) {
      EXPECT_EQ(e.Path(), path);
      EXPECT_EQ(e.Line(), c.line) << e.what();
      EXPECT_EQ(e.Column(), c.column) << e.what();
      EXPECT_NE(e.Problem().find(c.problem), std::string::npos) << e.what();
    }
    EXPECT_EQ(p->model.hsign[1][1], 2) << "nothing taken from a refused file";
  }
  // The linked program reads its bars.
  auto linked = Make(Kind::kLinked, root, 3);
  std::string bars = Tiny(5, 1, '-');
  bars[7 * 5 + 2] = 'I';
  linked->Load(Put("3不等式.txt", bars));
  EXPECT_EQ(linked->model.hsign[1][1], 1);
  EXPECT_EQ(linked->model.vsign[1][1], 1);
}

TEST_F(Files, LfLineEndsReadAsCrLf) {
  auto p = Example(root);
  const std::string saved = p->run.SavePuzzle();
  std::string lf = fw::ReadWholeFile(saved);
  // Drops the \r of each CRLF.
  for (size_t i; (i = lf.find("\r\n")) != std::string::npos;) lf.erase(i, 1);
  auto q = Make(Kind::kPlain, root, 3);
  q->Load(Put("lf.txt", lf));
  EXPECT_EQ(q->model.n, 5);
  EXPECT_EQ(q->model.board(3, 3, kRoles.given), 2);
  EXPECT_EQ(q->model.vsign[5][4], 1);
}

TEST_F(Files, OversizeFilesAndWhatIsNoPuzzleFileAreRefused) {
  auto p = Example(root);
  const std::string good = fw::ReadWholeFile(p->run.SavePuzzle());
  fs::create_directories(root / "folder.txt");
  const std::string big = Put("big.txt", good);
  // The file grows to 300 MiB, the valid bytes padded with zeros.
  fs::resize_file(big, 300u << 20);  // a valid puzzle, then zeros
  const struct {
    std::string path;
    const char* problem;
  } cases[] = {
      {big, "大きすぎます"},
      {Put("long.txt", good + std::string(304 - good.size(), ' ')), "余分な内容"},
      {Put("tail.txt", good + "\r\n"), "余分な内容"},
      {"/dev/zero", "普通のファイルではありません"},
      {(root / "folder.txt").string(), "フォルダです"},
      // A puzzle whose name makes it a snapshot: the error says why it was
      // read as one.
      {Put("B5.txt", good), "スナップショットとして読みます"},
      {Put("Perfect-Bx.txt", good), "スナップショットとして読みます"},
  };
  for (const auto& c : cases) {
    auto q = Make(Kind::kPlain, root, 3);
    try {
      q->Load(c.path);
      ADD_FAILURE() << c.path << ": loaded";
    } catch (const fw::FileError& e) {
      EXPECT_EQ(e.Path(), c.path);
      EXPECT_NE(e.Problem().find(c.problem), std::string::npos) << e.what();
    }
    EXPECT_EQ(q->model.n, 3) << c.path;
  }
}

TEST_F(Files, BadFilesAreRefusedWithTheirNameAndChangeNothing) {
  const std::string good = "3    \r\n1  \r\n   \r\n   \r\n   \r\n   \r\n   \r\n   \r\n   \r\n   \r\n";
  // Builds a 3 x 3 snapshot: a header, 15 planes of three lines plus a blank line (17 bytes each),
  // six mark lines, the top line, the entries and three counters.
  auto snapshot = [&](const std::string& top_line, const std::string& entries) {
    std::string s = "3    \r\n";
    for (int k = 0; k < 15; ++k) s += "   \r\n   \r\n   \r\n\r\n";
    s += "   \r\n   \r\n   \r\n   \r\n   \r\n   \r\n" + top_line + "\r\n" + entries + "\r\n       0\r\n       0\r\n       5\r\n";
    return s;
  };
  auto at = [](std::string bytes, size_t i, char c) {
    bytes[i] = c;
    return bytes;
  };
  const struct {
    std::string name;
    std::string bytes;
    const char* problem;
  } cases[] = {
      {"short.txt", good.substr(0, 20), "途中で終わっています"},
      {"size.txt", "x" + good.substr(1), "盤の大きさ"},
      {"big.txt", "0" + good.substr(1), "盤の大きさ"},
      {"lines.txt", "3    \r\n1 \r\n", "行が短すぎます"},
      {"Break-1-top.txt", snapshot("     999", "       0\r\n"), "仮定の数999"},
      {"Break-2-zero.txt", snapshot("       0", ""), "仮定の数0"},
      {"Break-3-nan.txt", snapshot("     abc", ""), "数ではありません"},
      {"Break-4-cell.txt", snapshot("       2", "       0\r\n  990901\r\n"), "マスと数字を表していません"},
      {"Break-5-digit.txt", snapshot("       2", "       0\r\n   10107\r\n"), "マスと数字を表していません"},
      // Values no plane of that kind holds: "z" in the WorkPlane, 7 in a
      // 3 x 3 GivenPlane, a stray character.
      {"Break-6-work.txt", at(snapshot("       1", "       0\r\n"), 7 + 13 * 17, 'z'), "第14面には入りません"},
      {"Break-7-given.txt", at(snapshot("       1", "       0\r\n"), 7 + 14 * 17 + 6, '7'), "第15面には入りません"},
      {"Break-8-char.txt", at(snapshot("       1", "       0\r\n"), 7 + 2 * 17, '#'), "スナップショットの文字ではありません"},
  };
  for (const auto& c : cases) {
    const std::string path = Put(c.name, c.bytes);
    auto p = Example(root);
    // After a refused load the current path must still be the one saved before.
    const std::string before = p->run.CurrentPath();
    try {
      p->Load(path);
      ADD_FAILURE() << c.name << " was accepted";
    } catch (const fw::FileError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(c.name), std::string::npos) << what;
      EXPECT_NE(what.find(c.problem), std::string::npos) << what;
    }
    EXPECT_EQ(p->model.n, 5) << c.name;
    EXPECT_EQ(p->model.board(1, 1, kRoles.given), 3) << c.name;
    EXPECT_EQ(p->run.CurrentPath(), before) << c.name;
  }
  auto p = Make(Kind::kPlain, root, 3);
  EXPECT_THROW(p->Load((root / "missing.txt").string()), fw::FileError);
}

TEST_F(Files, TheWindowSaysWhatIsWrongInJapanese) {
  ineq::Form form(Kind::kPlain, root);
  fw::NullCanvas canvas;
  fw::MemoryControls controls;
  form.Attach(canvas, controls);
  controls.next_open = Put("3不等式.txt", Tiny(5, 1, '-'));
  form.ButtonClicked(ineq::kButton3);
  ASSERT_EQ(controls.messages.size(), 1u);
  // The message joins the path, the line and column in Japanese, and the problem text.
  EXPECT_EQ(controls.messages[0], *controls.next_open +
                                      ": 5行目 1文字目: 「-」はこのソフトの印ではありません（使える文字は空白、「<」、「>」）");
  controls.SetText(ineq::kEdit1, "abc");
  // Button 5 reads edit 1 as an integer, and text that is not one becomes a message.
  form.ButtonClicked(ineq::kButton5);
  EXPECT_EQ(controls.messages.back(), "「abc」は正しい整数値ではありません");
}

TEST_F(Files, LinkedNamesCarryTheDateAndTime) {
  fw::FakeClock clock;
  // struct tm counts years from 1900 and months from 0, and the name shows the calendar values.
  clock.local_.tm_year = 126;
  clock.local_.tm_mon = 11;
  clock.local_.tm_mday = 13;
  clock.local_.tm_hour = 9;
  clock.local_.tm_min = 5;
  clock.local_.tm_sec = 7;
  ineq::Program p(Kind::kLinked, root, &clock);
  p.model.SetSize(4);
  // Linked names add the local date and time, as year_month_day hour_minute_second.
  EXPECT_EQ(fs::path(p.run.SavePuzzle()).filename().string(), "4不等式_2026_12_13 09_05_07.txt");
  p.run.SetProvisionalFlag(1);
  EXPECT_EQ(fs::path(p.run.BreakSave()).filename().string(), "Break-0-不等式4_2026_12_13 09_05_07仮.txt");
}

}  // namespace
