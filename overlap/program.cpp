#include "overlap/program.h"

#include "framework/text_io.h"
#include "overlap/engine/mini_analysis.h"
#include "overlap/files.h"

namespace overlap {

Program::Program(const std::filesystem::path& root, std::unique_ptr<fw::Clock> c)
    : clock(c ? std::move(c) : std::make_unique<fw::SystemClock>()),
      folder(root, kWorkFolder),
      run(solver, solver.board, kRoles, solver.stack, folder, *clock) {
  solver.model.same_name_avoid = ReadSettings(folder);
  solver.SyncRules();
}

void Program::WriteSettingsFile() { WriteSettings(folder, solver.model.same_name_avoid); }

void Program::Load(const std::string& path) {
  if (run.Running()) throw fw::FileError(path, 0, 0, "解析中は読み込めません");
  WriteSettingsFile();
  const bool snapshot = fw::IsSnapshotPath(path);
  const FileContents f = Solver::ParseFile(fw::ReadFile(path, snapshot ? kMaxSnapshotBytes : kMaxPuzzleBytes), path,
                                           snapshot, solver.model.layout);
  solver.Apply(f, path);
}

bool Program::Analyse() {
  if (run.Running()) return false;
  try {
    WriteSettingsFile();
  } catch (const fw::FileError& e) {
    solver.ReportError(e.what());
  }
  run.Start();
  return true;
}

void Program::Stop() {
  run.Stop();
  try {
    WriteSettingsFile();
  } catch (const fw::FileError& e) {
    solver.ReportError(e.what());
  }
}

bool Program::Save() {
  if (run.Running()) return false;
  solver.stack.Clear();
  solver.SyncRules();
  run.SavePuzzle();  // named with "仮" while the ProvisionalFlag is set (after a run or "表示")
  run.edited_flag = 0;
  WriteSettingsFile();
  return true;
}

bool Program::MiniAnalysis(const std::function<void()>& redraw) {
  if (run.Running()) return false;
  WriteSettingsFile();
  solver.SyncRules();
  return overlap::MiniAnalysis(run, solver.GetEngine(), redraw);
}

bool Program::SetGiven(int x, int y, int digit) {
  if (run.Running() || x < 1 || x > kField || y < 1 || y > kField || digit < 0 || digit > 9) return false;
  solver.board(x, y, kRoles.given) = static_cast<int16_t>(digit);
  run.edited_flag = 1;
  return true;
}

bool Program::SelectLayout(int layout) {
  if (run.Running() || layout < 0 || layout >= kLayoutCount) return false;
  // The layout, the diagonal switch and the free grids are kept in the
  // puzzle's file: changing any of them edits the puzzle, as a digit does.
  if (layout != solver.model.layout) run.edited_flag = 1;
  solver.model.layout = layout;
  if (layout == kFreeLayout) solver.model.frame_mode = true;
  return true;
}

bool Program::SetDiagonal(bool on) {
  if (run.Running()) return false;
  if (on != solver.model.diagonal) run.edited_flag = 1;
  solver.model.diagonal = on;
  return true;
}

bool Program::ToggleGridStart(int i, int j) {
  if (run.Running() || i < 1 || i > kFreeStarts || j < 1 || j > kFreeStarts) return false;
  solver.model.free.Toggle(i, j);
  run.edited_flag = 1;
  return true;
}

bool Program::SetSameNameAvoidance(bool on) {
  if (run.Running()) return false;
  solver.model.same_name_avoid = on;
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
