#pragma once
// The 24 layouts of overlap_solver: 23 presets on the 21 x 21 field and the
// free layout, with the orders in which the deduction and the search visit
// their grids, blocks and bands, and what the files call them.
#include <string>
#include <vector>

#include "overlap/engine/geometry.h"

namespace overlap {

inline constexpr int kField = 21;          // the OverlapField is kField x kField cells
inline constexpr int kLayoutCount = 24;
inline constexpr int kFreeLayout = 23;     // "その他"
inline constexpr int kFreeStarts = 5;      // 5 x 5 grid starts, 7 x 7 blocks

struct LayoutInfo {
  const char* text;   // the layout list's line
  char letter;        // first byte of the files
  const char* label;  // start of a PuzzleFile name
  Cell name_grid;     // grid whose first two rows name a preset's file
};

const LayoutInfo& Layout(int layout);
// The layout of a file letter, or -1.
int LayoutOfLetter(char letter);

// Grids of a preset in GridPass order, and its constant cell total.
const std::vector<Cell>& PresetGrids(int layout);
int PresetCellTotal(int layout);

// The plan of a layout (0..23); `free_layout` is used for layout 23 only.
Plan PlanForLayout(int layout, bool diagonal, const FreeLayout& free_layout);

}  // namespace overlap
