#pragma once
// Shared pieces of the overlap tests: a temporary root folder, clocks, and
// moving puzzles between the program and the reference counter.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "overlap/files.h"
#include "overlap/program.h"
#include "reference.h"
#include "tests/test_folders.h"

namespace otest {

namespace fs = std::filesystem;
using overlap::kRoles;

inline std::string Fixture(const std::string& name) { return std::string(FIXTURES_DIR) + "/" + name; }

// A copy of a fixture in `dir`: a run may rename or replace the file it
// analysed, and the fixtures must stay as they are.
inline std::string CopyFixture(const std::filesystem::path& dir, const std::string& name) {
  return test_folders::CopyFixture(FIXTURES_DIR, name, dir);
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A root folder of its own for each test.
class TempRoot {
 public:
  TempRoot() : path(test_folders::Fresh("overlap_test")) {}
  ~TempRoot() { fs::remove_all(path); }
  fs::path Work() const { return path / overlap::kWorkFolder; }
  std::set<std::string> Files() const { return test_folders::FileNames(Work()); }
  fs::path path;
};

// A clock that moves `step` seconds every time it is read, so that a run can
// be stopped after a fixed amount of its own work.
class TickingClock : public fw::Clock {
 public:
  explicit TickingClock(double step) : step_(step) {}
  double NowSeconds() override {
    double t = now_.load();
    while (!now_.compare_exchange_weak(t, t + step_)) {
    }
    return t;
  }
  std::tm LocalTime() override { return {}; }

 private:
  double step_;
  std::atomic<double> now_{1000.0};
};

inline std::unique_ptr<overlap::Program> MakeProgram(const fs::path& root, std::unique_ptr<fw::Clock> clock = nullptr) {
  if (!clock) clock = std::make_unique<fw::FakeClock>();
  return std::make_unique<overlap::Program>(root, std::move(clock));
}

// Givens from 21 strings ('.' or ' ' empty).
inline void SetGivens(overlap::Program& p, const std::vector<std::string>& rows) {
  for (int y = 1; y <= 21; ++y)
    for (int x = 1; x <= 21; ++x) {
      const char c = y <= static_cast<int>(rows.size()) && x <= static_cast<int>(rows[y - 1].size()) ? rows[y - 1][x - 1] : '.';
      p.solver.board(x, y, kRoles.given) = static_cast<int16_t>(c >= '1' && c <= '9' ? c - '0' : 0);
    }
}

inline void SetGivens(overlap::Program& p, const ref::Board& b) {
  for (int y = 1; y <= 21; ++y)
    for (int x = 1; x <= 21; ++x) p.solver.board(x, y, kRoles.given) = static_cast<int16_t>(b[y][x]);
}

// The layout and givens of the program, for the reference counter.
inline ref::Puzzle ToReference(overlap::Program& p) {
  p.solver.SyncRules();
  ref::Puzzle r;
  for (const overlap::Cell& g : p.solver.GetEngine().GetPlan().grids) r.grids.push_back({g.x, g.y});
  r.diagonal = p.solver.model.diagonal;
  for (int y = 1; y <= 21; ++y)
    for (int x = 1; x <= 21; ++x) r.givens[y][x] = p.solver.board(x, y, kRoles.given);
  return r;
}

// The merged board as the run reports it (rows of digits, ' ' where the
// solutions differ).
inline std::vector<std::string> Rows(const ref::Board& b) {
  std::vector<std::string> rows;
  for (int y = 1; y <= 21; ++y) {
    std::string s;
    for (int x = 1; x <= 21; ++x) s += b[y][x] ? static_cast<char>('0' + b[y][x]) : ' ';
    rows.push_back(s);
  }
  return rows;
}

}  // namespace otest
