/*
 * Converts puzzles between a CageModel and the Plain arrays, builds Plain puzzles from text rows,
 * and counts solutions with a backtracking Counter that shares none of the analysis code. The
 * Counter keeps bitmasks of the digits used in each row, column, box and cage, plus each cage's
 * remaining sum and empty cells; Set and Unset update all of them together, so they always match
 * grid_. TempRoot gives each test its own folder under the system temporary folder and removes it
 * on destruction.
 */
#include "cage_test_util.h"

#include <unistd.h>

#include <atomic>
#include <set>

#include "tests/test_folders.h"

namespace cage_test {

using cage::CellIndex;

// Board coordinates are 1-based, so cell (9, 9) lands at index 80; sums are copied for every slot
// 0..40.
Plain FromModel(const cage::CageModel& m) {
  Plain p;
  for (int y = 1; y <= 9; ++y)
    for (int x = 1; x <= 9; ++x) {
      p.cage[(y - 1) * 9 + x - 1] = m.board(x, y, cage::kCagePlane);
      p.given[(y - 1) * 9 + x - 1] = m.board(x, y, cage::kGivenPlane);
    }
  for (int c = 0; c <= 40; ++c) p.sum[c] = m.fig.sum[c];
  return p;
}

// After the planes and sums are written, cage 1 is selected with its own sum in the entry and the
// cell counts are recounted from the cage plane, so the size figures follow the board rather than
// any earlier value.
void ToModel(const Plain& p, cage::CageModel& m) {
  for (int y = 1; y <= 9; ++y)
    for (int x = 1; x <= 9; ++x) {
      m.board(x, y, cage::kCagePlane) = static_cast<int16_t>(p.cage[(y - 1) * 9 + x - 1]);
      m.board(x, y, cage::kGivenPlane) = static_cast<int16_t>(p.given[(y - 1) * 9 + x - 1]);
    }
  for (int c = 0; c <= 40; ++c) m.fig.sum[c] = p.sum[c];
  m.selected_cage = 1;
  m.sum_entry = static_cast<int16_t>(p.sum[1]);
  m.RecountCages();
  m.Rules().Invalidate();
}

// The program's temporary root is removed when this returns, which is after the puzzle has been
// copied out into the Plain.
Plain LoadFixture(const std::string& name) {
  const TempRoot root("fixture");
  cage::CageProgram program(root.Path());
  program.Load(FixturePath(name));
  return FromModel(program.model);
}

// The rows are indexed from 0, so cages[y][x] is cell (x+1, y+1). A given is taken only for the
// characters '1' to '9'; any other character leaves the cell at 0.
Plain FromRows(const std::vector<std::string>& cages, const std::vector<std::pair<char, int>>& sums,
               const std::vector<std::string>& givens) {
  Plain p;
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x) {
      const char ch = cages[y][x];
      p.cage[y * 9 + x] = ch == '.' ? 0 : cage::CageOfLetter(ch);
      if (!givens.empty() && givens[y][x] >= '1' && givens[y][x] <= '9') p.given[y * 9 + x] = givens[y][x] - '0';
    }
  for (const auto& [letter, sum] : sums) p.sum[cage::CageOfLetter(letter)] = sum;
  return p;
}

namespace {

class Counter {
 public:
  // cage_left_cells_ also counts cells of cage 0. A given that clashes with an earlier one marks
  // the puzzle broken and does not update the masks.
  Counter(const Plain& p, int limit) : p_(p), limit_(limit) {
    for (int c = 0; c <= 40; ++c) cage_left_sum_[c] = p.sum[c];
    for (int i = 0; i < 81; ++i) cage_left_cells_[p.cage[i]]++;
    for (int i = 0; i < 81; ++i)
      if (p.given[i] && !Place(i, p.given[i])) broken_ = true;
    // Givens that fill a cage with the wrong sum leave nothing to search.
    for (int c = 1; c <= 40; ++c)
      if (cage_left_cells_[c] == 0 && cage_left_sum_[c] != 0 && cage_used_[c]) broken_ = true;
  }

  // With no solution, or a broken puzzle, first and common stay empty vectors.
  Count Run() {
    if (!broken_) Search();
    Count out;
    out.solutions = count_;
    if (count_ > 0) {
      for (int y = 0; y < 9; ++y) {
        std::string first, common;
        for (int x = 0; x < 9; ++x) {
          first += static_cast<char>('0' + first_[y * 9 + x]);
          common += common_[y * 9 + x] ? static_cast<char>('0' + common_[y * 9 + x]) : ' ';
        }
        out.first.push_back(first);
        out.common.push_back(common);
      }
    }
    return out;
  }

 private:
  // i / 27 is the band of three rows and i % 9 / 3 the column stack; cell 40 (row 4, column 4,
  // both 0-based) gives 1*3 + 1 = box 4.
  static int Box(int i) { return i / 27 * 3 + i % 9 / 3; }

