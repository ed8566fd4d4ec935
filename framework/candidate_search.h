#pragma once
// Candidates of a puzzle's cells as bit masks, and the propagation that keeps
// them consistent: the state the candidate-driven trial search works on.
//
// A variant describes its rules once per run with three kinds of parts:
// - units: cells that never share a digit (rows, columns, boxes, diagonals);
//   a unit with as many cells as there are digits holds every digit once,
//   which gives hidden singles;
// - pairs: two cells whose digits keep a relation ("<", a bar, "not
//   consecutive", ...), propagated both ways through a table per relation;
// - sums: cells with distinct digits that add up to a total, propagated
//   through the digit sets that can still complete it.
// Every change of a mask is recorded on a trail, so undoing a guess costs
// what the guess changed, not the size of the board. All storage is sized
// by Finish(); nothing is allocated while searching.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace fw {

class CellBoard;

using Mask = uint16_t;  // bit d set: digit d is still possible (bit 0 unused)

// Bits of a mask, without a library call on targets built without a
// population-count instruction (the search counts at every mask change).
inline int CountBits(unsigned m) {
  m = m - ((m >> 1) & 0x55555555u);
  m = (m & 0x33333333u) + ((m >> 2) & 0x33333333u);
  m = (m + (m >> 4)) & 0x0f0f0f0fu;
  return static_cast<int>((m * 0x01010101u) >> 24);
}
inline bool SingleBit(unsigned m) { return m != 0 && (m & (m - 1)) == 0; }
inline int LowestDigit(unsigned m) { return __builtin_ctz(m); }
// Digits lo..hi as a mask (empty when lo > hi).
inline Mask DigitRange(int lo, int hi) {
  if (lo < 1) lo = 1;
  if (hi < lo) return 0;
  return static_cast<Mask>(((1u << (hi + 1)) - 1) & ~((1u << lo) - 1));
}

// How the search picks the cell of its next guess.
enum class CellChoice {
  kFewest,  // the fewest candidates, the earliest cell on ties
  // The fewest candidates per undecided cell it keeps a relation with (pairs
  // only): where relations are dense (the non-consecutive rule of every
  // neighbour), a cell tied to many open cells prunes most when decided.
  kFewestPerRelatedCell,
};

class CandidateSearch {
 public:
  // --- describing the rules (once per run, before the search) -------------
  // Starts a new description for digits 1..max_digit on a board whose cells
  // are addressed as (x, y) with 0 <= x < extent_x, 0 <= y < extent_y.
  void Reset(int max_digit, int extent_x, int extent_y);
  // Adds a cell to guess; cells are taken in the order added when they tie
  // on their number of candidates. Returns its index.
  int AddCell(int x, int y);
  // Index of the cell at (x, y), or -1 when it is not a cell of the search.
  int CellAt(int x, int y) const;
  // Cells (indexes) that never share a digit.
  void AddUnit(const std::vector<int>& cells);
  // A relation between the digits of a first and a second cell; returns its id.
  template <typename Allowed>
  int AddRelation(Allowed allowed) {
    Relation r{};
    for (int a = 1; a <= max_digit_; ++a)
      for (int b = 1; b <= max_digit_; ++b)
        if (allowed(a, b)) {
          r.forward[a] |= static_cast<Mask>(1u << b);
          r.backward[b] |= static_cast<Mask>(1u << a);
        }
    relations_.push_back(r);
    return static_cast<int>(relations_.size()) - 1;
  }
  // The digits of cells a and b keep relation `relation` (a first).
  void AddPair(int a, int b, int relation);
  // Distinct digits in `cells` that add up to `sum`.
  void AddSum(const std::vector<int>& cells, int sum);
  // The puzzle breaks a rule that no digit of the cells can mend (a given
  // where no digit may stand): Start finds no solution.
  void AddContradiction() { contradiction_ = true; }
  void SetCellChoice(CellChoice choice) { choice_ = choice; }
  // Ends the description and sizes every store.
  void Finish();

  // --- state -----------------------------------------------------------------
  int Cells() const { return static_cast<int>(cell_x_.size()); }
  int MaxDigit() const { return max_digit_; }
  int X(int c) const { return cell_x_[c]; }
  int Y(int c) const { return cell_y_[c]; }
  Mask Candidates(int c) const { return mask_[c]; }
  bool AllAssigned() const { return assigned_ == Cells(); }

  // Every cell takes its value in `plane` of `board` (0: every digit), then
  // propagates. False when the board has no solution.
  bool Start(const CellBoard& board, int plane);
  // Keeps only the digits of `keep` in cell c; false on a contradiction.
  // The consequences follow with Propagate().
  bool Restrict(int c, Mask keep);
  bool Propagate();
  // Trail position, and undo back to one.
  int Mark() const { return trail_size_; }
  void Undo(int mark);
  // The cell of the next guess by the cell choice, among the cells that are
  // not assigned; -1 when every cell is.
  int ChooseCell() const;
  // Writes the digit of every assigned cell, and 0 into every other cell of
  // the search, into `plane`.
  void WriteAssigned(CellBoard& board, int plane) const;

