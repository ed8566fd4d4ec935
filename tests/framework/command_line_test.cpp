/*
 * Tests AnalyseMain on single runs of the tiny program: usage errors, unreadable input, the JSON
 * and text reports, files written or renamed into the work folder, and write failures. It also
 * tests OpenWindow's report when the window module cannot be loaded. The file tests build their
 * own root under the temp directory, named with the process id, and remove it at the end.
 */
#include "framework/command_line.h"
#include "framework/window_module.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "tiny_latin.h"

namespace {

namespace fs = std::filesystem;
using testing_variant::JsonStrings;
using testing_variant::Lines;
using testing_variant::kRoles;
using testing_variant::TinyProgram;

// has_limit decides whether --limit is accepted at all; make builds a TinyProgram for the root it
// is given.
fw::ProgramInfo Info(bool has_limit = false) {
  fw::ProgramInfo info;
  info.name = "tiny_solver";
  info.caption = "tiny";
  info.has_limit = has_limit;
  info.make = [](const fs::path& root) { return std::make_unique<TinyProgram>(root); };
  return info;
}

// Each case must exit 2 and print the usage text. The cases are: no files, --limit in a program
// without a limit, a negative or fractional time limit, an unknown option, an unknown search or
// order value, and options missing their value.
TEST(CommandLine, UsageErrorsExitTwo) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"--limit", "5", "x.txt"},  // no limit box in this program
      {"--time-limit", "-1", "x.txt"},
      {"--time-limit", "1.5", "x.txt"},
      {"--order", "1", "x.txt"},
      {"--bogus", "x.txt"},
      {"--search", "quick", "x.txt"},
      {"--search"},
      {"--root"},
  };
  for (const auto& args : cases) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(fw::AnalyseMain(Info(), args), 2) << testing::PrintToString(args);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Usage"), std::string::npos);
  }
  testing::internal::CaptureStderr();
  // Even with a limit, 10000 is rejected as a usage error.
  EXPECT_EQ(fw::AnalyseMain(Info(true), {"--limit", "10000", "x.txt"}), 2);
  testing::internal::GetCapturedStderr();
}

TEST(CommandLine, AnalysesEveryFileAndReportsTheUnreadableOne) {
  const fs::path root = fs::temp_directory_path() / ("cli_test_" + std::to_string(::getpid()));
  fs::remove_all(root);
  std::string puzzle;
  {
    // The puzzle is built through the program and saved from it. The block ends that program's
    // lifetime before AnalyseMain runs on the same root.
    TinyProgram p(root);
    p.variant.board(1, 1, kRoles.given) = 1;
    p.variant.board(2, 1, kRoles.given) = 2;
    p.variant.board(1, 2, kRoles.given) = 2;
    puzzle = p.run.SavePuzzle();
  }
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int status = fw::AnalyseMain(Info(), {"--root", root.string(), "--json", (root / "missing.txt").string(), puzzle});
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 1);
  EXPECT_NE(err.find("missing.txt"), std::string::npos) << err;
  // A puzzle decided by deduction alone is renamed into the work folder under a "Perfect-" name
  // made from its size and first row: "12 " becomes tiny3_120. Nothing is listed as written.
  const std::string perfect = (root / "tiny" / "Perfect-tiny3_120.txt").string();
  EXPECT_NE(out.find("{\"file\":\"" + puzzle + "\",\"verdict\":\"かんぺき\",\"solutions\":0,\"cut_off\":false,"
                     "\"stopped\":false,\"elapsed_seconds\":0,\"analysis_ms\":"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("\"board\":[\"123\",\"231\",\"312\"],\"written\":[],\"renamed_to\":\"" + perfect +
                     "\",\"errors\":[]}"),
            std::string::npos)
      << out;
  EXPECT_TRUE(fs::exists(perfect));

  testing::internal::CaptureStdout();
  // Analysing the renamed file again with --no-save prints the text form: path, verdict, solution
  // count, elapsed time, then the board rows.
  EXPECT_EQ(fw::AnalyseMain(Info(), {"--no-save", perfect}), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            perfect + ": かんぺき solutions=0 elapsed=0s\n123\n231\n312\n");
  fs::remove_all(root);
}

TEST(CommandLine, FilesOfOneNameWrittenInOneSecondAreAllKept) {
  // Three puzzles that share the name their files are made from (the first
  // row), each with several solutions: three "仮" files, or three snapshots.
  const fs::path root = fs::temp_directory_path() / ("cli_names_" + std::to_string(::getpid()));
  for (const bool stop : {false, true}) {
    fs::remove_all(root);
    fs::create_directories(root / "in");
    std::vector<std::string> args = {"--root", root.string(), "--json"};
    if (stop) args.insert(args.end(), {"--time-limit", "0"});
    int k = 0;
    // The second rows differ, so the puzzles differ, but the first rows match, so every run wants
    // the same file name.
    for (const char* second_row : {"0000", "3000", "0010"}) {
      const std::string file = (root / "in" / ("p" + std::to_string(++k) + ".txt")).string();
      std::ofstream(file, std::ios::binary) << "4\r\n1200\r\n" << second_row << "\r\n0000\r\n0000\r\n";
      args.push_back(file);
    }
    testing::internal::CaptureStdout();
    EXPECT_EQ(fw::AnalyseMain(Info(), args), 0);
    const std::vector<std::string> lines = Lines(testing::internal::GetCapturedStdout());
    ASSERT_EQ(lines.size(), 3u);
    std::set<std::string> written;
    for (const std::string& line : lines) {
      const std::vector<std::string> w = JsonStrings(line, "written");
      ASSERT_EQ(w.size(), 1u) << line;
      EXPECT_EQ(fw::IsSnapshotPath(w[0]), stop) << w[0];
      EXPECT_TRUE(fs::exists(w[0])) << w[0];
      written.insert(w[0]);
    }
    EXPECT_EQ(written.size(), 3u) << "stop=" << stop << ": one file per run";
    // Exactly three files in the work folder: no run may overwrite an earlier one.
    EXPECT_EQ(std::distance(fs::directory_iterator(root / "tiny"), fs::directory_iterator()), 3) << "stop=" << stop;
  }
  fs::remove_all(root);
}

