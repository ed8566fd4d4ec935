#include "deformed/program.h"

#include "framework/files.h"

namespace deformed {

Program::Program(const std::filesystem::path& root, std::unique_ptr<fw::Clock> c)
    : GridProgram(root, std::make_unique<Solver>(), std::move(c)), solver(static_cast<Solver&>(GetSolver())) {
  solver.model.frame_mode = true;
  run.SetCurrentPath(NoFilePath(7));
}

bool Program::Analyse() {
  if (!GridProgram::Analyse()) return false;
  solver.model.frame_mode = false;
  return true;
}

bool Program::MiniAnalysis(const std::function<void()>& redraw) {
  if (!GridProgram::MiniAnalysis(redraw)) return false;
  solver.model.frame_mode = false;
  return true;
}

bool Program::ResetField() {
  if (run.Running()) return false;
  run.search.solution_count = 0;
  solver.stack.Clear();
  // Names no file and holds no snapshot mark; the verdict of a later run
  // renames nothing the board no longer shows.
  run.SetCurrentPath(NoFilePath(8));
  solver.last_saved.clear();
  solver.board.ClearPlanes(kRoles.given);
  solver.model.free.Clear();
  solver.model.frame_mode = true;
  solver.SyncRules();
  return true;
}

bool Program::Shift(ShiftMove m) {
  if (run.Running()) return false;
  fw::CellBoard& b = solver.board;
  // The destination lies up and left of its source, so reading in ascending
  // order takes every source before it is overwritten.
  for (int y = 1 + m.up; y <= kField; ++y)
    for (int x = 1 + m.left; x <= kField; ++x) {
      const int16_t v = b(x, y, kRoles.given);
      b(x - m.left, y - m.up, kRoles.work) = v;
      b(x - m.left, y - m.up, kRoles.given) = v;
    }
  auto clear = [&](int x0, int y0) {
    for (int y = y0; y <= kField; ++y)
      for (int x = x0; x <= kField; ++x) b(x, y, kRoles.work) = b(x, y, kRoles.given) = 0;
  };
  if (m.up > 0) clear(1, kField - m.up + 1);
  if (m.left > 0) clear(kField - m.left + 1, 1);
  // The grids stay where they are: a given that lands outside every grid
  // could never be part of a solution, and goes.
  const overlap::FreeLayout& free = solver.model.free;
  for (int by = 1; by <= kBlocks; ++by)
    for (int bx = 1; bx <= kBlocks; ++bx) {
      if (free.Coverage(bx, by) != 0) continue;
      for (int y = 3 * by - 2; y <= 3 * by; ++y)
        for (int x = 3 * bx - 2; x <= 3 * bx; ++x)
          for (int s = 1; s <= kRoles.given; ++s) b(x, y, s) = 0;
    }
  b.ClearPlanes(kRoles.solution);
  // The moved puzzle is a new one: no earlier search, solution or snapshot
  // describes it. It is saved under its own name when analysed, and a run
  // never resumes a snapshot's stack on it.
  solver.stack.Clear();
  run.search.solution_count = 0;
  run.edited_flag = 1;
  if (fw::IsSnapshotPath(run.CurrentPath())) run.SetCurrentPath(NoFilePath(8));
  // The clock starts again from the elapsed time shown; the next 200-second
  // snapshot falls due as it would have.
  run.Loaded(run.ElapsedOffset());
  solver.model.frame_mode = false;
  return true;
}

fw::ProgramInfo Info() {
  fw::ProgramInfo info;
  info.name = "shifted_overlap_solver";
  info.caption = kCaption;
  info.has_limit = true;
  info.make = [](const std::filesystem::path& root) { return std::make_unique<Program>(root); };
  return info;
}

}  // namespace deformed
