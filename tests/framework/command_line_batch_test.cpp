// The command line's batch work: several files at once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "framework/command_line.h"
#include "tiny_latin.h"

namespace {

namespace fs = std::filesystem;
using testing_variant::JsonStrings;
using testing_variant::Lines;
using testing_variant::TinyProgram;

// Program information shared by these tests; SplittableInfo further down builds on it.
fw::ProgramInfo Info() { return testing_variant::TinyInfo(); }

// Scratch root for one test: a folder under the system temp directory named after the test and the
// process id, so separate test processes get separate folders. It is emptied on construction, gets
// an "in" subfolder for puzzle files, and is removed with everything in it on destruction.
class TempRoot {
 public:
  explicit TempRoot(const std::string& name)
      : path(fs::temp_directory_path() / (name + "_" + std::to_string(::getpid()))) {
    // Wipes anything left by an earlier run with the same name before the input folder is made.
    fs::remove_all(path);
    fs::create_directories(path / "in");
  }
  ~TempRoot() { fs::remove_all(path); }
  // A 4 x 4 puzzle file in "in/" from its rows.
  std::string Puzzle(const std::string& name, const std::string& rows) const {
    const std::string file = (path / "in" / name).string();
    // The first line is the size 4 and lines end in CRLF. The file is opened in binary mode so no
    // newline translation alters that, and the rows passed in must carry their own CRLF.
    std::ofstream(file, std::ios::binary) << "4\r\n" << rows;
    return file;
  }
  fs::path path;
};

// Exit status of one AnalyseMain call, together with everything it printed to standard output and
// standard error.
struct Captured {
  int status;
  std::string out, err;
};

// Runs AnalyseMain between gtest's captures of both streams. The captures must start before the
// call and be read back after it, and each Get call ends its capture.
Captured Analyse2(const fw::ProgramInfo& info, const std::vector<std::string>& args) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  Captured c;
  c.status = fw::AnalyseMain(info, args);
  c.out = testing::internal::GetCapturedStdout();
  c.err = testing::internal::GetCapturedStderr();
  return c;
}

// Uses the default tiny program; tests that need other program information call Analyse2 directly.
Captured Analyse(const std::vector<std::string>& args) { return Analyse2(Info(), args); }

// Runs the same five files without -j, then with 2, 5 and 64 jobs, and expects status, standard
// output and standard error to match the single-job run byte for byte. 64 is more jobs than there
// are files.
TEST(AnalyseJobs, OutputKeepsTheOrderOfTheFilesWhateverTheJobs) {
  TempRoot root("cli_jobs_order");
  std::vector<std::string> files;
  // A puzzle with many solutions first, so that the files after it end
  // before it; then a solved one, a broken one, an unreadable one.
  files.push_back(root.Puzzle("many.txt", "0000\r\n0000\r\n0000\r\n0000\r\n"));
  files.push_back(root.Puzzle("solved.txt", "1234\r\n3412\r\n2143\r\n4300\r\n"));
  // This file is never created. The run is expected to end with status 1 and to name it on
  // standard error.
  files.push_back((root.path / "in" / "missing.txt").string());
  files.push_back(root.Puzzle("broken.txt", "1100\r\n0000\r\n0000\r\n0000\r\n"));
  files.push_back(root.Puzzle("few.txt", "1200\r\n0000\r\n0000\r\n0000\r\n"));
  std::vector<std::string> args = {"--root", root.path.string(), "--no-save"};
  args.insert(args.end(), files.begin(), files.end());
  const Captured one = Analyse(args);
  EXPECT_EQ(one.status, 1);
  ASSERT_NE(one.err.find("missing.txt"), std::string::npos) << one.err;
  // Each job count runs the same arguments with -j put in front, so any difference in the output
  // comes from the parallel runs alone.
  for (const char* jobs : {"2", "5", "64"}) {
    std::vector<std::string> jargs = {"-j", jobs};
    jargs.insert(jargs.end(), args.begin(), args.end());
    const Captured many = Analyse(jargs);
    EXPECT_EQ(many.status, one.status) << jobs;
    EXPECT_EQ(many.out, one.out) << jobs;
    EXPECT_EQ(many.err, one.err) << jobs;
  }
  // Zero, a negative number, a non-number and 257 must each be refused as a usage error: status 2
  // and a message containing "-j takes". 64 above is accepted.
  for (const char* bad : {"0", "x", "-1", "257"}) {
    const Captured c = Analyse({"-j", bad, files[0]});
    EXPECT_EQ(c.status, 2) << bad;
    EXPECT_NE(c.err.find("-j takes"), std::string::npos) << c.err;
  }
}

