#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "brute_force.h"
#include "inequality/program.h"
#include "tests/test_folders.h"

namespace ineq_test {

namespace fs = std::filesystem;
using ineq::kRoles;

// A fresh root folder per test.
inline fs::path TempRoot() { return test_folders::Fresh("ineq"); }

inline std::string Fixture(const std::string& name) { return std::string(FIXTURES_DIR) + "/" + name; }

// A program whose puzzle is set from text rows: digits or '.', and the marks
// between cells as characters of the file layout.
inline std::unique_ptr<ineq::Program> Make(ineq::Kind kind, const fs::path& root, int n, bool box = false) {
  auto p = std::make_unique<ineq::Program>(kind, root);
  p->model.SetSize(n);
  p->model.box = box;
  return p;
}

inline void SetGivens(ineq::Model& m, const std::vector<std::string>& rows) {
  for (size_t y = 0; y < rows.size(); ++y)
    for (size_t x = 0; x < rows[y].size(); ++x)
      m.board(x + 1, y + 1, kRoles.given) = static_cast<int16_t>(rows[y][x] == '.' ? 0 : rows[y][x] - '0');
}

// The same puzzle for the independent count.
inline brute::Puzzle ToBrute(const ineq::Model& m) {
  brute::Puzzle p;
  p.n = m.n;
  p.linked = m.kind == ineq::Kind::kLinked;
  p.boxes = m.BoxRule();
  auto rel = [&](int code) -> char {
    switch (m.marks.Of(code)) {
      case ineq::Relation::kLess: return '<';
      case ineq::Relation::kGreater: return '>';
      case ineq::Relation::kBar: return '-';
      case ineq::Relation::kNone: return 0;
    }
    return 0;
  };
  for (int y = 1; y <= m.n; ++y)
    for (int x = 1; x <= m.n; ++x) {
      p.given[y - 1][x - 1] = m.board(x, y, kRoles.given);
      p.right[y - 1][x - 1] = x < m.n ? rel(m.hsign[x][y]) : 0;
      p.down[y - 1][x - 1] = y < m.n ? rel(m.vsign[x][y]) : 0;
    }
  return p;
}

}  // namespace ineq_test
