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
using testing_variant::TinyProgram;

fw::ProgramInfo Info() {
  fw::ProgramInfo info;
  info.name = "tiny_solver";
  info.caption = "tiny";
  info.make = [](const fs::path& root) { return std::make_unique<TinyProgram>(root); };
  return info;
}

std::vector<std::string> Lines(const std::string& out) {
  std::vector<std::string> lines;
  for (size_t b = 0, e; (e = out.find('\n', b)) != std::string::npos; b = e + 1) lines.push_back(out.substr(b, e - b));
  return lines;
}

// The strings of the JSON list `key` in `line`.
std::vector<std::string> JsonStrings(const std::string& line, const std::string& key) {
  std::vector<std::string> out;
  const size_t at = line.find("\"" + key + "\":[");
  if (at == std::string::npos) return out;
  const size_t end = line.find(']', at);
  for (size_t b = line.find('"', at + key.size() + 3); b < end; b = line.find('"', b + 1)) {
    const size_t e = line.find('"', b + 1);
    out.push_back(line.substr(b + 1, e - b - 1));
    b = e;
  }
  return out;
}

class TempRoot {
 public:
  explicit TempRoot(const std::string& name)
      : path(fs::temp_directory_path() / (name + "_" + std::to_string(::getpid()))) {
    fs::remove_all(path);
    fs::create_directories(path / "in");
  }
  ~TempRoot() { fs::remove_all(path); }
  // A 4 x 4 puzzle file in "in/" from its rows.
  std::string Puzzle(const std::string& name, const std::string& rows) const {
    const std::string file = (path / "in" / name).string();
    std::ofstream(file, std::ios::binary) << "4\r\n" << rows;
    return file;
  }
  fs::path path;
};

struct Captured {
  int status;
  std::string out, err;
};

Captured Analyse(const std::vector<std::string>& args) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  Captured c;
  c.status = fw::AnalyseMain(Info(), args);
  c.out = testing::internal::GetCapturedStdout();
  c.err = testing::internal::GetCapturedStderr();
  return c;
}

TEST(AnalyseJobs, OutputKeepsTheOrderOfTheFilesWhateverTheJobs) {
  TempRoot root("cli_jobs_order");
  std::vector<std::string> files;
  // A puzzle with many solutions first, so that the files after it end
  // before it; then a solved one, a broken one, an unreadable one.
  files.push_back(root.Puzzle("many.txt", "0000\r\n0000\r\n0000\r\n0000\r\n"));
  files.push_back(root.Puzzle("solved.txt", "1234\r\n3412\r\n2143\r\n4300\r\n"));
  files.push_back((root.path / "in" / "missing.txt").string());
  files.push_back(root.Puzzle("broken.txt", "1100\r\n0000\r\n0000\r\n0000\r\n"));
  files.push_back(root.Puzzle("few.txt", "1200\r\n0000\r\n0000\r\n0000\r\n"));
  std::vector<std::string> args = {"--root", root.path.string(), "--no-save"};
  args.insert(args.end(), files.begin(), files.end());
  const Captured one = Analyse(args);
  EXPECT_EQ(one.status, 1);
  ASSERT_NE(one.err.find("missing.txt"), std::string::npos) << one.err;
  for (const char* jobs : {"2", "5", "64"}) {
    std::vector<std::string> jargs = {"-j", jobs};
    jargs.insert(jargs.end(), args.begin(), args.end());
    const Captured many = Analyse(jargs);
    EXPECT_EQ(many.status, one.status) << jobs;
    EXPECT_EQ(many.out, one.out) << jobs;
    EXPECT_EQ(many.err, one.err) << jobs;
  }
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
    for (int round = 0; round < 10; ++round) {
      TempRoot root("cli_jobs_names");
      const std::string rows = "1200\r\n0000\r\n0000\r\n0000\r\n";
      const std::string a = root.Puzzle("a.txt", rows), b = root.Puzzle("b.txt", rows);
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
        EXPECT_EQ(fw::IsSnapshotPath(w[0]), stop) << w[0];
        EXPECT_TRUE(fs::exists(w[0])) << w[0];
        written.insert(w[0]);
      }
      EXPECT_EQ(written.size(), 4u) << "stop=" << stop << ": one file per run";
      EXPECT_EQ(std::distance(fs::directory_iterator(root.path / "tiny"), fs::directory_iterator()), 4);
    }
  }
}

}  // namespace

namespace {

TEST(AnalyseProgress, LineIsDrawnAtMostFourTimesASecond) {
  EXPECT_EQ(fw::ProgressText("/a/b/p.txt", 12, 3, 4567, 17), "p.txt 12s solutions=3 guesses=4567 depth=17");
  std::ostringstream out;
  double now = 100;
  fw::ProgressLine line(out, true, [&] { return now; }, 60);
  line.Update(0, "p.txt", 0, 0, 1, 1);
  EXPECT_EQ(out.str(), "\r" + fw::ProgressText("p.txt", 0, 0, 1, 1) + "\x1b[K");
  out.str("");
  for (int k = 1; k < 25; ++k) {  // 0.01 s apart: none is drawn
    now += 0.01;
    line.Update(0, "p.txt", 0, k, k, 1);
  }
  EXPECT_EQ(out.str(), "");
  now += 0.02;  // 0.25 s after the first draw: the newest state, cut to 59 columns
  line.Update(1, "q.txt", 1, 2, 3, 4);
  EXPECT_EQ(out.str(), "\r" + fw::ProgressText("p.txt", 0, 24, 24, 1) + " | q.txt 1s solutio\x1b[K");
  out.str("");
  line.Finished(0);
  EXPECT_EQ(out.str(), "");  // q.txt is still in work
  line.Finished(1);
  EXPECT_EQ(out.str(), "\r\x1b[K");
  out.str("");
  line.Clear();  // nothing shown, nothing to wipe
  EXPECT_EQ(out.str(), "");

  // Names are cut between characters, wide ones counting two columns.
  fw::ProgressLine narrow(out, true, [&] { return now; }, 12);
  narrow.Update(0, "解析解析解析.txt", 0, 0, 0, 0);
  EXPECT_EQ(out.str(), "\r解析解析解\x1b[K");

  std::ostringstream pipe;
  fw::ProgressLine off(pipe, false, [&] { return now; });
  off.Update(0, "p.txt", 0, 0, 0, 0);
  off.Finished(0);
  EXPECT_EQ(pipe.str(), "");
}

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
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--root", root.path.string(), "--no-save"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back(file);
    std::ostringstream progress;
    double now = 0;
    testing::internal::CaptureStdout();
    EXPECT_EQ(fw::AnalyseMain(Info(), args, progress, c.terminal, [&] { return now += 1; }), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string line = progress.str();
    EXPECT_EQ(line.find("p.txt 0s solutions=") != std::string::npos, c.shown) << line;
    EXPECT_EQ(line.find("depth=") != std::string::npos, c.shown) << line;
    // The line is wiped before the results come.
    if (c.shown) {
      EXPECT_EQ(line.substr(line.size() - 4), "\r\x1b[K");
    }
    EXPECT_EQ(out.find("\x1b"), std::string::npos);
  }
}

}  // namespace