 private:
  struct Relation {
    Mask forward[17];   // digits of b allowed by each digit of a
    Mask backward[17];  // digits of a allowed by each digit of b
  };
  struct Arc {
    int other;
    int relation;
    bool forward;
  };
  struct Sum {
    int first, count;  // cells in sum_cells_
    int total;
  };
  // Where two groups (units or sums) share two cells or more: a digit that
  // the first group must hold and can only hold in the shared cells is
  // taken from the second group's other cells (a box's digit confined to
  // one of its rows leaves the rest of the row, a row's digit confined to a
  // cage leaves the rest of the cage, and so on).
  struct Cross {
    int shared, rest_from, rest_to;  // starts of three cell lists in cross_cells_
    int end;                         // end of the last list
  };
  bool Set(int c, Mask m);
  // Cells with k >= 2 candidates are filed in bucket k, a set of cell
  // indexes as a bit set with one summary bit per 64-bit word, so that the
  // earliest cell of the fewest candidates is found in a few word scans
  // and a mask change costs two bit flips, however large the board.
  void File(int c, int k) {
    uint64_t* words = bucket_words_.data() + static_cast<size_t>(k) * bucket_stride_;
    const int w = c >> 6;
    if (words[w] == 0) bucket_summary_[static_cast<size_t>(k) * summary_stride_ + (w >> 6)] |= uint64_t{1} << (w & 63);
    words[w] |= uint64_t{1} << (c & 63);
  }
  void Unfile(int c, int k) {
    uint64_t* words = bucket_words_.data() + static_cast<size_t>(k) * bucket_stride_;
    const int w = c >> 6;
    words[w] &= ~(uint64_t{1} << (c & 63));
    if (words[w] == 0) bucket_summary_[static_cast<size_t>(k) * summary_stride_ + (w >> 6)] &= ~(uint64_t{1} << (w & 63));
  }
  void Refile(int c, Mask before, Mask after) {
    if (!filed_) return;
    const int kb = CountBits(before), ka = CountBits(after);
    if (kb == ka) return;
    if (kb >= 2) Unfile(c, kb);
    if (ka >= 2) File(c, ka);
  }
  // The earliest cell in bucket k, or -1.
  int FirstFiled(int k) const;
  void ClearBuckets();
  bool CheckUnit(int u);
  bool CheckSum(int s);
  bool CheckCrosses(int group, Mask needed);
  void ClearPending();

  int max_digit_ = 9;
  Mask all_ = 0;
  bool contradiction_ = false;
  int extent_x_ = 0, extent_y_ = 0;
  std::vector<int> index_of_;
  std::vector<int16_t> cell_x_, cell_y_;
  std::vector<std::vector<int>> unit_list_;
  std::vector<int> unit_start_, unit_cells_;
  std::vector<char> unit_exact_;
  std::vector<int> cell_unit_start_, cell_units_;
  std::vector<Relation> relations_;
  std::vector<std::vector<Arc>> arc_list_;
  std::vector<int> arc_start_;
  std::vector<Arc> arcs_;
  std::vector<Sum> sums_;
  std::vector<int> sum_cells_;
  std::vector<int> cell_sum_start_, cell_sums_;
  // combos_[size][total] as a range of masks in combo_masks_: the sets of
  // `size` distinct digits adding up to `total`.
  std::vector<int> combo_start_;
  std::vector<Mask> combo_masks_;
  std::vector<Cross> crosses_;
  std::vector<int> cross_cells_;
  std::vector<int> group_cross_start_;  // crosses of each group, units first

  std::vector<Mask> mask_;
  int assigned_ = 0;
  struct TrailEntry {
    int cell;
    Mask old;
  };
  std::vector<TrailEntry> trail_;
  int trail_size_ = 0;
  std::vector<int> queue_;
  int queue_size_ = 0;
  std::vector<char> queued_;
  std::vector<int> dirty_;  // units then sums, numbered units first
  int dirty_size_ = 0;
  std::vector<char> is_dirty_;
  CellChoice choice_ = CellChoice::kFewest;
  std::vector<uint64_t> bucket_words_, bucket_summary_;
  int bucket_stride_ = 0, summary_stride_ = 0;
  // Filing costs a little at every mask change and saves a scan of every
  // cell at every guess: it pays from about a thousand cells on (below, on
  // a board of a few grids, it made the search some 10 % slower).
  static constexpr int kFiledFrom = 1024;
  bool filed_ = false;
};

}  // namespace fw
