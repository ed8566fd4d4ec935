#pragma once
// What an overlapping-grid program is made of besides its rules: the size of
// its field, where grids may start, the slots of its CellBoard, its
// GuessStack and its work folder. Every overlap program is the same analysis
// over a different shape; the shared layer reads all sizes from here.
#include <cstddef>

#include "framework/guess_stack.h"
#include "framework/trial_search.h"

namespace overlap {

struct FieldShape {
  int width = 0, height = 0;  // the field: columns 1..width, rows 1..height
  // Grid starts of the free layout: a grid may start at block (i, j) for
  // i = 1..starts_x, j = 1..starts_y.
  int starts_x = 0, starts_y = 0;
  // The CellBoard: cells 0..board_width - 1 (index 0 is the border), slots.
  int board_width = 0, board_height = 0;
  int slot_count = 26;
  fw::PlaneRoles roles{};
  int excluded_slot = 13;   // ExcludedCountPlane
  int candidate_slot = 14;  // first of the four CandidatePlanes
  int break_slots = 20;     // slots 1..break_slots go into a BreakFile
  int stack_capacity = 0;   // GuessStack entries 0..stack_capacity - 1
  fw::CodeFormat code = fw::CodeFormat::kWide;
  const char* work_folder = "";

  size_t Cells() const { return static_cast<size_t>(width) * height; }
};

}  // namespace overlap
