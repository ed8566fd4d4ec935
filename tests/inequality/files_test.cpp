#include <gtest/gtest.h>

#include <fstream>

#include "framework/files.h"
#include "helpers.h"

namespace {

using namespace ineq_test;
using ineq::Kind;

class Files : public ::testing::Test {
 protected:
  void SetUp() override { root = TempRoot(); }
  void TearDown() override { fs::remove_all(root); }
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
  EXPECT_EQ(p->run.current_path, path);
  const std::string expected =
      "5    \r\n"
      "3  1 \r\n     \r\n  2  \r\n     \r\n    4\r\n"
      "< >  \r\n     \r\n     \r\n     \r\n     \r\n"
      " V   \r\n     \r\n     \r\n    A\r\n     \r\n";
  EXPECT_EQ(fw::ReadWholeFile(path), expected);
  EXPECT_EQ(expected.size(), 7u + 3 * 5 * 7);

  auto empty = Make(Kind::kPlain, root, 3);
  const std::string small = empty->run.SavePuzzle();
  EXPECT_EQ(fs::path(small).filename().string(), "3不等式.txt");
  EXPECT_EQ(fs::file_size(small), 52u);

  empty->model.box = true;
  empty->run.provisional_flag = 1;
  const std::string marked = empty->run.SavePuzzle();
  EXPECT_EQ(fs::path(marked).filename().string(), "3不等式仮.txt");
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
  EXPECT_EQ(q->run.current_path, path);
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
  m.board(3, 3, 13) = 99;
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
  EXPECT_NE(bytes.find("       3\r\n       0\r\n   10204\r\n   10301\r\n\r\n       2\r\n       7\r\n       0\r\n"),
            std::string::npos);

  auto q = Make(Kind::kPlain, root, 3);
  q->Load(path);
  EXPECT_EQ(q->model.board(2, 2, 13), fw::kDisagree);
  EXPECT_EQ(q->model.board(3, 3, 13), 99);
  EXPECT_EQ(q->model.board(3, 3, kRoles.given), 2);
  EXPECT_EQ(q->model.stack.top, 3);
  EXPECT_EQ(q->model.stack[3], 10301);
  EXPECT_EQ(q->run.search.solution_count, 7);
  EXPECT_TRUE(fw::IsSnapshotPath(q->run.current_path));
}

TEST_F(Files, UnknownMarkCharactersKeepThePreviousCode) {
  // "-" is a bar to the linked program and no mark at all to the plain one.
  const std::string bytes = "3    \r\n   \r\n   \r\n   \r\n-  \r\n   \r\n   \r\nI  \r\n   \r\n   \r\n";
  const std::string path = Put("3不等式.txt", bytes);
  auto plain = Make(Kind::kPlain, root, 3);
  plain->model.hsign[1][1] = 2;
  plain->Load(path);
  EXPECT_EQ(plain->model.hsign[1][1], 2);
  EXPECT_EQ(plain->model.vsign[1][1], 0);
  auto linked = Make(Kind::kLinked, root, 3);
  linked->Load(path);
  EXPECT_EQ(linked->model.hsign[1][1], 1);
  EXPECT_EQ(linked->model.vsign[1][1], 1);
}

TEST_F(Files, BadFilesAreRefusedWithTheirNameAndChangeNothing) {
  const std::string good = "3    \r\n1  \r\n   \r\n   \r\n   \r\n   \r\n   \r\n   \r\n   \r\n   \r\n";
  auto snapshot = [&](const std::string& top_line, const std::string& entries) {
    std::string s = "3    \r\n";
    for (int k = 0; k < 15; ++k) s += "   \r\n   \r\n   \r\n\r\n";
    s += "   \r\n   \r\n   \r\n   \r\n   \r\n   \r\n" + top_line + "\r\n" + entries + "\r\n       0\r\n       0\r\n       5\r\n";
    return s;
  };
  const struct {
    std::string name;
    std::string bytes;
    const char* problem;
  } cases[] = {
      {"short.txt", good.substr(0, 20), "ends too early"},
      {"size.txt", "x" + good.substr(1), "board size"},
      {"big.txt", "0" + good.substr(1), "board size"},
      {"lines.txt", "3    \n1  \n", "not as long"},
      {"Break-1-top.txt", snapshot("     999", "       0\r\n"), "stack height"},
      {"Break-2-zero.txt", snapshot("       0", ""), "stack height"},
      {"Break-3-nan.txt", snapshot("     abc", ""), "not a number"},
      {"Break-4-cell.txt", snapshot("       2", "       0\r\n  990901\r\n"), "names no cell"},
      {"Break-5-digit.txt", snapshot("       2", "       0\r\n   10107\r\n"), "names no cell"},
  };
  for (const auto& c : cases) {
    const std::string path = Put(c.name, c.bytes);
    auto p = Example(root);
    const std::string before = p->run.current_path;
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
    EXPECT_EQ(p->run.current_path, before) << c.name;
  }
  auto p = Make(Kind::kPlain, root, 3);
  EXPECT_THROW(p->Load((root / "missing.txt").string()), fw::FileError);
}

TEST_F(Files, LinkedNamesCarryTheDateAndTime) {
  fw::FakeClock clock;
  clock.local_.tm_year = 126;
  clock.local_.tm_mon = 11;
  clock.local_.tm_mday = 13;
  clock.local_.tm_hour = 9;
  clock.local_.tm_min = 5;
  clock.local_.tm_sec = 7;
  ineq::Program p(Kind::kLinked, root, &clock);
  p.model.SetSize(4);
  EXPECT_EQ(fs::path(p.run.SavePuzzle()).filename().string(), "4不等式_2026_12_13 09_05_07.txt");
  p.run.provisional_flag = 1;
  EXPECT_EQ(fs::path(p.run.BreakSave()).filename().string(), "Break-0-不等式4_2026_12_13 09_05_07仮.txt");
}

}  // namespace
