// The PuzzleFile and BreakFile byte for byte, their names, and the loader's
// refusals.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "framework/files.h"
#include "giant/program.h"
#include "tests/test_folders.h"

namespace {

namespace fs = std::filesystem;
using giant::kRoles;

// Gives each test a fresh root folder that is removed afterwards.
class GiantFiles : public ::testing::Test {
 protected:
  void SetUp() override { root = test_folders::Fresh("giant_files"); }
  void TearDown() override { fs::remove_all(root); }
  std::string Folder() const { return (root / giant::kWorkFolder).string(); }
  // Writes raw bytes in binary mode, so the "\r\n" endings reach the loader unchanged. Returns the
  // path to hand to Load.
  std::string Write(const std::string& name, const std::string& bytes) {
    fs::create_directories(root / "in");
    const std::string path = (root / "in" / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  fs::path root;
};

// Appends "\r\n" after every line, the last included, as the saved files do.
std::string Lines(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}

TEST_F(GiantFiles, NineByNineFieldWithOneGrid) {
  giant::Program p(root);
  ASSERT_TRUE(p.SetFieldSize(9, 9));
  ASSERT_TRUE(p.ToggleStart(1, 1));
  ASSERT_TRUE(p.SetCell(2, 1, 5, 0));
  ASSERT_TRUE(p.SetCell(9, 9, 0, 29));
  ASSERT_TRUE(p.SetCell(1, 5, 3, 31));
  ASSERT_TRUE(p.SetDiagonal(true));
  ASSERT_TRUE(p.Save());
  const std::string path = p.run.CurrentPath();
  // The name is built from the first grid's givens. Row 1 gives "5" then "+", and the empty row 2
  // adds a lone "+".
  EXPECT_EQ(fs::path(path).filename().string(), "巨大重複5++.txt");
  const std::string blank(9, ' ');
  // The header holds the diagonal flag in its second character and the mode in its third. Next
  // come width and height in 4-character fields. Then nine given rows, nine colour rows ('B' is
  // colour 31, 't' is 29) and one row of start flags.
  EXPECT_EQ(fw::ReadWholeFile(path), Lines({" 11   ", "   9   9", "", " 5       ", blank, blank, blank, "3        ",
                                            blank, blank, blank, blank, "", blank, blank, blank, blank, "B        ",
                                            blank, blank, blank, "        t", "", "1"}));
}

TEST_F(GiantFiles, FieldOf141AndItsRoundTrip) {
  giant::Program p(root);
  ASSERT_TRUE(p.SetFieldSize(141, 141));
  ASSERT_TRUE(p.ApplyPreset(giant::kModeO));
  ASSERT_TRUE(p.SetCell(141, 141, 9, 36));
  ASSERT_TRUE(p.SetCell(100, 2, 4, 10));
  const std::string path = p.run.SavePuzzle();
  const std::string bytes = fw::ReadWholeFile(path);
  // The header is 8 + 10 bytes plus the empty line, 20 in all.
  EXPECT_EQ(bytes.substr(0, 20), "  3   \r\n 141 141\r\n\r\n");
  EXPECT_EQ(bytes.find("\r\n", 20), 20u + 141) << "a given line holds 141 characters";
  // Each plane has 141 lines of 141 + 2 bytes and a 2-byte blank line. The 45 start rows take 47
  // bytes each.
  EXPECT_EQ(bytes.size(), 20u + 2 * (141 * 143 + 2) + 45 * 47);

  giant::Program q(root);
  q.Load(path);
  EXPECT_EQ(q.solver.Width(), 141);
  EXPECT_EQ(q.solver.board(141, 141, kRoles.given), 9);
  EXPECT_EQ(q.solver.board(141, 141, giant::kColourSlot), 36);
  EXPECT_EQ(q.solver.board(100, 2, giant::kColourSlot), 10);
  EXPECT_EQ(q.solver.Layout(), p.solver.Layout());
  EXPECT_EQ(q.solver.model.layout, giant::kModeO);
  EXPECT_FALSE(q.solver.model.frame_mode);
  // A freshly loaded puzzle is not marked as edited.
  EXPECT_EQ(q.run.edited_flag, 0);
}

TEST_F(GiantFiles, Names) {
  giant::Program p(root);
  ASSERT_TRUE(p.ApplyPreset(giant::kModeX));
  // The first grid starts at block (1, 1): its rows 1 and 2, columns 1..9.
  EXPECT_EQ(fs::path(p.run.SavePuzzle()).filename().string(), "巨大重複++.txt");
  // Saving again without changes takes the next free name, with an "a" suffix.
  EXPECT_EQ(fs::path(p.run.SavePuzzle()).filename().string(), "巨大重複++a.txt");
  ASSERT_TRUE(p.SetCell(4, 1, 5, 0));
  ASSERT_TRUE(p.SetCell(2, 2, 3, 0));
  ASSERT_TRUE(p.SetCell(8, 2, 8, 0));
  ASSERT_TRUE(p.SetCell(10, 1, 7, 0));  // outside the first grid
  // Row 1 contributes "5" and row 2 contributes "38". The 7 at column 10 lies past the first
  // grid's columns 1..9 and is left out.
  EXPECT_EQ(fs::path(p.run.SavePuzzle()).filename().string(), "巨大重複5+38+.txt");
  p.run.SetProvisionalFlag(1);
  EXPECT_EQ(fs::path(p.run.SavePuzzle()).filename().string(), "巨大重複5+38+仮.txt");
  // The givens are copied into the start plane before BreakName. Its name then carries the same
  // "5+38+" part after the number.
  p.solver.board.CopyPlane(kRoles.start, kRoles.given);
  EXPECT_EQ(p.solver.BreakName(321), "Break-321-巨大重複-5+38+.txt");
}

TEST_F(GiantFiles, SnapshotWithDisagreeingSolutionsAndWideCodes) {
  giant::Program p(root);
  ASSERT_TRUE(p.SetFieldSize(105, 12));
  // Start 33 begins at column 3 * 33 - 2 = 97.
  ASSERT_TRUE(p.ToggleStart(33, 1));  // columns 97..105
  p.solver.board(101, 3, kRoles.solution) = fw::kDisagree;
  p.solver.board(100, 1, kRoles.work) = 6;
  fw::TrialSearch s(p.solver.board, kRoles, p.solver.stack);
  s.PushCell(101, 3, 7);
  s.PushCell(99, 12, 2);
  const std::string path = p.run.BreakSave();
  const std::string bytes = fw::ReadWholeFile(path);
  // A line is 105 characters plus "\r\n". A plane is 12 lines plus the blank line.
  const size_t header = 20, line = 107, plane = 12 * line + 2;
  // The solution plane writes kDisagree as 'p'.
  EXPECT_EQ(bytes.substr(header + 18 * plane + 2 * line + 100, 1), "p") << "plane 19, row 3, column 101";
  EXPECT_EQ(bytes.substr(header + 19 * plane + 99, 1), "6") << "plane 20, row 1, column 100";
  // The stack follows the 22 planes and one blank line.
  const size_t stack_at = header + 22 * plane + 2;
  // The first line is the stack top: the base entry plus the two pushes. Each entry fits y *
  // 100000 + x * 100 + d, so (101, 3, 7) becomes 310107 and (99, 12, 2) becomes 1209902.
  EXPECT_EQ(bytes.substr(stack_at, 40), "       3\r\n       0\r\n  310107\r\n 1209902\r\n");

  giant::Program q(root);
  q.Load(path);
  ASSERT_EQ(q.solver.stack.top, 3);
  EXPECT_EQ(q.solver.stack.Decode(q.solver.stack[2]).x, 101);
  EXPECT_EQ(q.solver.stack.Top().x, 99);
  EXPECT_EQ(q.solver.board(101, 3, kRoles.solution), fw::kDisagree);
}

TEST_F(GiantFiles, ValueCharactersAndTheRepeatRule) {
  // 10..29 map to 'a'..'t' and 30..36 to 'A'..'G'. 99 gives 'z'. 37 and -1 return the second
  // argument instead.
  EXPECT_EQ(giant::ValueChar(10, ' '), 'a');
  EXPECT_EQ(giant::ValueChar(25, ' '), 'p');
  EXPECT_EQ(giant::ValueChar(29, ' '), 't');
  EXPECT_EQ(giant::ValueChar(30, ' '), 'A');
  EXPECT_EQ(giant::ValueChar(36, ' '), 'G');
  EXPECT_EQ(giant::ValueChar(99, ' '), 'z');
  EXPECT_EQ(giant::ValueChar(37, '4'), '4');
  EXPECT_EQ(giant::ValueChar(-1, 'q'), 'q');
  // ValueOfChar inverts ValueChar for 0..36. Letters past the table ('u', 'H') give -1.
  for (int v = 0; v <= 36; ++v) EXPECT_EQ(giant::ValueOfChar(giant::ValueChar(v, ' ')), v);
  EXPECT_EQ(giant::ValueOfChar('u'), -1);
  EXPECT_EQ(giant::ValueOfChar('H'), -1);
}

TEST_F(GiantFiles, ModeTwoKeepsTheFileFlagsNotThePresets) {
  giant::Program p(root);
  ASSERT_TRUE(p.SetMode(giant::kModeX));
  ASSERT_TRUE(p.ToggleStart(2, 2));
  const std::string path = p.run.SavePuzzle();
  giant::Program q(root);
  q.Load(path);
  EXPECT_EQ(q.solver.model.layout, giant::kModeX);
  EXPECT_FALSE(q.solver.model.frame_mode);
  const overlap::FreeLayout l = q.solver.Layout();
  // SetMode applied no preset flags, so only the toggled start (2, 2) comes back. Its grid origin
  // is cell (3 * 2 - 2, 3 * 2 - 2).
  EXPECT_EQ(l.GridOrigins(), (std::vector<overlap::Cell>{{4, 4}}));
}

TEST_F(GiantFiles, BadFilesAreRefusedAndChangeNothing) {
  giant::Program p(root);
  ASSERT_TRUE(p.SetCell(5, 5, 7, 0));
  const std::string blank21 = std::string(21, ' ');
  // Builds a 21-row mode-1 puzzle with the given size line and first given row. It ends with five
  // start rows of five spaces.
  auto puzzle = [&](const std::string& size, const std::string& given_row) {
    std::vector<std::string> l = {"  1   ", size, ""};
    for (int y = 0; y < 21; ++y) l.push_back(y == 0 ? given_row : blank21);
    l.push_back("");
    for (int y = 0; y < 21; ++y) l.push_back(blank21);
    l.push_back("");
    for (int y = 0; y < 5; ++y) l.push_back("     ");
    return Lines(l);
  };
  // The unchanged template parses, so each case below fails only through its one altered part.
  ASSERT_NO_THROW(giant::ParseGiantFile(puzzle("  21  21", blank21), "ok.txt", false));
  struct Case {
    std::string name, bytes, problem;
  };
  const Case cases[] = {
      {"narrow.txt", puzzle("   8  21", blank21), "横幅8が9から141の外です"},
      {"wide.txt", puzzle("  21 142", blank21), "縦幅142が9から141の外です"},
      {"number.txt", puzzle("  2x  21", blank21), "数ではありません"},
      {"letter.txt", puzzle("  21  21", "a" + blank21.substr(1)), "数字のマスに入りません"},
      {"short.txt", puzzle("  21  21", blank21).substr(0, 300), "途中で終わっています"},
      {"mode.txt", "  4   \r\n" + puzzle("  21  21", blank21).substr(8), "枠の種類"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Write(c.name, c.bytes);
    try {
      p.Load(path);
      ADD_FAILURE() << "loaded";
    } catch (const fw::FileError& e) {
      // The error names the file's path and the problem found.
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
    }
    // Each refused load leaves the earlier 7 at (5, 5) in place.
    EXPECT_EQ(p.solver.board(5, 5, kRoles.given), 7) << "the board is untouched";
  }

  // A snapshot whose stack is higher than the GuessStack.
  giant::Program s(root);
  ASSERT_TRUE(s.ApplyPreset(giant::kModeX));
  std::string snap = fw::ReadWholeFile(s.run.BreakSave());
  // The stack-top line sits after the 20-byte header, 22 planes of 21 lines * 23 bytes plus a
  // blank line, and one more blank line.
  const size_t top_at = 20 + 22 * (21 * 23 + 2) + 2;
  ASSERT_EQ(snap.substr(top_at, 10), "       1\r\n");
  // 20501 is one past the 20500 limit named in the message.
  snap.replace(top_at, 8, "   20501");
  try {
    p.Load(Write("Break-1-high.txt", snap));
    ADD_FAILURE() << "loaded";
  } catch (const fw::FileError& e) {
    EXPECT_NE(std::string(e.what()).find("仮定の数20501が1から20500の外です"), std::string::npos) << e.what();
  }
  EXPECT_EQ(p.solver.board(5, 5, kRoles.given), 7);
}

}  // namespace
