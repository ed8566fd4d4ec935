#pragma once
// overlap_solver as a whole: the solver, its work folder, clock and run, and
// the commands its window gives (the window binds its controls to these and
// to the model; the command line uses Load and the run).
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "framework/command_line.h"
#include "overlap/solver.h"

namespace overlap {

inline constexpr const char* kCaption = "数独解析ソフト「重複ほたゆ」 ver. 1.12";

class Program : public fw::Program {
 public:
  // `clock` defaults to the system clock. Reads the settings file.
  explicit Program(const std::filesystem::path& root, std::unique_ptr<fw::Clock> clock = nullptr);

  fw::AnalysisRun& Run() override { return run; }
  // The load command after its dialog: reads and checks the whole file, then
  // clears the board and puts the file on it. A bad file throws
  // fw::FileError and changes nothing.
  void Load(const std::string& path) override;
  void SetLimit(int limit) override { solver.model.limit_text = std::to_string(limit); }

  // Commands of the window; those that change the board or the rules are
  // refused (false) while a run is active.
  bool Analyse();  // "解析": starts the worker
  void Stop();     // "中断"
  bool Save();     // "セーブ"; throws fw::FileError
  // "ﾐﾆ解析"; `redraw` is called where the board is redrawn. Throws fw::FileError.
  bool MiniAnalysis(const std::function<void()>& redraw = {});
  bool SetGiven(int x, int y, int digit);  // a click on the board
  bool SelectLayout(int layout);
  bool SetDiagonal(bool on);
  bool ToggleGridStart(int i, int j);
  bool SetSameNameAvoidance(bool on);
  bool ShiftLeft();  // "左へ移動"
  void WriteSettingsFile();

  Solver solver;
  std::unique_ptr<fw::Clock> clock;
  fw::WorkFolder folder;
  // Last, so it goes first: its destructor ends the worker while the solver
  // it works on still exists.
  fw::AnalysisRun run;
};

fw::ProgramInfo Info();

}  // namespace overlap
