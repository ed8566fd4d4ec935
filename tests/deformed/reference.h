#pragma once
// An independent solution counter for overlapping sudoku on the 30 x 30
// field, written for the tests without any of the engine's code (an exact
// cover solved with dancing links). Also draws random filled boards.
#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <vector>

namespace dref {

constexpr int kN = 30;

struct Origin {
  int x, y;
  bool operator==(const Origin&) const = default;
};

using Board = std::array<std::array<int, kN + 1>, kN + 1>;  // [y][x], 1-based; 0 empty

struct Puzzle {
  std::vector<Origin> grids;  // top-left cells, x and y in 1, 4, ..., 22
  bool diagonal = false;
  Board givens{};
};

struct Result {
  long count = 0;
  Board merged{};  // values common to all solutions found; 0 where they differ
};

// The puzzle as an exact cover: a row for every digit of every covered
// cell, a column for every cell (it takes one digit) and for every digit of
// every unit (it takes that digit once). Rows, columns, boxes and diagonals
// of every grid are units; a box shared by grids is one unit. Solved with
// dancing links, the column with the fewest rows first.
class Counter {
 public:
  explicit Counter(const Puzzle& p) {
    std::array<std::array<int, kN + 1>, kN + 1> id;
    for (auto& row : id) row.fill(-1);
    for (const Origin& g : p.grids)
      for (int y = g.y; y < g.y + 9; ++y)
        for (int x = g.x; x < g.x + 9; ++x)
          if (id[y][x] < 0) {
            id[y][x] = static_cast<int>(cells_.size());
            cells_.push_back({x, y});
          }
    const int n = static_cast<int>(cells_.size());
    std::vector<std::vector<int>> units_of(n);
    std::vector<std::array<int, 9>> units;
    auto unit = [&](auto cell_at) {
      std::array<int, 9> u;
      for (int k = 0; k < 9; ++k) {
        const Origin c = cell_at(k);
        u[k] = id[c.y][c.x];
      }
      std::array<int, 9> sorted = u;
      std::sort(sorted.begin(), sorted.end());
      for (const auto& other : units) {
        std::array<int, 9> o = other;
        std::sort(o.begin(), o.end());
        if (o == sorted) return;
      }
      for (int c : u) units_of[c].push_back(static_cast<int>(units.size()));
      units.push_back(u);
    };
    for (const Origin& g : p.grids) {
      for (int k = 0; k < 9; ++k) {
        unit([&](int m) { return Origin{g.x + m, g.y + k}; });
        unit([&](int m) { return Origin{g.x + k, g.y + m}; });
        unit([&](int m) { return Origin{g.x + (k % 3) * 3 + m % 3, g.y + (k / 3) * 3 + m / 3}; });
      }
      if (p.diagonal) {
        unit([&](int m) { return Origin{g.x + m, g.y + m}; });
        unit([&](int m) { return Origin{g.x + m, g.y + 8 - m}; });
      }
    }
    // Node 0 is the root; nodes 1..columns the column heads.
    const int columns = n + 9 * static_cast<int>(units.size());
    for (int c = 0; c <= columns; ++c) Node(c, c);
    for (int c = 0; c <= columns; ++c) {
      left_[c] = c == 0 ? columns : c - 1;
      right_[c] = c == columns ? 0 : c + 1;
    }
    size_.assign(columns + 1, 0);
    covered_.assign(columns + 1, 0);
    for (int c = 0; c < n; ++c)
      for (int d = 1; d <= 9; ++d) {
        std::vector<int> cols{1 + c};
        for (int u : units_of[c]) cols.push_back(1 + n + 9 * u + d - 1);
        const int first = static_cast<int>(up_.size());
        for (size_t k = 0; k < cols.size(); ++k) {
          const int node = static_cast<int>(up_.size());
          Node(cols[k], first);
          up_[node] = up_[cols[k]];
          down_[node] = cols[k];
          down_[up_[cols[k]]] = node;
          up_[cols[k]] = node;
          ++size_[cols[k]];
          left_[node] = k == 0 ? node : node - 1;
          right_[node] = node;
          if (k > 0) right_[node - 1] = node;
        }
        right_[static_cast<int>(up_.size()) - 1] = first;
        left_[first] = static_cast<int>(up_.size()) - 1;
        row_cell_[first] = c;
        row_digit_[first] = d;
        row_of_[9 * c + d - 1] = first;
      }
    value_.assign(n, 0);
    for (int y = 1; y <= kN; ++y)
      for (int x = 1; x <= kN; ++x) {
        const int v = p.givens[y][x];
        if (v == 0) continue;
        // A given outside every grid, or one whose row is gone because a
        // unit already holds its digit.
        if (id[y][x] < 0 || !Present(row_of_[9 * id[y][x] + v - 1])) {
          ok_ = false;
          continue;
        }
        Select(row_of_[9 * id[y][x] + v - 1]);
      }
  }

