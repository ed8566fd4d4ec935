// The trial step of the cage program and its checks. Everything here runs
// on the worker for every guess: fixed storage only.
#include <vector>

#include "cage/cage_model.h"

namespace cage {

void CageModel::PushByFillOrder(fw::TrialSearch& s) {
  int x = 0, y = 0;
  if (ChooseCell(board, Order(), &x, &y)) s.PushCell(x, y);
}

// Takes each filled cell's value off its cage: afterwards the figures hold
// every cage's empty-cell count and missing sum.
bool CageModel::SubtractPlaced() {
  const int16_t* work = board.Plane(kWorkPlane);
  for (const int i : kCellTables.board) {
    const int w = work[i];
    const int c = rules_.CageOf(i);
    if (w == 0 || c == 0) continue;  // a cell of no cage counts for no cage
    fig.sum[c] -= w;
    fig.size[c] -= 1;
    if (fig.sum[c] < 0 || fig.size[c] < 0) return false;
  }
  return true;
}

// Another cell of the guess's row, column or box holds its digit.
bool CageModel::LinesAndBoxesHold(int x, int y, int v) const {
  const int16_t* work = board.Plane(kWorkPlane);
  for (int k = 1; k <= 9; ++k) {
    if (k != x && work[CellIndex(k, y)] == v) return true;
    if (k != y && work[CellIndex(x, k)] == v) return true;
  }
  const int bx = (x - 1) / 3 * 3 + 1, by = (y - 1) / 3 * 3 + 1;
  for (int cy = by; cy < by + 3; ++cy)
    for (int cx = bx; cx < bx + 3; ++cx)
      if ((cx != x || cy != y) && work[CellIndex(cx, cy)] == v) return true;
  return false;
}

// The board after the rules: no digit twice in a row, a column or a box
// (boxes too: the singles of one pass can fill two cells of a box with one
// digit), and the cages against their entered figures: no digit twice, a
// last empty cell that can take the missing value, a full cage that adds up.
bool CageModel::BoardHolds() const {
  const CellTables& t = kCellTables;
  const int16_t* work = board.Plane(kWorkPlane);
  DigitMask row[10] = {}, col[10] = {}, box[9] = {};
  int32_t placed_sum[kCageIndexes] = {};
  int32_t placed_count[kCageIndexes] = {};
  int empty_cell[kCageIndexes] = {};
  DigitMask seen[kCageIndexes] = {};
  for (const int i : t.board) {
    const int v = work[i];
    const int c = rules_.CageOf(i);
    if (v == 0) {
      empty_cell[c] = i;
      continue;
    }
    const DigitMask bit = DigitBit(v);
    if ((row[t.row[i]] | col[t.col[i]] | box[t.box[i]]) & bit) return false;
    row[t.row[i]] |= bit;
    col[t.col[i]] |= bit;
    box[t.box[i]] |= bit;
    if (c == 0) continue;
    if (seen[c] & bit) return false;
    seen[c] |= bit;
    placed_sum[c] += v;
    ++placed_count[c];
  }
  for (int c = 1; c < kCageIndexes; ++c) {
    if (placed_count[c] + 1 == fig.saved_size[c]) {
      const int m = fig.saved_sum[c] - placed_sum[c];
      if (m < 1 || m > 9) return false;
      if (empty_cell[c] != 0 && (rules_.flags[empty_cell[c]] & DigitBit(m))) return false;
    }
    if (placed_count[c] == fig.saved_size[c] && fig.saved_sum[c] != 0 && fig.saved_size[c] != 0 &&
        placed_sum[c] != fig.saved_sum[c])
      return false;
  }
  return true;
}

void CageModel::TrialStep(fw::TrialSearch& s) {
  if (!rules_.Prepared()) rules_.Prepare();
  fw::GuessStack& st = s.Stack();
  int16_t* work = board.Plane(kWorkPlane);
  bool flags_built = false;
  s.rejected = false;
  while (st.top >= 2 && !s.rejected) {
    const fw::Guess g = st.Top();
    work[CellIndex(g.x, g.y)] = static_cast<int16_t>(g.d);
    for (int c = 1; c < kCageIndexes; ++c) {
      fig.size[c] = fig.saved_size[c];
      fig.sum[c] = fig.saved_sum[c];
    }
    // A digit the first deduction had excluded here: no rule needs to run.
    if (board(g.x, g.y, kSavedFlagPlane + g.d - 1) == 1 || !SubtractPlaced() ||
        LinesAndBoxesHold(g.x, g.y, g.d)) {
      s.Conflict();
      continue;
    }
    rules_.ClearFlags();
    rules_.OwnCageRule();
    rules_.RegionRule();
    rules_.CageLineRule();
    rules_.MarkUnitFlags();
    if (rules_.BoxHiddenSingles()) s.changed = 2;
    rules_.BoxLockedCandidates();
    int filled = 0;
    if (rules_.FillSingles(&filled)) s.changed = 2;
    flags_built = true;
    if (!BoardHolds()) {
      s.Conflict();
      continue;
    }
    s.run_state = 2;
    if (filled == kCells) s.SolutionFound();
    break;
  }
  flags_pending_ |= flags_built;
}

void CageModel::StoreFlagsIfChanged() {
  if (!flags_pending_) return;
  rules_.StoreFlags();
  flags_pending_ = false;
}

bool CageModel::BuildCandidates(fw::CandidateSearch& c) {
  // Cells in the fill order's direction: equally constrained cells are
  // taken in that order. The orders driven by the first deduction's counts
  // read the board row by row.
  auto add = [&](int x, int y) { c.AddCell(x, y); };
  switch (Order()) {
    case FillOrder::kBottomRight:
      for (int y = 9; y >= 1; --y)
        for (int x = 9; x >= 1; --x) add(x, y);
      break;
    case FillOrder::kTopRight:
      for (int x = 9; x >= 1; --x)
        for (int y = 1; y <= 9; ++y) add(x, y);
      break;
    case FillOrder::kBottomLeft:
      for (int x = 1; x <= 9; ++x)
        for (int y = 9; y >= 1; --y) add(x, y);
      break;
    default:
      for (int y = 1; y <= 9; ++y)
        for (int x = 1; x <= 9; ++x) add(x, y);
  }
  std::vector<int> unit(9);
  for (int k = 1; k <= 9; ++k) {
    for (int i = 1; i <= 9; ++i) unit[i - 1] = c.CellAt(i, k);
    c.AddUnit(unit);
    for (int i = 1; i <= 9; ++i) unit[i - 1] = c.CellAt(k, i);
    c.AddUnit(unit);
    for (int i = 0; i < 9; ++i) unit[i] = c.CellAt((k - 1) % 3 * 3 + i % 3 + 1, (k - 1) / 3 * 3 + i / 3 + 1);
    c.AddUnit(unit);
  }
  // Each cage: distinct digits adding up to the sum as entered. Uncaged
  // cells keep only the rows, columns and boxes.
  std::vector<int> cells;
  for (int cg = 1; cg < kCageIndexes; ++cg) {
    cells.clear();
    for (int y = 1; y <= 9; ++y)
      for (int x = 1; x <= 9; ++x)
        if (board(x, y, kCagePlane) == cg) cells.push_back(c.CellAt(x, y));
    if (!cells.empty()) c.AddSum(cells, fig.saved_sum[cg]);
  }
  return true;
}

bool CageModel::CheckBoard(int plane) const {
  int32_t sum[kCageIndexes] = {};
  bool has_cells[kCageIndexes] = {};
  DigitMask row[10] = {}, col[10] = {}, box[9] = {}, cage[kCageIndexes] = {};
  for (int y = 1; y <= 9; ++y)
    for (int x = 1; x <= 9; ++x) {
      const int v = board(x, y, plane);
      if (v < 1 || v > 9) return false;
      const int given = board(x, y, kGivenPlane);
      if (given != 0 && given != v) return false;
      const DigitMask bit = DigitBit(v);
      const int b = BoxOf(x, y);
      if ((row[y] | col[x] | box[b]) & bit) return false;
      row[y] |= bit;
      col[x] |= bit;
      box[b] |= bit;
      const int c = board(x, y, kCagePlane);
      if (c < 1 || c >= kCageIndexes) continue;  // no cage: rows, columns and boxes only
      if (cage[c] & bit) return false;
      cage[c] |= bit;
      sum[c] += v;
      has_cells[c] = true;
    }
  for (int c = 1; c < kCageIndexes; ++c)
    if (has_cells[c] && sum[c] != fig.saved_sum[c]) return false;
  return true;
}

}  // namespace cage
