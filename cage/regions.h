#pragma once
// The RegionList: the unions of whole rows, columns or boxes whose digits
// add up to 45 per unit, walked in a fixed order by the region rule. Each
// entry is one pass, inside or outside, over one region.
#include <cstdint>
#include <vector>

namespace cage {

struct RegionPass {
  bool inside = true;     // inside pass, else outside pass
  bool distinct = false;  // inside pass on a single box: the DistinctTable
  int units = 0;          // whole rows, columns or boxes covered
  int count = 0;          // cells
  uint8_t cells[81] = {}; // cell indices (CellIndex), box by box, row by row
  bool in_region[100] = {};
};

// The 484 passes in the order walked. Built once, on first use.
const std::vector<RegionPass>& RegionList();

}  // namespace cage
