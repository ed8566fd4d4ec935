#pragma once
// An overlapping-grid program as a whole: its solver, work folder, clock and
// run, and the commands its window gives that every overlap program shares.
// Commands that change the board or the rules are refused (false) while a
// run is active: the worker owns the board until the run ends.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "framework/command_line.h"
#include "overlap/family/grid_solver.h"

namespace overlap {

class GridProgram : public fw::Program {
 public:
  // `clock` defaults to the system clock.
  GridProgram(const std::filesystem::path& root, std::unique_ptr<GridSolver> solver,
              std::unique_ptr<fw::Clock> clock);

  fw::AnalysisRun& Run() override { return run; }
  // The load command after its dialog: reads and checks the whole file, then
  // clears the board and puts the file on it. A bad file throws
  // fw::FileError and changes nothing.
  void Load(const std::string& path) override;
  void SetLimit(int limit) override { grid_solver_->model.limit_text = std::to_string(limit); }

  bool Analyse();  // "解析": starts the worker
  void Stop();     // "中断"
  bool Save();     // "セーブ"; throws fw::FileError
  // "ﾐﾆ解析"; `redraw` is called where the board is redrawn. Throws fw::FileError.
  bool MiniAnalysis(const std::function<void()>& redraw = {});
  bool SetGiven(int x, int y, int digit);  // a click on the board
  bool SetDiagonal(bool on);
  bool ToggleGridStart(int i, int j);
  bool SetSameNameAvoidance(bool on);

  GridSolver& GetSolver() { return *grid_solver_; }

 protected:
  // Where a program keeps settings between starts; called before loads,
  // runs, saves and after a stop. Throws fw::FileError.
  virtual void WriteSettings() {}

 private:
  void WriteSettingsReported();
  std::unique_ptr<GridSolver> grid_solver_;

 public:
  std::unique_ptr<fw::Clock> clock;
  fw::WorkFolder folder;
  // Last, so it goes first: its destructor ends the worker while the solver
  // it works on still exists.
  fw::AnalysisRun run;
};

}  // namespace overlap
