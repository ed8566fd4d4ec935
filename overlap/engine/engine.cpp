#include "overlap/engine/engine.h"

#include <cassert>
#include <utility>

namespace overlap {

namespace {
// BandMarks that outlive a band pass.
constexpr uint64_t kSeesDigit = 2;
constexpr uint64_t kHoldsDigit = 5;
constexpr uint64_t kHoldsOther = 7;

inline uint32_t Bit(int v) { return v >= 1 && v <= kMaxDigit ? 1u << v : 0u; }

// Packed flags: digit d in bits 4d..4d+3 of a cell's word. An "indicator"
// has bit 4d set for each digit d it names.
constexpr uint64_t kOnes = 0x1111111110ull;  // the indicator of digits 1..9
constexpr uint64_t kFives = kOnes * kHoldsDigit;

// Indicator of the digits whose four bits are not 0.
inline uint64_t NonZero(uint64_t f) { return (f | f >> 1 | f >> 2 | f >> 3) & kOnes; }
// Indicator of the digits whose four bits equal those of `pattern`.
inline uint64_t Equal(uint64_t f, uint64_t pattern) { return kOnes & ~NonZero(f ^ pattern); }
inline int DigitOf(uint64_t indicator) { return __builtin_ctzll(indicator) / 4; }
// How many digits an indicator names (each nibble holds 0 or 1; the sum of
// the nibbles collects in the top one).
inline int CountOf(uint64_t indicator) { return static_cast<int>((indicator * 0x1111111111111111ull) >> 60); }

// A digit mask (bit d for digit d) as an indicator.
struct SpreadTable {
  uint64_t t[1024];
  constexpr SpreadTable() : t() {
    for (int m = 0; m < 1024; ++m) {
      uint64_t s = 0;
      for (int d = 1; d <= kMaxDigit; ++d)
        if (m & (1 << d)) s |= 1ull << (4 * d);
      t[m] = s;
    }
  }
};
constexpr SpreadTable kSpreadTable;
inline uint64_t Spread(uint32_t mask) { return kSpreadTable.t[mask & 0x3FE]; }
}  // namespace

Engine::Engine(fw::CellBoard& board, Slots slots) : board_(board), slots_(slots), ex_(board.ExtentX()) {
  for (int d = 0; d <= kMaxDigit; ++d) flag_[d] = board_.Plane(d);
  work_ = board_.Plane(slots_.work);
  excluded_ = board_.Plane(slots_.excluded);
  for (int k = 0; k < 4; ++k) cand_[k] = board_.Plane(slots_.candidates + k);
  const size_t cells = static_cast<size_t>(board_.ExtentX()) * board_.ExtentY();
  covered_.assign(cells, 0);
  packed_.assign(cells, 0);
}

void Engine::SetPlan(Plan plan) {
  plan_ = std::move(plan);
  // Every cell a pass or a check reads lies on the field, inside the board's
  // border.
  assert(plan_.width >= 0 && plan_.width < board_.ExtentX() && plan_.height >= 0 &&
         plan_.height < board_.ExtentY());
  std::fill(covered_.begin(), covered_.end(), uint8_t{0});
  blocks_x_ = (plan_.width + 2) / 3;
  blocks_y_ = (plan_.height + 2) / 3;
  block_grid_count_.assign(static_cast<size_t>(blocks_x_) * blocks_y_, 0);
  block_grids_.assign(block_grid_count_.size() * 9, 0);
  grid_dirty_.assign(plan_.grids.size(), 1);
  for (size_t g = 0; g < plan_.grids.size(); ++g) {
    const Cell o = plan_.grids[g];
    for (int y = o.y; y < o.y + 9; ++y)
      for (int x = o.x; x < o.x + 9; ++x) covered_[Idx(x, y)] = 1;
    for (int by = 0; by < 3; ++by)
      for (int bx = 0; bx < 3; ++bx) {
        const size_t b = static_cast<size_t>((o.y - 1) / 3 + by) * blocks_x_ + (o.x - 1) / 3 + bx;
        // Grid starts are block-aligned, so at most nine distinct grids hold
        // a block.
        if (block_grid_count_[b] < 9) block_grids_[b * 9 + block_grid_count_[b]++] = static_cast<uint16_t>(g);
      }
  }
}

// ---------------------------------------------------------------- deduction
//
// The passes work on packed flags (one word per cell) and write them back
// to the flag planes when they end, so that between two passes the planes
// hold exactly what the passes of the rules leave there.

void Engine::LoadFlags() {
  for (int y = 1; y <= plan_.height; ++y)
    for (int x = 1; x <= plan_.width; ++x) {
      const size_t i = Idx(x, y);
      uint64_t f = 0;
      for (int d = 1; d <= kMaxDigit; ++d) f |= static_cast<uint64_t>(flag_[d][i] & 0xF) << (4 * d);
      packed_[i] = f;
    }
}

void Engine::StoreFlags() {
  for (int y = 1; y <= plan_.height; ++y)
    for (int x = 1; x <= plan_.width; ++x) {
      const size_t i = Idx(x, y);
      const uint64_t f = packed_[i];
      for (int d = 1; d <= kMaxDigit; ++d) flag_[d][i] = static_cast<int16_t>((f >> (4 * d)) & 0xF);
    }
}

void Engine::ZeroFlags() {
  for (int y = 1; y <= plan_.height; ++y) std::fill_n(packed_.data() + Idx(1, y), plan_.width, uint64_t{0});
}

void Engine::GridPass(int x0, int y0) {
  LoadFlags();
  GridPassPacked(-1, x0, y0);
  StoreFlags();
}

void Engine::GridPassPacked(int grid, int x0, int y0) {
  const int16_t* v = work_;
  // Digits present in each row, column, box and diagonal of the grid. Setting
  // flag m in every cell of every unit that holds m is what the row, column,
  // box and diagonal marking of the pass does, cell by cell.
  uint32_t row[9] = {}, col[9] = {}, box[9] = {}, diag1 = 0, diag2 = 0;
  for (int dy = 0; dy < 9; ++dy)
    for (int dx = 0; dx < 9; ++dx) {
      const uint32_t b = Bit(v[Idx(x0 + dx, y0 + dy)]);
      row[dy] |= b;
      col[dx] |= b;
      box[(dy / 3) * 3 + dx / 3] |= b;
      if (dx == dy) diag1 |= b;
      if (dx + dy == 8) diag2 |= b;
    }
  const bool diagonal = plan_.diagonal;
  uint32_t touched = 0;  // boxes of the grid whose flags or values change
  for (int dy = 0; dy < 9; ++dy)
    for (int dx = 0; dx < 9; ++dx) {
      uint32_t m = row[dy] | col[dx] | box[(dy / 3) * 3 + dx / 3];
      if (diagonal) {
        if (dx == dy) m |= diag1;
        if (dx + dy == 8) m |= diag2;
      }
      const uint64_t ind = Spread(m);
      uint64_t& f = packed_[Idx(x0 + dx, y0 + dy)];
      const uint64_t nf = (f & ~(ind * 0xF)) | ind;  // flag 1 for every digit the cell sees
      if (nf != f) touched |= 1u << ((dy / 3) * 3 + dx / 3);
      f = nf;
    }
  UnitFlagsDone(x0, y0);
  bool placed = false;

  // Naked singles and the candidate planes. A digit placed here takes part in
  // the flags only from the next GridPass on.
  for (int dy = 0; dy < 9; ++dy)
    for (int dx = 0; dx < 9; ++dx) {
      const size_t i = Idx(x0 + dx, y0 + dy);
      if (work_[i] != 0) continue;
      const uint64_t f = packed_[i];
      const uint64_t not_excluded = NonZero(f ^ kOnes);
      const int excluded = kMaxDigit - CountOf(not_excluded);
      uint64_t open = kOnes & ~NonZero(f);
      for (int k = 0; k < 4 && open; ++k, open &= open - 1) cand_[k][i] = static_cast<int16_t>(DigitOf(open));
      excluded_[i] = static_cast<int16_t>(excluded);
      if (excluded == kMaxDigit - 1) {
        // The ninth digit is written even when its flag holds a band mark.
        work_[i] = static_cast<int16_t>(DigitOf(not_excluded));
        changed = 2;
        placed = true;
        touched |= 1u << ((dy / 3) * 3 + dx / 3);
      }
    }
  if (diagonal && DiagonalDuplicate(x0, y0)) contradiction = true;
  if (grid < 0) return;
  // Passing this grid again would write what it has just written, unless it
  // placed a digit; the grids that share a changed box must pass again.
  grid_dirty_[grid] = placed ? 1 : 0;
  for (int k = 0; k < 9; ++k) {
    if (!(touched & (1u << k))) continue;
    const size_t b = static_cast<size_t>((y0 - 1) / 3 + k / 3) * blocks_x_ + (x0 - 1) / 3 + k % 3;
    for (int j = 0; j < block_grid_count_[b]; ++j) {
      const int other = block_grids_[b * 9 + j];
      if (other != grid) grid_dirty_[other] = 1;
    }
  }
}

void Engine::BlockSingle(int d, int bx0, int by0) {
  const int16_t* f = flag_[d];
  int count = 0;
  size_t last = 0;
  for (int y = by0; y < by0 + 3; ++y)
    for (int x = bx0; x < bx0 + 3; ++x) {
      const size_t i = Idx(x, y);
      if (work_[i] == 0 && f[i] == 0) {
        ++count;
        last = i;
      }
    }
  if (count == 1) {
    work_[last] = static_cast<int16_t>(d);
    changed = 3;
  }
}

// BlockSingle for the digits 1..9 in turn on one block. The block's cells are
// the only ones a placement changes, so the digits of one block can be taken
// together, block after block, with the same result as digit after digit.
void Engine::BlockSinglesPacked(int bx0, int by0) {
  uint64_t finished = 0;  // digits up to the last one placed
  for (;;) {
    uint64_t once = 0, more = 0;
    for (int y = by0; y < by0 + 3; ++y)
      for (int x = bx0; x < bx0 + 3; ++x) {
        const size_t i = Idx(x, y);
        if (work_[i] != 0) continue;
        const uint64_t open = kOnes & ~NonZero(packed_[i]);
        more |= once & open;
        once |= open;
      }
    const uint64_t single = once & ~more & ~finished;
    if (single == 0) return;
    const int d = DigitOf(single);
    for (int y = by0; y < by0 + 3; ++y)
      for (int x = bx0; x < bx0 + 3; ++x) {
        const size_t i = Idx(x, y);
        if (work_[i] == 0 && (kOnes & ~NonZero(packed_[i]) & (1ull << (4 * d)))) work_[i] = static_cast<int16_t>(d);
      }
    changed = 3;
    finished = kOnes & ((2ull << (4 * d)) - 1);
  }
}

void Engine::RowBandPass(int x0, int yb) {
  LoadFlags();
  BandPassPacked(x0, yb, true);
  StoreFlags();
}

void Engine::ColumnBandPass(int xb, int y0) {
  LoadFlags();
  BandPassPacked(xb, y0, false);
  StoreFlags();
}

// One band pass, all nine digits at once. The band is three lines (rows of a
// row band, columns of a column band) of nine cells; cell (a, l) is cell a of
// line l, and both passes visit the band line by line, cell by cell.
//
// The pass for digit d marks the band (5 on cells holding d, 7 on cells
// holding another digit, 2 on cells that see a d of the band), takes the
// lines where d is confined to one line of two or three blocks out of d's
// reach, tries BlockSingle on the three blocks, and keeps only the marks 2, 5
// and 7. The marks of all digits are computed in one sweep: for a cell
// holding another digit the mark is 2 when a d that sees it is visited after
// it, else 7. Confined lines only decide which cells BlockSingle may use, so
// they are kept as masks instead of borrowing the flag plane. When a digit is
// placed, the digits after it start again from the band as it was, with the
// new digit on the board, as they would one digit after another.
void Engine::BandPassPacked(int x0, int y0, bool rows) {
  const size_t along = rows ? 1 : static_cast<size_t>(ex_);
  const size_t across = rows ? static_cast<size_t>(ex_) : 1;
  const size_t origin = Idx(x0, y0);
  size_t idx[27];
  uint64_t saved[27];
  for (int l = 0; l < 3; ++l)
    for (int a = 0; a < 9; ++a) {
      const int k = l * 9 + a;
      idx[k] = origin + a * along + l * across;
      saved[k] = packed_[idx[k]];
    }
  uint32_t active = 0x3FE;  // the digits still to pass
  for (;;) {
    const uint64_t active_ind = Spread(active);
    // Digits (of the active ones) held by each cell, and by each line, each
    // column across the band and each block, with the parts visited after
    // each cell.
    uint32_t held[27];
    uint32_t line[3] = {}, cross[9] = {}, block[3] = {};
    for (int k = 0; k < 27; ++k) {
      held[k] = Bit(work_[idx[k]]) & active;
      line[k / 9] |= held[k];
      cross[k % 9] |= held[k];
      block[(k % 9) / 3] |= held[k];
    }
    uint32_t line_after[27];   // same line, later cells
    uint32_t cross_after[27];  // same column across, later lines
    uint32_t block_after[27];  // same block, later lines
    for (int l = 0; l < 3; ++l) {
      uint32_t run = 0;
      for (int a = 8; a >= 0; --a) {
        line_after[l * 9 + a] = run;
        run |= held[l * 9 + a];
      }
    }
    for (int a = 0; a < 9; ++a) {
      cross_after[18 + a] = 0;
      cross_after[9 + a] = held[18 + a];
      cross_after[a] = held[18 + a] | held[9 + a];
    }
    for (int b = 0; b < 3; ++b) {
      const uint32_t in2 = held[18 + 3 * b] | held[19 + 3 * b] | held[20 + 3 * b];
      const uint32_t in1 = held[9 + 3 * b] | held[10 + 3 * b] | held[11 + 3 * b];
      for (int m = 0; m < 3; ++m) {
        block_after[18 + 3 * b + m] = 0;
        block_after[9 + 3 * b + m] = in2;
        block_after[3 * b + m] = in1 | in2;
      }
    }
    // The marks, and the lines where each digit is possible or placed.
    uint64_t live[3][3] = {};  // [block][line]
    uint64_t open[27];
    for (int k = 0; k < 27; ++k) {
      const int l = k / 9, a = k % 9;
      uint64_t f = packed_[idx[k]];
      const int v = work_[idx[k]];
      if (v != 0) {
        const uint32_t others = active & ~Bit(v);
        const uint32_t seen_later = line_after[k] | cross_after[k] | block_after[k];
        f = (f & ~(Spread(others) * 0xF)) | Spread(others & seen_later) * kSeesDigit |
            Spread(others & ~seen_later) * kHoldsOther;
        if (held[k]) f = (f & ~(0xFull << (4 * v))) | (kHoldsDigit << (4 * v));
      } else {
        const uint64_t seen = Spread(line[l] | cross[a] | block[a / 3]) & ~Equal(f, kFives);
        f = (f & ~(seen * 0xF)) | seen * kSeesDigit;
      }
      packed_[idx[k]] = f;
      const uint64_t zero = kOnes & ~NonZero(f);
      live[a / 3][l] |= (zero | Equal(f, kFives)) & active_ind;
      open[k] = v == 0 ? zero & active_ind : 0;
    }
    // Blocks where a digit is confined to one line; with two or three such
    // blocks their lines are closed to it across the band.
    uint64_t confined[3];
    for (int b = 0; b < 3; ++b)
      confined[b] = (live[b][0] ^ live[b][1] ^ live[b][2]) & ~(live[b][0] & live[b][1] & live[b][2]);
    const uint64_t two_or_more =
        (confined[0] & confined[1]) | (confined[0] & confined[2]) | (confined[1] & confined[2]);
    uint64_t closed[3];
    for (int l = 0; l < 3; ++l)
      closed[l] = two_or_more &
                  ((confined[0] & live[0][l]) | (confined[1] & live[1][l]) | (confined[2] & live[2][l]));
    // BlockSingle on the three blocks.
    uint64_t single[3];
    for (int b = 0; b < 3; ++b) {
      uint64_t once = 0, more = 0;
      for (int l = 0; l < 3; ++l)
        for (int m = 0; m < 3; ++m) {
          const int k = l * 9 + 3 * b + m;
          open[k] &= ~closed[l];
          more |= once & open[k];
          once |= open[k];
        }
      single[b] = once & ~more;
    }
    const uint64_t placed = single[0] | single[1] | single[2];
    if (placed == 0) return;
    const int d = DigitOf(placed);
    const uint64_t bit = 1ull << (4 * d);
    for (int b = 0; b < 3; ++b)
      if (single[b] & bit)
        for (int l = 0; l < 3; ++l)
          for (int m = 0; m < 3; ++m) {
            const int k = l * 9 + 3 * b + m;
            if (open[k] & bit) work_[idx[k]] = static_cast<int16_t>(d);
          }
    changed = 3;
    // The digits after d pass again over the band as it was before the pass.
    active &= ~((2u << d) - 1);
    if (active == 0) return;
    const uint64_t later = Spread(active) * 0xF;
    for (int k = 0; k < 27; ++k) packed_[idx[k]] = (packed_[idx[k]] & ~later) | (saved[k] & later);
  }
}

void Engine::DeductionPass() {
  LoadFlags();
  Pass();
  StoreFlags();
}

void Engine::Pass() {
  contradiction = false;
  changed = 3;
  int cycle = 0;
  const bool local = GridPassIsLocal();
  const size_t grids = plan_.grids.size();
  while (changed == 3) {
    CycleStarted(++cycle);
    if (PassAbandoned()) return;
    std::fill(grid_dirty_.begin(), grid_dirty_.end(), uint8_t{1});
    changed = 2;
    while (changed == 2) {
      changed = 0;
      for (size_t g = 0; g < grids; ++g) {
        // A grid whose cells nothing has changed since its last GridPass
        // would pass to the same effect.
        if (local && !grid_dirty_[g]) continue;
        GridPassPacked(static_cast<int>(g), plan_.grids[g].x, plan_.grids[g].y);
        if (contradiction && stop_at_contradiction) return;
      }
    }
    for (const Cell& b : plan_.blocks) BlockSinglesPacked(b.x, b.y);
    for (const Band& b : plan_.bands) BandPassPacked(b.x, b.y, b.rows);
  }
}

// ------------------------------------------------------------------ checks

bool Engine::DiagonalDuplicate(int x0, int y0) const {
  uint32_t seen1 = 0, seen2 = 0;
  for (int k = 0; k < 9; ++k) {
    const uint32_t b1 = Bit(work_[Idx(x0 + k, y0 + k)]);
    if (seen1 & b1) return true;
    seen1 |= b1;
  }
  for (int k = 0; k < 9; ++k) {
    const uint32_t b2 = Bit(work_[Idx(x0 + k, y0 + 8 - k)]);
    if (seen2 & b2) return true;
    seen2 |= b2;
  }
  return false;
}

bool Engine::LineBlockConflict(int x, int y, int v) const {
  if (v < 1 || v > kMaxDigit || x < 1 || y < 1 || x > plan_.width || y > plan_.height) return false;
  const size_t b = static_cast<size_t>((y - 1) / 3) * blocks_x_ + (x - 1) / 3;
  for (int k = 0; k < block_grid_count_[b]; ++k) {
    const Cell o = plan_.grids[block_grids_[b * 9 + k]];
    for (int xx = o.x; xx < o.x + 9; ++xx)
      if (xx != x && work_[Idx(xx, y)] == v) return true;
    for (int yy = o.y; yy < o.y + 9; ++yy)
      if (yy != y && work_[Idx(x, yy)] == v) return true;
  }
  const Cell bl = BlockOf(x, y);
  for (int yy = bl.y; yy < bl.y + 3; ++yy)
    for (int xx = bl.x; xx < bl.x + 3; ++xx)
      if ((xx != x || yy != y) && work_[Idx(xx, yy)] == v) return true;
  return false;
}

bool Engine::GridsDuplicate(const int16_t* v) const {
  for (const Cell& o : plan_.grids) {
    for (int k = 0; k < 9; ++k) {
      uint32_t r = 0, c = 0;
      for (int m = 0; m < 9; ++m) {
        const uint32_t br = Bit(v[Idx(o.x + m, o.y + k)]);
        const uint32_t bc = Bit(v[Idx(o.x + k, o.y + m)]);
        if ((r & br) | (c & bc)) return true;
        r |= br;
        c |= bc;
      }
    }
    if (plan_.diagonal && DiagonalDuplicate(o.x, o.y)) return true;
  }
  return false;
}

bool Engine::BlocksDuplicate(const int16_t* v) const {
  // Every block of the field that holds a digit, inside a grid or not.
  for (int by = 1; by <= plan_.height; by += 3)
    for (int bx = 1; bx <= plan_.width; bx += 3) {
      uint32_t seen = 0;
      for (int y = by; y < by + 3 && y <= plan_.height; ++y)
        for (int x = bx; x < bx + 3 && x <= plan_.width; ++x) {
          const uint32_t b = Bit(v[Idx(x, y)]);
          if (seen & b) return true;
          seen |= b;
        }
    }
  return false;
}

bool Engine::AnyDuplicate() const {
  // Whichever unit repeats a digit, the TrialStep's answer is the same (the
  // top guess fails), so the units are tested whole instead of cell by cell.
  return GridsDuplicate(work_) || BlocksDuplicate(work_) || ExtraDuplicate();
}

bool Engine::ChooseNextCell(Cell* cell) const {
  // The scan for each wanted count 9, 8, ..., 0 in turn ends at the first
  // cell of the scan order with the highest count present, found here in one
  // pass.
  int best = -1;
  auto scan = [&](Cell o, int size) {
    for (int y = o.y; y < o.y + size; ++y)
      for (int x = o.x; x < o.x + size; ++x) {
        const size_t i = Idx(x, y);
        if (work_[i] != 0) continue;
        const int c = excluded_[i];
        if (c > best && c <= kMaxDigit) {
          best = c;
          *cell = {x, y};
          if (best == kMaxDigit) return true;
        }
      }
    return false;
  };
  for (const Cell& b : plan_.choose_blocks)
    if (scan(b, 3)) return true;
  for (const Cell& g : plan_.choose_grids)
    if (scan(g, 9)) return true;
  return best >= 0;
}

void Engine::TrialStep(fw::TrialSearch& s) {
  fw::GuessStack& stack = s.Stack();
  s.rejected = false;
  while (!s.rejected && stack.top >= 2) {
    const fw::Guess g = stack.Top();
    const size_t gi = Idx(g.x, g.y);
    work_[gi] = static_cast<int16_t>(g.d);
    if (LineBlockConflict(g.x, g.y, g.d)) {
      s.Conflict();
      continue;
    }
    // The flags start from nothing for every guess.
    ZeroFlags();
    // A diagonal duplicate met by the deduction only ends the pass; the guess
    // then fails here, once. (Moving the stack from inside the pass would go
    // on deducing from stale flags over the restored board and move the
    // stack a second time below, skipping a digit that was never tried.)
    stop_at_contradiction = true;
    Pass();
    StoreFlags();
    stop_at_contradiction = false;
    if (contradiction || work_[gi] != g.d) {
      s.Conflict();
      continue;
    }
    if (AnyDuplicate()) {
      s.Conflict();
      continue;
    }
    s.run_state = 2;
    const Filled f = CountFilled(slots_.work);
    TrialLine(s, f.covered + f.outside);
    if (f.outside == 0 && f.covered == plan_.expected_total) s.SolutionFound();
    return;
  }
}

// --------------------------------------------------------------- counting

Engine::Filled Engine::CountFilled(int plane) const {
  const int16_t* p = board_.Plane(plane);
  Filled f;
  for (int y = 1; y <= plan_.height; ++y)
    for (int x = 1; x <= plan_.width; ++x) {
      const size_t i = Idx(x, y);
      if (p[i] >= 1 && p[i] <= kMaxDigit) ++(covered_[i] ? f.covered : f.outside);
    }
  return f;
}

bool Engine::Complete(int plane) const {
  const Filled f = CountFilled(plane);
  return f.outside == 0 && f.covered == plan_.expected_total;
}

bool Engine::RulesHold(int plane, int given_plane) const {
  const int16_t* p = board_.Plane(plane);
  const int16_t* given = board_.Plane(given_plane);
  for (int y = 1; y <= plan_.height; ++y)
    for (int x = 1; x <= plan_.width; ++x) {
      const size_t i = Idx(x, y);
      const int v = p[i];
      if (covered_[i] ? (v < 1 || v > kMaxDigit) : v != 0) return false;
      if (given[i] != 0 && given[i] != v) return false;
    }
  for (const Cell& o : plan_.grids) {
    for (int k = 0; k < 9; ++k) {
      uint32_t r = 0, c = 0, b = 0;
      const Cell bo{o.x + (k / 3) * 3, o.y + (k % 3) * 3};
      for (int m = 0; m < 9; ++m) {
        r |= Bit(p[Idx(o.x + m, o.y + k)]);
        c |= Bit(p[Idx(o.x + k, o.y + m)]);
        b |= Bit(p[Idx(bo.x + m % 3, bo.y + m / 3)]);
      }
      if (r != 0x3FE || c != 0x3FE || b != 0x3FE) return false;
    }
    if (plan_.diagonal) {
      uint32_t d1 = 0, d2 = 0;
      for (int k = 0; k < 9; ++k) {
        d1 |= Bit(p[Idx(o.x + k, o.y + k)]);
        d2 |= Bit(p[Idx(o.x + k, o.y + 8 - k)]);
      }
      if (d1 != 0x3FE || d2 != 0x3FE) return false;
    }
  }
  return true;
}

}  // namespace overlap
