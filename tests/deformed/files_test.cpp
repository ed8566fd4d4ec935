// The PuzzleFile and BreakFile byte for byte, their names, loading them back
// and the files the loader refuses.
#include "helpers.h"

namespace {

using dtest::Given;
using dtest::MakeProgram;
using dtest::ReadBytes;
using dtest::TempRoot;
using dtest::WriteBytes;
using deformed::kField;
using deformed::kRoles;
namespace fs = std::filesystem;

class Files : public ::testing::Test {
 protected:
  void SetUp() override { p = MakeProgram(root.path); }
  fw::FileImage Image() {
    p->solver.SyncRules();
    return p->solver.PuzzleImage();
  }
  TempRoot root;
  std::unique_ptr<deformed::Program> p;
};

TEST_F(Files, PuzzleFileIsTheLayoutByteForByte) {
  dref::Puzzle r;
  r.grids = {{1, 1}, {22, 4}, {13, 22}};
  r.diagonal = true;
  r.givens[1][1] = 5;
  r.givens[1][30] = 7;  // outside every grid: kept in the file all the same
  r.givens[12][25] = 3;
  r.givens[30][21] = 9;
  dtest::Put(*p, r);
  const fw::FileImage img = Image();
  ASSERT_EQ(img.bytes.size(), 1047u) << "7 + 30 x 32 + 8 x 10";
  EXPECT_EQ(img.bytes, dtest::PuzzleBytes(r));
  EXPECT_EQ(img.bytes.substr(0, 7), " 1   \r\n");
  EXPECT_EQ(img.bytes.substr(967), "1       \r\n       1\r\n        \r\n        \r\n        \r\n        \r\n"
                                   "        \r\n    1   \r\n");

  // Saved, then loaded into a fresh program: the same puzzle.
  ASSERT_TRUE(p->Save());
  ASSERT_EQ(root.Files().size(), 1u);
  EXPECT_EQ(ReadBytes(p->solver.last_saved), img.bytes);
  auto q = MakeProgram(root.path);
  q->Load(p->solver.last_saved);
  EXPECT_TRUE(q->solver.model.diagonal);
  EXPECT_EQ(q->solver.model.free, p->solver.model.free) << "flags and coverage";
  EXPECT_EQ(q->solver.BoardRows(kRoles.given), p->solver.BoardRows(kRoles.given));
  EXPECT_EQ(q->solver.CellTotal(), 9 * 27);
  EXPECT_EQ(q->run.edited_flag, 0);
}

TEST_F(Files, PuzzleNames) {
  EXPECT_EQ(Image().name, "変形重複" + std::string(30, '+') + ".txt") << "the empty field";
  p->SetGiven(3, 1, 5);
  p->SetGiven(30, 3, 7);
  p->SetGiven(1, 3, 2);
  EXPECT_EQ(Image().name, "変形重複5++27" + std::string(28, '+') + ".txt");
  p->run.SetProvisionalFlag(1);
  EXPECT_EQ(Image().name, "変形重複5++27" + std::string(28, '+') + "仮.txt");
  p->run.SetProvisionalFlag(0);
  // Twenty givens in row 1: the first fifteen, and no "+" once they are taken.
  for (int x = 1; x <= 20; ++x) p->SetGiven(x, 1, x % 9 + 1);
  EXPECT_EQ(Image().name, "変形重複234567891234567.txt");
}

TEST_F(Files, ATakenNameGetsALetter) {
  p->SetGiven(4, 4, 6);
  const std::string name = "変形重複+++6" + std::string(27, '+');
  WriteBytes((root.Work() / (name + ".txt")).string(), "the user's own");
  ASSERT_TRUE(p->Save());
  ASSERT_TRUE(p->Save());
  EXPECT_EQ(root.Files(), (std::set<std::string>{name + ".txt", name + "a.txt", name + "b.txt"}));
  EXPECT_EQ(ReadBytes((root.Work() / (name + ".txt")).string()), "the user's own");
  EXPECT_EQ(fs::path(p->solver.last_saved).filename().string(), name + "b.txt");
}

// A run of a puzzle with several solutions, stopped once two of them were
// found: its snapshot holds "p" where they differ.
class Snapshots : public Files {
 protected:
  void SetUp() override {
    Files::SetUp();
    puzzle = dtest::ReadPuzzle(dtest::Fixture("free2-multi.txt"));
    want = dref::Count(puzzle, 100);
    ASSERT_GE(want.count, 3);
    dtest::Put(*p, puzzle);
    p->run.edited_flag = 1;  // saved under its name as the run starts
    p->run.search.classic = true;
    p->solver.before_trial_step = [this] {
      if (p->run.search.solution_count == 2) p->Stop();
    };
    p->run.RunHere();
    ASSERT_TRUE(p->run.result.stopped);
    snapshot = p->folder.written.back();
  }
  dref::Puzzle puzzle;
  dref::Result want;
  std::string snapshot;
};

TEST_F(Snapshots, BreakFileIsTheLayoutByteForByte) {
  const std::string bytes = ReadBytes(snapshot);
  const fw::GuessStack& stack = p->solver.stack;
  ASSERT_EQ(bytes.size(), 8 + 20 * (30 * 32 + 2) + 10 * (stack.top + 1) + 2 + 4 * 10 + 8 * 10u);
  EXPECT_EQ(bytes.substr(0, 8), "      \r\n");
  auto plane = [&](int s) { return bytes.substr(8 + (s - 1) * 962, 962); };
  // Plane 12 holds the givens; plane 19 the merged solutions, "p" where the
  // two found differ.
  std::string start, solution;
  for (int y = 1; y <= kField; ++y) {
    for (int x = 1; x <= kField; ++x) {
      const int g = puzzle.givens[y][x];
      start += g ? static_cast<char>('0' + g) : ' ';
      const int v = p->solver.board(x, y, kRoles.solution);
      solution += v == 25 ? 'p' : v ? static_cast<char>('0' + v) : ' ';
    }
    start += "\r\n";
    solution += "\r\n";
  }
  EXPECT_EQ(plane(12), start + "\r\n");
  EXPECT_EQ(plane(19), solution + "\r\n");
  EXPECT_NE(solution.find('p'), std::string::npos);
  // The stack, entries 1..top, then the counters and the grid starts.
  size_t at = 8 + 20 * 962;
  EXPECT_EQ(bytes.substr(at, 10), std::string(8 - std::to_string(stack.top).size(), ' ') + std::to_string(stack.top) + "\r\n");
  at += 10;
  for (int k = 1; k <= stack.top; ++k, at += 10) EXPECT_EQ(std::stol(bytes.substr(at, 8)), stack[k]) << k;
  EXPECT_EQ(bytes.substr(at, 2), "\r\n");
  EXPECT_EQ(bytes.substr(at + 2 + 10, 30), "       2\r\n     100\r\n       0\r\n")
      << "solutions, limit, elapsed seconds";
  EXPECT_EQ(bytes.substr(at + 42), dtest::PuzzleBytes(puzzle).substr(967));
}

TEST_F(Snapshots, NamedAfterTheStartPlane) {
  // The first sixteen givens in reading order, "+" after each row while
  // fewer are taken; the name stays when the snapshot is resumed, where
  // the GivenPlane is empty.
  std::string digits;
  int taken = 0;
  for (int y = 1; y <= kField; ++y) {
    for (int x = 1; x <= kField && taken < 16; ++x)
      if (puzzle.givens[y][x]) digits += static_cast<char>('0' + puzzle.givens[y][x]), ++taken;
    if (taken < 16) digits += '+';
  }
  EXPECT_EQ(fs::path(snapshot).filename().string(), "Break-変形重複0-" + digits + ".txt");
  auto q = MakeProgram(root.path);
  q->Load(snapshot);
  EXPECT_EQ(q->solver.BreakName(12), "Break-変形重複12-" + digits + ".txt");
}

TEST_F(Snapshots, LoadingLeavesTheGivensInTheStartPlaneAndResumes) {
  auto q = MakeProgram(root.path);
  q->SetGiven(30, 30, 4);
  q->Load(snapshot);
  EXPECT_EQ(q->solver.BoardRows(kRoles.given), std::vector<std::string>(30, std::string(30, ' ')))
      << "no GivenPlane in the file";
  EXPECT_EQ(q->solver.BoardRows(kRoles.start), dtest::Rows(puzzle.givens));
  EXPECT_EQ(q->solver.stack.top, p->solver.stack.top);
  for (int k = 1; k <= q->solver.stack.top; ++k) EXPECT_EQ(q->solver.stack[k], p->solver.stack[k]);
  // Every plane, the stack and the counters as the file holds them: written
  // again, the loaded state gives the same bytes.
  EXPECT_EQ(q->solver.BreakImage(0).bytes, ReadBytes(snapshot));
  EXPECT_EQ(q->run.search.solution_count, 2);
  EXPECT_EQ(q->solver.model.limit_text, "     100");
  EXPECT_EQ(q->solver.model.free, p->solver.model.free);
  EXPECT_EQ(q->run.search.run_state, 2);
  // The search goes on from the stack to the end of the one run.
  q->folder.no_save = true;
  q->run.search.classic = true;
  q->run.RunHere();
  EXPECT_EQ(q->run.search.solution_count, want.count);
  EXPECT_EQ(q->run.result.board, dtest::Rows(want.merged));
}

TEST_F(Snapshots, BadFilesAreRefusedAndChangeNothing) {
  const std::string good = ReadBytes(snapshot);
  const size_t stack_at = 8 + 20 * 962;
  const int top = p->solver.stack.top;
  auto with = [&](size_t at, const std::string& field) { return std::string(good).replace(at, field.size(), field); };
  const struct {
    const char* what;
    std::string bytes;
    const char* problem;  // a part of the message
  } cases[] = {
      {"a stack top past the last entry", with(stack_at, "     911"), "911"},
      {"a stack top of 0", with(stack_at, "       0"), "仮定の数0"},
      {"a stack top that is no number", with(stack_at, "    9x1 "), ""},
      {"a guess off the field", with(stack_at + 20, "  310101"), "310101"},
      {"a solution count that is no number", with(stack_at + 10 * (top + 1) + 12, "      2?"), ""},
      {"a limit out of range", with(stack_at + 10 * (top + 1) + 22, "   10000"), "10000"},
      {"\"p\" in a flag plane", with(8 + 3 * 962, "p"), "p"},
      {"a short file", good.substr(0, good.size() - 11), ""},
      {"one byte too many", good + " ", ""},
  };
  for (const auto& c : cases) {
    const std::string path = (root.path / "in" / fs::path(snapshot).filename()).string();
    WriteBytes(path, c.bytes);
    auto q = MakeProgram(root.path);
    q->SetGiven(2, 2, 8);
    try {
      q->Load(path);
      ADD_FAILURE() << c.what << ": loaded";
    } catch (const fw::FileError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(path), std::string::npos) << c.what << ": " << message;
      EXPECT_NE(message.find(c.problem), std::string::npos) << c.what << ": " << message;
    }
    EXPECT_EQ(Given(*q, 2, 2), 8) << c.what << ": the board is as it was";
    EXPECT_EQ(q->solver.stack.top, 1) << c.what;
  }
}

