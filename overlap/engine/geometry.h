#pragma once
// Geometry of overlapping 9 x 9 grids on a field of 3 x 3 blocks: the cell
// codes of a grid, the blocks, the grid starts of a free layout and the plan
// that tells the deduction and the search which grids, blocks and bands to
// visit in which order. Nothing here knows the field size of a program: every
// routine takes it from the plan or its arguments.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace overlap {

inline constexpr int kMaxDigit = 9;  // MaxN

// A cell (x = column, y = row, both 1-based), or the top-left cell of a block
// or a grid.
struct Cell {
  int x = 0;
  int y = 0;
  bool operator==(const Cell&) const = default;
};

// CellCodes 10*dx + dy of the nine blocks of a grid, blocks numbered down each
// column of blocks.
extern const std::array<std::array<int, 9>, 9> kBlockCodeTable;
// The two diagonals of a grid: top-left to bottom-right, bottom-left to top-right.
extern const std::array<std::array<int, 9>, 2> kDiagonalTable;

// The cell of a CellCode in the grid with origin `origin`.
constexpr Cell CellOfCode(Cell origin, int code) { return {origin.x + code / 10 - 1, origin.y + code % 10 - 1}; }
// Top-left cell of the block that holds (x, y).
constexpr Cell BlockOf(int x, int y) { return {((x + 2) / 3) * 3 - 2, ((y + 2) / 3) * 3 - 2}; }

// GridStartFlags and BlockCoverage of a free layout. Grid start (i, j),
// 1-based, has its origin at ((i - 1) * 3 + 1, (j - 1) * 3 + 1) and covers
// blocks i..i + 2 x j..j + 2, so the blocks run to starts + 2 each way.
class FreeLayout {
 public:
  FreeLayout(int starts_x, int starts_y);

  int StartsX() const { return sx_; }
  int StartsY() const { return sy_; }
  int BlocksX() const { return sx_ + 2; }
  int BlocksY() const { return sy_ + 2; }

  int Flag(int i, int j) const { return flags_[Fi(i, j)]; }
  // Sets a flag without recomputing the coverage (loaders set them all, then
  // call RecomputeCoverage once).
  void SetFlag(int i, int j, int v) { flags_[Fi(i, j)] = static_cast<int16_t>(v); }
  int Coverage(int bx, int by) const { return coverage_[Bi(bx, by)]; }

  void Toggle(int i, int j);  // ToggleGridStart
  void RecomputeCoverage();
  void Clear();  // ClearFreeLayout
  // Blocks that at least one grid covers, and the cells a solved board fills.
  int CoveredBlocks() const;
  int ExpectedCellTotal() const { return 9 * CoveredBlocks(); }
  // Origins of the set flags: row positions from the top, each from the left.
  std::vector<Cell> GridOrigins() const;

  bool operator==(const FreeLayout&) const = default;

 private:
  size_t Fi(int i, int j) const { return static_cast<size_t>(j - 1) * sx_ + (i - 1); }
  size_t Bi(int bx, int by) const { return static_cast<size_t>(by - 1) * (sx_ + 2) + (bx - 1); }
  int sx_, sy_;
  std::vector<int16_t> flags_;
  std::vector<int16_t> coverage_;
};

// One band pass: RowBandPass(x, y) (rows y..y+2 of the grid whose left column
// is x) or ColumnBandPass(x, y) (columns x..x+2 of the grid whose top row is y).
struct Band {
  bool rows = true;
  int x = 0;
  int y = 0;
};

// What a layout asks of the deduction and the search, with every order fixed.
struct Plan {
  int width = 0, height = 0;        // the field: columns 1..width, rows 1..height
  bool diagonal = false;            // DiagonalOption
  std::vector<Cell> grids;          // GridPass order; the line and diagonal checks use it too
  std::vector<Cell> blocks;         // covered blocks for BlockSingle, rows of blocks from the top
  std::vector<Band> bands;          // band passes in their order
  std::vector<Cell> choose_blocks;  // ChooseNextCell: blocks scanned first, in order
  std::vector<Cell> choose_grids;   // then these grids
  int expected_total = 0;           // ExpectedCellTotal
};

// Blocks inside at least one of `grids`, rows of blocks from the top, each
// row from the left.
std::vector<Cell> CoveredBlocksOf(const std::vector<Cell>& grids);
// Distinct cells covered by `grids`.
int CoveredCellCount(const std::vector<Cell>& grids);

// The plan of a free layout on a field of width x height cells: grids in flag
// order, each grid's three row bands then its three column bands, next-cell
// blocks by coverage from 9 down to 1.
Plan FreePlan(int width, int height, const FreeLayout& layout, bool diagonal);

}  // namespace overlap
