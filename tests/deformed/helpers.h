#pragma once
// Shared pieces of the shifted_overlap_solver tests: a temporary root
// folder, puzzles moved between the program, the reference counter and
// files written independently of the program's writer.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "deformed/program.h"
#include "framework/command_line.h"
#include "reference.h"
#include "tests/test_folders.h"

namespace dtest {

namespace fs = std::filesystem;
using deformed::kField;
using deformed::kRoles;

inline std::string Fixture(const std::string& name) { return std::string(FIXTURES_DIR) + "/" + name; }

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// A root folder of its own for each test.
class TempRoot {
 public:
  TempRoot() : path(test_folders::Fresh("deformed_test")) {}
  ~TempRoot() { fs::remove_all(path); }
  fs::path Work() const { return path / deformed::kWorkFolder; }
  std::set<std::string> Files() const { return test_folders::FileNames(Work()); }
  fs::path path;
};

inline std::unique_ptr<deformed::Program> MakeProgram(const fs::path& root,
                                                      std::unique_ptr<fw::Clock> clock = nullptr) {
  if (!clock) clock = std::make_unique<fw::FakeClock>();
  return std::make_unique<deformed::Program>(root, std::move(clock));
}

inline int Given(deformed::Program& p, int x, int y) { return p.solver.board(x, y, kRoles.given); }

// The grids and givens of a reference puzzle onto the program's board.
inline void Put(deformed::Program& p, const dref::Puzzle& r) {
  p.solver.model.free.Clear();
  for (const dref::Origin& g : r.grids) p.solver.model.free.SetFlag((g.x + 2) / 3, (g.y + 2) / 3, 1);
  p.solver.model.free.RecomputeCoverage();
  p.solver.model.diagonal = r.diagonal;
  for (int y = 1; y <= kField; ++y)
    for (int x = 1; x <= kField; ++x) p.solver.board(x, y, kRoles.given) = static_cast<int16_t>(r.givens[y][x]);
  p.solver.SyncRules();
}

// The puzzle file of a reference puzzle, written here from the layout as
// the format describes it: a blank, the diagonal switch, three blanks; the
// 30 rows; the 8 rows of grid starts.
inline std::string PuzzleBytes(const dref::Puzzle& r) {
  std::string s = std::string(" ") + (r.diagonal ? "1" : " ") + "   \r\n";
  for (int y = 1; y <= kField; ++y) {
    for (int x = 1; x <= kField; ++x) s += r.givens[y][x] ? static_cast<char>('0' + r.givens[y][x]) : ' ';
    s += "\r\n";
  }
  for (int j = 1; j <= 8; ++j) {
    for (int i = 1; i <= 8; ++i)
      s += std::find(r.grids.begin(), r.grids.end(), dref::Origin{3 * i - 2, 3 * j - 2}) != r.grids.end() ? '1' : ' ';
    s += "\r\n";
  }
  return s;
}

// A puzzle file read here, apart from the program's loader: the diagonal
// switch, the 30 rows, the grid starts.
inline dref::Puzzle ReadPuzzle(const std::string& path) {
  const std::string b = ReadBytes(path);
  EXPECT_EQ(b.size(), 1047u) << path;
  dref::Puzzle p;
  if (b.size() != 1047) return p;
  p.diagonal = b[1] == '1';
  for (int y = 1; y <= kField; ++y)
    for (int x = 1; x <= kField; ++x) {
      const char c = b[7 + (y - 1) * 32 + (x - 1)];
      p.givens[y][x] = c >= '1' && c <= '9' ? c - '0' : 0;
    }
  for (int j = 1; j <= 8; ++j)
    for (int i = 1; i <= 8; ++i)
      if (b[967 + (j - 1) * 10 + (i - 1)] == '1') p.grids.push_back({3 * i - 2, 3 * j - 2});
  return p;
}

// The merged board as the run reports it (rows of digits, ' ' where the
// solutions differ or no grid lies).
inline std::vector<std::string> Rows(const dref::Board& b) {
  std::vector<std::string> rows;
  for (int y = 1; y <= kField; ++y) {
    std::string s;
    for (int x = 1; x <= kField; ++x) s += b[y][x] ? static_cast<char>('0' + b[y][x]) : ' ';
    rows.push_back(s);
  }
  return rows;
}

// "analyse" with `args`: its exit status and its lines of output.
struct Output {
  int status = 0;
  std::vector<std::string> lines;
  std::string err;
};
inline Output Analyse(const std::vector<std::string>& args) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  Output o;
  o.status = fw::AnalyseMain(deformed::Info(), args);
  const std::string out = testing::internal::GetCapturedStdout();
  o.err = testing::internal::GetCapturedStderr();
  for (size_t b = 0, e; (e = out.find('\n', b)) != std::string::npos; b = e + 1) o.lines.push_back(out.substr(b, e - b));
  return o;
}

// A field of one JSON line: a number, a string with its quotes, or a list.
inline std::string Field(const std::string& json, const std::string& key) {
  const size_t at = json.find("\"" + key + "\":");
  if (at == std::string::npos) return "";
  size_t b = at + key.size() + 3, e = b;
  if (json[b] == '[') e = json.find(']', b) + 1;
  else if (json[b] == '"') e = json.find('"', b + 1) + 1;
  else e = json.find_first_of(",}", b);
  return json.substr(b, e - b);
}

inline std::string JsonRows(const std::vector<std::string>& rows) {
  std::string s = "[";
  for (size_t k = 0; k < rows.size(); ++k) s += (k ? ",\"" : "\"") + rows[k] + "\"";
  return s + "]";
}

// The first path of the "written" list of a JSON line.
inline std::string FirstWritten(const std::string& json) {
  const std::string w = Field(json, "written");
  return w.size() < 4 ? "" : w.substr(2, w.find('"', 2) - 2);
}

}  // namespace dtest
