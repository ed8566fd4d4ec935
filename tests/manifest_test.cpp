// Every family's fixture manifest (tests/<family>/fixtures/manifest.list):
// each line names a program, a fixture file, a solution limit and what the
// search alone must make of it, so that a change of any family's rules or of
// the shared search shows up here as a list of files and figures.
//
// A line: PROGRAM FILE LIMIT SOLUTIONS CUT_OFF VERDICT, where CUT_OFF is
// "yes" or "no" and VERDICT the verdict text ("-" for none); "#" starts a
// comment. Both searches are checked against the same line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "framework/command_line.h"
#ifdef HAVE_INEQUALITY
#include "inequality/program.h"
#endif
#ifdef HAVE_OVERLAP
#include "overlap/program.h"
#endif
#ifdef HAVE_CAGE
#include "cage/cage_program.h"
#endif
#ifdef HAVE_GIANT
#include "giant/program.h"
#endif
#ifdef HAVE_DEFORMED
#include "deformed/program.h"
#endif

namespace {

namespace fs = std::filesystem;

std::map<std::string, fw::ProgramInfo> Programs() {
  std::map<std::string, fw::ProgramInfo> p;
#ifdef HAVE_INEQUALITY
  p["inequality_solver"] = ineq::Info(ineq::Kind::kPlain);
  p["linked_inequality_solver"] = ineq::Info(ineq::Kind::kLinked);
#endif
#ifdef HAVE_OVERLAP
  p["overlap_solver"] = overlap::Info();
#endif
#ifdef HAVE_CAGE
  p["cage_solver"] = cage::Info();
#endif
#ifdef HAVE_GIANT
  p["wide_overlap_solver"] = giant::Info();
#endif
#ifdef HAVE_DEFORMED
  p["shifted_overlap_solver"] = deformed::Info();
#endif
  return p;
}

struct Entry {
  std::string manifest;  // the manifest's folder, relative to tests/
  int line = 0;
  std::string program, file;
  int limit = 0, solutions = 0;
  bool cut_off = false;
  std::string verdict;
};

std::vector<Entry> ReadManifests() {
  std::vector<Entry> all;
  for (const auto& family : fs::directory_iterator(TESTS_DIR)) {
    const fs::path manifest = family.path() / "fixtures" / "manifest.list";
    if (!fs::exists(manifest)) continue;
    std::ifstream in(manifest);
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
      if (text.empty() || text[0] == '#') continue;
      std::istringstream words(text);
      Entry e;
      std::string cut_off;
      words >> e.program >> e.file >> e.limit >> e.solutions >> cut_off >> e.verdict;
      e.manifest = family.path().filename().string();
      e.line = line;
      e.cut_off = cut_off == "yes";
      if (e.verdict == "-") e.verdict.clear();
      all.push_back(e);
    }
  }
  return all;
}

class Manifest : public testing::TestWithParam<Entry> {};

TEST_P(Manifest, BothSearchesGiveTheRecordedResult) {
  const Entry& e = GetParam();
  const auto programs = Programs();
  const auto info = programs.find(e.program);
  ASSERT_NE(info, programs.end()) << e.program << " is not built";
  const std::string path = (fs::path(TESTS_DIR) / e.manifest / "fixtures" / e.file).string();
  for (bool classic : {false, true}) {
    const fw::CountResult r = fw::Count(info->second, path, e.limit, classic);
    const std::string where = e.manifest + "/fixtures/manifest.list:" + std::to_string(e.line) +
                              (classic ? " (classic search)" : " (fast search)");
    EXPECT_EQ(r.solutions, e.solutions) << where;
    EXPECT_EQ(r.cut_off, e.cut_off) << where;
    EXPECT_EQ(r.verdict == fw::VerdictKind::kNone ? "" : fw::VerdictText(r.verdict), e.verdict) << where;
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, Manifest, testing::ValuesIn(ReadManifests()),
                         [](const testing::TestParamInfo<Entry>& p) {
                           std::string name = p.param.manifest + "_" + std::to_string(p.param.line);
                           return name;
                         });

}  // namespace
