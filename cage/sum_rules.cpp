#include "cage/sum_rules.h"

#include <algorithm>
#include <bit>
#include <set>
#include <string>
#include <vector>

#include "cage/regions.h"

namespace cage {

namespace {

struct Units {
  uint8_t row[10][9] = {};  // rows 1..9
  uint8_t col[10][9] = {};  // columns 1..9
  uint8_t box[9][9] = {};   // boxes 0..8, each in reading order
};

constexpr Units MakeUnits() {
  Units u{};
  for (int a = 1; a <= 9; ++a)
    for (int b = 1; b <= 9; ++b) {
      u.row[a][b - 1] = static_cast<uint8_t>(CellIndex(b, a));
      u.col[a][b - 1] = static_cast<uint8_t>(CellIndex(a, b));
    }
  for (int box = 0; box < 9; ++box)
    for (int k = 0; k < 9; ++k)
      u.box[box][k] = static_cast<uint8_t>(CellIndex(box % 3 * 3 + 1 + k % 3, box / 3 * 3 + 1 + k / 3));
  return u;
}

constexpr Units kUnits = MakeUnits();

// Some regions are walked twice (a band of three rows is also the union of
// its three boxes). A pass only adds flags and reads no flags, so walking a
// region a second time adds nothing: the plan keeps its first pass.
const std::vector<int>& DistinctPasses() {
  static const std::vector<int> passes = [] {
    std::vector<int> out;
    std::set<std::string> seen;
    const std::vector<RegionPass>& list = RegionList();
    for (int k = 0; k < static_cast<int>(list.size()); ++k) {
      std::string key(list[k].in_region, list[k].in_region + 100);
      key += list[k].inside ? 'i' : 'o';
      key += list[k].distinct ? 'd' : 'r';
      if (seen.insert(key).second) out.push_back(k);
    }
    return out;
  }();
  return passes;
}

int OnlyDigit(DigitMask excluded) {
  return std::countr_zero(static_cast<unsigned>(kAllDigits & ~excluded));
}

}  // namespace

SumRules::SumRules(fw::CellBoard& board, CageFigures& figures)
    : board_(board), fig_(figures), work_(board.Plane(kWorkPlane)) {
  // Built now, so that no search ever builds them (a resumed search may
  // prepare its plan in its first trial step).
  (void)DistinctPasses();
}

void SumRules::Prepare() {
  const int16_t* cage = board_.Plane(kCagePlane);
  cage_of_.fill(0);
  cage_count_.fill(0);
  for (int y = 1; y <= 9; ++y)
    for (int x = 1; x <= 9; ++x) {
      const int i = CellIndex(x, y);
      // Only a number that indexes the cage tables counts as a cage.
      const int c = cage[i] >= 1 && cage[i] < kCageIndexes ? cage[i] : 0;
      cage_of_[i] = static_cast<uint8_t>(c);
      if (c) ++cage_count_[c];
    }
  int next = 0;
  used_count_ = 0;
  for (int c = 0; c < kCageIndexes; ++c) {
    cage_first_[c] = static_cast<uint8_t>(next);
    next += cage_count_[c];
    if (c && cage_count_[c]) used_cages_[used_count_++] = static_cast<uint8_t>(c);
  }
  std::array<uint8_t, kCageIndexes> fill{};
  for (int y = 1; y <= 9; ++y)
    for (int x = 1; x <= 9; ++x) {
      const int i = CellIndex(x, y);
      const int c = cage_of_[i];
      if (c) cage_cells_[cage_first_[c] + fill[c]++] = static_cast<uint8_t>(i);
    }

  const std::vector<RegionPass>& list = RegionList();
  plan_size_ = 0;
  int used_cells = 0;
  for (int k : DistinctPasses()) {
    const RegionPass& r = list[k];
    PlannedPass p{};
    p.first = static_cast<uint16_t>(used_cells);
    p.distinct = r.distinct;
    uint8_t* out = plan_cells_.data() + used_cells;
    int count = 0;
    if (r.inside) {
      // Cages wholly inside the region give their sums; the cells of the
      // region outside those cages (uncaged cells among them) hold the rest.
      int in_region[kCageIndexes] = {};
      for (int n = 0; n < r.count; ++n) ++in_region[cage_of_[r.cells[n]]];
      bool whole[kCageIndexes] = {};
      p.base_sum = 45 * r.units;
      p.base_count = 9 * r.units;
      for (int c = 1; c < kCageIndexes; ++c)
        if (in_region[c] != 0 && in_region[c] == fig_.saved_size[c]) {
          whole[c] = true;
          p.base_sum -= fig_.saved_sum[c];
          p.base_count -= fig_.saved_size[c];
        }
      for (int n = 0; n < r.count; ++n)
        if (!whole[cage_of_[r.cells[n]]]) out[count++] = r.cells[n];
    } else {
      // The cages touching the region cover it and their cells outside it.
      // A region holding an uncaged cell is not covered by its cages, so it
      // tells nothing about the cells outside.
      bool touches[kCageIndexes] = {};
      bool uncaged = false;
      for (int n = 0; n < r.count; ++n) {
        const int c = cage_of_[r.cells[n]];
        uncaged |= c == 0;
        touches[c] = true;
      }
      if (uncaged) continue;
      p.base_sum = -45 * r.units;
      p.base_count = -9 * r.units;
      for (int c = 1; c < kCageIndexes; ++c)
        if (touches[c]) {
          p.base_sum += fig_.saved_sum[c];
          p.base_count += fig_.saved_size[c];
        }
      for (int y = 1; y <= 9; ++y)
        for (int x = 1; x <= 9; ++x) {
          const int i = CellIndex(x, y);
          if (!r.in_region[i] && cage_of_[i] && touches[cage_of_[i]]) out[count++] = static_cast<uint8_t>(i);
        }
    }
    if (count == 0) continue;  // no cell the pass could flag
    p.count = static_cast<uint8_t>(count);
    // Different regions can come down to the same cells and figures (the
    // outside pass on a region and the inside pass on the rest of the
    // board, when the sums add up to 405): such a pass flags nothing new.
    uint64_t key = 1469598103934665603ull;
    auto mix = [&key](uint64_t v) { key = (key ^ v) * 1099511628211ull; };
    mix(static_cast<uint32_t>(p.base_sum));
    mix(static_cast<uint32_t>(p.base_count));
    mix(p.distinct);
    for (int n = 0; n < count; ++n) mix(out[n]);
    bool repeated = false;
    for (int j = 0; j < plan_size_ && !repeated; ++j) {
      const PlannedPass& q = plan_[j];
      repeated = plan_key_[j] == key && q.count == count && q.base_sum == p.base_sum &&
                 q.base_count == p.base_count && q.distinct == p.distinct &&
                 std::equal(out, out + count, plan_cells_.data() + q.first);
    }
    if (repeated) continue;
    used_cells += count;
    plan_key_[plan_size_] = key;
    plan_[plan_size_++] = p;
  }

  // Which passes walk each cell; all figures start as for an empty board.
  cell_passes_count_.fill(0);
  for (int k = 0; k < plan_size_; ++k)
    for (int n = 0; n < plan_[k].count; ++n) ++cell_passes_count_[plan_cells_[plan_[k].first + n]];
  int first = 0;
  for (int i = 0; i < 100; ++i) {
    cell_first_[i] = static_cast<uint16_t>(first);
    first += cell_passes_count_[i];
  }
  std::array<uint16_t, 100> placed{};
  for (int k = 0; k < plan_size_; ++k) {
    for (int n = 0; n < plan_[k].count; ++n) {
      const int i = plan_cells_[plan_[k].first + n];
      cell_passes_[cell_first_[i] + placed[i]++] = static_cast<uint16_t>(k);
    }
    pass_sum_[k] = plan_[k].base_sum;
    pass_filled_[k] = 0;
  }
  counted_.fill(0);
  flagging_.fill(0);
  is_touched_.fill(false);
  for (int k = 0; k < plan_size_; ++k) EvaluatePass(k);
  prepared_ = true;
}

inline void SumRules::EvaluatePass(int k) {
  const PlannedPass& p = plan_[k];
  const int filled = pass_filled_[k];
  const int32_t sum = pass_sum_[k];
  const int32_t count = p.base_count - filled;
  DigitMask m = 0;
  // Nothing when no cell is left empty, nor when the filled cells take the
  // rest below zero: the region contradicts itself there, and the checks of
  // the search find it.
  if (filled != p.count && !(filled && (sum < 0 || count < 0)))
    m = RegionTable(p.distinct, count, sum);
  pass_mask_[k] = m;
  const uint64_t bit = uint64_t{1} << (k % 64);
  if (m)
    flagging_[k / 64] |= bit;
  else
    flagging_[k / 64] &= ~bit;
}

int SumRules::PlannedCells() const {
  int n = 0;
  for (int k = 0; k < plan_size_; ++k) n += plan_[k].count;
  return n;
}

void SumRules::LoadFlags() {
  for (int y = 1; y <= 9; ++y)
    for (int x = 1; x <= 9; ++x) {
      DigitMask m = 0;
      for (int d = 1; d <= 9; ++d)
        if (board_(x, y, kFlagPlane + d - 1) == 1) m |= DigitBit(d);
      flags[CellIndex(x, y)] = m;
    }
}

void SumRules::StoreFlags() {
  for (int d = 1; d <= 9; ++d) {
    int16_t* plane = board_.Plane(kFlagPlane + d - 1);
    const DigitMask bit = DigitBit(d);
    for (int y = 1; y <= 9; ++y)
      for (int x = 1; x <= 9; ++x) {
        const int i = CellIndex(x, y);
        plane[i] = (flags[i] & bit) ? 1 : 0;
      }
  }
}

void SumRules::OwnCageRule() {
  for (int k = 0; k < used_count_; ++k) {
    const int c = used_cages_[k];
    const DigitMask m = DistinctTable(fig_.size[c], fig_.sum[c]);
    if (!m) continue;
    const uint8_t* cells = CageCells(c);
    for (int n = 0; n < cage_count_[c]; ++n)
      if (work_[cells[n]] == 0) flags[cells[n]] |= m;
  }
}

void SumRules::RegionRule() {
  int touched = 0;
  for (int y = 1; y <= 9; ++y)
    for (int x = 1; x <= 9; ++x) {
      const int i = CellIndex(x, y);
      const int v = work_[i], was = counted_[i];
      if (v == was) continue;
      const int filled = (v != 0) - (was != 0);
      const uint16_t* passes = cell_passes_.data() + cell_first_[i];
      for (int n = 0; n < cell_passes_count_[i]; ++n) {
        const int k = passes[n];
        pass_sum_[k] -= v - was;
        pass_filled_[k] = static_cast<uint8_t>(pass_filled_[k] + filled);
        if (!is_touched_[k]) {
          is_touched_[k] = true;
          touched_[touched++] = static_cast<uint16_t>(k);
        }
      }
      counted_[i] = static_cast<int16_t>(v);
    }
  for (int n = 0; n < touched; ++n) {
    EvaluatePass(touched_[n]);
    is_touched_[touched_[n]] = false;
  }
  for (int w = 0; w < static_cast<int>(flagging_.size()); ++w)
    for (uint64_t bits = flagging_[w]; bits; bits &= bits - 1) {
      const int k = w * 64 + std::countr_zero(bits);
      const PlannedPass& p = plan_[k];
      const DigitMask m = pass_mask_[k];
      const uint8_t* cells = plan_cells_.data() + p.first;
      for (int n = 0; n < p.count; ++n)
        if (work_[cells[n]] == 0) flags[cells[n]] |= m;
    }
}

void SumRules::CageLineRule() {
  for (int k = 0; k < used_count_; ++k) {
    const int c = used_cages_[k];
    const int size = fig_.size[c];
    const DigitMask m = ComboTable(size, fig_.sum[c]);
    if (!m) continue;
    int in_row[10] = {}, in_col[10] = {}, in_box[9] = {};
    const uint8_t* cells = CageCells(c);
    for (int n = 0; n < cage_count_[c]; ++n) {
      const int i = cells[n];
      if (work_[i] != 0) continue;
      ++in_row[CellY(i)];
      ++in_col[CellX(i)];
      ++in_box[BoxOf(CellX(i), CellY(i))];
    }
    auto apply = [&](const uint8_t* unit) {
      for (int n = 0; n < 9; ++n) {
        const int i = unit[n];
        if (work_[i] == 0 && cage_of_[i] != c) flags[i] |= m;
      }
    };
    for (int y = 1; y <= 9; ++y)
      if (in_row[y] != 0 && in_row[y] == size) apply(kUnits.row[y]);
    for (int x = 1; x <= 9; ++x)
      if (in_col[x] != 0 && in_col[x] == size) apply(kUnits.col[x]);
    for (int b = 0; b < 9; ++b)
      if (in_box[b] != 0 && in_box[b] == size) apply(kUnits.box[b]);
  }
}

void SumRules::MarkRowColumnFlags() {
  DigitMask row[10] = {}, col[10] = {};
  for (int y = 1; y <= 9; ++y)
    for (int x = 1; x <= 9; ++x)
      if (const int v = work_[CellIndex(x, y)]) {
        row[y] |= DigitBit(v);
        col[x] |= DigitBit(v);
      }
  for (int y = 1; y <= 9; ++y)
    for (int x = 1; x <= 9; ++x) flags[CellIndex(x, y)] |= row[y] | col[x];
}

void SumRules::MarkUnitFlags() {
  const CellTables& t = kCellTables;
  DigitMask row[10] = {}, col[10] = {}, box[9] = {};
  for (const int i : t.board)
    if (const int v = work_[i]) {
      row[t.row[i]] |= DigitBit(v);
      col[t.col[i]] |= DigitBit(v);
      box[t.box[i]] |= DigitBit(v);
    }
  for (const int i : t.board) flags[i] |= row[t.row[i]] | col[t.col[i]] | box[t.box[i]];
}

void SumRules::MarkBoxFlags() {
  for (int b = 0; b < 9; ++b) {
    DigitMask m = 0;
    for (int n = 0; n < 9; ++n)
      if (const int v = work_[kUnits.box[b][n]]) m |= DigitBit(v);
    for (int n = 0; n < 9; ++n) flags[kUnits.box[b][n]] |= m;
  }
}

bool SumRules::BasicDeduction(int* filled) {
  // A one-cell cage holds its sum. A cell that already holds another value
  // keeps it (the checks then find the contradiction), and a sum that is no
  // digit is never written as one.
  for (int k = 0; k < used_count_; ++k) {
    const int c = used_cages_[k];
    if (fig_.size[c] != 1) continue;
    const int s = fig_.sum[c];
    if (s < 1 || s > 9) continue;
    const uint8_t* cells = CageCells(c);
    for (int n = 0; n < cage_count_[c]; ++n)
      if (work_[cells[n]] == 0) work_[cells[n]] = static_cast<int16_t>(s);
  }
  MarkUnitFlags();
  bool changed = false;
  int count = 0;
  int16_t* excluded = board_.Plane(kExcludedCountPlane);
  for (int y = 1; y <= 9; ++y)
    for (int x = 1; x <= 9; ++x) {
      const int i = CellIndex(x, y);
      if (work_[i] != 0) continue;
      const int n = std::popcount(static_cast<unsigned>(flags[i] & kAllDigits));
      excluded[i] = static_cast<int16_t>(n);
      if (n == kMaxN - 1) {
        work_[i] = static_cast<int16_t>(OnlyDigit(flags[i]));
        changed = true;
      }
    }
  for (int y = 1; y <= 9; ++y)
    for (int x = 1; x <= 9; ++x) count += work_[CellIndex(x, y)] != 0;
  if (filled) *filled = count;
  return changed;
}

// For each digit, whether a box has at least 1, 2, 3 or 4 cells still open
// to it (empty, not flagged): bit d of each mask.
struct OpenCounts {
  DigitMask one = 0, two = 0, three = 0, four = 0;
  void Add(DigitMask m) {
    four |= three & m;
    three |= two & m;
    two |= one & m;
    one |= m;
  }
};

bool SumRules::BoxHiddenSingles() {
  // Digit by digit, box by box. A value placed here changes only what its
  // own box counts for the digits after it (flags are not marked again), so
  // each box can be taken whole, digits in rising order.
  bool changed = false;
  for (int b = 0; b < 9; ++b) {
    const uint8_t* cells = kUnits.box[b];
    DigitMask open[9];
    for (int n = 0; n < 9; ++n) open[n] = work_[cells[n]] ? 0 : static_cast<DigitMask>(kAllDigits & ~flags[cells[n]]);
    DigitMask still = kAllDigits;  // digits not yet examined
    for (;;) {
      DigitMask one = 0, two = 0;
      for (int n = 0; n < 9; ++n) {
        two |= one & open[n];
        one |= open[n];
      }
      const DigitMask single = static_cast<DigitMask>(one & ~two & still);
      if (!single) break;
      const int d = std::countr_zero(static_cast<unsigned>(single));
      for (int n = 0; n < 9; ++n)
        if (open[n] & DigitBit(d)) {
          work_[cells[n]] = static_cast<int16_t>(d);
          open[n] = 0;
          break;
        }
      changed = true;
      still &= static_cast<DigitMask>(~((DigitBit(d) << 1) - 1));
    }
  }
  return changed;
}

void SumRules::BoxLockedCandidates() {
  // Digit by digit, box by box: the flags one box sets for a digit are seen
  // by the later boxes for that digit only, so taking the boxes in turn with
  // all digits each gives the same flags.
  for (int b = 0; b < 9; ++b) {
    const uint8_t* cells = kUnits.box[b];
    DigitMask open[9];
    OpenCounts counts;
    for (int n = 0; n < 9; ++n) {
      open[n] = work_[cells[n]] ? 0 : static_cast<DigitMask>(kAllDigits & ~flags[cells[n]]);
      counts.Add(open[n]);
    }
    // Digits with two or three open cells.
    const DigitMask few = static_cast<DigitMask>(counts.two & ~counts.four);
    if (!few) continue;
    DigitMask in_row[3], in_col[3];
    for (int r = 0; r < 3; ++r) {
      in_row[r] = open[3 * r] | open[3 * r + 1] | open[3 * r + 2];
      in_col[r] = open[r] | open[r + 3] | open[r + 6];
    }
    const int x0 = b % 3 * 3 + 1, y0 = b / 3 * 3 + 1;
    for (int r = 0; r < 3; ++r) {
      // Digits whose open cells all lie in the box's row r (or column r):
      // every other cell of that line loses them.
      const DigitMask row_digits =
          static_cast<DigitMask>(few & in_row[r] & ~(in_row[(r + 1) % 3] | in_row[(r + 2) % 3]));
      const DigitMask col_digits =
          static_cast<DigitMask>(few & in_col[r] & ~(in_col[(r + 1) % 3] | in_col[(r + 2) % 3]));
      if (row_digits) {
        const int y = y0 + r;
        for (int x = 1; x <= 9; ++x) {
          const int k = x - x0;  // column inside the box when 0..2
          flags[CellIndex(x, y)] |=
              k >= 0 && k < 3 ? static_cast<DigitMask>(row_digits & ~open[3 * r + k]) : row_digits;
        }
      }
      if (col_digits) {
        const int x = x0 + r;
        for (int y = 1; y <= 9; ++y) {
          const int k = y - y0;
          flags[CellIndex(x, y)] |=
              k >= 0 && k < 3 ? static_cast<DigitMask>(col_digits & ~open[r + 3 * k]) : col_digits;
        }
      }
    }
  }
}

bool SumRules::FillSingles(int* filled) {
  bool changed = false;
  int count = 0;
  for (const int i : kCellTables.board) {
    const DigitMask open = static_cast<DigitMask>(kAllDigits & ~flags[i]);
    if (work_[i] == 0 && open != 0 && (open & (open - 1)) == 0) {  // one digit left
      work_[i] = static_cast<int16_t>(OnlyDigit(flags[i]));
      changed = true;
    }
    count += work_[i] != 0;
  }
  if (filled) *filled = count;
  return changed;
}

void SumRules::FirstDeduction() {
  Prepare();
  LoadFlags();
  OwnCageRule();
  RegionRule();
  CageLineRule();
  while (BasicDeduction(nullptr)) {
  }
  StoreFlags();
}

}  // namespace cage
