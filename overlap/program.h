#pragma once
// overlap_solver as a whole: the family's program with its solver, its
// layout list, the settings file and the shift of its two-grid layout.
#include <filesystem>
#include <memory>

#include "overlap/family/grid_program.h"
#include "overlap/solver.h"

namespace overlap {

inline constexpr const char* kCaption = "数独解析ソフト「重複ほたゆ」 ver. 1.12";

class Program : public GridProgram {
 public:
  // `clock` defaults to the system clock. Reads the settings file.
  explicit Program(const std::filesystem::path& root, std::unique_ptr<fw::Clock> clock = nullptr);

  bool SelectLayout(int layout);
  bool ShiftLeft();  // "左へ移動"
  void WriteSettingsFile() { WriteSettings(); }

  Solver& solver;

 protected:
  void WriteSettings() override;
};

fw::ProgramInfo Info();

}  // namespace overlap
