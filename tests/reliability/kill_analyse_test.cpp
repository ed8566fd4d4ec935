// A real analysis, killed with SIGKILL at any moment of its run: from its
// start through the load, the search and the write of the snapshot that
// its time limit asks for. Whatever moment the kill meets, every file under
// a real name loads whole, the puzzle analysed is untouched, and the next
// start removes the temporary file a killed write left.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "framework/files.h"
#include "overlap/files.h"
#include "overlap/program.h"
#include "tests/reliability/puzzles.h"
#include "tests/test_folders.h"

namespace {

namespace fs = std::filesystem;

// `overlap_solver analyse --time-limit 0`: it stops after its first trial
// and writes a snapshot. Its output goes nowhere.
pid_t StartAnalyse(const fs::path& root, const fs::path& puzzle) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  const int null = ::open("/dev/null", O_WRONLY);
  ::dup2(null, STDOUT_FILENO);
  ::dup2(null, STDERR_FILENO);
  ::execl(OVERLAP_SOLVER_PATH, "overlap_solver", "analyse", "--quiet", "--time-limit", "0", "--root",
          root.c_str(), puzzle.c_str(), static_cast<char*>(nullptr));
  ::_exit(127);
}

TEST(KillAnalyse, AnAnalyseKilledAtAnyMomentLeavesOnlyWholeFiles) {
  const fs::path base = test_folders::Fresh("rel_kill_analyse");
  fs::path puzzle;
  {
    overlap::Program maker(base / "make");
    const fs::path made = reliability::OverlapPuzzle(maker);
    puzzle = test_folders::CopyFixture(made.parent_path().string(), made.filename().string(), base / "in");
  }
  const std::string puzzle_bytes = fw::ReadWholeFile(puzzle.string());
  const fs::path root = base / "run", work = root / overlap::kWorkFolder;

  // Runs to their end: how long a run takes here (the sanitizer builds are
  // slower; the shortest of three, after one that warms the caches), and
  // that a run writes a snapshot.
  std::chrono::steady_clock::duration whole_run = std::chrono::hours(1);
  pid_t pid = 0;
  int status = 0;
  for (int i = 0; i < 4; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    pid = StartAnalyse(root, puzzle);
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    if (i > 0) whole_run = std::min(whole_run, std::chrono::steady_clock::now() - t0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  ASSERT_FALSE(test_folders::FileNames(work).empty()) << "the run wrote no snapshot";

  std::mt19937 random(9);
  const long span = std::chrono::duration_cast<std::chrono::microseconds>(whole_run).count() * 6 / 5;
  int killed = 0, half_written = 0;
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    pid = StartAnalyse(root, puzzle);
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<long>(0, span)(random)));
    ::kill(pid, SIGKILL);
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    killed += WIFSIGNALED(status);

    for (const std::string& name : test_folders::FileNames(work)) {
      if (name.rfind(fw::kWritingPrefix, 0) == 0) {
        ++half_written;
        continue;
      }
      overlap::Program check(base / "check");
      EXPECT_NO_THROW(check.Load((work / name).string())) << name;
    }
    EXPECT_EQ(fw::ReadWholeFile(puzzle.string()), puzzle_bytes);
    // The next start removes what a killed write left half done.
    fw::WorkFolder next(root, overlap::kWorkFolder);
    for (const std::string& name : test_folders::FileNames(work))
      EXPECT_NE(name.rfind(fw::kWritingPrefix, 0), 0u) << name << " left behind";
  }
  // Not a check of luck, only of the test itself: most kills met a run.
  EXPECT_GT(killed, 10);
  std::printf("%d of 60 runs killed before their end, %d of them in a write\n", killed, half_written);
  fs::remove_all(base);
}

}  // namespace
