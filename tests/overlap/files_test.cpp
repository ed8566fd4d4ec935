// PuzzleFile and BreakFile bytes and names, loading, the settings file and
// bad files.
#include <algorithm>

#include "helpers.h"
#include "overlap/files.h"

namespace {

using otest::Fixture;
using otest::MakeProgram;
using otest::ReadBytes;
using otest::TempRoot;
using otest::WriteBytes;
using overlap::kRoles;
namespace fs = std::filesystem;

// Pads `s` with spaces to 21 characters and ends it with CRLF, so every board row is 23 bytes. For
// example, Row("5 3") is "5 3", then 18 spaces, then "\r\n".
std::string Row(const std::string& s) { return s + std::string(21 - s.size(), ' ') + "\r\n"; }

// Each test gets a fresh TempRoot and a program built on it by MakeProgram with the default fake
// clock. TempRoot's destructor removes the whole folder afterwards.
class Files : public ::testing::Test {
 protected:
  void SetUp() override { p = MakeProgram(root.path); }
  TempRoot root;
  std::unique_ptr<overlap::Program> p;
};

TEST_F(Files, PresetPuzzleFileBytesAndName) {
  p->SetGiven(1, 1, 5);
  p->SetGiven(3, 1, 3);
  p->SetGiven(21, 21, 9);
  p->SetGiven(13, 2, 4);  // row 2, but not in the name grid (1,1)
  ASSERT_TRUE(p->Save());
  // The saved name is the layout number in brackets, the layout text, and the name grid's given
  // digits row by row with '+' between rows. Here row 1 gives "53" and rows 2 and 3 are empty,
  // hence "53++".
  const std::string path = (root.Work() / "(0)５重Ｘ53++.txt").string();
  ASSERT_TRUE(fs::exists(path)) << *root.Files().begin();
  // The expected bytes are the 7-byte header line, then 21 rows of 23 bytes: 7 + 21 * 23 = 490.
  std::string want = "a    \r\n" + Row("5 3") + Row("            4");
  for (int y = 3; y <= 20; ++y) want += Row("");
  want += Row("                    9");
  EXPECT_EQ(ReadBytes(path), want);
  EXPECT_EQ(want.size(), 490u);
  // A successful save also makes the file the current path and clears the edited flag.
  EXPECT_EQ(p->solver.last_saved, path);
  EXPECT_EQ(p->run.CurrentPath(), path);
  EXPECT_EQ(p->run.edited_flag, 0);

  p->SetDiagonal(true);
  p->SelectLayout(12);  // "3重Ｄ": the name grid is (7,7)
  p->SetGiven(8, 7, 2);
  p->SetGiven(7, 8, 6);
  p->SetGiven(9, 8, 1);
  // The provisional flag adds its mark to the end of the name. The grid rows give "2" for (8,7),
  // then "61" for (7,8) and (9,8) in column order.
  p->run.SetProvisionalFlag(1);
  // SyncRules runs before PuzzleImage, as everywhere in these tests, so that the new layout,
  // diagonal and flag are taken into the image.
  p->solver.SyncRules();
  const fw::FileImage img = p->solver.PuzzleImage();
  EXPECT_EQ(img.name, "(12)３重Ｄ2+61+仮.txt");
  // The header line starts with the layout's letter and then '1' for the diagonal option, the byte
  // that Load reads back in LoadPuzzleFile.
  EXPECT_EQ(img.bytes.substr(0, 7), "u1   \r\n");
}

TEST_F(Files, FreeLayoutFileBytesAndNames) {
  p->SelectLayout(overlap::kFreeLayout);
  p->ToggleGridStart(1, 1);
  p->ToggleGridStart(5, 2);
  p->solver.SyncRules();
  fw::FileImage img = p->solver.PuzzleImage();
  // With no givens the free layout's name is only '+' marks, 21 of them here.
  EXPECT_EQ(img.name, "(23)その他" + std::string(21, '+') + ".txt");
  ASSERT_EQ(img.bytes.size(), 525u);
  EXPECT_EQ(img.bytes.substr(0, 7), "x    \r\n");
  EXPECT_EQ(img.bytes.substr(490), "1    \r\n    1\r\n     \r\n     \r\n     \r\n");

  // Givens in every row: the first 15 digits, and no "+" once 15 are taken.
  for (int y = 1; y <= 21; ++y) {
    // Row y gets (y % 9) + 1 and ((y + 4) % 9) + 1, so row 1 gives "26" and row 5 gives "61". Rows
    // 1..7 give 14 digits and row 8's first digit, 9, is the fifteenth, which ends the name.
    p->SetGiven(1, y, (y % 9) + 1);
    p->SetGiven(2, y, ((y + 4) % 9) + 1);
  }
  p->solver.SyncRules();
  img = p->solver.PuzzleImage();
  EXPECT_EQ(img.name, "(23)その他26+37+48+59+61+72+83+9.txt");
}

// With avoidance on, a second save of the same name gets 'a' before ".txt". With it off, the plain
// name is written over.
TEST_F(Files, SameNameAvoidance) {
  p->SetGiven(2, 1, 7);
  ASSERT_TRUE(p->SetSameNameAvoidance(true));
  ASSERT_TRUE(p->Save());
  ASSERT_TRUE(p->Save());
  EXPECT_EQ(root.Files(), (std::set<std::string>{"(0)５重Ｘ7++.txt", "(0)５重Ｘ7++a.txt"}));
  EXPECT_EQ(fs::path(p->solver.last_saved).filename().string(), "(0)５重Ｘ7++a.txt");
  ASSERT_TRUE(p->SetSameNameAvoidance(false));
  // (21,21) is outside the name grid's rows, so the name stays "(0)５重Ｘ7++" and that file is
  // replaced.
  p->SetGiven(21, 21, 1);
  ASSERT_TRUE(p->Save());
  EXPECT_EQ(root.Files().size(), 2u) << "the switch off replaces the file";
  // 490 - 23 = 467 is where row 21 starts, the last row of the file.
  EXPECT_EQ(ReadBytes((root.Work() / "(0)５重Ｘ7++.txt").string()).substr(490 - 23), Row(std::string(20, ' ') + "1"));
}

TEST_F(Files, SettingsFile) {
  const std::string path = overlap::SettingsPath(p->folder);
  EXPECT_EQ(path, (root.path / "重複数独juhuku.ini").string()) << "beside the WorkFolder, named after it";
  // A missing settings file reads as on.
  EXPECT_TRUE(overlap::ReadSettings(p->folder)) << "no file: on";
  p->SetSameNameAvoidance(false);
  p->WriteSettingsFile();
  EXPECT_EQ(ReadBytes(path), "0");
  // A new program reads the settings file when it is built, so the value written by the earlier
  // program carries over.
  EXPECT_FALSE(MakeProgram(root.path)->solver.model.same_name_avoid) << "kept from one start to the next";
  WriteBytes(path, "1");
  EXPECT_TRUE(MakeProgram(root.path)->solver.model.same_name_avoid);
  // An empty settings file reads as off.
  WriteBytes(path, "");
  EXPECT_FALSE(overlap::ReadSettings(p->folder));
  // With no_save set, WriteSettingsFile leaves the empty file as it was.
  p->folder.no_save = true;
  p->SetSameNameAvoidance(true);
  p->WriteSettingsFile();
  EXPECT_EQ(ReadBytes(path), "") << "--no-save writes nothing";
}

TEST_F(Files, LoadPuzzleFile) {
  std::string bytes = "k1   \r\n";
  // Row 4 has '8' in column 8 and 'x' in column 9. Only digits become givens.
  for (int y = 1; y <= 21; ++y) bytes += Row(y == 4 ? "       8x" : "");
  const std::string path = (root.path / "cross.txt").string();
  fs::create_directories(root.path);
  WriteBytes(path, bytes);
  // This given is set before the load, to show that Load clears the board.
  p->SetGiven(1, 1, 3);
  p->Load(path);
  // 'k' is layout 1's letter, as the Geometry tests check.
  EXPECT_EQ(p->solver.model.layout, 1);
  EXPECT_TRUE(p->solver.model.diagonal) << "second byte 1";
  EXPECT_EQ(p->solver.board(8, 4, kRoles.given), 8);
  EXPECT_EQ(p->solver.board(9, 4, kRoles.given), 0) << "other characters leave 0";
  EXPECT_EQ(p->solver.board(1, 1, kRoles.given), 0) << "the board was cleared";
  EXPECT_EQ(p->run.CurrentPath(), path);
  EXPECT_EQ(p->solver.last_saved, path);

  // '?' is no layout's letter, so the layout stays at 1. The blank second byte turns the diagonal
  // off.
  bytes[0] = '?';  // no such layout: the selection stays
  bytes[1] = ' ';
  WriteBytes(path, bytes);
  p->Load(path);
  EXPECT_EQ(p->solver.model.layout, 1);
  EXPECT_FALSE(p->solver.model.diagonal);

  // Reading back what was written: every fixture's bytes survive a load and a save.
  for (const char* name : {"x5_unique.txt", "free_multi.txt", "double4_diag.txt"}) {
    p->Load(Fixture(name));
    p->solver.SyncRules();
    EXPECT_EQ(p->solver.PuzzleImage().bytes, ReadBytes(Fixture(name))) << name;
  }
}

// With the time limit at 0, RunHere stops after its first step and writes one snapshot into
// folder.written.
TEST_F(Files, BreakFileRoundTrip) {
  p->Load(Fixture("free_multi.txt"));
  p->run.SetTimeLimit(0);  // stop after the first TrialStep, as "中断" does
  p->run.RunHere();
  ASSERT_TRUE(p->run.result.stopped);
  ASSERT_EQ(p->folder.written.size(), 1u);
  const std::string snap = p->folder.written[0];
  const std::string name = fs::path(snap).filename().string();
  EXPECT_EQ(name.rfind("Break-0-", 0), 0u) << name;
  const std::string bytes = ReadBytes(snap);
  const int top = p->solver.stack.top;
  ASSERT_GE(top, 2);
  // The snapshot is an 8-byte header line, 20 planes of 485 bytes, a 10-byte stack height line,
  // then one 10-byte line per stack entry. After these come a 2-byte line, four 10-byte counter
  // lines and the free layout's 35 bytes of flag lines. With top = 2 this is 8 + 9700 + 10 + 20 +
  // 2 + 40 + 35 = 9815.
  EXPECT_EQ(bytes.size(), 8u + 20 * 485 + 10 + 10u * top + 2 + 40 + 35);
  EXPECT_EQ(bytes.substr(0, 8), "x     \r\n");

  auto q = MakeProgram(root.path);
  q->Load(snap);
  EXPECT_EQ(q->solver.stack.top, top);
  for (int k = 1; k <= top; ++k) EXPECT_EQ(q->solver.stack[k], p->solver.stack[k]) << k;
  EXPECT_EQ(q->run.search.solution_count, p->run.search.solution_count);
  // The limit comes back as the number 100 and as its 8-character right-aligned text.
  EXPECT_EQ(q->solver.solution_limit, 100);
  EXPECT_EQ(q->solver.model.limit_text, "     100");
  EXPECT_EQ(q->solver.model.free, p->solver.model.free);
  // The planes come back as they were written: writing them again gives the
  // same bytes.
  q->solver.SyncRules();
  EXPECT_EQ(q->solver.BreakImage(0).bytes, bytes);
  // Loading a snapshot makes it the current path, and the next analysis resumes from it.
  EXPECT_TRUE(fw::IsSnapshotPath(q->run.CurrentPath())) << "the next analysis resumes";
}

// Bad files: a clear error naming the file, and the board as it was.
TEST_F(Files, BadFilesAreRefusedWithoutChangingTheBoard) {
  p->Load(Fixture("free_multi.txt"));
  p->run.SetTimeLimit(0);
  p->run.RunHere();
  // This snapshot and the puzzle fixture are the good bytes that each case damages in one place.
  const std::string good_break = ReadBytes(p->folder.written.at(0));
  std::string good_puzzle = ReadBytes(Fixture("x5_unique.txt"));
  // The snapshot ends with 40 bytes of counters and 35 bytes of flag lines, so the counters start
  // 75 bytes from the end.
  const size_t counters = good_break.size() - 35 - 40;  // start of the four counters
  // The stack height line comes right after the 8-byte header and the 20 planes.
  const size_t stack_at = 8 + 20 * 485;

  struct Case {
    const char* what;
    std::string bytes;
    bool snapshot;
    const char* message;
    size_t at = std::string::npos;  // where the fault is, to check the line named
  };
  // Writes `part` over the same number of bytes at `at`, so the file keeps its length.
  auto with = [](std::string s, size_t at, const std::string& part) { return s.replace(at, part.size(), part); };
  const std::vector<Case> cases = {
      {"empty", "", false, "途中で終わっています"},
      {"short puzzle", good_puzzle.substr(0, 300), false, "途中で終わっています"},
      {"header line too long", with(good_puzzle, 5, " \n"), false, "行が長すぎます", 5},
      {"free layout without its flags", good_puzzle.substr(0, 490).replace(0, 1, "x"), false, "途中で終わっています"},
      {"a preset puzzle with flag lines after it", good_puzzle + "1    \r\n", false, "余分な内容", 490},
      {"a puzzle named as a snapshot", good_puzzle, true, "スナップショットとして読みます"},
      {"short snapshot", good_break.substr(0, 5000), true, "途中で終わっています"},
      {"snapshot with more after it", good_break + "\r\n", true, "余分な内容", good_break.size()},
      {"stack height not a number", with(good_break, stack_at, "    12a "), true, "数ではありません", stack_at},
      {"stack height too big", with(good_break, stack_at, "     451"), true, "1から450の外", stack_at},
      {"stack height zero", with(good_break, stack_at, "       0"), true, "1から450の外", stack_at},
      {"stack entry naming no cell", with(good_break, stack_at + 20, "  229901"), true, "マスと数字を表していません",
       stack_at + 20},
      {"limit out of range", with(good_break, counters + 20, "   10000"), true, "0から9999", counters + 20},
      {"negative count", with(good_break, counters + 10, "      -1"), true, "負", counters + 10},
      {"\"z\" in the WorkPlane", with(good_break, 8 + 18 * 485 + 3, "z"), true, "第19面"},
      {"\"p\" in the GivenPlane", with(good_break, 8 + 19 * 485 + 3, "p"), true, "第20面"},
      {"\"z\" in a flag plane", with(good_break, 8 + 4 * 485 + 3, "z"), true, "第5面"},
      {"\"z\" in the SolutionPlane", with(good_break, 8 + 17 * 485 + 3, "z"), true, "第18面"},
  };
  // The board and path of this good load are what every refused load must leave in place.
  p->Load(Fixture("x5_unique.txt"));
  const std::vector<std::string> before = p->solver.BoardRows(kRoles.given);
  const std::string before_path = p->run.CurrentPath();
  // A refused load must throw FileError naming the file, with the expected message fragment. The
  // given plane and current path must be unchanged. It returns the reported line for the cases
  // that check it.
  auto refused = [&](const std::string& what, const std::string& path, const std::string& message) {
    try {
      p->Load(path);
      ADD_FAILURE() << what << ": loaded";
      return 0;
    } catch (const fw::FileError& e) {
      EXPECT_EQ(e.Path(), path) << what;
      EXPECT_NE(e.Problem().find(message), std::string::npos) << what << ": " << e.what();
      EXPECT_EQ(p->solver.BoardRows(kRoles.given), before) << what;
      EXPECT_EQ(p->run.CurrentPath(), before_path) << what;
      return e.Line();
    }
  };
  for (const Case& c : cases) {
    // A name starting with "Break-" and a number is read as a snapshot, so each case's `snapshot`
    // field decides which reader sees the bytes.
    const std::string path = (root.path / (std::string(c.snapshot ? "Break-9-" : "") + "bad.txt")).string();
    WriteBytes(path, c.bytes);
    const int line = refused(c.what, path, c.message);
    if (c.at != std::string::npos) {
      EXPECT_EQ(line, 1 + std::count(c.bytes.begin(), c.bytes.begin() + c.at, '\n')) << c.what;
    }
  }
  // A huge file whose first bytes are a good puzzle, a device and a folder.
  const std::string big = (root.path / "big.txt").string();
  WriteBytes(big, good_puzzle);
  // The file grows to 300 << 20 = 314,572,800 bytes. The part after the good puzzle is zero bytes.
  fs::resize_file(big, 300u << 20);
  refused("huge", big, "大きすぎます");
  // A device path is refused even though it can be read.
  refused("/dev/zero", "/dev/zero", "普通のファイルではありません");
  fs::create_directories(root.path / "folder.txt");
  refused("folder", (root.path / "folder.txt").string(), "フォルダです");
  refused("missing", (root.path / "missing.txt").string(), "ファイルがありません");
  // The good snapshot with a 'p' in the SolutionPlane is fine.
  const std::string ok = (root.path / "Break-9-ok.txt").string();
  // A 'p' at this offset of the 18th plane is accepted, and the test expects it to land as 25 at
  // cell (4,1) of the solution plane.
  WriteBytes(ok, with(good_break, 8 + 17 * 485 + 3, "p"));
  EXPECT_NO_THROW(p->Load(ok));
  EXPECT_EQ(p->solver.board(4, 1, kRoles.solution), 25);
}

// A number of the snapshot's stack or counters that is out of range is
// reported on its own line, not on the one after it.
TEST_F(Files, SnapshotNumbersAreReportedOnTheirOwnLine) {
  p->Load(Fixture("free_multi.txt"));
  p->run.SetTimeLimit(0);
  p->run.RunHere();
  const std::string good = ReadBytes(p->folder.written.at(0));
  const int top = p->solver.stack.top;
  const size_t stack_at = 8 + 20 * 485;  // the stack height, line 442
  const size_t counters = good.size() - 35 - 40;
  const int counter_line = 444 + top;  // ChangedFlag; then the count, the limit, the elapsed time
  // Each case changes a fresh copy of the good snapshot.
  auto with = [&](size_t at, const std::string& part) { return std::string(good).replace(at, part.size(), part); };
  const struct {
    std::string bytes;
    int line;
  } cases[] = {
      {with(stack_at, "     451"), 442},
      {with(stack_at + 20, "  229901"), 444},  // entry 2
      {with(counters + 10, "      -1"), counter_line + 1},
      {with(counters + 20, "   10000"), counter_line + 2},
      {with(counters + 30, "      -5"), counter_line + 3},
  };
  // All cases reuse one snapshot-named path, and each write replaces the last.
  const std::string path = (root.path / "Break-9-bad.txt").string();
  for (const auto& c : cases) {
    WriteBytes(path, c.bytes);
    try {
      p->Load(path);
      ADD_FAILURE() << "line " << c.line << ": loaded";
    } catch (const fw::FileError& e) {
      // The message must name the line of the bad number itself.
      EXPECT_NE(std::string(e.what()).find(": " + std::to_string(c.line) + "行目"), std::string::npos) << e.what();
    }
  }
}

TEST_F(Files, LfLineEndsReadAsCrLf) {
  p->Load(Fixture("free_multi.txt"));
  p->run.SetTimeLimit(0);
  p->run.RunHere();
  // Drops the '\r' of every "\r\n", leaving LF line ends.
  auto lf = [](std::string s) {
    for (size_t i; (i = s.find("\r\n")) != std::string::npos;) s.erase(i, 1);
    return s;
  };
  // Both a puzzle file and a snapshot are checked.
  for (const std::string& file : {Fixture("free_multi.txt"), p->folder.written.at(0)}) {
    const bool snapshot = fw::IsSnapshotPath(file);
    // The LF copy keeps a snapshot-style name when its source is a snapshot, so the same reader
    // handles both.
    const std::string path = (root.path / (std::string(snapshot ? "Break-1-" : "") + "lf.txt")).string();
    WriteBytes(path, lf(ReadBytes(file)));
    // Fresh programs load the CRLF original and the LF copy, and their layout flags, givens and
    // stack height must match.
    auto crlf = MakeProgram(root.path);
    crlf->Load(file);
    auto q = MakeProgram(root.path);
    q->Load(path);
    EXPECT_EQ(q->solver.model.free, crlf->solver.model.free) << file;
    EXPECT_EQ(q->solver.BoardRows(kRoles.given), crlf->solver.BoardRows(kRoles.given)) << file;
    EXPECT_EQ(q->solver.stack.top, crlf->solver.stack.top) << file;
  }
}

}  // namespace
