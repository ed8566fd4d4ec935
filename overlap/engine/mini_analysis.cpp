#include "overlap/engine/mini_analysis.h"

namespace overlap {

bool MiniAnalysis(fw::AnalysisRun& run, Engine& engine, const std::function<void()>& redraw) {
  if (run.Running()) return false;
  fw::CellBoard& b = run.Board();
  const fw::PlaneRoles& roles = run.Roles();
  b.CopyPlane(roles.start, roles.given);  // the givens before the pass, shown apart
  run.SetProvisionalFlag(0);
  if (run.edited_flag == 1) run.SavePuzzle();  // the puzzle as edited, under its plain name
  run.SetProvisionalFlag(1);
  if (redraw) redraw();
  b.CopyPlane(roles.work, roles.given);
  run.search.solution_count = 0;
  // Flags left by an earlier stopped run or by givens since removed would
  // exclude digits that are possible and let the pass write wrong ones.
  b.ClearPlanes(roles.max_flag);
  engine.stop_at_contradiction = false;
  engine.DeductionPass();
  run.edited_flag = 0;
  b.CopyPlane(roles.given, roles.work);
  if (redraw) redraw();
  run.SavePuzzle();
  return true;
}

}  // namespace overlap
