#pragma once
// shifted_overlap_solver as a whole: the family's program with its solver,
// the field reset and the three shifts that move the puzzle under the frame.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "deformed/solver.h"
#include "overlap/family/grid_program.h"

namespace deformed {

inline constexpr const char* kCaption = "数独解析ソフト「変形重複ほたゆ」 ver. 1.06";

// The shifts: how far the givens move up and to the left, in cells.
struct ShiftMove {
  int left, up;
};
inline constexpr ShiftMove kUp12{0, 12};      // "上へ１２"
inline constexpr ShiftMove kUpLeft6{6, 6};    // "左上へ６"
inline constexpr ShiftMove kLeft12{12, 0};    // "左へ１２"

class Program : public overlap::GridProgram {
 public:
  // `clock` defaults to the system clock.
  explicit Program(const std::filesystem::path& root, std::unique_ptr<fw::Clock> clock = nullptr);

  // "解析" and "ﾐﾆ解析": as the family's, and both leave the frame switch off
  // (the frame is set once the analysis of it begins).
  bool Analyse();
  bool MiniAnalysis(const std::function<void()>& redraw = {});
  // "ｸﾘｱ": the empty field with no grid, the frame switch on.
  bool ResetField();
  // Moves every given `m.left` columns left and `m.up` rows up under the
  // grids, which stay; what leaves the field or lands outside every grid is
  // lost. All analysis planes are cleared: the puzzle is a new one.
  bool Shift(ShiftMove m);

  // The current path that names no file (start-up, after "ｸﾘｱ" and a shift
  // of a loaded snapshot): the work folder and blanks.
  std::string NoFilePath(int blanks) const { return folder.Folder().string() + std::string(blanks, ' '); }

  Solver& solver;
};

fw::ProgramInfo Info();

}  // namespace deformed
