/*
 * Describes the 24 layouts and turns a layout number into the Plan that the deduction and the
 * search follow. Layout and LayoutOfLetter read the fixed kLayouts table; PresetGrids,
 * PresetCellTotal and PlanForLayout read Presets, which holds 23 entries for layouts 0..22. Layout
 * 23 has no preset and goes through FreePlan instead. PlanForLayout copies a preset's grids, core
 * blocks, scan grids and total, then builds three row bands and three column bands per grid.
 * Preset 1 is the exception and takes its bands from CrossBands. Both static lists are built on
 * first use and then shared by every call.
 */
#include "overlap/layouts.h"

#include <array>
#include <cassert>

namespace overlap {

namespace {

// Indexed by layout number; each label's "(n)" matches its index. The 24 letters are distinct, so
// a file's first byte names one layout only. name_grid is the top-left cell of the grid whose
// first two rows PuzzleName reads; {7, 1} means rows 1 and 2 from column 7.
const std::array<LayoutInfo, kLayoutCount> kLayouts = {{
    {"5重Ｘ", 'a', "(0)５重Ｘ", {1, 1}},
    {"5重┼", 'k', "(1)５重┼", {7, 1}},
    {"4重O", 'b', "(2)４重Ｏ", {7, 1}},
    {"4重A", 'l', "(3)４重Ａ", {1, 1}},
    {"4重B", 'm', "(4)４重Ｂ", {1, 1}},
    {"4重C", 'n', "(5)４重Ｃ", {1, 1}},
    {"4重D", 'o', "(6)４重Ｄ", {13, 1}},
    {"4重風車A", 'p', "(7)４重風車Ａ", {7, 1}},
    {"4重風車B", 'q', "(8)４重風車Ｂ", {4, 1}},
    {"3重A", 'r', "(9)３重Ａ", {1, 1}},
    {"3重B", 's', "(10)３重Ｂ", {13, 1}},
    {"3重C", 't', "(11)３重Ｃ", {1, 1}},
    {"3重D", 'u', "(12)３重Ｄ", {7, 7}},
    {"3重IA", 'v', "(13)３重1Ａ", {1, 1}},
    {"3重IB", 'w', "(14)３重1Ｂ", {13, 1}},
    {"2重１A", 'c', "(15)2重1Ａ", {1, 1}},
    {"2重１B", 'd', "(16)2重1Ｂ", {7, 1}},
    {"2重２A", 'e', "(17)2重2Ａ", {1, 1}},
    {"2重２B", 'f', "(18)2重2Ｂ", {1, 1}},
    {"2重２C", 'g', "(19)2重2Ｃ", {4, 1}},
    {"2重２D", 'h', "(20)2重2Ｄ", {7, 1}},
    {"2重４A", 'i', "(21)2重4Ａ", {1, 1}},
    {"2重４B", 'j', "(22)2重4Ｂ", {4, 1}},
    {"その他", 'x', "(23)その他", {1, 1}},
}};

// Each Cell is a grid's or block's top-left cell on the field. Bands start there and step by three
// cells.
struct Preset {
  std::vector<Cell> grids;         // GridPass order
  int total;                       // ExpectedCellTotal
  std::vector<Cell> core;          // core blocks of the next-cell scan
  std::vector<Cell> choose_grids;  // grids of the next-cell scan
  std::vector<Cell> row_grids;     // row bands by grid; empty: GridPass order
  std::vector<Cell> column_grids;  // column bands by grid; empty: GridPass order
};

// Index = layout number 0..22. Lookups use at(), so asking for layout 23 throws std::out_of_range.
const std::vector<Preset>& Presets() {
  // A total is 81 per grid minus the cells that grids share. For 5重Ｘ, each corner grid overlaps
  // the middle one in one 3 x 3 block: 405 − 4 × 9 = 369. For 2重２A, grids (1, 1) and (4, 7) share
  // columns 4..9 of rows 7..9: 162 − 18 = 144.
  static const std::vector<Preset> presets = {
      // 0 "5重Ｘ"
      {{{1, 1}, {13, 1}, {7, 7}, {1, 13}, {13, 13}}, 369,
       {{7, 7}, {13, 7}, {7, 13}, {13, 13}},
       {{7, 7}, {1, 1}, {13, 1}, {1, 13}, {13, 13}},
       {}, {{1, 1}, {1, 13}, {7, 7}, {13, 1}, {13, 13}}},
      // 1 "5重┼": its bands are listed apart (shared bands once)
      {{{7, 1}, {1, 7}, {7, 7}, {13, 7}, {7, 13}}, 297,
       {{7, 7}, {13, 7}, {7, 13}, {13, 13}},
       {{7, 7}, {13, 7}, {7, 13}, {7, 1}, {1, 7}},
       {}, {}},
      // 2 "4重O"
      {{{7, 1}, {1, 7}, {13, 7}, {7, 13}}, 288,
       {{7, 7}, {13, 7}, {7, 13}, {13, 13}},
       {{13, 7}, {7, 13}, {7, 1}, {1, 7}},
       {}, {{1, 7}, {7, 1}, {7, 13}, {13, 7}}},
      // 3 "4重A"
      {{{1, 1}, {13, 1}, {7, 7}, {1, 13}}, 297,
       {{7, 7}, {13, 7}, {7, 13}},
       {{7, 7}, {1, 1}, {13, 1}, {1, 13}},
       {}, {{1, 1}, {1, 13}, {7, 7}, {13, 1}}},
      // 4 "4重B"
      {{{1, 1}, {13, 1}, {7, 7}, {13, 13}}, 297,
       {{7, 7}, {13, 7}, {13, 13}},
       {{7, 7}, {1, 1}, {13, 1}, {13, 13}},
       {}, {{1, 1}, {7, 7}, {13, 1}, {13, 13}}},
      // 5 "4重C"
      {{{1, 1}, {7, 7}, {1, 13}, {13, 13}}, 297,
       {{7, 7}, {7, 13}, {13, 13}},
       {{7, 7}, {1, 1}, {1, 13}, {13, 13}},
       {}, {{1, 1}, {1, 13}, {7, 7}, {13, 13}}},
      // 6 "4重D"
      {{{13, 1}, {7, 7}, {1, 13}, {13, 13}}, 297,
       {{13, 7}, {7, 13}, {13, 13}},
       {{7, 7}, {13, 1}, {1, 13}, {13, 13}},
       {}, {{1, 13}, {7, 7}, {13, 1}, {13, 13}}},
      // 7 "4重風車A"
      {{{7, 1}, {1, 4}, {10, 7}, {4, 10}}, 252,
       {{7, 4}, {7, 7}, {10, 7}, {13, 7}, {4, 10}, {7, 10}, {10, 10}, {10, 13}},
       {{7, 1}, {1, 4}, {10, 7}, {4, 10}},
       {{1, 4}, {4, 10}, {7, 1}, {10, 7}}, {}},
      // 8 "4重風車B"
      {{{4, 1}, {10, 4}, {1, 7}, {7, 10}}, 252,
       {{10, 4}, {4, 7}, {7, 7}, {10, 7}, {7, 10}, {10, 10}, {13, 10}, {7, 13}},
       {{4, 1}, {10, 4}, {1, 7}, {7, 10}},
       {{1, 7}, {4, 1}, {7, 10}, {10, 4}}, {}},
      // 9 "3重A"
      {{{1, 1}, {7, 7}, {1, 13}}, 225, {{7, 7}, {7, 13}}, {{7, 7}, {1, 1}, {1, 13}},
       {}, {{1, 1}, {1, 13}, {7, 7}}},
      // 10 "3重B"
      {{{13, 1}, {7, 7}, {13, 13}}, 225, {{13, 7}, {13, 13}}, {{7, 7}, {13, 1}, {13, 13}},
       {}, {{7, 7}, {13, 1}, {13, 13}}},
      // 11 "3重C"
      {{{1, 1}, {13, 1}, {7, 7}}, 225, {{7, 7}, {13, 7}}, {{7, 7}, {1, 1}, {13, 1}},
       {}, {{1, 1}, {7, 7}, {13, 1}}},
      // 12 "3重D"
      {{{7, 7}, {1, 13}, {13, 13}}, 225, {{7, 13}, {13, 13}}, {{7, 7}, {1, 13}, {13, 13}},
       {}, {{1, 13}, {7, 7}, {13, 13}}},
      // 13 "3重IA"
      {{{1, 1}, {7, 7}, {13, 13}}, 225, {{7, 7}, {13, 13}}, {{1, 1}, {7, 7}, {13, 13}}, {}, {}},
      // 14 "3重IB"
      {{{13, 1}, {7, 7}, {1, 13}}, 225, {{13, 7}, {7, 13}}, {{1, 13}, {7, 7}, {13, 1}},
       {}, {{1, 13}, {7, 7}, {13, 1}}},
      // 15 "2重１A"
      {{{1, 1}, {7, 7}}, 153, {{7, 7}}, {{7, 7}, {1, 1}}, {}, {}},
      // 16 "2重１B"
      {{{7, 1}, {1, 7}}, 153, {{7, 7}}, {{1, 7}, {7, 1}}, {}, {{1, 7}, {7, 1}}},
      // 17 "2重２A"
      {{{1, 1}, {4, 7}}, 144, {{4, 7}, {7, 7}}, {{4, 7}, {1, 1}}, {}, {}},
      // 18 "2重２B"
      {{{1, 1}, {7, 4}}, 144, {{7, 4}, {7, 7}}, {{7, 4}, {1, 1}}, {}, {}},
      // 19 "2重２C"
      {{{4, 1}, {1, 7}}, 144, {{4, 7}, {7, 7}}, {{1, 7}, {4, 1}}, {}, {{1, 7}, {4, 1}}},
      // 20 "2重２D"
      {{{7, 1}, {1, 4}}, 144, {{7, 4}, {7, 7}}, {{1, 4}, {7, 1}}, {}, {{1, 4}, {7, 1}}},
      // 21 "2重４A"
      {{{1, 1}, {4, 4}}, 126, {{4, 4}, {7, 4}, {4, 7}, {7, 7}}, {{4, 4}, {1, 1}}, {}, {}},
      // 22 "2重４B"
      {{{4, 1}, {1, 4}}, 126, {{4, 4}, {7, 4}, {4, 7}, {7, 7}}, {{1, 4}, {4, 1}}, {}, {{1, 4}, {4, 1}}},
  };
  return presets;
}

// "5重┼": three grids in one column and three in one row share bands, and
// each band is visited once.
const std::vector<Band>& CrossBands() {
  static const std::vector<Band> bands = [] {
    std::vector<Band> b;
    // Row bands (true). The default loop would give 15 for this preset, with {7, 7} and {7, 13}
    // twice, because the middle grid shares them with the grids above and below it; this list
    // holds the 13 distinct ones.
    for (Cell c : std::vector<Cell>{{1, 7}, {1, 10}, {1, 13}, {13, 7}, {13, 10}, {13, 13},
                                     {7, 1}, {7, 4}, {7, 7}, {7, 10}, {7, 13}, {7, 16}, {7, 19}})
      b.push_back({true, c.x, c.y});
    for (Cell c : std::vector<Cell>{{7, 1}, {10, 1}, {13, 1}, {7, 13}, {10, 13}, {13, 13},
                                     {1, 7}, {4, 7}, {7, 7}, {10, 7}, {13, 7}, {16, 7}, {19, 7}})
      b.push_back({false, c.x, c.y});
    return b;
  }();
  return bands;
}

}  // namespace

// The number must be 0..23; only the assert checks it, and only in builds without NDEBUG.
const LayoutInfo& Layout(int layout) {
  assert(layout >= 0 && layout < kLayoutCount);
  return kLayouts[layout];
}

// Linear scan over the 24 letters. A byte not in the table gives -1, which callers must check
// before using it as a layout.
int LayoutOfLetter(char letter) {
  for (int k = 0; k < kLayoutCount; ++k)
    if (kLayouts[k].letter == letter) return k;
  return -1;
}

const std::vector<Cell>& PresetGrids(int layout) { return Presets().at(layout).grids; }
int PresetCellTotal(int layout) { return Presets().at(layout).total; }

// Layout 23 builds its plan from the free grid starts; presets are copied from tables.
Plan PlanForLayout(int layout, bool diagonal, const FreeLayout& free_layout) {
  if (layout == kFreeLayout) return FreePlan(kField, kField, free_layout, diagonal);
  const Preset& pr = Presets().at(layout);
  Plan p;
  p.width = kField;
  p.height = kField;
  p.diagonal = diagonal;
  p.grids = pr.grids;
  p.blocks = CoveredBlocksOf(pr.grids);
  if (layout == 1) {
    p.bands = CrossBands();
  } else {
    // Grid (1, 1) gives row bands (1, 1), (1, 4), (1, 7). A non-empty row_grids only changes the
    // visiting order, not which bands exist.
    for (const Cell& g : pr.row_grids.empty() ? pr.grids : pr.row_grids)
      for (int k = 0; k < 3; ++k) p.bands.push_back({true, g.x, g.y + 3 * k});
    // Column bands: the same grid gives (1, 1), (4, 1), (7, 1).
    for (const Cell& g : pr.column_grids.empty() ? pr.grids : pr.column_grids)
      for (int k = 0; k < 3; ++k) p.bands.push_back({false, g.x + 3 * k, g.y});
  }
  p.choose_blocks = pr.core;
  p.choose_grids = pr.choose_grids;
  p.expected_total = pr.total;
  return p;
}

}  // namespace overlap
