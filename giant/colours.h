#pragma once
// The 36 colours of wide_overlap_solver: the cells of one colour form one more
// unit in which no digit repeats. A colour is used by no cell or by exactly
// nine; the groups are resolved into cell lists once per run.
#include <array>
#include <cstdint>

#include "framework/cell_board.h"
#include "overlap/engine/geometry.h"

namespace giant {

inline constexpr int kColours = 36;
inline constexpr int kGroupSize = 9;
// Shown in Label42 when a colour is used by a number of cells other than 0 or 9.
inline constexpr char kColourMessage[] = "色が0か9でないです";

// ColourCounts[1..36] (index 0 unused): the field cells of each colour.
using ColourCounts = std::array<int, kColours + 1>;
ColourCounts CountColours(const fw::CellBoard& board, int colour_slot, int width, int height);
// Passes when every colour is used by 0 or 9 cells.
bool ColourCheck(const ColourCounts& counts);

// The members of each colour, in scan order (rows from the top, each from
// the left). The cells are kept as (column, row) pairs: the field's columns
// 100..141 fit no two-digit code.
struct ColourGroups {
  std::array<std::array<overlap::Cell, kGroupSize>, kColours + 1> cells{};
  std::array<int, kColours + 1> size{};
  int used = 0;  // colours with members
};
// The groups of a board that passed ColourCheck (a colour's members past the
// ninth are left out).
ColourGroups BuildColourGroups(const fw::CellBoard& board, int colour_slot, int width, int height);

}  // namespace giant
