/*
 * GridProgram ties a GridSolver to its clock, work folder and AnalysisRun, and gives the window's
 * commands. Each command refuses (returns false, or throws for Load) while the run is active,
 * because the worker owns the board until the run ends. Settings are written before loads, runs,
 * saves and mini-analyses, and after stops. Edits to the puzzle set run.edited_flag to 1, and Save
 * clears it.
 */
#include "overlap/family/grid_program.h"

#include "framework/text_io.h"
#include "overlap/engine/mini_analysis.h"

namespace overlap {

// Members initialise in declaration order: grid_solver_ comes first, so folder can read its shape
// and run can take its board and stack. The clock is built before run keeps *clock.
GridProgram::GridProgram(const std::filesystem::path& root, std::unique_ptr<GridSolver> solver,
                         std::unique_ptr<fw::Clock> c)
    : grid_solver_(std::move(solver)),
      clock(c ? std::move(c) : std::make_unique<fw::SystemClock>()),
      folder(root, grid_solver_->Shape().work_folder),
      run(*grid_solver_, grid_solver_->board, grid_solver_->Roles(), grid_solver_->stack, folder, *clock) {}

// The error goes to the solver's error texts instead of being thrown, so a failed settings write
// cannot keep a run from starting or a stop from finishing.
void GridProgram::WriteSettingsReported() {
  try {
    WriteSettings();
  } catch (const fw::FileError& e) {
    grid_solver_->ReportError(e.what());
  }
}

void GridProgram::Load(const std::string& path) {
  GridSolver& s = *grid_solver_;
  // This check comes before the settings write, so a load during a run changes nothing at all.
  if (run.Running()) throw fw::FileError(path, 0, 0, "解析中は読み込めません");
  WriteSettings();
  const bool snapshot = fw::IsSnapshotPath(path);
  // The read is capped at the shape's largest snapshot or puzzle size. ParseFile throws on a bad
  // file before Apply touches the board.
  const FileContents f =
      s.ParseFile(fw::ReadFile(path, snapshot ? s.MaxSnapshotBytes() : s.MaxPuzzleBytes()), path, snapshot);
  s.Apply(f, path);
}

bool GridProgram::Analyse() {
  if (run.Running()) return false;
  WriteSettingsReported();
  run.Start();
  return true;
}

void GridProgram::Stop() {
  run.Stop();
  WriteSettingsReported();
}

bool GridProgram::Save() {
  if (run.Running()) return false;
  grid_solver_->stack.Clear();
  grid_solver_->SyncRules();
  run.SavePuzzle();  // named with "仮" while the ProvisionalFlag is set (after a run or "表示")
  run.edited_flag = 0;
  WriteSettings();
  return true;
}

bool GridProgram::MiniAnalysis(const std::function<void()>& redraw) {
  if (run.Running()) return false;
  WriteSettings();
  // The plan is rebuilt from the model, so the mini analysis uses the layout and switches as they
  // are now set.
  grid_solver_->SyncRules();
  return overlap::MiniAnalysis(run, grid_solver_->GetEngine(), redraw);
}

bool GridProgram::SetGiven(int x, int y, int digit) {
  const FieldShape& shape = grid_solver_->Shape();
  // Coordinates are 1-based. A digit of 0 writes an empty given.
  if (run.Running() || x < 1 || x > shape.width || y < 1 || y > shape.height || digit < 0 || digit > 9)
    return false;
  grid_solver_->board(x, y, shape.roles.given) = static_cast<int16_t>(digit);
  run.edited_flag = 1;
  return true;
}

bool GridProgram::SetDiagonal(bool on) {
  if (run.Running()) return false;
  // The diagonal switch and the free grids are kept in the puzzle's file:
  // changing either edits the puzzle, as a digit does.
  Model& m = grid_solver_->model;
  // Only a real change marks the puzzle as edited.
  if (on != m.diagonal) run.edited_flag = 1;
  m.diagonal = on;
  return true;
}

bool GridProgram::ToggleGridStart(int i, int j) {
  Model& m = grid_solver_->model;
  // Start flags are 1-based, up to StartsX by StartsY.
  if (run.Running() || i < 1 || i > m.free.StartsX() || j < 1 || j > m.free.StartsY()) return false;
  m.free.Toggle(i, j);
  run.edited_flag = 1;
  return true;
}

bool GridProgram::SetSameNameAvoidance(bool on) {
  if (run.Running()) return false;
  // Unlike the diagonal switch, this does not mark the puzzle as edited.
  grid_solver_->model.same_name_avoid = on;
  return true;
}

}  // namespace overlap