TEST(CommandLine, FilesThatCannotBeWrittenAreReportedAndFailTheExit) {
  // A regular file where the work folder should be (permissions do not
  // stop root), or a "Perfect-" name longer than a name may be.
  const fs::path root = fs::temp_directory_path() / ("cli_errors_" + std::to_string(::getpid()));
  const struct {
    const char* what;
    const char* puzzle;  // rows of a 4 x 4 puzzle
    bool time_limit;
    std::string name;    // of the puzzle file
    bool block_folder;
    const char* error;   // in the message, besides the file's name
  } cases[] = {
      {"snapshot", "1200\r\n0000\r\n0000\r\n0000", true, "p.txt", true, "Break-0-tiny4_1200.txt"},
      {"仮 file", "1200\r\n0000\r\n0000\r\n0000", false, "p.txt", true, "tiny4_1200仮.txt"},
      {"rename", "1234\r\n2143\r\n3412\r\n4300", false, std::string(250, 'q') + ".txt", false,
       "に変えられません"},
  };
  for (const auto& c : cases) {
    fs::remove_all(root);
    fs::create_directories(root / "in");
    // A plain file named like the work folder makes creating that folder fail.
    if (c.block_folder) std::ofstream(root / "tiny") << "not a folder";
    const std::string file = (root / "in" / c.name).string();
    std::ofstream(file, std::ios::binary) << "4\r\n" << c.puzzle << "\r\n";
    std::vector<std::string> args = {"--root", root.string(), "--json", file};
    if (c.time_limit) args.insert(args.begin(), {"--time-limit", "0"});
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = fw::AnalyseMain(Info(), args);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    // A write failure gives exit status 3, apart from 1 for unreadable input and 2 for usage
    // errors. The JSON line still comes out with one error and nothing in written, and the input
    // file is left in place.
    EXPECT_EQ(status, 3) << c.what;
    EXPECT_NE(err.find(c.error), std::string::npos) << c.what << ": " << err;
    EXPECT_NE(err.find(c.block_folder ? (root / "tiny").string() : c.name), std::string::npos) << c.what << ": " << err;
    const std::vector<std::string> lines = Lines(out);
    ASSERT_EQ(lines.size(), 1u) << c.what;
    const std::vector<std::string> errors = JsonStrings(lines[0], "errors");
    ASSERT_EQ(errors.size(), 1u) << c.what << ": " << lines[0];
    EXPECT_NE(err.find(errors[0]), std::string::npos) << c.what;
    EXPECT_TRUE(JsonStrings(lines[0], "written").empty()) << c.what;
    EXPECT_TRUE(fs::exists(file)) << c.what;
  }
  fs::remove_all(root);
}

// The window module is looked for next to the running executable only; when
// it is missing or is no module at all, the program says which file and why,
// and fails.
TEST(CommandLine, WindowModuleMissingOrBrokenFails) {
  // The folder of the running test binary, read through /proc, which is where OpenWindow is
  // expected to look.
  const fs::path here = fs::read_symlink("/proc/self/exe").parent_path();
  const std::string missing = "tiny_missing_" + std::to_string(::getpid());
  const std::string broken = "tiny_broken_" + std::to_string(::getpid());
  // 256 '#' bytes make a file the dynamic loader rejects, so the loader's own message is expected
  // in the error.
  std::ofstream(here / fw::WindowModuleName(broken)) << std::string(256, '#');
  const std::vector<std::pair<std::string, std::string>> cases = {
      {missing, "No such file"},
      {broken, "invalid ELF header"},
  };
  for (const auto& [name, why] : cases) {
    fw::ProgramInfo info = Info();
    info.name = name;
    char arg0[] = "tiny_solver";
    char* argv[] = {arg0, nullptr};
    testing::internal::CaptureStderr();
    // Both cases return 1, and the message names the full path that was tried and the loader's
    // reason.
    EXPECT_EQ(fw::OpenWindow(info, 1, argv, fs::temp_directory_path()), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find((here / fw::WindowModuleName(name)).string()), std::string::npos) << err;
    EXPECT_NE(err.find(why), std::string::npos) << err;
  }
  // The broken module sits next to the executable, outside any temp root, so it must be removed
  // here.
  fs::remove(here / fw::WindowModuleName(broken));
}

}  // namespace
