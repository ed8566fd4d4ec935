#pragma once
// An independent count of the solutions of an inequality puzzle: plain
// backtracking over the cells in reading order, sharing no code with the
// engine. Returns the count (up to `limit`) and the board of merged
// solutions (0 where they differ).
#include <cstdlib>
#include <string>
#include <vector>

namespace brute {

struct Puzzle {
  int n = 0;
  bool linked = false;
  bool boxes = false;
  int given[9][9] = {};      // [y][x], 0 empty
  char right[9][9] = {};     // relation of (x, y) to (x + 1, y): '<' '>' '-' or 0
  char down[9][9] = {};      // relation of (x, y) to (x, y + 1)
};

struct Result {
  int count = 0;
  std::vector<std::string> merged;  // rows, ' ' where solutions differ
};

inline bool Keeps(char rel, bool linked, int a, int b) {
  if (rel == '<') return a < b;
  if (rel == '>') return a > b;
  if (rel == '-') return std::abs(a - b) == 1;
  return !linked || std::abs(a - b) != 1;
}

inline Result Count(const Puzzle& p, int limit) {
  Result r;
  int g[9][9] = {};
  int merged[9][9] = {};
  const int n = p.n;
  // Digits given elsewhere in a cell's row, column (and box) are never
  // tried there: that keeps the count quick without any deduction.
  unsigned banned[9][9] = {};
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      for (int yy = 0; yy < n; ++yy)
        for (int xx = 0; xx < n; ++xx) {
          const int v = p.given[yy][xx];
          if (v == 0 || (xx == x && yy == y)) continue;
          const bool box = p.boxes && n == 9 && xx / 3 == x / 3 && yy / 3 == y / 3;
          if (xx == x || yy == y || box) banned[y][x] |= 1u << v;
        }
  auto fits = [&](int x, int y, int v) {
    if (banned[y][x] & (1u << v)) return false;
    for (int k = 0; k < n; ++k)
      if ((k < x && g[y][k] == v) || (k < y && g[k][x] == v)) return false;
    if (x > 0 && !Keeps(p.right[y][x - 1], p.linked, g[y][x - 1], v)) return false;
    if (y > 0 && !Keeps(p.down[y - 1][x], p.linked, g[y - 1][x], v)) return false;
    if (p.boxes && n == 9)
      for (int yy = y / 3 * 3; yy <= y; ++yy)
        for (int xx = x / 3 * 3; xx < x / 3 * 3 + 3; ++xx)
          if ((yy < y || xx < x) && g[yy][xx] == v) return false;
    return true;
  };
  auto rec = [&](auto&& self, int i) -> void {
    if (r.count >= limit) return;
    if (i == n * n) {
      for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
          merged[y][x] = r.count == 0 ? g[y][x] : (merged[y][x] == g[y][x] ? g[y][x] : 0);
      ++r.count;
      return;
    }
    const int y = i / n, x = i % n;
    for (int v = 1; v <= n; ++v) {
      if (p.given[y][x] != 0 && p.given[y][x] != v) continue;
      if (!fits(x, y, v)) continue;
      g[y][x] = v;
      self(self, i + 1);
      g[y][x] = 0;
    }
  };
  rec(rec, 0);
  for (int y = 0; y < n; ++y) {
    std::string row;
    for (int x = 0; x < n; ++x) row += r.count && merged[y][x] ? static_cast<char>('0' + merged[y][x]) : ' ';
    r.merged.push_back(row);
  }
  return r;
}

}  // namespace brute
