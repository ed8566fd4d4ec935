/*
 * Names, writes and parses overlap_solver's puzzle and break files, leaving the byte layouts to
 * the family's shared grid functions. A preset's name is its label plus the givens of two rows of
 * its name grid; the free layout uses reading digits instead. The starts are written only for the
 * free layout.
 */
#include "overlap/solver.h"

namespace overlap {

namespace {

// Counts of given digits that ReadingDigits puts into a free layout's name and into a break file's
// name.
constexpr int kFreeDigitsInName = 15;
constexpr int kBreakDigitsInName = 16;

// Given digits of `row` from column x0 on, `count` cells.
std::string RowDigits(const fw::CellBoard& b, int row, int x0, int count) {
  std::string s;
  for (int x = x0; x < x0 + count; ++x) {
    // Only digits 1..9 count and empty cells are skipped, so a row with givens 5, 0, 3 gives "53".
    const int v = b(x, row, kRoles.given);
    if (v >= 1 && v <= 9) s += static_cast<char>('0' + v);
  }
  return s;
}

const GridFileFormat kFormat{LayoutOfLetter, [](int layout) { return layout == kFreeLayout; }};

}  // namespace

Solver::Solver() : GridSolver(kOverlapShape) { SyncRules(); }

std::string Solver::PuzzleName() const {
  const LayoutInfo& info = Layout(rules_.layout);
  std::string name = info.label;
  if (rules_.layout == kFreeLayout) return name + ReadingDigits(board, shape_, kRoles.given, kFreeDigitsInName);
  // Layout 0 with name grid (1, 1) gives "(0)５重Ｘ", the givens of row 1, "+", the givens of row 2,
  // "+".
  name += RowDigits(board, info.name_grid.y, info.name_grid.x, 9) + "+";
  name += RowDigits(board, info.name_grid.y + 1, info.name_grid.x, 9) + "+";
  return name;
}

std::string Solver::BreakName(int elapsed) const {
  return "Break-" + std::to_string(elapsed) + "-" + ReadingDigits(board, shape_, kRoles.given, kBreakDigitsInName) +
         ".txt";
}

fw::FileImage Solver::PuzzleImage() {
  const FreeLayout* starts = rules_.layout == kFreeLayout ? &rules_.free : nullptr;
  // "仮" is added only while a run exists and its provisional flag is 1.
  return {PuzzleName() + (run != nullptr && run->ProvisionalFlag() == 1 ? "仮" : "") + ".txt",
          GridPuzzleBytes(board, shape_, Layout(rules_.layout).letter, rules_.diagonal, starts)};
}

fw::FileImage Solver::BreakImage(int elapsed) {
  const FreeLayout* starts = rules_.layout == kFreeLayout ? &rules_.free : nullptr;
  const RunCounters counters{run->search.changed, run->search.solution_count, solution_limit, elapsed};
  return {BreakName(elapsed),
          GridBreakBytes(board, shape_, stack, Layout(rules_.layout).letter, rules_.diagonal, counters, starts)};
}

FileContents Solver::ParseFile(const std::string& bytes, const std::string& path, bool snapshot) const {
  return ParseGridFile(bytes, path, snapshot, shape_, stack, kFormat, model.layout);
}

}  // namespace overlap