TEST(AnalyseJobs, ParallelRunsOfOnePuzzleNeverShareAFile) {
  // The same puzzle twice (two copies and the one file given twice), with
  // several solutions: every run leaves a "仮" file, or a snapshot when
  // stopped, all under one name at once. Each run gets its own file.
  for (const bool stop : {false, true}) {
    // Ten rounds per mode, each in a fresh root, because a clash between workers shows only when
    // two runs happen to write at the same moment.
    for (int round = 0; round < 10; ++round) {
      TempRoot root("cli_jobs_names");
      const std::string rows = "1200\r\n0000\r\n0000\r\n0000\r\n";
      const std::string a = root.Puzzle("a.txt", rows), b = root.Puzzle("b.txt", rows);
      // a and b are each given twice, so four runs of one puzzle content run on four workers.
      std::vector<std::string> args = {"-j", "4", "--root", root.path.string(), "--json", a, b, a, b};
      if (stop) args.insert(args.end(), {"--time-limit", "0"});
      const Captured c = Analyse(args);
      ASSERT_EQ(c.status, 0) << c.err;
      const std::vector<std::string> lines = Lines(c.out);
      ASSERT_EQ(lines.size(), 4u);
      std::set<std::string> written;
      for (const std::string& line : lines) {
        const std::vector<std::string> w = JsonStrings(line, "written");
        ASSERT_EQ(w.size(), 1u) << line;
        // IsSnapshotPath must agree with the mode: a snapshot only when the run was stopped by the
        // zero time limit.
        EXPECT_EQ(fw::IsSnapshotPath(w[0]), stop) << w[0];
        EXPECT_TRUE(fs::exists(w[0])) << w[0];
        written.insert(w[0]);
      }
      EXPECT_EQ(written.size(), 4u) << "stop=" << stop << ": one file per run";
      // The tiny program's work folder under the root must hold exactly those four files, with
      // none overwritten and nothing extra.
      EXPECT_EQ(std::distance(fs::directory_iterator(root.path / "tiny"), fs::directory_iterator()), 4);
    }
  }
}

}  // namespace

