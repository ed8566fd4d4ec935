#pragma once
// An independent model of wide_overlap_solver's puzzles for the tests: the
// rules written out as units of cells (each grid's rows, columns and boxes,
// its diagonals when asked for, and the colour groups), a plain
// depth-first counter of solutions over them, puzzles made from a random
// solution, and the puzzle file written byte by byte from the format's
// description. It shares no code with the program.
#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace giant_oracle {

struct Puzzle {
  int w = 21, h = 21;
  bool diagonal = false;
  int mode = 1;
  std::set<std::pair<int, int>> starts;           // (bx, by)
  std::map<std::pair<int, int>, int> givens;      // (x, y) -> 1..9
  std::map<std::pair<int, int>, int> colours;     // (x, y) -> 1..36

  // The puzzle file: header, givens, colours, grid starts.
  std::string Bytes() const {
    const int gx = w / 3 - 2, gy = h / 3 - 2;
    char head[32];
    std::snprintf(head, sizeof head, "%4d%4d", w, h);
    std::string s = std::string(" ") + (diagonal ? "1" : " ") + std::to_string(mode) + "   \r\n" + head + "\r\n\r\n";
    for (int y = 1; y <= h; ++y) {
      for (int x = 1; x <= w; ++x) {
        const auto it = givens.find({x, y});
        s += it == givens.end() ? ' ' : static_cast<char>('0' + it->second);
      }
      s += "\r\n";
    }
    s += "\r\n";
    const std::string table = " 123456789abcdefghijklmnopqrstABCDEFG";
    for (int y = 1; y <= h; ++y) {
      for (int x = 1; x <= w; ++x) {
        const auto it = colours.find({x, y});
        s += table[it == colours.end() ? 0 : it->second];
      }
      s += "\r\n";
    }
    s += "\r\n";
    for (int by = 1; by <= gy; ++by) {
      for (int bx = 1; bx <= gx; ++bx) s += starts.count({bx, by}) ? '1' : ' ';
      s += "\r\n";
    }
    return s;
  }
};

// The X lattice: starts on odd rows of starts where (bx + by) mod 4 = 2.
inline std::set<std::pair<int, int>> XLattice(int w, int h) {
  std::set<std::pair<int, int>> s;
  for (int by = 1; by <= h / 3 - 2; by += 2)
    for (int bx = 1; bx <= w / 3 - 2; ++bx)
      if ((bx + by) % 4 == 2) s.insert({bx, by});
  return s;
}

class Counter {
 public:
  explicit Counter(const Puzzle& p) : p_(p) {
    auto id = [&](int x, int y) {
      const auto [it, added] = index_.insert({{x, y}, static_cast<int>(cells_.size())});
      if (added) cells_.push_back({x, y});
      return it->second;
    };
    for (const auto& [bx, by] : p.starts) {
      const int x0 = 3 * bx - 2, y0 = 3 * by - 2;
      for (int k = 0; k < 9; ++k) {
        std::vector<int> row, col, box;
        for (int i = 0; i < 9; ++i) {
          row.push_back(id(x0 + i, y0 + k));
          col.push_back(id(x0 + k, y0 + i));
          box.push_back(id(x0 + (k % 3) * 3 + i % 3, y0 + (k / 3) * 3 + i / 3));
        }
        units_.push_back(row);
        units_.push_back(col);
        units_.push_back(box);
      }
      if (p.diagonal) {
        std::vector<int> d1, d2;
        for (int i = 0; i < 9; ++i) {
          d1.push_back(id(x0 + i, y0 + i));
          d2.push_back(id(x0 + i, y0 + 8 - i));
        }
        units_.push_back(d1);
        units_.push_back(d2);
      }
    }
    std::map<int, std::vector<int>> groups;
    for (const auto& [cell, c] : p.colours) {
      const auto it = index_.find(cell);
      if (it != index_.end()) groups[c].push_back(it->second);
    }
    for (auto& [c, g] : groups) units_.push_back(g);
    peers_.assign(cells_.size(), {});
    for (const auto& u : units_)
      for (int a : u)
        for (int b : u)
          if (a != b) peers_[a].push_back(b);
    for (auto& v : peers_) {
      std::sort(v.begin(), v.end());
      v.erase(std::unique(v.begin(), v.end()), v.end());
    }
  }

