// The root folder chosen by the environment or --root, the first-start
// preparation of the root, the window's --scale, and where an installed
// program finds its window module.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "framework/command_line.h"
#include "framework/files.h"
#include "framework/window_module.h"
#include "tests/test_folders.h"
#include "tiny_latin.h"

namespace {

namespace fs = std::filesystem;
using testing_variant::kRoles;
using testing_variant::TinyProgram;

fw::ProgramInfo Info() { return testing_variant::TinyInfo(); }

// Sets (or, with nullopt, unsets) an environment variable for one scope.
class ScopedVariable {
 public:
  // The old value is saved before the change, as nullopt when the variable was unset, so the
  // destructor can unset it again.
  ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    Set(value);
  }
  ~ScopedVariable() { Set(old_); }

 private:
  void Set(const std::optional<std::string>& value) {
    if (value)
      ::setenv(name_, value->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  // Only the pointer is kept, so the name must stay valid for the object's whole life.
  const char* name_;
  std::optional<std::string> old_;
};

struct Outcome {
  // Empty when the command line lets the window start; otherwise it holds the exit status.
  std::optional<int> status;
  fw::WindowOptions options;
  std::string err;
};

Outcome Window(std::vector<std::string> args) {
  // The program name goes in as argv[0]. The pointers point into `args`, which lives until this
  // function returns, and argv ends with a null as main's does.
  args.insert(args.begin(), "tiny_solver");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  Outcome o;
  testing::internal::CaptureStdout();
  // Standard output is captured only to keep it out of the test log; the error output is kept for
  // the usage checks.
  testing::internal::CaptureStderr();
  o.status = fw::HandleCommandLine(Info(), static_cast<int>(args.size()), argv.data(), &o.options);
  testing::internal::GetCapturedStdout();
  o.err = testing::internal::GetCapturedStderr();
  // The window module reads the same arguments again.
  if (!o.status) {
    // Only when the window would start: WindowScale must find the same scale in the raw arguments.
    EXPECT_EQ(fw::WindowScale(static_cast<int>(args.size()), argv.data()), o.options.scale);
  }
  return o;
}

TEST(RootFolder, TheVariableChoosesItAndRootWins) {
  // HOME is fixed so that the default root is known.
  const ScopedVariable home("HOME", "/home/tester");
  const struct {
    std::optional<std::string> variable;
    std::vector<std::string> args;
    fs::path root;
  } cases[] = {
      {std::nullopt, {}, "/home/tester/解析"},
      {"", {}, "/home/tester/解析"},  // set but empty: as if unset
      {"/data/パズル", {}, "/data/パズル"},
      {"/data/パズル", {"--root", "/elsewhere"}, "/elsewhere"},
      {"/data/パズル", {"--root", "/elsewhere", "-platform", "offscreen"}, "/elsewhere"},
  };
  for (const auto& c : cases) {
    // Set for each case and restored when the loop body ends; an empty value behaves as if unset.
    const ScopedVariable root(fw::kRootVariable, c.variable);
    const Outcome o = Window(c.args);
    EXPECT_FALSE(o.status) << o.err;
    EXPECT_EQ(o.options.root, c.root) << c.variable.value_or("(unset)");
  }
}

TEST(RootFolder, AnalyseWritesUnderTheVariablesRootUnlessRootIsGiven) {
  const fs::path dir = test_folders::Fresh("root_variable");
  const fs::path by_variable = dir / "by_variable", by_option = dir / "by_option";
  fs::create_directories(dir / "in");
  const std::string puzzle = (dir / "in" / "p.txt").string();
  // A 3 x 3 puzzle in the form TinyLatin::Load reads: a size line, then rows of givens.
  std::ofstream(puzzle, std::ios::binary) << "3\r\n100\r\n000\r\n000\r\n";
  const ScopedVariable root(fw::kRootVariable, by_variable.string());
  for (const bool option : {false, true}) {
    std::vector<std::string> args = {"--time-limit", "0", puzzle};
    if (option) args.insert(args.begin(), {"--root", by_option.string()});
    testing::internal::CaptureStdout();
    EXPECT_EQ(fw::AnalyseMain(Info(), args), 0);
    testing::internal::GetCapturedStdout();
    const fs::path used = option ? by_option : by_variable;
    // Each analysis writes one file under <root>/tiny, the folder name the tiny program gives its
    // WorkFolder.
    EXPECT_EQ(test_folders::FileNames(used / "tiny").size(), 1u) << used;
  }
  // Still one file, so the run with --root left the variable's folder untouched.
  EXPECT_EQ(test_folders::FileNames(by_variable / "tiny").size(), 1u) << "--root wrote nothing under the variable's";
  fs::remove_all(dir);
}

TEST(RootFolder, TheFirstStartMakesItAndSaysWhere) {
  const fs::path dir = test_folders::Fresh("prepare_root");
  const fs::path root = dir / "deep" / "解析";
  // The first call makes the folder and its missing parents and returns a notice naming it.
  const std::string first = fw::PrepareRoot(root);
  EXPECT_TRUE(fs::is_directory(root));
  EXPECT_NE(first.find(root.string()), std::string::npos) << first;
  EXPECT_EQ(fw::PrepareRoot(root), "") << "said once: the folder is there from now on";

  // A file where the root should be is neither replaced nor written into.
  const fs::path file = dir / "a_file";
  std::ofstream(file) << "keep me";
  // A path that is a file and a path below a file both get a notice naming the path, and the file
  // is left as it was.
  for (const fs::path& bad : {file, file / "解析"}) {
    const std::string notice = fw::PrepareRoot(bad);
    EXPECT_NE(notice.find(bad.string()), std::string::npos) << notice;
    EXPECT_TRUE(fs::is_regular_file(file));
  }
  // The two kinds of bad path get different messages.
  EXPECT_NE(fw::PrepareRoot(file).find("フォルダではありません"), std::string::npos);
  EXPECT_NE(fw::PrepareRoot(file / "解析").find("作れません"), std::string::npos);
  std::ifstream in(file);
  std::string content;
  std::getline(in, content);
  EXPECT_EQ(content, "keep me");
  fs::remove_all(dir);
}

TEST(WindowScale, OnlyPlainNumbersInRange) {
  const std::pair<const char*, std::optional<double>> cases[] = {
      {"1", 1.0},         {"2", 2.0},          {"1.25", 1.25},      {"1.5", 1.5},       {"0.5", 0.5},
      {"4", 4.0},         {"4.000", 4.0},      {"0.4", std::nullopt}, {"4.01", std::nullopt},
      {"0", std::nullopt}, {"", std::nullopt}, {"-2", std::nullopt}, {"+2", std::nullopt},
      {"1e0", std::nullopt}, {"inf", std::nullopt}, {"nan", std::nullopt}, {"2x", std::nullopt},
      {".5", std::nullopt}, {"2.", std::nullopt}, {"1..5", std::nullopt}, {"1,5", std::nullopt},
      {"00000002", 2.0},  {"000000002", std::nullopt},  // longer than any scale is written
  };
  // Accepted are plain decimals from 0.5 to 4 with digits on both sides of any point. Refused are
  // signs, exponents, inf, nan, trailing text, commas and any text over eight characters, as the
  // two padded 2s show.
  for (const auto& [text, scale] : cases) EXPECT_EQ(fw::ParseScale(text), scale) << '"' << text << '"';
}

TEST(WindowScale, OnTheCommandLine) {
  const struct {
    std::vector<std::string> args;
    std::optional<int> status;
    double scale;
  } cases[] = {
      {{}, std::nullopt, 0},
      {{"--scale", "2"}, std::nullopt, 2},
      {{"-platform", "offscreen", "--scale", "1.25", "--root", "/r"}, std::nullopt, 1.25},
      {{"--scale", "1.5", "--scale", "2"}, std::nullopt, 2},  // the last one
      {{"--scale", "9"}, 2, 0},
      {{"--scale", "big"}, 2, 0},
      {{"--scale"}, 2, 0},
      {{"--root"}, 2, 0},
  };
  for (const auto& c : cases) {
    const Outcome o = Window(c.args);
    // Out-of-range or non-numeric scales and options without a value exit with status 2.
    EXPECT_EQ(o.status, c.status) << testing::PrintToString(c.args);
    if (o.status) {
      EXPECT_NE(o.err.find("Usage"), std::string::npos) << o.err;
      // In each failing case the offending option is the first argument.
      EXPECT_NE(o.err.find(c.args[0]), std::string::npos) << "the error names the option: " << o.err;
    } else {
      // 0 stands for no --scale given; when the option repeats, the last value counts.
      EXPECT_EQ(o.options.scale, c.scale) << testing::PrintToString(c.args);
    }
  }
  // analyse has no window to scale.
  testing::internal::CaptureStderr();
  // analyse refuses --scale with status 2.
  EXPECT_EQ(fw::AnalyseMain(Info(), {"--scale", "2", "x.txt"}), 2);
  testing::internal::GetCapturedStderr();
}

// Installed, a program is in bin and its window module in the package's own
// folder under lib; a module next to the program still comes first.
TEST(WindowModule, LookedForNextToTheProgramThenWhereItIsInstalled) {
  // Two places, in this order: beside the program, then in a lib folder beside bin.
  const std::vector<fs::path> places = fw::WindowModulePlaces("/opt/p/bin", "tiny_solver");
  ASSERT_EQ(places.size(), 2u);
  EXPECT_EQ(places[0], fs::path("/opt/p/bin/libtiny_solver_window.so"));
  EXPECT_EQ(places[1].filename(), "libtiny_solver_window.so");
  const std::string installed = places[1].string();
  // rfind from position 0 tests for a prefix, so the installed path must start with /opt/p/lib/.
  EXPECT_EQ(installed.rfind("/opt/p/lib/", 0), 0u) << installed;
  // The path comes resolved, with no .. left in it.
  EXPECT_EQ(installed.find(".."), std::string::npos) << installed;
}

}  // namespace