TEST_F(Files, BadPuzzleFiles) {
  dref::Puzzle r;
  r.grids = {{1, 1}};
  r.givens[1][1] = 4;
  const std::string good = dtest::PuzzleBytes(r);
  const std::string path = (root.path / "in" / "p.txt").string();
  // The flags of a character that is neither " " nor "1" stay as they were;
  // so does a given's cell (empty after the load clears the board).
  WriteBytes(path, std::string(good).replace(967 + 10 + 1, 1, "x").replace(7 + 2, 1, "?"));
  ASSERT_TRUE(p->ToggleGridStart(2, 2));
  p->Load(path);
  EXPECT_EQ(p->solver.model.free.Flag(1, 1), 1);
  EXPECT_EQ(p->solver.model.free.Flag(2, 2), 1) << "kept";
  EXPECT_EQ(p->solver.model.free.Coverage(3, 3), 2) << "rebuilt from both";
  EXPECT_EQ(Given(*p, 3, 1), 0);
  EXPECT_EQ(Given(*p, 1, 1), 4);

  for (const std::string& bytes : {good.substr(0, 1046), good + "\r\n", good.substr(0, 7) + good.substr(9)}) {
    WriteBytes(path, bytes);
    auto q = MakeProgram(root.path);
    q->SetGiven(5, 5, 5);
    EXPECT_THROW(q->Load(path), fw::FileError) << bytes.size();
    EXPECT_EQ(Given(*q, 5, 5), 5);
  }
  auto q = MakeProgram(root.path);
  try {
    q->Load((root.path / "missing.txt").string());
    ADD_FAILURE() << "loaded";
  } catch (const fw::FileError& e) {
    EXPECT_NE(std::string(e.what()).find("missing.txt"), std::string::npos) << e.what();
  }
}

}  // namespace