  // Solutions up to `limit`; the values common to them (0 where they
  // differ) in `common`.
  int Count(int limit, std::map<std::pair<int, int>, int>* common = nullptr) {
    value_.assign(cells_.size(), 0);
    limit_ = limit;
    found_ = 0;
    common_.assign(cells_.size(), -1);
    for (const auto& [cell, v] : p_.givens) {
      const auto it = index_.find(cell);
      if (it == index_.end()) return 0;  // a given outside every grid
      if (!Allowed(it->second, v)) return 0;
      value_[it->second] = v;
    }
    Search();
    if (common) {
      common->clear();
      for (size_t i = 0; i < cells_.size(); ++i)
        if (found_ > 0 && common_[i] > 0) (*common)[cells_[i]] = common_[i];
    }
    return found_;
  }

  // One solution with the digits tried in a random order.
  std::map<std::pair<int, int>, int> RandomSolution(unsigned seed) {
    rng_.seed(seed);
    shuffle_ = true;
    std::map<std::pair<int, int>, int> out;
    Count(1, &out);
    shuffle_ = false;
    return out;
  }

  const std::vector<std::pair<int, int>>& Cells() const { return cells_; }

 private:
  bool Allowed(int c, int v) const {
    for (int o : peers_[c])
      if (value_[o] == v) return false;
    return true;
  }
  void Search() {
    if (found_ >= limit_) return;
    int best = -1, best_count = 10;
    unsigned best_mask = 0;
    for (size_t c = 0; c < cells_.size(); ++c) {
      if (value_[c]) continue;
      unsigned mask = 0x3FE;
      for (int o : peers_[c]) mask &= ~(1u << value_[o]);
      const int n = __builtin_popcount(mask);
      if (n < best_count) {
        best = static_cast<int>(c);
        best_count = n;
        best_mask = mask;
        if (n <= 1) break;
      }
    }
    if (best < 0) {
      ++found_;
      for (size_t i = 0; i < cells_.size(); ++i)
        common_[i] = common_[i] == -1 ? value_[i] : common_[i] == value_[i] ? common_[i] : 0;
      return;
    }
    std::vector<int> digits;
    for (int d = 1; d <= 9; ++d)
      if (best_mask & (1u << d)) digits.push_back(d);
    if (shuffle_) std::shuffle(digits.begin(), digits.end(), rng_);
    for (int d : digits) {
      value_[best] = d;
      Search();
      value_[best] = 0;
      if (found_ >= limit_) return;
    }
  }

  Puzzle p_;
  std::map<std::pair<int, int>, int> index_;
  std::vector<std::pair<int, int>> cells_;
  std::vector<std::vector<int>> units_, peers_;
  std::vector<int> value_, common_;
  int limit_ = 0, found_ = 0;
  bool shuffle_ = false;
  std::mt19937 rng_;
};

// A puzzle on `p`'s frame: a random solution, `colour_groups` colours each
// made of nine covered cells holding nine different digits of it, and each
// cell of the solution kept as a given with probability `keep`.
inline Puzzle MakePuzzle(Puzzle p, unsigned seed, double keep, int colour_groups = 0) {
  p.givens.clear();
  p.colours.clear();
  Counter blank(p);
  const auto solution = blank.RandomSolution(seed);
  std::mt19937 rng(seed * 7 + 1);
  std::vector<std::pair<int, int>> cells;
  for (const auto& [cell, v] : solution) cells.push_back(cell);
  std::shuffle(cells.begin(), cells.end(), rng);
  for (int c = 1; c <= colour_groups; ++c) {
    std::set<int> digits;
    for (const auto& cell : cells) {
      if (p.colours.count(cell) || digits.count(solution.at(cell))) continue;
      digits.insert(solution.at(cell));
      p.colours[cell] = c;
      if (digits.size() == 9) break;
    }
  }
  std::uniform_real_distribution<double> u(0, 1);
  for (const auto& [cell, v] : solution)
    if (u(rng) < keep) p.givens[cell] = v;
  return p;
}

}  // namespace giant_oracle
