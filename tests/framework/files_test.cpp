/*
 * Tests the file layer: which paths count as snapshots, how a WorkFolder writes, replaces or
 * avoids taken names and records what it wrote, how RenamePerfect adds the Perfect- prefix without
 * overwriting, and how FixedReader, ReadFile and ParseWholeNumber reject bad input. Failures are
 * reported as FileError, which carries the path, the line, the column and the problem, and whose
 * what() begins with the path. The tests that touch the disk use a folder from TempRoot and remove
 * it when they end.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "framework/files.h"
#include "framework/text_io.h"

namespace {

namespace fs = std::filesystem;

// Builds a path unique to this process and test, and clears whatever an earlier run left there, so
// the test starts with the folder absent. The folder is not created here, which lets the no-save
// test check that nothing made it.
fs::path TempRoot(const std::string& name) {
  fs::path p = fs::temp_directory_path() / ("files_test_" + std::to_string(::getpid()) + "_" + name);
  fs::remove_all(p);
  return p;
}

// Binary mode keeps the bytes exactly as given, with no line-end translation. The stream is a
// temporary that closes at the end of the statement, so the file is complete before the next line
// reads it. It plants files that the WorkFolder did not write.
void Put(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

// Only a file name of the Break-... form counts as a snapshot, with or without the Perfect-
// prefix. A plain puzzle name, a name made of spaces, a Break folder higher in the path and the
// empty path do not count.
TEST(Files, SnapshotNames) {
  const struct {
    const char* path;
    bool snapshot;
  } cases[] = {
      {"/r/解析/数独不等式/Break-3-不等式5_.txt", true},
      {"/r/解析/数独不等式/Perfect-Break-3-不等式5_.txt", true},
      {"/r/解析/数独不等式/5不等式3＜.txt", false},
      {"/r/解析/数独不等式/Perfect-5不等式.txt", false},
      {"/r/解析/数独不等式/    ", false},
      {"/r/Break/puzzle.txt", false},
      {"", false},
  };
  // The path is streamed into the failure message, so a failing case names itself.
  for (const auto& c : cases) EXPECT_EQ(fw::IsSnapshotPath(c.path), c.snapshot) << c.path;
  // The prefix goes before the file name only, and the folders are left as they are.
  EXPECT_EQ(fw::PerfectPath("/a/b/x.txt"), "/a/b/Perfect-x.txt");
}

// The folder is root joined with the subfolder name and is made on the first write. A plain Write
// replaces a file of the same name, while kAvoid appends the next free letter.
TEST(Files, WriteCreatesTheFoldersAndReplacesOrAvoidsSameNames) {
  const fs::path root = TempRoot("write");
  fw::WorkFolder folder(root, "数独不等式");
  const std::string path = folder.Write({"3不等式.txt", "abc"});
  EXPECT_EQ(path, (root / "数独不等式" / "3不等式.txt").string());
  EXPECT_EQ(fw::ReadWholeFile(path), "abc");
  folder.Write({"3不等式.txt", "xyz"});
  EXPECT_EQ(fw::ReadWholeFile(path), "xyz") << "replaced";

  // With kAvoid the letter goes before the extension: 3不等式.txt exists, so a is tried and taken,
  // and the next call gets b.
  EXPECT_EQ(fs::path(folder.Write({"3不等式.txt", "1"}, fw::SameName::kAvoid)).filename(), "3不等式a.txt");
  EXPECT_EQ(fs::path(folder.Write({"3不等式.txt", "2"}, fw::SameName::kAvoid)).filename(), "3不等式b.txt");
  // written holds all four writes, including the one that replaced a file.
  EXPECT_EQ(folder.written.size(), 4u);
  fs::remove_all(root);
}

// The letters run from a to x. Once p.txt and pa.txt through px.txt all exist, kAvoid keeps the
// last letter and adds a -2 counter rather than replacing px.txt.
TEST(Files, AllLettersTakenReplacesNothing) {
  const fs::path root = TempRoot("letters");
  fw::WorkFolder folder(root, "w");
  folder.Write({"p.txt", "0"});
  // Writes pa.txt through px.txt, 24 files in all, so every letter is taken.
  for (char c = 'a'; c <= 'x'; ++c) folder.Write({std::string("p") + c + ".txt", "0"});
  EXPECT_EQ(fs::path(folder.Write({"p.txt", "new"}, fw::SameName::kAvoid)).filename(), "px-2.txt");
  EXPECT_EQ(fw::ReadWholeFile((root / "w" / "px.txt").string()), "0") << "the user's file is kept";
  EXPECT_EQ(fw::ReadWholeFile((root / "w" / "px-2.txt").string()), "new");
  fs::remove_all(root);
}

// WriteNew adds a -N counter to a taken name even under kReplace, and the counter skips names held
// by folders as well as files. Break-0-x.txt is a file and -2 is a folder, so the first write gets
// -3 and the second, with -3 now taken, gets -4. A free name is used as it is, and kAvoid still
// takes the letter.
TEST(Files, WriteNewNeverReplacesAnything) {
  const fs::path root = TempRoot("new");
  fw::WorkFolder folder(root, "w");
  const fs::path w = root / "w";
  fs::create_directories(w / "Break-0-x-2.txt");  // a folder on one of the names
  Put(w / "Break-0-x.txt", "theirs");
  const struct {
    fw::FileImage file;
    fw::SameName same;
    const char* name;
  } cases[] = {
      {{"Break-0-x.txt", "1"}, fw::SameName::kReplace, "Break-0-x-3.txt"},
      {{"Break-0-x.txt", "2"}, fw::SameName::kReplace, "Break-0-x-4.txt"},
      {{"new.txt", "3"}, fw::SameName::kReplace, "new.txt"},
      {{"new.txt", "4"}, fw::SameName::kAvoid, "newa.txt"},
  };
  for (const auto& c : cases) {
    const std::string path = folder.WriteNew(c.file, c.same);
    EXPECT_EQ(fs::path(path).filename(), c.name);
    EXPECT_EQ(fw::ReadWholeFile(path), c.file.bytes) << c.name;
  }
  // The counter goes after the whole stem, so Break-0-x-3.txt still passes IsSnapshotPath.
  EXPECT_TRUE(fw::IsSnapshotPath(folder.written[0])) << "the name still reads as a snapshot's";
  EXPECT_EQ(fw::ReadWholeFile((w / "Break-0-x.txt").string()), "theirs");
  EXPECT_TRUE(fs::is_directory(w / "Break-0-x-2.txt"));
  // Every letter taken: the "x" name is taken too, and kept.
  for (char c = 'a'; c <= 'x'; ++c) Put(w / (std::string("p") + c + ".txt"), "theirs");
  Put(w / "p.txt", "theirs");
  EXPECT_EQ(fs::path(folder.WriteNew({"p.txt", "mine"}, fw::SameName::kAvoid)).filename(), "px-2.txt");
  EXPECT_EQ(fw::ReadWholeFile((w / "px.txt").string()), "theirs");
  size_t entries = 0;
  // Counts the entries whose names do not start with a dot. Matching the full count means the
  // writes left no dot-named temporary file in the folder.
  for (const auto& e : fs::directory_iterator(w)) entries += e.path().filename().string()[0] != '.';
  EXPECT_EQ(entries, static_cast<size_t>(std::distance(fs::directory_iterator(w), fs::directory_iterator())))
      << "no temporary file is left";
  fs::remove_all(root);
}

// With no_save set, Write makes neither the folders nor the file and records nothing in written.
TEST(Files, NoSaveWritesRenamesAndDeletesNothing) {
  const fs::path root = TempRoot("nosave");
  fw::WorkFolder folder(root, "w");
  folder.no_save = true;
  folder.Write({"a.txt", "x"});
  EXPECT_FALSE(fs::exists(root));
  EXPECT_TRUE(folder.written.empty());
}

// RenamePerfect returns the new path when it renames and an empty string when it refuses. It
// refuses when the Perfect- name is already taken, leaving both files untouched, and when the name
// already carries the prefix.
TEST(Files, PerfectRenameNeverOverwrites) {
  const fs::path root = TempRoot("rename");
  fw::WorkFolder folder(root, "w");
  const std::string a = folder.Write({"a.txt", "new"});
  EXPECT_EQ(folder.RenamePerfect(a), (root / "w" / "Perfect-a.txt").string());
  EXPECT_FALSE(fs::exists(a));

  const std::string b = folder.Write({"b.txt", "mine"});
  Put(root / "w" / "Perfect-b.txt", "theirs");
  EXPECT_EQ(folder.RenamePerfect(b), "");
  EXPECT_EQ(fw::ReadWholeFile((root / "w" / "Perfect-b.txt").string()), "theirs");
  EXPECT_EQ(fw::ReadWholeFile(b), "mine");

  const std::string p = folder.Write({"Perfect-c.txt", "x"});
  EXPECT_EQ(folder.RenamePerfect(p), "") << "already marked";
  // Reports false when the source does not exist.
  EXPECT_FALSE(fw::RenameNoReplace((root / "w" / "missing.txt").string(), (root / "w" / "z.txt").string()));
  fs::remove_all(root);
}

// Only a name that begins with the whole Perfect- prefix counts as marked. P, Puzzle and Perfectly
// share only its start, so they are renamed.
TEST(Files, OnlyTheWholePrefixMarksAFileAsPerfect) {
  const fs::path root = TempRoot("prefix");
  fw::WorkFolder folder(root, "w");
  const struct {
    const char* name;
    const char* renamed;  // "" when the name stays
  } cases[] = {
      {"P.txt", "Perfect-P.txt"},
      {"Puzzle.txt", "Perfect-Puzzle.txt"},
      {"Perfectly.txt", "Perfect-Perfectly.txt"},
      {"Perfect-x.txt", ""},
      {"Perfect-Break-1-x.txt", ""},
  };
  for (const auto& c : cases) {
    const std::string path = folder.Write({c.name, "x"});
    const std::string to = folder.RenamePerfect(path);
    EXPECT_EQ(to.empty() ? "" : fs::path(to).filename().string(), c.renamed) << c.name;
    // The file must exist under the new name when a rename was expected, and under its own name
    // otherwise.
    EXPECT_TRUE(fs::exists(root / "w" / (*c.renamed ? c.renamed : c.name))) << c.name;
  }
  fs::remove_all(root);
}

TEST(Files, WriteIntoAFolderThatCannotBeMadeFailsWithTheName) {
  const fs::path root = TempRoot("blocked");
  fs::create_directories(root);
  // A plain file sits where the subfolder should be, so making the folder fails, and the message
  // must name that folder's path.
  Put(root / "w", "a file where the folder should be");
  fw::WorkFolder folder(root, "w");
  try {
    folder.Write({"a.txt", "x"});
    FAIL() << "no error";
  } catch (const fw::FileError& e) {
    EXPECT_NE(std::string(e.what()).find((root / "w").string()), std::string::npos) << e.what();
  }
  fs::remove_all(root);
}

// The reader of a two-line layout: a 3-character line, then an 8-wide
// number, then the end.
long ReadSmallLayout(const std::string& bytes) {
  // FileError reports this name as its Path.
  fw::FixedReader r(bytes, "f.txt");
  // Each call below either takes an exact number of characters or checks for a line end. End
  // requires that nothing is left over.
  r.Skip(3);
  r.LineEnd();
  // Takes exactly 8 characters, leading spaces allowed, as a signed number.
  const long v = r.Number(8);
  r.LineEnd();
  r.End();
  return v;
}

// A line may end in CRLF or in a bare LF, and the two may be mixed within one file.
TEST(FixedReader, ReadsCrLfAndLfAlike) {
  EXPECT_EQ(ReadSmallLayout("abc\r\n     -12\r\n"), -12);
  EXPECT_EQ(ReadSmallLayout("abc\n      12\n"), 12);
  EXPECT_EQ(ReadSmallLayout("abc\r\n      12\n"), 12);
}

// Lines count from 1. Column 0 marks input that ends at, or runs past, the start of a line.
// Otherwise the column is 1-based: 3 where the third character of ab is missing, 4 for an extra
// character or for a CR with no LF, and 1 for a number field that is bad. An empty third line
// still counts as extra content.
TEST(FixedReader, NamesTheFileLineColumnAndProblem) {
  const struct {
    std::string bytes;
    int line, column;
    const char* problem;
  } cases[] = {
      {"ab", 1, 0, "途中で終わっています"},
      {"abc\r\n", 2, 0, "途中で終わっています"},
      {"ab\r\n", 1, 3, "行が短すぎます"},
      {"ab\n", 1, 3, "行が短すぎます"},
      {"abcd\r\n", 1, 4, "行が長すぎます（この行は3文字のはずです）"},
      {"abc\r", 1, 4, "LFがありません"},
      {"abc\r\n  12x   \r\n", 2, 1, "「  12x   」は数ではありません"},
      {"abc\r\n        \r\n", 2, 1, "数がありません"},
      {"abc\r\n99999999\r\nmore", 3, 0, "余分な内容"},
      {"abc\r\n99999999\r\n\r\n", 3, 0, "余分な内容"},
  };
  for (const auto& c : cases) {
    try {
      ReadSmallLayout(c.bytes);
      ADD_FAILURE() << "no error for " << c.bytes;
    } catch (const fw::FileError& e) {
      EXPECT_EQ(e.Path(), "f.txt");
      EXPECT_EQ(e.Line(), c.line) << c.bytes;
      EXPECT_EQ(e.Column(), c.column) << c.bytes;
      EXPECT_NE(e.Problem().find(c.problem), std::string::npos) << e.what();
      // The rfind at position 0 is a prefix test: what() must begin with the path and the line
      // number.
      const std::string where = "f.txt: " + std::to_string(c.line) + "行目";
      EXPECT_EQ(std::string(e.what()).rfind(where, 0), 0u) << e.what();
    }
  }
  // A number too long for a long, and the note of a file read as a snapshot.
  fw::FixedReader r("123456789012345678901\r\n", "g.txt");
  r.SetNote("わけ");
  try {
    r.Number(21);
    ADD_FAILURE() << "no error";
  } catch (const fw::FileError& e) {
    EXPECT_EQ(std::string(e.what()), "g.txt: 1行目 1文字目: 「123456789012345678901」は数ではありません（わけ）");
  }
}

// A sign and surrounding spaces are accepted. Empty or blank text, inner spaces, trailing
// characters, a lone sign, a decimal point and the ten-digit 1234567890 are all rejected with no
// value.
TEST(InputBoxes, WholeNumbers) {
  EXPECT_EQ(fw::ParseWholeNumber("100"), 100);
  EXPECT_EQ(fw::ParseWholeNumber("  -5 "), -5);
  EXPECT_EQ(fw::ParseWholeNumber("+7"), 7);
  for (const char* bad : {"", "  ", "abc", "1x", "1 2", "-", "1234567890", "1.5"})
    EXPECT_FALSE(fw::ParseWholeNumber(bad).has_value()) << bad;
  EXPECT_EQ(fw::NotAWholeNumber("abc"), "「abc」は正しい整数値ではありません");
}

// ReadFile checks the type and the size before it reads. A limit of 99 refuses a 100-byte file
// that a limit of 100 accepts, so the limit is inclusive.
TEST(Files, ReadingIsBoundedAndRefusesWhatIsNoFile) {
  const fs::path root = TempRoot("bounded");
  fs::create_directories(root / "folder.txt");
  Put(root / "exact.txt", std::string(100, 'a'));
  // A huge file whose first bytes are fine: refused from its size.
  const fs::path big = root / "big.txt";
  Put(big, std::string(100, 'a'));
  // 300u << 20 is 300 MiB. The file is extended with zero bytes, so only a check on its size tells
  // it apart from a small valid file.
  fs::resize_file(big, 300u << 20);
  ::mkfifo((root / "pipe.txt").c_str(), 0600);
  EXPECT_EQ(fw::ReadFile((root / "exact.txt").string(), 100), std::string(100, 'a'));
  const struct {
    std::string path;
    const char* problem;
  } cases[] = {
      {(root / "exact.txt").string(), "大きすぎます（この形式のファイルは99バイトまでです）"},
      {big.string(), "大きすぎます"},
      {"/dev/zero", "普通のファイルではありません"},
      {(root / "pipe.txt").string(), "普通のファイルではありません"},
      {(root / "folder.txt").string(), "フォルダです"},
      {(root / "missing.txt").string(), "ファイルがありません"},
  };
  for (const auto& c : cases) {
    try {
      fw::ReadFile(c.path, 99);
      ADD_FAILURE() << c.path << " was read";
    } catch (const fw::FileError& e) {
      // Every message, whatever its cause, begins with the path followed by ": ".
      EXPECT_EQ(std::string(e.what()).rfind(c.path + ": ", 0), 0u) << e.what();
      EXPECT_NE(e.Problem().find(c.problem), std::string::npos) << e.what();
    }
  }
  fs::remove_all(root);
}

}  // namespace