namespace {

// ProgressLine throttles redraws with the clock it is given. The first Update draws at once, later
// ones only once about a quarter second has passed, and each draw shows the newest state of every
// worker still in work.
TEST(AnalyseProgress, LineIsDrawnAtMostFourTimesASecond) {
  // ProgressText keeps only the file name of the path and joins seconds, solution count, guesses
  // and depth behind fixed labels.
  EXPECT_EQ(fw::ProgressText("/a/b/p.txt", 12, 3, 4567, 17), "p.txt 12s solutions=3 guesses=4567 depth=17");
  std::ostringstream out;
  double now = 100;
  // Arguments: the stream, whether it is a terminal, a clock returning seconds, and the width in
  // columns, 60 here.
  fw::ProgressLine line(out, true, [&] { return now; }, 60);
  // Update takes a worker index, the name, then seconds, solutions, guesses and depth in the order
  // ProgressText uses.
  line.Update(0, "p.txt", 0, 0, 1, 1);
  // A draw is a carriage return, the text and the erase-to-end-of-line escape, so each redraw
  // overwrites the previous one on the same terminal line.
  EXPECT_EQ(out.str(), "\r" + fw::ProgressText("p.txt", 0, 0, 1, 1) + "\x1b[K");
  out.str("");
  // Twenty-four updates 0.01 s apart bring the clock to 100.24, still inside the throttle window,
  // so nothing is drawn.
  for (int k = 1; k < 25; ++k) {  // 0.01 s apart: none is drawn
    now += 0.01;
    line.Update(0, "p.txt", 0, k, k, 1);
  }
  EXPECT_EQ(out.str(), "");
  now += 0.02;  // 0.25 s after the first draw: the newest state, cut to 59 columns
  line.Update(1, "q.txt", 1, 2, 3, 4);
  // Worker 0 shows its last skipped state (k = 24) and worker 1 follows after " | ". Worker 0's
  // text is 40 columns, plus 3 for the separator, plus 16 of q.txt's text makes 59, one less than
  // the width of 60. That is why the cut falls inside "solutions".
  EXPECT_EQ(out.str(), "\r" + fw::ProgressText("p.txt", 0, 24, 24, 1) + " | q.txt 1s solutio\x1b[K");
  out.str("");
  // Finishing one worker while another is still shown draws nothing. Finishing the last one wipes
  // the line with a carriage return and erase.
  line.Finished(0);
  EXPECT_EQ(out.str(), "");  // q.txt is still in work
  line.Finished(1);
  EXPECT_EQ(out.str(), "\r\x1b[K");
  out.str("");
  // The line is already wiped, so Clear has nothing to erase and writes nothing.
  line.Clear();  // nothing shown, nothing to wipe
  EXPECT_EQ(out.str(), "");

  // Names are cut between characters, wide ones counting two columns.
  fw::ProgressLine narrow(out, true, [&] { return now; }, 12);
  narrow.Update(0, "解析解析解析.txt", 0, 0, 0, 0);
  // With width 12 the text is cut at 11 columns. Five wide characters take 10 columns, and a sixth
  // would take 12, so the cut falls before it rather than inside its bytes.
  EXPECT_EQ(out.str(), "\r解析解析解\x1b[K");

  std::ostringstream pipe;
  // When the stream is not a terminal, nothing at all is written, neither by Update nor by
  // Finished. The width argument is left out here.
  fw::ProgressLine off(pipe, false, [&] { return now; });
  off.Update(0, "p.txt", 0, 0, 0, 0);
  off.Finished(0);
  EXPECT_EQ(pipe.str(), "");
}

// This AnalyseMain overload takes the progress stream, a terminal flag and a clock. The clock
// advances one second on every call, more than the quarter-second throttle.
TEST(AnalyseProgress, ShownWhileAFileIsAnalysedUnlessQuietOrJson) {
  TempRoot root("cli_progress");
  const std::string file = root.Puzzle("p.txt", "1200\r\n0000\r\n0000\r\n0000\r\n");
  struct Case {
    std::vector<std::string> options;
    bool terminal, shown;
  } cases[] = {
      {{}, true, true}, {{"-q"}, true, false}, {{"--quiet"}, true, false},
      {{"--json"}, true, false}, {{}, false, false},
  };
  const std::string other = root.Puzzle("q.txt", "0000\r\n0000\r\n0000\r\n0000\r\n");
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--root", root.path.string(), "--no-save"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back(file);
    // Two files on two workers share the one line.
    if (c.options.empty()) args.insert(args.end(), {"-j", "2", other});
    // Progress goes to this stream and results to the captured standard output, so each can be
    // checked on its own.
    std::ostringstream progress;
    double now = 0;
    testing::internal::CaptureStdout();
    EXPECT_EQ(fw::AnalyseMain(Info(), args, progress, c.terminal, [&] { return now += 1; }), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string line = progress.str();
    EXPECT_EQ(line.find("p.txt 0s solutions=") != std::string::npos, c.shown) << line;
    EXPECT_EQ(line.find("depth=") != std::string::npos, c.shown) << line;
    // q.txt is on the command line only in the first case, which is also the only case with shown
    // set.
    EXPECT_EQ(line.find("q.txt 0s solutions=") != std::string::npos, c.shown) << line;
    // The line is wiped before the results come.
    if (c.shown) {
      // The last four characters are the carriage return and erase-to-end-of-line written when the
      // last worker finishes.
      EXPECT_EQ(line.substr(line.size() - 4), "\r\x1b[K");
    }
    // No escape sequence may reach standard output in any case, progress shown or not.
    EXPECT_EQ(out.find("\x1b"), std::string::npos);
  }
}

}  // namespace

