#pragma once
// wide_overlap_solver as a whole: the family's GridProgram with the giant
// solver, the field size, the presets, the colours and the view. Every
// command that writes the board, the frame, the size or the colours is
// refused (false) while a run is active.
#include <filesystem>
#include <memory>
#include <string>

#include "giant/solver.h"
#include "overlap/family/grid_program.h"

namespace giant {

inline constexpr const char* kCaption = "数独解析ソフト「巨大重複ほたゆ」 ver. 1.02";

class Program : public overlap::GridProgram {
 public:
  // `clock` defaults to the system clock.
  explicit Program(const std::filesystem::path& root, std::unique_ptr<fw::Clock> clock = nullptr);

  GiantSolver& solver;
  View view;

  // The load command after its dialog: reads and checks the whole file, then
  // resets the board and puts the file on it (the view goes back to the top
  // left). A bad file throws fw::FileError and changes nothing.
  void Load(const std::string& path) override;

  // "解析": refused while a colour is used by other than 0 or 9 cells
  // (ColourRefused is then set) or a run is active. Unticks "枠を設定".
  bool Analyse();
  // "中断": asks the run in progress to stop. As in every program of the
  // family, one pressed with no run makes the next run stop after its first
  // trial (a way to take a snapshot at the start of a search).
  void Stop();
  // The field size (ReadFieldSize after its checks); the view stays within
  // the new scroll limits.
  bool SetFieldSize(int width, int height);
  // "Ｘ型" (kModeX) or "Ｏ型" (kModeO) on the field in force; also restarts
  // the elapsed-time clock.
  bool ApplyPreset(int mode);
  // The layout mode alone ("任意").
  bool SetMode(int mode);
  // A click on a cell: its given and its colour at once. Cells outside the
  // field hold nothing.
  bool SetCell(int x, int y, int digit, int colour);
  // A frame click: toggles the grid start (bx, by) within GX x GY.
  bool ToggleStart(int bx, int by);
  // "ｸﾘｱ": the empty 21 x 21 field, "任意", frame editing on.
  bool ResetField();
  // The scroll buttons.
  void ScrollUp() { view.Up(); }
  void ScrollLeft() { view.Left(); }
  void ScrollRight() { view.Right(solver.Width()); }
  void ScrollDown() { view.Down(solver.Height()); }

  ColourCounts Counts() const { return CountColours(solver.board, kColourSlot, solver.Width(), solver.Height()); }
  // Set when the last "解析" was refused for its colours; never cleared.
  bool colour_refused = false;
};

fw::ProgramInfo Info();

}  // namespace giant
