#pragma once
// What a run shows, apart from what it decides: the verdict's kinds, and the
// display a window gives the run.
#include <string>

namespace fw {

enum class VerdictKind { kNone, kPerfect, kTrialPerfect, kBad };

// Where a run shows its progress: a window's view; nothing on the command
// line. Each call comes on the thread that runs the analysis, after the
// variant's own hook of the same moment, so that the view draws what the
// variant has just settled.
class RunDisplay {
 public:
  virtual ~RunDisplay() = default;
  virtual void RunStarting() {}
  virtual void ClearResults() {}
  virtual void DrawStatus(int /*elapsed*/, int /*solutions*/) {}
  virtual void DrawCells() {}
  virtual void BeforeBreakSave() {}
  virtual void FileWritten(const std::string& /*path*/) {}
  // `renamed_to`: the "Perfect-" name the verdict gave the puzzle, or "".
  virtual void ShowVerdict(VerdictKind /*v*/, const std::string& /*renamed_to*/) {}
  virtual void SolutionCounted(int /*count*/) {}
  virtual void CutOff() {}
  virtual void Error(const std::string& /*message*/) {}
  // The edited puzzle could not be saved, so no run started: it is still an
  // edited one.
  virtual void EditedPuzzleNotSaved() {}
};

}  // namespace fw