  // Digits the cell can take by rows, columns, boxes and its cage.
  unsigned Candidates(int i) const {
    // 0x3FE sets bits 1 to 9, one bit per digit. For example, with 3 cells and sum 10 left in a
    // cage: d = 1 leaves rest 9 for k = 2 digits, inside 3..17, so it is kept; d = 9 leaves rest 1
    // < 3, so it is dropped. On a cage's last cell k = 0 and rest must be exactly 0.
    unsigned m = 0x3FE & ~(row_[i / 9] | col_[i % 9] | box_[Box(i)]);
    const int c = p_.cage[i];
    if (c == 0) return m;
    m &= ~cage_used_[c];
    const int left = cage_left_cells_[c], sum = cage_left_sum_[c];
    unsigned out = 0;
    for (int d = 1; d <= 9; ++d) {
      if (!(m & (1u << d))) continue;
      const int k = left - 1, rest = sum - d;
      // k more different digits: at least 1+..+k, at most 9+..+(10-k).
      if (rest >= k * (k + 1) / 2 && rest <= k * (19 - k) / 2) out |= 1u << d;
    }
    return out;
  }

  // Used only for givens; the search calls Set directly because Candidates has already excluded
  // conflicts.
  bool Place(int i, int d) {
    const unsigned bit = 1u << d;
    const int c = p_.cage[i];
    if ((row_[i / 9] | col_[i % 9] | box_[Box(i)]) & bit) return false;
    if (c && (cage_used_[c] & bit)) return false;
    Set(i, d);
    return true;
  }
  void Set(int i, int d) {
    const unsigned bit = 1u << d;
    grid_[i] = d;
    row_[i / 9] |= bit;
    col_[i % 9] |= bit;
    box_[Box(i)] |= bit;
    const int c = p_.cage[i];
    if (c) {
      cage_used_[c] |= bit;
      cage_left_sum_[c] -= d;
      cage_left_cells_[c]--;
    }
  }
  // Must follow a Set on the same cell, since it reads the digit back from grid_ to clear its bits
  // and restore the cage's sum and cell count.
  void Unset(int i) {
    const int d = grid_[i];
    const unsigned bit = 1u << d;
    grid_[i] = 0;
    row_[i / 9] &= ~bit;
    col_[i % 9] &= ~bit;
    box_[Box(i)] &= ~bit;
    const int c = p_.cage[i];
    if (c) {
      cage_used_[c] &= ~bit;
      cage_left_sum_[c] += d;
      cage_left_cells_[c]++;
    }
  }

  // The empty cell with the fewest candidates is expanded first, and a cell with none ends the
  // branch at once. No empty cell left means the grid is full.
  void Search() {
    if (count_ >= limit_) return;
    int best = -1, best_n = 10;
    unsigned best_m = 0;
    for (int i = 0; i < 81; ++i) {
      if (grid_[i]) continue;
      const unsigned m = Candidates(i);
      const int n = __builtin_popcount(m);
      if (n < best_n) {
        best = i;
        best_n = n;
        best_m = m;
        if (n == 0) return;
      }
    }
    if (best < 0) {
      Found();
      return;
    }
    // Digits are tried in ascending order, and the loop stops once the limit is reached, so first_
    // is the first solution in that order.
    for (int d = 1; d <= 9 && count_ < limit_; ++d)
      if (best_m & (1u << d)) {
        Set(best, d);
        Search();
        Unset(best);
      }
  }

  // A cage with no empty cells but sum left over rejects the grid; a cage slot that has a sum but
  // no cells on the board is ignored.
  void Found() {
    for (int c = 1; c <= 40; ++c)
      if (cage_left_cells_[c] == 0 && cage_left_sum_[c] != 0) {
        bool used = false;
        for (int i = 0; i < 81; ++i) used |= p_.cage[i] == c;
        if (used) return;
      }
    if (count_ == 0) {
      first_ = grid_;
      common_ = grid_;
    } else {
      for (int i = 0; i < 81; ++i)
        if (common_[i] != grid_[i]) common_[i] = 0;
    }
    ++count_;
  }

  const Plain& p_;
  int limit_;
  bool broken_ = false;
  int count_ = 0;
  std::array<int, 81> grid_{}, first_{}, common_{};
  unsigned row_[9] = {}, col_[9] = {}, box_[9] = {};
  unsigned cage_used_[41] = {};
  int cage_left_sum_[41] = {};
  int cage_left_cells_[41] = {};
};

}  // namespace

Count BruteForce(const Plain& p, int limit) { return Counter(p, limit).Run(); }

std::string FixturePath(const std::string& name) { return std::string(FIXTURES_DIR) + "/" + name; }

// The process id and a serial number keep folders apart between tests and between processes. The
// remove_all first clears anything left under the same name.
TempRoot::TempRoot(const std::string& tag) {
  static std::atomic<int> serial{0};
  path_ = fs::temp_directory_path() /
          ("cage_test_" + std::to_string(::getpid()) + "_" + std::to_string(serial++) + "_" + tag);
  fs::remove_all(path_);
  fs::create_directories(path_);
}

// The error_code overload keeps a failed removal from throwing out of the destructor.
TempRoot::~TempRoot() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

// The std::set sorts the names and drops duplicates before they are copied into the vector.
std::vector<std::string> TempRoot::Files() const {
  const std::set<std::string> names = test_folders::FileNames(WorkFolder());
  return {names.begin(), names.end()};
}

}  // namespace cage_test
