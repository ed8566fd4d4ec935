#pragma once
// overlap_solver's side of the analysis: the family's solver on the 21 x 21
// field, with the 23 preset layouts beside the free one and the files that
// name them.
#include <string>

#include "overlap/family/grid_solver.h"
#include "overlap/layouts.h"

namespace overlap {

// The shape of overlap_solver: 21 x 21 cells, 5 x 5 grid starts, 26 slots.
inline constexpr FieldShape kOverlapShape{
    .width = kField,
    .height = kField,
    .starts_x = kFreeStarts,
    .starts_y = kFreeStarts,
    .board_width = kField + 1,
    .board_height = kField + 1,
    .slot_count = 26,
    .roles = {9, 10, 11, 12, 18, 19, 20},
    .excluded_slot = 13,
    .candidate_slot = 14,
    .break_slots = 20,
    .stack_capacity = 451,
    .code = fw::CodeFormat::kWide,
    .work_folder = "重複数独",
};
inline constexpr fw::PlaneRoles kRoles = kOverlapShape.roles;
inline constexpr int kExcludedSlot = kOverlapShape.excluded_slot;
inline constexpr int kCandidateSlot = kOverlapShape.candidate_slot;
inline constexpr int kBreakSlots = kOverlapShape.break_slots;
inline constexpr int kStackCapacity = kOverlapShape.stack_capacity;

class Solver : public GridSolver {
 public:
  Solver();

  FileContents ParseFile(const std::string& bytes, const std::string& path, bool snapshot) const override;
  size_t MaxPuzzleBytes() const override { return MaxGridPuzzleBytes(shape_); }
  size_t MaxSnapshotBytes() const override { return MaxGridSnapshotBytes(shape_); }
  std::string PuzzleName() const;            // without "仮" and ".txt"
  std::string BreakName(int elapsed) const;  // with ".txt"

  fw::FileImage PuzzleImage() override;
  fw::FileImage BreakImage(int elapsed) override;

 protected:
  Plan MakePlan() const override { return PlanForLayout(rules_.layout, rules_.diagonal, rules_.free); }
};

}  // namespace overlap
