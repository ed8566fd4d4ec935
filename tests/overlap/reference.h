#pragma once
// An independent solution counter for overlapping sudoku, written for the
// tests without any of the engine's code: plain backtracking over the cells of
// the grids, taking the cell with the fewest digits left each time. Also makes
// random filled boards and puzzles with a known number of solutions.
#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <vector>

namespace ref {

constexpr int kN = 21;

struct Origin {
  int x, y;
};

using Board = std::array<std::array<int, kN + 1>, kN + 1>;  // [y][x], 1-based; 0 empty

struct Puzzle {
  std::vector<Origin> grids;
  bool diagonal = false;
  Board givens{};
};

struct Result {
  long count = 0;
  Board merged{};  // values common to all solutions found; 0 where they differ
};

class Counter {
 public:
  explicit Counter(const Puzzle& p) : p_(p) {
    std::array<std::array<int, kN + 1>, kN + 1> id{};
    for (auto& row : id) row.fill(-1);
    for (const Origin& g : p.grids)
      for (int y = g.y; y < g.y + 9; ++y)
        for (int x = g.x; x < g.x + 9; ++x)
          if (id[y][x] < 0) {
            id[y][x] = static_cast<int>(xs_.size());
            xs_.push_back(x);
            ys_.push_back(y);
          }
    units_of_.resize(xs_.size());
    auto add_unit = [&](std::vector<std::pair<int, int>> cells) {
      const int u = static_cast<int>(used_.size());
      used_.push_back(0);
      for (auto [x, y] : cells) units_of_[id[y][x]].push_back(u);
    };
    for (const Origin& g : p.grids) {
      for (int k = 0; k < 9; ++k) {
        std::vector<std::pair<int, int>> row, col, box;
        for (int m = 0; m < 9; ++m) {
          row.push_back({g.x + m, g.y + k});
          col.push_back({g.x + k, g.y + m});
          box.push_back({g.x + (k % 3) * 3 + m % 3, g.y + (k / 3) * 3 + m / 3});
        }
        add_unit(row);
        add_unit(col);
        add_unit(box);
      }
      if (p.diagonal) {
        std::vector<std::pair<int, int>> d1, d2;
        for (int k = 0; k < 9; ++k) {
          d1.push_back({g.x + k, g.y + k});
          d2.push_back({g.x + k, g.y + 8 - k});
        }
        add_unit(d1);
        add_unit(d2);
      }
    }
    value_.assign(xs_.size(), 0);
    ok_ = true;
    for (int y = 1; y <= kN; ++y)
      for (int x = 1; x <= kN; ++x) {
        const int v = p.givens[y][x];
        if (v == 0) continue;
        if (id[y][x] < 0 || !CanPlace(id[y][x], v)) {
          ok_ = false;  // a given outside every grid, or a repeated digit
          continue;
        }
        Place(id[y][x], v);
      }
  }

  Result Count(long cap, uint32_t seed = 0) {
    Result r;
    cap_ = cap;
    result_ = &r;
    if (seed) rng_.seed(seed), shuffle_ = true;
    if (ok_) Search();
    result_ = nullptr;
    return r;
  }

 private:
  bool CanPlace(int c, int v) const {
    for (int u : units_of_[c])
      if (used_[u] & (1u << v)) return false;
    return true;
  }
  void Place(int c, int v) {
    value_[c] = v;
    for (int u : units_of_[c]) used_[u] |= 1u << v;
  }
  void Unplace(int c) {
    for (int u : units_of_[c]) used_[u] &= ~(1u << value_[c]);
    value_[c] = 0;
  }
  uint32_t Open(int c) const {
    uint32_t m = 0;
    for (int u : units_of_[c]) m |= used_[u];
    return ~m & 0x3FEu;
  }
  void Search() {
    if (result_->count >= cap_) return;
    int best = -1, best_n = 10;
    for (size_t c = 0; c < xs_.size(); ++c) {
      if (value_[c]) continue;
      const int n = __builtin_popcount(Open(static_cast<int>(c)));
      if (n < best_n) best = static_cast<int>(c), best_n = n;
      if (n == 0) return;
    }
    if (best < 0) {
      Record();
      return;
    }
    std::vector<int> digits;
    const uint32_t open = Open(best);
    for (int v = 1; v <= 9; ++v)
      if (open & (1u << v)) digits.push_back(v);
    if (shuffle_) std::shuffle(digits.begin(), digits.end(), rng_);
    for (int v : digits) {
      Place(best, v);
      Search();
      Unplace(best);
      if (result_->count >= cap_) return;
    }
  }
  void Record() {
    ++result_->count;
    for (size_t c = 0; c < xs_.size(); ++c) {
      int& m = result_->merged[ys_[c]][xs_[c]];
      if (result_->count == 1)
        m = value_[c];
      else if (m != value_[c])
        m = 0;
    }
  }

  const Puzzle& p_;
  std::vector<int> xs_, ys_, value_;
  std::vector<std::vector<int>> units_of_;
  std::vector<uint32_t> used_;
  bool ok_ = true;
  long cap_ = 0;
  Result* result_ = nullptr;
  std::mt19937 rng_;
  bool shuffle_ = false;
};

inline Result Count(const Puzzle& p, long cap) { return Counter(p).Count(cap); }

// A random filled board of the layout.
inline Board RandomSolution(const Puzzle& p, uint32_t seed) {
  Puzzle empty = p;
  empty.givens = Board{};
  return Counter(empty).Count(1, seed).merged;
}

// Cells covered by the grids, in reading order.
inline std::vector<Origin> CoveredCells(const Puzzle& p) {
  std::vector<Origin> out;
  for (int y = 1; y <= kN; ++y)
    for (int x = 1; x <= kN; ++x)
      for (const Origin& g : p.grids)
        if (x >= g.x && x < g.x + 9 && y >= g.y && y < g.y + 9) {
          out.push_back({x, y});
          break;
        }
  return out;
}

// A puzzle of the layout with a unique solution: givens of a random board
// taken away one by one (at most `removals`) while the solution stays unique.
// With `extra` > 0, one more given is then taken away so that the puzzle has
// 2..extra solutions (when no such given is found the puzzle stays unique).
inline Puzzle MakePuzzle(const Puzzle& layout, uint32_t seed, int removals, int extra = 0) {
  Puzzle p = layout;
  p.givens = RandomSolution(layout, seed);
  std::vector<Origin> cells = CoveredCells(layout);
  std::mt19937 rng(seed * 7 + 1);
  std::shuffle(cells.begin(), cells.end(), rng);
  int removed = 0;
  for (const Origin& c : cells) {
    if (removed >= removals) break;
    const int v = p.givens[c.y][c.x];
    p.givens[c.y][c.x] = 0;
    if (Count(p, 2).count == 1)
      ++removed;
    else
      p.givens[c.y][c.x] = v;
  }
  if (extra > 0)
    for (const Origin& c : cells) {
      const int v = p.givens[c.y][c.x];
      if (v == 0) continue;
      p.givens[c.y][c.x] = 0;
      const long n = Count(p, extra + 1).count;
      if (n >= 2 && n <= extra) break;
      p.givens[c.y][c.x] = v;
    }
  return p;
}

}  // namespace ref
