#include "deformed/solver.h"

namespace deformed {

namespace {

constexpr int kDigitsInName = 15;
constexpr int kBreakDigitsInName = 16;
// The files' first byte; it names no layout, as the program has only one.
constexpr char kLead = ' ';

// Every file of the program holds the start flags after its rows.
const overlap::GridFileFormat kFormat{nullptr, [](int) { return true; }};

}  // namespace

Solver::Solver() : GridSolver(kShape) {}

std::string Solver::PuzzleName() const {
  return std::string(kWorkFolder) + overlap::ReadingDigits(board, shape_, kRoles.given, kDigitsInName);
}

std::string Solver::BreakName(int elapsed) const {
  return "Break-" + std::string(kWorkFolder) + std::to_string(elapsed) + "-" +
         overlap::ReadingDigits(board, shape_, kRoles.start, kBreakDigitsInName) + ".txt";
}

fw::FileImage Solver::PuzzleImage() {
  return {PuzzleName() + (run != nullptr && run->ProvisionalFlag() == 1 ? "仮" : "") + ".txt",
          overlap::GridPuzzleBytes(board, shape_, kLead, rules_.diagonal, &rules_.free)};
}

fw::FileImage Solver::BreakImage(int elapsed) {
  const overlap::RunCounters counters{run->search.changed, run->search.solution_count, solution_limit, elapsed};
  return {BreakName(elapsed),
          overlap::GridBreakBytes(board, shape_, stack, kLead, rules_.diagonal, counters, &rules_.free)};
}

overlap::FileContents Solver::ParseFile(const std::string& bytes, const std::string& path, bool snapshot) const {
  return overlap::ParseGridFile(bytes, path, snapshot, shape_, stack, kFormat, 0);
}

}  // namespace deformed
