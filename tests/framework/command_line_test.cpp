#include "framework/command_line.h"
#include "framework/window_module.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tiny_latin.h"

namespace {

namespace fs = std::filesystem;
using testing_variant::kRoles;
using testing_variant::TinyProgram;

fw::ProgramInfo Info(bool has_limit = false) {
  fw::ProgramInfo info;
  info.name = "tiny_solver";
  info.caption = "tiny";
  info.has_limit = has_limit;
  info.make = [](const fs::path& root) { return std::make_unique<TinyProgram>(root); };
  return info;
}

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
  EXPECT_EQ(fw::AnalyseMain(Info(true), {"--limit", "10000", "x.txt"}), 2);
  testing::internal::GetCapturedStderr();
}

TEST(CommandLine, AnalysesEveryFileAndReportsTheUnreadableOne) {
  const fs::path root = fs::temp_directory_path() / ("cli_test_" + std::to_string(::getpid()));
  fs::remove_all(root);
  std::string puzzle;
  {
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
  const std::string perfect = (root / "tiny" / "Perfect-tiny3_120.txt").string();
  EXPECT_NE(out.find("{\"file\":\"" + puzzle + "\",\"verdict\":\"かんぺき\",\"solutions\":0,\"cut_off\":false,"
                     "\"stopped\":false,\"elapsed_seconds\":0,\"analysis_ms\":"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("\"board\":[\"123\",\"231\",\"312\"],\"written\":[],\"renamed_to\":\"" + perfect + "\"}"),
            std::string::npos)
      << out;
  EXPECT_TRUE(fs::exists(perfect));

  testing::internal::CaptureStdout();
  EXPECT_EQ(fw::AnalyseMain(Info(), {"--no-save", perfect}), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            perfect + ": かんぺき solutions=0 elapsed=0s\n123\n231\n312\n");
  fs::remove_all(root);
}

// The window module is looked for next to the running executable only; when
// it is missing or is no module at all, the program says which file and why,
// and fails.
TEST(CommandLine, WindowModuleMissingOrBrokenFails) {
  const fs::path here = fs::read_symlink("/proc/self/exe").parent_path();
  const std::string missing = "tiny_missing_" + std::to_string(::getpid());
  const std::string broken = "tiny_broken_" + std::to_string(::getpid());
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
    EXPECT_EQ(fw::OpenWindow(info, 1, argv, fs::temp_directory_path()), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find((here / fw::WindowModuleName(name)).string()), std::string::npos) << err;
    EXPECT_NE(err.find(why), std::string::npos) << err;
  }
  fs::remove(here / fw::WindowModuleName(broken));
}

}  // namespace
