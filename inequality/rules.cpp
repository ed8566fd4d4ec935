// Deduction, propagation of the marks and the trial step of the inequality
// puzzles. All work is on the WorkPlane and the flag slots 1..n of the board.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "inequality/model.h"

namespace ineq {

namespace {

enum class Allowed { kBelow, kAbove, kBar };

// One propagation pass: from every filled source cell towards one neighbour,
// through the mark between them.
struct Pass {
  int dx, dy;        // target = source + (dx, dy)
  bool horizontal;   // mark array: hsign or vsign
  int mx, my;        // mark cell = source + (mx, my)
  int code;          // the mark code this pass acts on
  Allowed allowed;   // digits the target may hold, relative to the source
  int16_t marker;    // written into the target's flag slots for this pass
};

constexpr Pass kPlainPasses[] = {
    {-1, 0, true, -1, 0, 1, Allowed::kBelow, 5},  {-1, 0, true, -1, 0, 2, Allowed::kAbove, 6},
    {1, 0, true, 0, 0, 1, Allowed::kAbove, 7},    {1, 0, true, 0, 0, 2, Allowed::kBelow, 8},
    {0, -1, false, 0, -1, 1, Allowed::kBelow, 15}, {0, -1, false, 0, -1, 2, Allowed::kAbove, 16},
    {0, 1, false, 0, 0, 1, Allowed::kAbove, 17},  {0, 1, false, 0, 0, 2, Allowed::kBelow, 18},
};

constexpr Pass kLinkedPasses[] = {
    {-1, 0, true, -1, 0, 1, Allowed::kBar, 4},     {-1, 0, true, -1, 0, 2, Allowed::kBelow, 5},
    {-1, 0, true, -1, 0, 3, Allowed::kAbove, 6},   {1, 0, true, 0, 0, 1, Allowed::kBar, 7},
    {1, 0, true, 0, 0, 2, Allowed::kAbove, 8},     {1, 0, true, 0, 0, 3, Allowed::kBelow, 9},
    {0, -1, false, 0, -1, 1, Allowed::kBar, 14},   {0, -1, false, 0, -1, 2, Allowed::kBelow, 15},
    {0, -1, false, 0, -1, 3, Allowed::kAbove, 16}, {0, 1, false, 0, 0, 1, Allowed::kBar, 17},
    {0, 1, false, 0, 0, 2, Allowed::kAbove, 18},   {0, 1, false, 0, 0, 3, Allowed::kBelow, 19},
};

// Whether digits a (left or upper) and b (right or lower) keep a relation.
bool Holds(Relation r, int a, int b) {
  switch (r) {
    case Relation::kLess: return a < b;
    case Relation::kGreater: return a > b;
    case Relation::kBar: return std::abs(a - b) == 1;
    case Relation::kNone: return true;
  }
  return true;
}

}  // namespace

void Model::BasicDeduction() {
  board.MarkRowColumnFlags(kRoles.work, n);
  int filled = 0;
  if (board.FillSingles(kRoles.work, n, &filled)) run->search.changed = 2;
}

void Model::FirstDeduction() {
  fw::TrialSearch& s = run->search;
  s.changed = 2;
  while (s.changed == 2) {
    s.changed = 0;
    BasicDeduction();
  }
}

void Model::CollectMarks() {
  mark_count_ = 0;
  for (int y = 1; y <= n; ++y)
    for (int x = 1; x <= n; ++x) {
      // Marks stored past the last column or row have no cell on their far
      // side and take no part.
      if (x < n && hsign[x][y] != 0) mark_list_[mark_count_++] = {x, y, true, hsign[x][y]};
      if (y < n && vsign[x][y] != 0) mark_list_[mark_count_++] = {x, y, false, vsign[x][y]};
    }
}

void Model::Propagate(int pass_index) {
  // Marks the digits the mark allows in each empty target, takes away every
  // digit of the target's row and column, and places a digit where exactly
  // one is left. The row and column digits are read as bit sets rather than
  // written into the flag slots: those are rebuilt before anything reads
  // them again.
  const Pass& p = kind == Kind::kPlain ? kPlainPasses[pass_index] : kLinkedPasses[pass_index];
  const int work = kRoles.work;
  int tx_of[2 * 81], ty_of[2 * 81];
  unsigned allowed_of[2 * 81];
  int marked = 0;
  for (int i = 0; i < mark_count_; ++i) {
    const MarkAt& mk = mark_list_[i];
    if (mk.horizontal != p.horizontal || mk.code != p.code) continue;
    // The source is the cell on the other side of the mark from the target.
    const int x = mk.x - p.mx, y = mk.y - p.my;
    const int tx = x + p.dx, ty = y + p.dy;
    const int u = board(x, y, work);
    if (u == 0 || board(tx, ty, work) != 0) continue;
    unsigned allowed = 0;
    switch (p.allowed) {
      case Allowed::kBelow:
        for (int d = 1; d < u && d <= n; ++d) allowed |= 1u << d;
        break;
      case Allowed::kAbove:
        for (int d = u + 1; d <= n; ++d) allowed |= 1u << d;
        break;
      case Allowed::kBar:
        if (u - 1 >= 1 && u - 1 <= n) allowed |= 1u << (u - 1);
        if (u + 1 <= n) allowed |= 1u << (u + 1);
        break;
    }
    tx_of[marked] = tx;
    ty_of[marked] = ty;
    allowed_of[marked] = allowed;
    ++marked;
  }
  if (marked == 0) return;
  // The digits of each row and column were taken before this pass placed
  // anything: placements of one pass do not see each other.
  int placed_x[2 * 81], placed_y[2 * 81], placed_d[2 * 81];
  int placed = 0;
  for (int i = 0; i < marked; ++i) {
    const unsigned left = allowed_of[i] & ~(row_[ty_of[i]] | col_[tx_of[i]]);
    if (left != 0 && (left & (left - 1)) == 0) {
      placed_x[placed] = tx_of[i];
      placed_y[placed] = ty_of[i];
      placed_d[placed] = __builtin_ctz(left);
      ++placed;
    }
  }
  for (int i = 0; i < placed; ++i) {
    board(placed_x[i], placed_y[i], work) = static_cast<int16_t>(placed_d[i]);
    row_[placed_y[i]] |= 1u << placed_d[i];
    col_[placed_x[i]] |= 1u << placed_d[i];
    run->search.changed = 2;
  }
}

void Model::TakeLines() {
  for (int k = 0; k <= 9; ++k) row_[k] = col_[k] = 0;
  for (int y = 1; y <= n; ++y)
    for (int x = 1; x <= n; ++x) {
      const int v = Work(x, y);
      if (v >= 1 && v <= 9) {
        row_[y] |= 1u << v;
        col_[x] |= 1u << v;
      }
    }
}

int Model::FillLineSingles(bool* dead) {
  // Every empty cell left with one digit that its row and column do not
  // hold takes it; the lines are those before the pass, as with flags built
  // once and read by the whole pass.
  const unsigned all = ((1u << (n + 1)) - 1) & ~1u;
  int filled = 0;
  *dead = false;
  int fx[81], fy[81], fd[81], fills = 0;
  for (int y = 1; y <= n; ++y)
    for (int x = 1; x <= n; ++x) {
      if (Work(x, y) != 0) {
        ++filled;
        continue;
      }
      const unsigned open = all & ~(row_[y] | col_[x]);
      if (open == 0) {
        *dead = true;
      } else if ((open & (open - 1)) == 0) {
        fx[fills] = x;
        fy[fills] = y;
        fd[fills] = __builtin_ctz(open);
        ++fills;
        ++filled;
      }
    }
  for (int i = 0; i < fills; ++i) board(fx[i], fy[i], kRoles.work) = static_cast<int16_t>(fd[i]);
  if (fills > 0) run->search.changed = 2;
  return filled;
}

void Model::SignPropagation() {
  CollectMarks();
  TakeLines();
  const int passes = kind == Kind::kPlain ? 8 : 12;
  for (int p = 0; p < passes; ++p) Propagate(p);
}

bool Model::RowColumnConflict(int x0, int y0, int d) const {
  for (int k = 1; k <= n; ++k)
    if ((k != x0 && Work(k, y0) == d) || (k != y0 && Work(x0, k) == d)) return true;
  return false;
}

bool Model::SignConflict() const {
  // Equal neighbours are left to the duplicate test.
  for (int y = 1; y <= n; ++y)
    for (int x = 1; x <= n; ++x) {
      const int v = Work(x, y);
      if (v == 0) continue;
      if (x < n) {
        const int r = Work(x + 1, y);
        const Relation rel = marks.Of(hsign[x][y]);
        if (r != 0 && r != v && !Holds(rel, v, r)) return true;
      }
      if (y < n) {
        const int b = Work(x, y + 1);
        const Relation rel = marks.Of(vsign[x][y]);
        if (b != 0 && b != v && !Holds(rel, v, b)) return true;
      }
    }
  return false;
}

bool Model::MarkConflict() const {
  // Unmarked neighbours must not be consecutive (nor equal); a bar needs
  // consecutive digits; "<" and ">" as in SignConflict.
  for (int y = 1; y <= n; ++y)
    for (int x = 1; x <= n; ++x) {
      const int v = Work(x, y);
      if (v == 0) continue;
      for (int dir = 0; dir < 2; ++dir) {
        const int tx = x + (dir == 0), ty = y + (dir == 1);
        if (tx > n || ty > n) continue;
        const int w = Work(tx, ty);
        if (w == 0) continue;
        const int code = dir == 0 ? hsign[x][y] : vsign[x][y];
        const Relation rel = marks.Of(code);
        if (code == 0) {
          if (std::abs(v - w) <= 1) return true;
        } else if (rel == Relation::kBar) {
          if (std::abs(v - w) != 1) return true;
        } else if (v != w && !Holds(rel, v, w)) {
          return true;
        }
      }
    }
  return false;
}

bool Model::DuplicateConflict() const {
  for (int k = 1; k <= n; ++k) {
    unsigned row = 0, col = 0;
    for (int i = 1; i <= n; ++i) {
      const int r = Work(i, k), c = Work(k, i);
      if (r != 0) {
        if (row & (1u << r)) return true;
        row |= 1u << r;
      }
      if (c != 0) {
        if (col & (1u << c)) return true;
        col |= 1u << c;
      }
    }
  }
  return false;
}

bool Model::BoxConflictAt(int x0, int y0, int d) const {
  const int bx = (x0 - 1) / 3 * 3, by = (y0 - 1) / 3 * 3;
  for (int y = by + 1; y <= by + 3; ++y)
    for (int x = bx + 1; x <= bx + 3; ++x)
      if ((x != x0 || y != y0) && Work(x, y) == d) return true;
  return false;
}

bool Model::BoxConflict() const {
  for (int b = 0; b < 9; ++b) {
    unsigned seen = 0;
    for (int i = 0; i < 9; ++i) {
      const int v = Work(b % 3 * 3 + i % 3 + 1, b / 3 * 3 + i / 3 + 1);
      if (v == 0) continue;
      if (seen & (1u << v)) return true;
      seen |= 1u << v;
    }
  }
  return false;
}

void Model::Solution(fw::TrialSearch& s) { s.SolutionFound(); }

void Model::TrialStep(fw::TrialSearch& s) {
  s.rejected = false;
  CollectMarks();
  while (s.Stack().top >= 2 && !s.rejected) {
    const fw::Guess g = s.Stack().Top();
    board(g.x, g.y, kRoles.work) = static_cast<int16_t>(g.d);
    if (kind == Kind::kLinked && RowColumnConflict(g.x, g.y, g.d)) {
      s.Conflict();
      continue;
    }
    TakeLines();
    for (int p = 0; p < (kind == Kind::kPlain ? 8 : 12); ++p) Propagate(p);
    if (BoxRule() && BoxConflictAt(g.x, g.y, g.d)) {
      s.Conflict();
      continue;
    }
    // Row and column singles. The flag slots are not written here: they are
    // scratch that nothing reads between trial steps, and bit sets of the
    // lines give the same candidates.
    bool dead = false;
    const int filled = FillLineSingles(&dead);
    const bool conflict =
        RowColumnConflict(g.x, g.y, g.d) ||
        // An empty cell whose row and column hold every digit can never be
        // filled: the guess is wrong however the search goes on. Cutting it
        // here drops only branches without a solution, so the solutions and
        // their order stay as they were.
        dead ||
        (kind == Kind::kPlain ? SignConflict() : MarkConflict()) || DuplicateConflict() ||
        // Values placed by propagation and singles can repeat a digit in a
        // box as well as the guess can.
        (BoxRule() && BoxConflict());
    if (conflict) {
      s.Conflict();
      continue;
    }
    s.run_state = 2;
    if (filled == n * n) Solution(s);
    return;
  }
}

void Model::PushNext(fw::TrialSearch& s) {
  for (int y = 1; y <= n; ++y)
    for (int x = 1; x <= n; ++x)
      if (Work(x, y) == 0) {
        s.PushCell(x, y);
        return;
      }
}

bool Model::BuildCandidates(fw::CandidateSearch& c) {
  // Cells in row order: the order in which equally constrained cells are
  // guessed.
  for (int y = 1; y <= n; ++y)
    for (int x = 1; x <= n; ++x) c.AddCell(x, y);
  std::vector<int> line(n);
  for (int k = 1; k <= n; ++k) {
    for (int i = 1; i <= n; ++i) line[i - 1] = c.CellAt(i, k);
    c.AddUnit(line);
    for (int i = 1; i <= n; ++i) line[i - 1] = c.CellAt(k, i);
    c.AddUnit(line);
  }
  if (BoxRule()) {
    std::vector<int> box(9);
    for (int b = 0; b < 9; ++b) {
      for (int i = 0; i < 9; ++i) box[i] = c.CellAt(b % 3 * 3 + i % 3 + 1, b / 3 * 3 + i / 3 + 1);
      c.AddUnit(box);
    }
  }
  // One relation per kind of mark; neighbours without a mark are only
  // related in the linked program (never consecutive).
  int relation_of[4];
  for (int code = 0; code < marks.codes; ++code) {
    const Relation r = marks.Of(code);
    if (code == 0 && kind == Kind::kPlain) {
      relation_of[code] = -1;
      continue;
    }
    relation_of[code] = c.AddRelation([r, code](int a, int b) {
      return code == 0 ? std::abs(a - b) > 1 : Holds(r, a, b);
    });
  }
  auto pair = [&](int x, int y, int tx, int ty, int code) {
    if (code < 0 || code >= marks.codes || relation_of[code] < 0) return;
    c.AddPair(c.CellAt(x, y), c.CellAt(tx, ty), relation_of[code]);
  };
  for (int y = 1; y <= n; ++y)
    for (int x = 1; x <= n; ++x) {
      if (x < n) pair(x, y, x + 1, y, hsign[x][y]);
      if (y < n) pair(x, y, x, y + 1, vsign[x][y]);
    }
  // In the linked program every neighbour is related, so a cell's open
  // neighbours tell how much deciding it prunes; ties keep the row order.
  if (kind == Kind::kLinked) c.SetCellChoice(fw::CellChoice::kFewestPerRelatedCell);
  return true;
}

bool Model::CheckBoard(int plane) const {
  auto at = [&](int x, int y) { return static_cast<int>(board(x, y, plane)); };
  for (int y = 1; y <= n; ++y)
    for (int x = 1; x <= n; ++x) {
      const int v = at(x, y);
      if (v < 1 || v > n) return false;
      const int given = board(x, y, kRoles.given);
      if (given != 0 && given != v) return false;
      for (int k = x + 1; k <= n; ++k)
        if (at(k, y) == v) return false;
      for (int k = y + 1; k <= n; ++k)
        if (at(x, k) == v) return false;
      if (x < n) {
        const int code = hsign[x][y];
        if (!Holds(marks.Of(code), v, at(x + 1, y))) return false;
        if (kind == Kind::kLinked && code == 0 && std::abs(v - at(x + 1, y)) == 1) return false;
      }
      if (y < n) {
        const int code = vsign[x][y];
        if (!Holds(marks.Of(code), v, at(x, y + 1))) return false;
        if (kind == Kind::kLinked && code == 0 && std::abs(v - at(x, y + 1)) == 1) return false;
      }
    }
  if (BoxRule())
    for (int b = 0; b < 9; ++b) {
      unsigned seen = 0;
      for (int i = 0; i < 9; ++i) {
        const int v = at(b % 3 * 3 + i % 3 + 1, b / 3 * 3 + i / 3 + 1);
        if (seen & (1u << v)) return false;
        seen |= 1u << v;
      }
    }
  return true;
}

}  // namespace ineq