  Result Count(long cap, uint32_t seed = 0) {
    Result r;
    cap_ = cap;
    result_ = &r;
    if (seed != 0) rng_.seed(seed), shuffle_ = true;
    if (ok_) Search();
    result_ = nullptr;
    return r;
  }

 private:
  void Node(int column, int row) {
    up_.push_back(static_cast<int>(up_.size()));
    down_.push_back(static_cast<int>(down_.size()));
    left_.push_back(0);
    right_.push_back(0);
    column_.push_back(column);
    row_cell_.push_back(-1);
    row_digit_.push_back(0);
    row_head_.push_back(row);
    if (row_of_.empty()) row_of_.assign(9 * kN * kN, -1);
  }
  // A row is present while none of its columns is covered.
  bool Present(int first) const {
    int node = first;
    do {
      if (covered_[column_[node]]) return false;
      node = right_[node];
    } while (node != first);
    return true;
  }
  void Cover(int c) {
    covered_[c] = 1;
    right_[left_[c]] = right_[c];
    left_[right_[c]] = left_[c];
    for (int i = down_[c]; i != c; i = down_[i])
      for (int j = right_[i]; j != i; j = right_[j]) {
        down_[up_[j]] = down_[j];
        up_[down_[j]] = up_[j];
        --size_[column_[j]];
      }
  }
  void Uncover(int c) {
    for (int i = up_[c]; i != c; i = up_[i])
      for (int j = left_[i]; j != i; j = left_[j]) {
        ++size_[column_[j]];
        down_[up_[j]] = j;
        up_[down_[j]] = j;
      }
    right_[left_[c]] = c;
    left_[right_[c]] = c;
    covered_[c] = 0;
  }
  void Select(int row) {
    value_[row_cell_[row_head_[row]]] = row_digit_[row_head_[row]];
    int node = row;
    do {
      Cover(column_[node]);
      node = right_[node];
    } while (node != row);
  }
  void Unselect(int row) {
    int node = left_[row];
    for (;;) {
      Uncover(column_[node]);
      if (node == row) break;
      node = left_[node];
    }
    value_[row_cell_[row_head_[row]]] = 0;
  }
  void Search() {
    if (right_[0] == 0) {
      Record();
      return;
    }
    int best = right_[0];
    for (int c = right_[0]; c != 0; c = right_[c])
      if (size_[c] < size_[best]) best = c;
    if (size_[best] == 0) return;
    std::vector<int> rows;
    for (int i = down_[best]; i != best; i = down_[i]) rows.push_back(i);
    if (shuffle_) std::shuffle(rows.begin(), rows.end(), rng_);
    for (int r : rows) {
      Select(r);
      Search();
      Unselect(r);
      if (result_->count >= cap_) return;
    }
  }
  void Record() {
    ++result_->count;
    for (size_t c = 0; c < cells_.size(); ++c) {
      int& m = result_->merged[cells_[c].y][cells_[c].x];
      m = result_->count == 1 || m == value_[c] ? value_[c] : 0;
    }
  }

  std::vector<Origin> cells_;
  std::vector<int> value_;
  std::vector<int> up_, down_, left_, right_, column_, size_;
  std::vector<int> row_cell_, row_digit_, row_head_, row_of_;
  std::vector<char> covered_;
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

}  // namespace dref