namespace {

// Builds a result line for the merge tests. The file name carries the solution count, and each
// part has 2 s elapsed and 10 guesses, so a test can check that merged totals are sums.
fw::AnalyseLine Part(int solutions, std::vector<std::string> board, fw::VerdictKind v = fw::VerdictKind::kBad,
                     bool cut_off = false, int limit = 100) {
  fw::AnalyseLine l;
  l.file = "Break-" + std::to_string(solutions) + ".txt";
  l.verdict = v;
  l.solutions = solutions;
  l.limit = limit;
  l.cut_off = cut_off;
  l.board = std::move(board);
  l.elapsed_seconds = 2;
  l.analysis_ms = 1.5;
  l.guesses = 10;
  return l;
}

// Each case merges its parts with MergeLines and lists the expected total, cut-off flag, verdict
// and board. A limit of -1 leaves each part's own limit in force, 100 unless Part is given
// another.
TEST(Merge, CountsAddUpBoardsMergeAndTheVerdictFollowsTheTotal) {
  using V = fw::VerdictKind;
  // deduced has blanks where deduction left cells open; a and b are two different complete
  // solutions.
  const std::vector<std::string> deduced = {"1  ", "   "}, a = {"123", "231"}, b = {"132", "213"};
  const struct {
    const char* what;
    std::vector<fw::AnalyseLine> parts;
    int limit;
    int solutions;
    bool cut_off;
    V verdict;
    std::vector<std::string> board;
  } cases[] = {
      {"no part found one: the deduced board", {Part(0, deduced), Part(0, deduced)}, -1, 0, false, V::kBad, deduced},
      {"one solution in one part", {Part(0, deduced), Part(1, a, V::kTrialPerfect), Part(0, deduced)}, -1, 1, false,
       V::kTrialPerfect, a},
      {"a puzzle the deduction decides", {Part(0, a, V::kPerfect)}, -1, 0, false, V::kPerfect, a},
      {"two parts, one solution each", {Part(1, a, V::kTrialPerfect), Part(1, b, V::kTrialPerfect)}, -1, 2, false,
       V::kBad, {"1  ", "2  "}},
      {"the sum reaches the limit", {Part(60, a), Part(0, deduced), Part(40, b)}, -1, 100, true, V::kBad,
       {"1  ", "2  "}},
      {"a part cut off", {Part(100, a, V::kBad, true), Part(3, a)}, -1, 100, true, V::kBad, a},
      {"a limit given", {Part(3, a), Part(4, a)}, 5, 5, true, V::kBad, a},
      {"limit 0 counts the first", {Part(3, a, V::kBad, false, 0)}, -1, 1, true, V::kBad, a},
  };
  // Worked cases: 60 + 0 + 40 reaches the parts' limit of 100 and is cut off. With limit 5, 3 + 4
  // = 7 is cut to 5. With a part limit of 0, a found solution still counts as 1. Where two
  // solutions differ, the board keeps only the cells they agree on: a and b share only the first
  // column, giving "1  " and "2  ".
  for (const auto& c : cases) {
    fw::AnalyseLine m;
    std::string problem;
    ASSERT_TRUE(fw::MergeLines(c.parts, c.limit, &m, &problem)) << c.what << ": " << problem;
    EXPECT_EQ(m.solutions, c.solutions) << c.what;
    EXPECT_EQ(m.cut_off, c.cut_off) << c.what;
    EXPECT_EQ(m.verdict, c.verdict) << c.what;
    EXPECT_EQ(m.board, c.board) << c.what;
    EXPECT_EQ(m.file, c.parts.front().file) << c.what;
    // Elapsed seconds and guesses add up over all parts, 2 and 10 per part.
    EXPECT_EQ(m.elapsed_seconds, 2 * static_cast<int>(c.parts.size())) << c.what;
    EXPECT_EQ(m.guesses, 10 * static_cast<int64_t>(c.parts.size())) << c.what;
  }
  // Merged with a part that found nothing, the stopped flag of the other part carries over into
  // the result, and the verdict stays kBad.
  fw::AnalyseLine stopped = Part(1, a, V::kBad);
  stopped.stopped = true;
  fw::AnalyseLine m;
  std::string problem;
  ASSERT_TRUE(fw::MergeLines({Part(0, deduced), stopped}, -1, &m, &problem));
  EXPECT_TRUE(m.stopped);
  EXPECT_EQ(m.verdict, V::kBad);
  // Merging no parts fails, and so does merging boards of different sizes; in that case the
  // problem text says the boards differ in size.
  EXPECT_FALSE(fw::MergeLines({}, -1, &m, &problem));
  EXPECT_FALSE(fw::MergeLines({Part(1, a), Part(1, {"12", "21"})}, -1, &m, &problem));
  EXPECT_NE(problem.find("differ in size"), std::string::npos) << problem;
}

TEST(Merge, ReadsItsOwnLinesAndNamesTheLineItCannotRead) {
  // The board holds a quote, a backslash and a control byte, so the JSON writer must escape them
  // for the round trip to give the same line back.
  fw::AnalyseLine l = Part(3, {"1 \"\\", "\x01x"}, fw::VerdictKind::kTrialPerfect);
  l.written = {"/a/仮.txt"};
  l.renamed_to = "/a/Perfect-b.txt";
  l.errors = {"e1", "e2"};
  fw::AnalyseLine back;
  std::string problem;
  // Writing, reading and writing again must give identical text, which covers every field,
  // including written, renamed_to and errors.
  ASSERT_TRUE(fw::ParseJsonLine(fw::JsonLine(l), &back, &problem)) << problem;
  EXPECT_EQ(fw::JsonLine(back), fw::JsonLine(l));

  // merge from standard input and from files, text and JSON.
  const TempRoot root("cli_merge");
  const std::string two = (root.path / "two.jsonl").string();
  // Two parts in one file, one per line, with no newline after the last.
  std::ofstream(two) << fw::JsonLine(Part(1, {"12", "21"}, fw::VerdictKind::kTrialPerfect)) << "\n"
                     << fw::JsonLine(Part(0, {"1 ", "  "}));
  std::istringstream none;
  testing::internal::CaptureStdout();
  EXPECT_EQ(fw::MergeMain(Info(), {two}, none), 0);
  // Text output names the first part's file and the merged verdict, with elapsed 2 + 2 = 4 s, then
  // the board rows.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Break-1.txt: 仮定法で完璧 solutions=1 elapsed=4s\n12\n21\n");
  std::istringstream in(fw::JsonLine(Part(2, {"12", "21"})));
  testing::internal::CaptureStdout();
  // "-" adds the JSON line from the input stream as a third part with two solutions. The total is
  // 1 + 0 + 2 = 3, and the verdict becomes kBad.
  EXPECT_EQ(fw::MergeMain(Info(), {"--json", two, "-"}, in), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  // The trailing newline is dropped before parsing.
  ASSERT_TRUE(fw::ParseJsonLine(out.substr(0, out.size() - 1), &back, &problem)) << out;
  EXPECT_EQ(back.solutions, 3);
  EXPECT_EQ(back.verdict, fw::VerdictKind::kBad);

  const struct {
    std::string text;
    const char* problem;
  } bad[] = {
      {"{\"solutions\":1}", "line 2: "},
      {"not json", "line 2: "},
      {"{\"file\":\"x\",\"verdict\":\"ok\",\"solutions\":1,\"cut_off\":false,\"stopped\":false,\"board\":[]}",
       "none of the verdicts"},
      {"{\"verdict\":null,\"solutions\":-1,\"cut_off\":false,\"stopped\":false,\"board\":[]}", "\"solutions\""},
      {"{\"verdict\":null,\"solutions\":99999999999,\"cut_off\":false,\"stopped\":false,\"board\":[]}",
       "\"solutions\""},
      {"{\"verdict\":null,\"solutions\":1,\"cut_off\":false,\"stopped\":false,\"board\":[\"1\"", "line 2: "},
  };
  for (const auto& c : bad) {
    std::istringstream input("\n" + c.text + "\n");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(fw::MergeMain(Info(), {}, input), 1) << c.text;
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << c.text;
    EXPECT_NE(err.find("standard input: line 2: "), std::string::npos) << err;
    EXPECT_NE(err.find(c.problem), std::string::npos) << err;
  }
  testing::internal::CaptureStderr();
  // An unreadable file exits 1 and is named. Empty input exits 1 with "no result to merge". A
  // non-numeric --limit is a usage error, 2.
  EXPECT_EQ(fw::MergeMain(Info(), {(root.path / "missing.jsonl").string()}, none), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("missing.jsonl"), std::string::npos);
  std::istringstream empty("");
  testing::internal::CaptureStderr();
  EXPECT_EQ(fw::MergeMain(Info(), {}, empty), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("no result to merge"), std::string::npos);
  testing::internal::CaptureStderr();
  EXPECT_EQ(fw::MergeMain(Info(), {"--limit", "x"}, empty), 2);
  testing::internal::GetCapturedStderr();
}

}  // namespace

namespace {

// The tiny program with the candidate search and a limit above every count
// here, so that no count is cut off.
fw::ProgramInfo SplittableInfo() {
  fw::ProgramInfo info = Info();
  info.make = [](const fs::path& root) {
    auto p = std::make_unique<TinyProgram>(root);
    p->variant.candidates = true;
    // 10000 lies above the largest count here, 576 for the empty 4 x 4 board, so the whole and the
    // split runs count the same way.
    p->run.search.give_up_at = 10000;
    return p;
  };
  return info;
}

// Each puzzle is first analysed whole to get the reference line. It is then split into 1, 2, 5 and
// 17 parts, each set of parts is analysed on two workers with both searches, and the parts' JSON
// lines are merged. The merge must match the whole run's solutions, cut-off flag, verdict and
// board.
TEST(Split, PartsAnalysedApartMergeIntoTheOneRunResult) {
  const TempRoot root("cli_split");
  const fw::ProgramInfo info = SplittableInfo();
  const struct {
    const char* name;
    std::string puzzle;
    int solutions;
  } puzzles[] = {
      {"none", "5\r\n00350\r\n04001\r\n00020\r\n01040\r\n10000\r\n", 0},
      {"one", "5\r\n00300\r\n10005\r\n02000\r\n20504\r\n00040\r\n", 1},
      // No guess needed: the puzzle itself is the one part.
      {"deduced", "5\r\n00405\r\n21000\r\n00100\r\n30004\r\n50000\r\n", 0},
      {"seven", "5\r\n00402\r\n00020\r\n00300\r\n03000\r\n00105\r\n", 7},
      {"many", "4\r\n0000\r\n0000\r\n0000\r\n0000\r\n", 576},
  };
  for (const auto& p : puzzles) {
    const std::string file = (root.path / "in" / (std::string(p.name) + ".txt")).string();
    std::ofstream(file, std::ios::binary) << p.puzzle;
    const Captured whole = Analyse2(info, {"--root", root.path.string(), "--no-save", "--json", file});
    ASSERT_EQ(whole.status, 0) << whole.err;
    fw::AnalyseLine one;
    std::string problem;
    ASSERT_TRUE(fw::ParseJsonLine(whole.out, &one, &problem)) << problem;
    ASSERT_EQ(one.solutions, p.solutions) << p.name;
    for (const int k : {1, 2, 5, 17}) {
      const std::string what = std::string(p.name) + " in " + std::to_string(k);
      // --split prints the path of each part file, one per line, on standard output.
      const Captured split = Analyse2(info, {"--root", root.path.string(), "--split", std::to_string(k), file});
      ASSERT_EQ(split.status, 0) << what << ": " << split.err;
      const std::vector<std::string> parts = Lines(split.out);
      ASSERT_FALSE(parts.empty()) << what;
      // There are never more parts than asked for.
      EXPECT_LE(parts.size(), static_cast<size_t>(k)) << what;
      // A copy of the puzzle in the work folder when no guess is needed.
      const bool whole_puzzle = parts.size() == 1 && !fw::IsSnapshotPath(parts[0]);
      if (whole_puzzle) {
        EXPECT_EQ(fs::path(parts[0]).parent_path(), root.path / "tiny") << what;
        EXPECT_EQ(fw::ReadWholeFile(parts[0]), fw::ReadWholeFile(file)) << what;
      }
      EXPECT_EQ(whole_puzzle, std::string(p.name) == "deduced" || std::string(p.name) == "none") << what;
      // Standard error stays empty when the puzzle is whole or exactly k parts came out, so a
      // message is expected only when there are fewer parts than asked.
      EXPECT_EQ(split.err.empty(), whole_puzzle || parts.size() == static_cast<size_t>(k)) << what << ": " << split.err;

      // Either search covers each part's subtree.
      for (const bool classic : {false, true}) {
        std::vector<std::string> args = {"-j", "2", "--root", root.path.string(), "--no-save", "--json"};
        if (classic) args.insert(args.end(), {"--search", "classic"});
        args.insert(args.end(), parts.begin(), parts.end());
        const Captured runs = Analyse2(info, args);
        ASSERT_EQ(runs.status, 0) << what << ": " << runs.err;
        std::vector<fw::AnalyseLine> lines;
        for (const std::string& text : Lines(runs.out)) {
          lines.emplace_back();
          ASSERT_TRUE(fw::ParseJsonLine(text, &lines.back(), &problem)) << problem;
        }
        fw::AnalyseLine merged;
        ASSERT_TRUE(fw::MergeLines(lines, -1, &merged, &problem)) << problem;
        EXPECT_EQ(merged.solutions, one.solutions) << what << " classic=" << classic;
        EXPECT_EQ(merged.cut_off, one.cut_off) << what;
        EXPECT_EQ(merged.verdict, one.verdict) << what;
        EXPECT_EQ(merged.board, one.board) << what;
      }
      // Part files are removed so the next k starts with none, and the original puzzle must
      // survive.
      for (const std::string& part : parts) fs::remove(part);
      EXPECT_TRUE(fs::exists(file));
    }
  }
}

// Usage errors exit 2: a zero or non-numeric count, two files, or --no-save together with --split.
// Splitting a snapshot and splitting with a program that lacks the candidate search are refused
// with a message. The last two calls must leave no work folder in the root.
TEST(Split, RefusesWhatItCannotSplit) {
  const TempRoot root("cli_split_bad");
  const std::string puzzle = root.Puzzle("p.txt", "0000\r\n0000\r\n0000\r\n0000\r\n");
  const std::string snapshot = root.Puzzle("Break-p.txt", "0000\r\n0000\r\n0000\r\n0000\r\n");
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--split", "0", puzzle}, {"--split", "x", puzzle}, {"--split", "2", puzzle, puzzle},
           {"--split", "2", "--no-save", puzzle}}) {
    const Captured c = Analyse2(SplittableInfo(), args);
    EXPECT_EQ(c.status, 2) << testing::PrintToString(args);
  }
  const std::string r = root.path.string();
  EXPECT_NE(Analyse2(SplittableInfo(), {"--root", r, "--split", "2", snapshot}).err.find("a snapshot is"),
            std::string::npos);
  // The tiny program without candidates has only the step-by-step search.
  EXPECT_NE(Analyse2(Info(), {"--root", r, "--split", "2", puzzle}).err.find("cannot be split"), std::string::npos);
  EXPECT_FALSE(fs::exists(root.path / "tiny"));
}

}  // namespace
