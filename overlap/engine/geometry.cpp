/*
 * Builds a free layout's per-block coverage counts from its grid-start flags and turns the layout
 * into a Plan. Toggle, Clear, and SetFlag followed by RecomputeCoverage keep the coverage in step
 * with the flags. FreePlan then reads the origins and the coverage to fix the grid, block, band
 * and next-cell orders. CoveredBlocksOf and CoveredCellCount work from grid origins alone.
 */
#include "overlap/engine/geometry.h"

#include <algorithm>
#include <set>
#include <utility>

namespace overlap {

// Row k holds the nine codes of block k; CellOfCode turns code 23 in the grid at origin (1, 1)
// into cell (2, 3).
const std::array<std::array<int, 9>, 9> kBlockCodeTable = {{
    {11, 12, 13, 21, 22, 23, 31, 32, 33},
    {14, 15, 16, 24, 25, 26, 34, 35, 36},
    {17, 18, 19, 27, 28, 29, 37, 38, 39},
    {41, 42, 43, 51, 52, 53, 61, 62, 63},
    {44, 45, 46, 54, 55, 56, 64, 65, 66},
    {47, 48, 49, 57, 58, 59, 67, 68, 69},
    {71, 72, 73, 81, 82, 83, 91, 92, 93},
    {74, 75, 76, 84, 85, 86, 94, 95, 96},
    {77, 78, 79, 87, 88, 89, 97, 98, 99},
}};

const std::array<std::array<int, 9>, 2> kDiagonalTable = {{
    {11, 22, 33, 44, 55, 66, 77, 88, 99},
    {19, 28, 37, 46, 55, 64, 73, 82, 91},
}};

FreeLayout::FreeLayout(int starts_x, int starts_y)
    : sx_(starts_x), sy_(starts_y),
      flags_(static_cast<size_t>(starts_x) * starts_y, 0),
      coverage_(static_cast<size_t>(starts_x + 2) * (starts_y + 2), 0) {}

void FreeLayout::Toggle(int i, int j) {
  int16_t& f = flags_[Fi(i, j)];
  // Any value other than 0, including one that SetFlag stored, becomes 0; only 0 becomes 1.
  f = f == 0 ? 1 : 0;
  RecomputeCoverage();
}

void FreeLayout::RecomputeCoverage() {
  std::fill(coverage_.begin(), coverage_.end(), int16_t{0});
  // Only flags equal to 1 count, and each adds one to its 3 x 3 blocks, so a block ends with the
  // number of grids that cover it, which is at most 9.
  for (int j = 1; j <= sy_; ++j)
    for (int i = 1; i <= sx_; ++i)
      if (Flag(i, j) == 1)
        for (int by = j; by <= j + 2; ++by)
          for (int bx = i; bx <= i + 2; ++bx) ++coverage_[Bi(bx, by)];
}

void FreeLayout::Clear() {
  std::fill(flags_.begin(), flags_.end(), int16_t{0});
  std::fill(coverage_.begin(), coverage_.end(), int16_t{0});
}

int FreeLayout::CoveredBlocks() const {
  return static_cast<int>(std::count_if(coverage_.begin(), coverage_.end(), [](int16_t c) { return c != 0; }));
}

std::vector<Cell> FreeLayout::GridOrigins() const {
  std::vector<Cell> out;
  for (int j = 1; j <= sy_; ++j)
    for (int i = 1; i <= sx_; ++i)
      if (Flag(i, j) == 1) out.push_back({(i - 1) * 3 + 1, (j - 1) * 3 + 1});
  return out;
}

std::vector<Cell> CoveredBlocksOf(const std::vector<Cell>& grids) {
  // The set drops blocks that overlapping grids share: grids at (1, 1) and (4, 1) share six
  // blocks, giving 12 blocks and 108 cells.
  std::set<std::pair<int, int>> seen;  // (row, column): rows of blocks from the top
  for (const Cell& g : grids)
    for (int by = 0; by < 3; ++by)
      for (int bx = 0; bx < 3; ++bx) seen.insert({g.y + 3 * by, g.x + 3 * bx});
  std::vector<Cell> out;
  for (const auto& [y, x] : seen) out.push_back({x, y});
  return out;
}

int CoveredCellCount(const std::vector<Cell>& grids) {
  return 9 * static_cast<int>(CoveredBlocksOf(grids).size());
}

Plan FreePlan(int width, int height, const FreeLayout& layout, bool diagonal) {
  Plan p;
  p.width = width;
  p.height = height;
  p.diagonal = diagonal;
  p.grids = layout.GridOrigins();
  for (int by = 1; by <= layout.BlocksY(); ++by)
    for (int bx = 1; bx <= layout.BlocksX(); ++bx)
      if (layout.Coverage(bx, by) != 0) p.blocks.push_back({(bx - 1) * 3 + 1, (by - 1) * 3 + 1});
  for (const Cell& g : p.grids) {
    for (int k = 0; k < 3; ++k) p.bands.push_back({true, g.x, g.y + 3 * k});
    for (int k = 0; k < 3; ++k) p.bands.push_back({false, g.x + 3 * k, g.y});
  }
  // Blocks covered by the most grids come first; uncovered blocks, with coverage 0, never enter
  // the list.
  for (int level = 9; level >= 1; --level)
    for (int by = 1; by <= layout.BlocksY(); ++by)
      for (int bx = 1; bx <= layout.BlocksX(); ++bx)
        if (layout.Coverage(bx, by) == level) p.choose_blocks.push_back({(bx - 1) * 3 + 1, (by - 1) * 3 + 1});
  p.choose_grids = p.grids;
  p.expected_total = layout.ExpectedCellTotal();
  return p;
}

}  // namespace overlap
