#pragma once
// shifted_overlap_solver's side of the analysis: the family's solver with its
// free layout over a 30 x 30 field, and the files that keep it.
#include <string>

#include "overlap/family/grid_solver.h"

namespace deformed {

inline constexpr int kField = 30;   // the field is kField x kField cells
inline constexpr int kStarts = 8;   // 8 x 8 grid starts, 10 x 10 blocks
inline constexpr int kBlocks = kStarts + 2;

// The shape of shifted_overlap_solver: 30 x 30 cells, 26 slots, a stack of
// 911 entries (more guesses than the field has cells).
inline constexpr overlap::FieldShape kShape{
    .width = kField,
    .height = kField,
    .starts_x = kStarts,
    .starts_y = kStarts,
    .board_width = kField + 1,
    .board_height = kField + 1,
    .slot_count = 26,
    .roles = {9, 10, 11, 12, 19, 20, 21},
    .excluded_slot = 13,
    .candidate_slot = 14,
    .break_slots = 20,
    .stack_capacity = 911,
    .code = fw::CodeFormat::kWide,
    .work_folder = "変形重複",
};
inline constexpr fw::PlaneRoles kRoles = kShape.roles;
inline constexpr const char* kWorkFolder = kShape.work_folder;

class Solver : public overlap::GridSolver {
 public:
  Solver();

  overlap::FileContents ParseFile(const std::string& bytes, const std::string& path, bool snapshot) const override;
  size_t MaxPuzzleBytes() const override { return overlap::MaxGridPuzzleBytes(shape_); }
  size_t MaxSnapshotBytes() const override { return overlap::MaxGridSnapshotBytes(shape_); }
  // "変形重複" and the first 15 givens, without "仮" and ".txt".
  std::string PuzzleName() const;
  // "Break-変形重複", the seconds, "-" and the first 16 digits of the
  // StartPlane (the givens of the run, also of a resumed one), ".txt".
  std::string BreakName(int elapsed) const;

  fw::FileImage PuzzleImage() override;
  fw::FileImage BreakImage(int elapsed) override;
};

}  // namespace deformed
