/*
 * Tests the cage program's puzzle files and its "Break-" snapshot files. They compare exact bytes
 * against a fixture, check names built from a fixed clock, load files back, and check where each
 * snapshot field falls in the file. A bad file must raise fw::FileError naming its path and its
 * problem while the model keeps its earlier puzzle. A save after an analysis that finds two
 * solutions is also checked. Each test builds a Fixture with its own temporary root.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "cage_test_util.h"
#include "framework/text_io.h"

namespace {

using cage::FillOrder;
using cage::InputMode;
namespace fs = std::filesystem;
using cage_test::TempRoot;

std::string Read(const std::string& path) { return fw::ReadWholeFile(path); }

// Binary mode writes the bytes exactly as given, so CR/LF and LF-only test files stay as the cases
// build them.
void Write(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// A program on a temporary root with a fixed local time for file names.
struct Fixture {
  // Members are constructed in declaration order, so root and clock exist before program takes the
  // path and the clock pointer. struct tm counts years from 1900 and months from 0, so these
  // fields give the "2024_05_06 07_08_09" seen in the expected names.
  explicit Fixture(const std::string& tag) : root(tag), program(root.Path(), &clock) {
    clock.local_.tm_year = 124;
    clock.local_.tm_mon = 4;
    clock.local_.tm_mday = 6;
    clock.local_.tm_hour = 7;
    clock.local_.tm_min = 8;
    clock.local_.tm_sec = 9;
  }
  cage::CageModel& m() { return program.model; }
  TempRoot root;
  fw::FakeClock clock;
  cage::CageProgram program;
};

// The puzzle of fixtures/small_puzzle.txt, clicked in.
void ClickSmallPuzzle(cage::CageModel& m) {
  // Cage 21 gets sum 5 (typed as 0 then 5) and the cells (1,1) and (2,1). Cage 1 gets sum 45 and
  // cell (9,9). Cell (5,5) gets the given 7, and the fill order is set to bottom-right.
  // LoadsWhatItWrote checks these same values after loading the fixture.
  m.SelectCage(21);
  m.TypeSumDigit(0);
  m.TypeSumDigit(5);
  m.ClickCell(1, 1);
  m.ClickCell(2, 1);
  m.SelectCage(1);
  m.TypeSumDigit(4);
  m.TypeSumDigit(5);
  m.ClickCell(9, 9);
  m.SetMode(InputMode::kDigit);
  m.SetPenDigit(7);
  m.ClickCell(5, 5);
  m.ChooseFillOrder(FillOrder::kBottomRight);
}

TEST(PuzzleFile, BytesAndName) {
  Fixture f("puzzle_bytes");
  ClickSmallPuzzle(f.m());
  // The saved bytes must equal the fixture byte for byte, and the file line must show the full
  // path just written.
  const std::string path = f.program.run.SavePuzzle();
  EXPECT_EQ(fs::path(path).filename().string(), "サム(6)右下_2024_05_06 07_08_09.txt");
  EXPECT_EQ(Read(path), Read(cage_test::FixturePath("small_puzzle.txt")));
  EXPECT_EQ(f.m().FileLine(), "ファイル名：" + path);

  // After the provisional flag is set, the puzzle name gains "仮". The snapshot name built with 203
  // does not have it.
  f.program.run.SetProvisionalFlag(1);
  f.m().ChooseFillOrder(FillOrder::kTopLeft);
  EXPECT_EQ(f.m().PuzzleName(), "サム(5)左上_2024_05_06 07_08_09仮.txt");
  EXPECT_EQ(f.m().PuzzleImage().bytes.substr(0, 7), "     \r\n");
  EXPECT_EQ(f.m().BreakName(203), "Break-v104-203-サム(5)左上_2024_05_06 07_08_09.txt");
}

// The totals follow from the clicked puzzle: 2 cells of cage 21 plus 1 of cage 1 make 3 cells, and
// 5 + 45 makes 50. Loading leaves edited_flag at 0 and makes the fixture the current path.
TEST(PuzzleFile, LoadsWhatItWrote) {
  Fixture f("puzzle_load");
  f.program.Load(cage_test::FixturePath("small_puzzle.txt"));
  cage::CageModel& m = f.m();
  EXPECT_EQ(m.Order(), FillOrder::kBottomRight);
  EXPECT_EQ(m.loaded_code, '1');
  EXPECT_EQ(m.board(1, 1, cage::kCagePlane), 21);
  EXPECT_EQ(m.board(9, 9, cage::kCagePlane), 1);
  EXPECT_EQ(m.board(5, 5, cage::kGivenPlane), 7);
  EXPECT_EQ(m.fig.size[21], 2);
  EXPECT_EQ(m.fig.sum[21], 5);
  EXPECT_EQ(m.fig.sum[1], 45);
  EXPECT_EQ(m.selected_cage, 1);
  EXPECT_EQ(m.sum_entry, 45);
  EXPECT_EQ(m.TotalCells(), 3);
  EXPECT_EQ(m.TotalSum(), 50);
  EXPECT_EQ(f.program.run.edited_flag, 0);
  EXPECT_EQ(f.program.run.CurrentPath(), cage_test::FixturePath("small_puzzle.txt"));
  EXPECT_EQ(m.PuzzleImage().bytes, Read(cage_test::FixturePath("small_puzzle.txt")));
}

TEST(PuzzleFile, SizeFieldsAreRecountedNotTrusted) {
  Fixture f("recount");
  std::string bytes = Read(cage_test::FixturePath("small_puzzle.txt"));
  // CageSize[21] (line 42) says 7; the board has 2 cells of cage A.
  const size_t at = bytes.find("   2\r\n");
  // find returns the first match, so the test relies on CageSize[21] being the first line of that
  // form. The loaded size must still be 2, the count of cage 21's cells on the board.
  bytes.replace(at, 6, "   7\r\n");
  const std::string path = (f.root.Path() / "sizes.txt").string();
  Write(path, bytes);
  f.program.Load(path);
  EXPECT_EQ(f.m().fig.size[21], 2);
}

TEST(BreakFile, CagesAsSlotValuesAndEverythingBack) {
  Fixture f("break");
  ClickSmallPuzzle(f.m());
  cage::CageModel& m = f.m();
  // Some state of every kind: flags, a disagreement, a stack, counters.
  m.board(3, 4, 2) = 1;
  m.board(3, 4, cage::kSolutionPlane) = fw::kDisagree;
  m.board(3, 4, cage::kExcludedCountPlane) = 7;
  m.board(6, 6, cage::kWorkPlane) = 4;
  m.stack.Push(6, 6, 4);
  m.stack.Push(7, 6, 1);
  f.program.run.search.changed = 2;
  f.program.run.search.solution_count = 3;
  // The figures as a run keeps them: the entered ones saved, the missing
  // sums in their place.
  for (int c = 1; c <= 40; ++c) {
    m.fig.saved_size[c] = m.fig.size[c];
    m.fig.saved_sum[c] = m.fig.sum[c];
  }
  m.fig.sum[21] = 3;
  m.fig.sum[1] = 40;
  const fw::FileImage image = m.BreakImage(37);
  EXPECT_EQ(image.name, "Break-v104-37-サム(6)右下_2024_05_06 07_08_09.txt");

  fw::FixedReader r(image.bytes, image.name);
  auto line = [&](int number) {  // 1-based line of the file
    size_t pos = 0;
    for (int k = 1; k < number; ++k) pos = image.bytes.find("\r\n", pos) + 2;
    return image.bytes.substr(pos, image.bytes.find("\r\n", pos) - pos);
  };
  // Block s holds slot s: lines 2 + 10 (s - 1) .. + 8, then an empty line.
  auto block_line = [&](int slot, int y) { return line(2 + 10 * (slot - 1) + y - 1); };
  EXPECT_EQ(line(1), "1    ");
  EXPECT_EQ(block_line(cage::kCagePlane, 1), "ll       ") << "cage 21 is 'A' in a puzzle file, 'l' here";
  EXPECT_EQ(block_line(cage::kCagePlane, 9), "        1");
  EXPECT_EQ(block_line(cage::kGivenPlane, 5), "    7    ");
  EXPECT_EQ(block_line(cage::kSolutionPlane, 4), "  p      ");
  EXPECT_EQ(block_line(2, 4), "  1      ");
  EXPECT_EQ(line(2 + 10 * 26), "") << "an empty line after the blocks";
  const int tables = 2 + 10 * 26 + 1;  // CageSize[1]
  EXPECT_EQ(line(tables + 20), "   2") << "CageSize[21]";
  EXPECT_EQ(line(tables + 41 + 20), "   3") << "CageSum[21]";
  EXPECT_EQ(line(tables + 3 * 41 + 20), "   5") << "SavedCageSum[21]";
  EXPECT_EQ(line(tables + 4 * 41 - 1), "   1") << "current cage";
  EXPECT_EQ(line(tables + 4 * 41 + 1), "  40") << "CageSum[SelectedCage]";
  EXPECT_EQ(line(tables + 4 * 41 + 2), "       3") << "stack top, 8 wide";
  EXPECT_EQ(line(tables + 4 * 41 + 4), "     664");
  EXPECT_EQ(line(tables + 4 * 41 + 6), "");
  EXPECT_EQ(line(tables + 4 * 41 + 7), "       2");
  EXPECT_EQ(line(tables + 4 * 41 + 8), "       3");
  EXPECT_EQ(line(tables + 4 * 41 + 9), "      37");
  // The file must end exactly after the CR/LF of the elapsed-time line.
  EXPECT_EQ(image.bytes.size(), image.bytes.rfind("      37\r\n") + 10) << "nothing after";

  // Loaded by its name, everything comes back.
  const std::string path = (f.root.Path() / image.name).string();
  Write(path, image.bytes);
  Fixture g("break_load");
  g.program.Load(path);
  cage::CageModel& n = g.m();
  for (int s = 1; s <= 26; ++s)
    for (int y = 1; y <= 9; ++y)
      for (int x = 1; x <= 9; ++x) ASSERT_EQ(n.board(x, y, s), m.board(x, y, s)) << s << " " << x << "," << y;
  EXPECT_EQ(n.stack.top, 3);
  EXPECT_EQ(n.stack[3], 671);
  EXPECT_EQ(g.program.run.search.solution_count, 3);
  EXPECT_EQ(g.program.run.search.changed, 2);
  EXPECT_EQ(g.program.run.ElapsedOffset(), 37);
  EXPECT_EQ(n.fig.saved_sum[21], 5);
  EXPECT_EQ(n.Order(), FillOrder::kBottomRight);
  // The editor holds the cages as entered, not the search's missing sums:
  // a puzzle saved from here keeps its sums.
  EXPECT_EQ(n.fig.sum[21], 5);
  EXPECT_EQ(n.fig.sum[1], 45);
  EXPECT_EQ(n.sum_entry, 45);
  EXPECT_EQ(n.PuzzleImage().bytes, Read(cage_test::FixturePath("small_puzzle.txt")));
  // Written again, the snapshot differs just there.
  std::string expected = image.bytes;
  auto set_line = [&](int number, const std::string& text) {
    size_t pos = 0;
    for (int k = 1; k < number; ++k) pos = expected.find("\r\n", pos) + 2;
    expected.replace(pos, expected.find("\r\n", pos) - pos, text);
  };
  // Only CageSum[1], CageSum[21] and the selected cage's sum differ, because after loading they
  // hold the entered 45 and 5 instead of 40 and 3.
  set_line(tables + 41, "  45");
  set_line(tables + 41 + 20, "   5");
  set_line(tables + 4 * 41 + 1, "  45");
  EXPECT_EQ(n.BreakImage(37).bytes, expected);
  // Behind "Perfect-" it is still a snapshot.
  EXPECT_TRUE(fw::IsSnapshotPath((f.root.Path() / ("Perfect-" + image.name)).string()));
}

// A sum of -12345 in a 4-wide field comes out as "-123", and an elapsed time of 123456789 in an
// 8-wide field comes out as "12345678". The line layout stays intact, so the file still loads.
TEST(BreakFile, NumbersTooLongForTheirFieldKeepTheLayout) {
  Fixture f("long_numbers");
  f.m().fig.sum[2] = -12345;
  const std::string bytes = f.m().BreakImage(123456789).bytes;
  EXPECT_NE(bytes.find("\r\n-123\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("\r\n12345678\r\n"), std::string::npos);
  const std::string path = (f.root.Path() / "Break-v104-x.txt").string();
  Write(path, bytes);
  Fixture g("long_numbers_load");
  EXPECT_NO_THROW(g.program.Load(path));
}

// A bad file is refused with its name and the problem, and the model keeps
// the puzzle it had.
TEST(BadFiles, ClearErrorAndNothingLost) {
  // before is taken from the freshly loaded fixture. The snapshot is built after the puzzle is
  // clicked in and one guess is pushed. The second load puts the fixture back as the current
  // puzzle.
  Fixture f("bad");
  f.program.Load(cage_test::FixturePath("small_puzzle.txt"));
  const cage_test::Plain before = cage_test::FromModel(f.m());
  const std::string puzzle = Read(cage_test::FixturePath("small_puzzle.txt"));
  ClickSmallPuzzle(f.m());
  f.m().stack.Push(5, 1, 3);
  const std::string snapshot = f.m().BreakImage(5).bytes;
  f.program.Load(cage_test::FixturePath("small_puzzle.txt"));

  // Line 1, 26 blocks of 10 lines, an empty line, four tables of 40 lines
  // with empty lines between, three cage lines: then the stack top; the
  // stack holds entries 1 and 2.
  const int top_line = 1 + 26 * 10 + 1 + 4 * 40 + 3 + 3 + 1;
  auto replace_line = [](std::string bytes, int number, const std::string& text) {
    size_t pos = 0;
    for (int k = 1; k < number; ++k) pos = bytes.find("\r\n", pos) + 2;
    return bytes.replace(pos, bytes.find("\r\n", pos) - pos, text);
  };
  auto cut = [](std::string bytes, size_t n) { return bytes.substr(0, n); };
  auto lf = [](std::string bytes) {
    for (size_t i; (i = bytes.find("\r\n")) != std::string::npos;) bytes.erase(i, 1);
    return bytes;
  };
  struct Case {
    const char* what;
    bool snapshot;
    std::string bytes;
    const char* message;
  };
  const Case cases[] = {
      {"empty", false, "", "途中で終わっています"},
      {"short", false, cut(puzzle, 300), "途中で終わっています"},
      {"line too long", false, cut(replace_line(puzzle, 1, "1     "), puzzle.size()), "行が長すぎます"},
      {"order code", false, replace_line(puzzle, 1, "9    "), "数字の入れ方の記号ではありません"},
      {"given", false, replace_line(puzzle, 5, "   x     "), "「x」は問題の数字ではありません"},
      {"given 0", false, replace_line(puzzle, 5, "0        "), "問題の数字ではありません"},
      {"cage letter", false, replace_line(puzzle, 12, "AAs      "), "ケージの文字ではありません"},
      {"sum", false, replace_line(puzzle, 70, "  x5"), "数ではありません"},
      {"sum missing", false, replace_line(puzzle, 70, "    "), "数がありません"},
      {"selected cage", false, replace_line(puzzle, 104, "  19"), "ケージの番号ではありません"},
      {"stack height", true, replace_line(snapshot, top_line, "      91"), "仮定の数91"},
      {"stack height 0", true, replace_line(snapshot, top_line, "       0"), "仮定の数0"},
      {"guess", true, replace_line(snapshot, top_line + 2, "    1005"), "マスと数字を表していません"},
      {"guess column 0", true, replace_line(snapshot, top_line + 2, "     503"), "マスと数字を表していません"},
      {"slot character", true, replace_line(snapshot, 2, "#        "), "スナップショットの文字ではありません"},
      {"work value", true, replace_line(snapshot, 2 + 10 * 23, "a        "), "第24面"},
      {"cage value", true, replace_line(snapshot, 2 + 10 * 24, "j        "), "第25面"},
      {"solution count", true, replace_line(snapshot, top_line + 5, "      -1"), "負"},
      {"snapshot short", true, cut(snapshot, snapshot.size() - 5), "途中で終わっています"},
      {"snapshot with more", true, snapshot + "       0\r\n", "余分な内容"},
      // A puzzle file is as long as the format's largest: only with LF line
      // ends has it room for more.
      {"puzzle with more", false, lf(puzzle) + "\n", "余分な内容"},
      {"puzzle one byte too long", false, puzzle + "\n", "大きすぎます"},
      {"puzzle named as a snapshot", true, puzzle, "スナップショットとして読みます"},
  };
  for (const Case& c : cases) {
    // The "Break-v104-" prefix makes the loader read the file as a snapshot; the "puzzle-" prefix
    // makes it read a puzzle file.
    const std::string path =
        (f.root.Path() / (std::string(c.snapshot ? "Break-v104-" : "puzzle-") + c.what + ".txt")).string();
    Write(path, c.bytes);
    try {
      f.program.Load(path);
      ADD_FAILURE() << c.what << ": loaded";
    } catch (const fw::FileError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(path), std::string::npos) << c.what << ": " << message;
      EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
    }
    // A refused load must leave the cages, givens, sums and current path exactly as they were
    // before.
    const cage_test::Plain after = cage_test::FromModel(f.m());
    EXPECT_EQ(after.cage, before.cage) << c.what;
    EXPECT_EQ(after.given, before.given) << c.what;
    EXPECT_EQ(after.sum, before.sum) << c.what;
    EXPECT_EQ(f.program.run.CurrentPath(), cage_test::FixturePath("small_puzzle.txt")) << c.what;
  }
  EXPECT_THROW(f.program.Load((f.root.Path() / "missing.txt").string()), fw::FileError);

  // A huge file whose first bytes are the puzzle, a device, a folder.
  const std::string big = (f.root.Path() / "big.txt").string();
  Write(big, puzzle);
  // 300u << 20 is 300 MiB, so the file starts with valid puzzle bytes but is refused for its size
  // alone.
  fs::resize_file(big, 300u << 20);
  fs::create_directories(f.root.Path() / "folder.txt");
  const std::pair<std::string, const char*> others[] = {
      {big, "大きすぎます"},
      {"/dev/zero", "普通のファイルではありません"},
      {(f.root.Path() / "folder.txt").string(), "フォルダです"},
  };
  for (const auto& [path, problem] : others) {
    try {
      f.program.Load(path);
      ADD_FAILURE() << path << ": loaded";
    } catch (const fw::FileError& e) {
      // Here the path and the problem are checked through their separate accessors rather than in
      // the full message.
      EXPECT_EQ(e.Path(), path);
      EXPECT_NE(e.Problem().find(problem), std::string::npos) << e.what();
    }
    EXPECT_EQ(cage_test::FromModel(f.m()).cage, before.cage) << path;
  }
}

TEST(BadFiles, LfLineEndsReadAsCrLf) {
  Fixture f("lf");
  std::string lf = Read(cage_test::FixturePath("small_puzzle.txt"));
  // Dropping each CR makes the file LF-only; its cages, sums and fill order must match the CR/LF
  // load.
  for (size_t i; (i = lf.find("\r\n")) != std::string::npos;) lf.erase(i, 1);
  const std::string path = (f.root.Path() / "lf.txt").string();
  fs::create_directories(f.root.Path());
  Write(path, lf);
  f.program.Load(path);
  Fixture g("crlf");
  g.program.Load(cage_test::FixturePath("small_puzzle.txt"));
  EXPECT_EQ(cage_test::FromModel(f.m()).cage, cage_test::FromModel(g.m()).cage);
  EXPECT_EQ(cage_test::FromModel(f.m()).sum, cage_test::FromModel(g.m()).sum);
  EXPECT_EQ(f.m().Order(), g.m().Order());
}

TEST(SaveButton, AfterSeveralSolutionsWritesOneProvisionalFile) {
  Fixture f("save");
  // Two cages taken off a unique puzzle leave two solutions.
  cage_test::Plain p = cage_test::LoadFixture("killer_t01.txt");
  // Cells of cages 14 and 15 become cage 0, which leaves the grid with two solutions.
  for (int& c : p.cage)
    if (c == 14 || c == 15) c = 0;
  cage_test::ToModel(p, f.m());
  f.program.run.RunHere();
  ASSERT_EQ(f.program.run.search.solution_count, 2);
  // The common values are the puzzle now; the analysis planes are wiped.
  const cage_test::Count truth = cage_test::BruteForce(p, 3);
  for (int y = 1; y <= 9; ++y)
    for (int x = 1; x <= 9; ++x) {
      const char common = truth.common[y - 1][x - 1];
      EXPECT_EQ(f.m().board(x, y, cage::kGivenPlane), common == ' ' ? 0 : common - '0');
      for (int s = 1; s <= cage::kSolutionPlane; ++s) ASSERT_EQ(f.m().board(x, y, s), 0) << s;
    }
  // The record is cleared and the edit flag reset, so the one file written has to come from the
  // earlier solutions and not from an edit.
  f.program.folder.ClearRecord();
  f.program.run.edited_flag = 0;
  f.m().Save();
  ASSERT_EQ(f.program.folder.written.size(), 1u);
  const std::string name = fs::path(f.program.folder.written[0]).filename().string();
  EXPECT_EQ(name.substr(name.size() - 7), "仮.txt");
  EXPECT_EQ(f.m().stack.top, 1) << "the save empties the stack";

  // An unedited puzzle with no earlier solutions: nothing is written.
  f.program.run.search.solution_count = 0;
  f.program.folder.ClearRecord();
  f.m().Save();
  EXPECT_TRUE(f.program.folder.written.empty());
}

}  // namespace
