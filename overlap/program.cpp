#include "overlap/program.h"

#include "overlap/files.h"

namespace overlap {

Program::Program(const std::filesystem::path& root, std::unique_ptr<fw::Clock> c)
    : GridProgram(root, std::make_unique<Solver>(), std::move(c)), solver(static_cast<Solver&>(GetSolver())) {
  solver.model.same_name_avoid = ReadSettings(folder);
  solver.SyncRules();
}

void Program::WriteSettings() { overlap::WriteSettings(folder, solver.model.same_name_avoid); }

bool Program::SelectLayout(int layout) {
  if (run.Running() || layout < 0 || layout >= kLayoutCount) return false;
  // The layout, the diagonal switch and the free grids are kept in the
  // puzzle's file: changing any of them edits the puzzle, as a digit does.
  if (layout != solver.model.layout) run.edited_flag = 1;
  solver.model.layout = layout;
  if (layout == kFreeLayout) solver.model.frame_mode = true;
  return true;
}

bool Program::ShiftLeft() {
  if (run.Running()) return false;
  fw::CellBoard& b = solver.board;
  if (solver.model.layout == 0) {
    // The right-hand grids' givens move onto the left-hand grids.
    for (int y : {1, 13})
      for (int yy = y; yy < y + 9; ++yy)
        for (int x = 13; x <= 21; ++x) {
          const int16_t v = b(x, yy, kRoles.given);
          b(x - 12, yy, kRoles.work) = v;
          b(x - 12, yy, kRoles.given) = v;
        }
    auto clear = [&](int x0, int x1, int y0, int y1) {
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) b(x, y, kRoles.work) = b(x, y, kRoles.given) = 0;
    };
    clear(13, 21, 1, 9);
    clear(13, 21, 13, 21);
    clear(7, 15, 10, 12);
    clear(10, 12, 7, 15);
    run.edited_flag = 1;  // the givens moved
  }
  b.ClearPlanes(kRoles.solution);
  return true;
}

fw::ProgramInfo Info() {
  fw::ProgramInfo info;
  info.name = "overlap_solver";
  info.caption = kCaption;
  info.has_limit = true;
  info.make = [](const std::filesystem::path& root) { return std::make_unique<Program>(root); };
  return info;
}

}  // namespace overlap
