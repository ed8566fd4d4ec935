#pragma once
// The mini analysis ("ﾐﾆ解析"): the deduction once over the givens, without
// any guessing, and everything it decides becomes a given of a new puzzle,
// saved with "仮". It runs on the caller's thread.
#include <functional>

#include "framework/analysis_run.h"
#include "overlap/engine/engine.h"

namespace overlap {

// Returns false, doing nothing, while an analysis runs (both would write the
// same board). `redraw` is called where the board is redrawn; may be empty.
// The engine must hold the plan of the layout in force. Throws fw::FileError
// when a save fails.
bool MiniAnalysis(fw::AnalysisRun& run, Engine& engine, const std::function<void()>& redraw = {});

}  // namespace overlap
