#pragma once
// The cage program's CellBoard: 10 x 10 cells (9 x 9 and a zero border) of
// 31 slots. A second set of nine flag planes keeps the flags the first
// deduction left, so a guess it had already ruled out is skipped at once.
#include <cstdint>

#include "framework/trial_search.h"

namespace cage {

inline constexpr int kMaxN = 9;
inline constexpr int kFlagPlane = 1;                   // 1..9: digit d excluded
inline constexpr int kSavedFlagPlane = kMaxN + 1;      // 10..18: flags as the search began
inline constexpr int kBasePlane = 2 * kMaxN + 1;       // 19
inline constexpr int kCheckpointPlane = 2 * kMaxN + 2; // 20
inline constexpr int kStartPlane = 2 * kMaxN + 3;      // 21
inline constexpr int kExcludedCountPlane = 2 * kMaxN + 4;  // 22
inline constexpr int kSolutionPlane = 2 * kMaxN + 5;   // 23
inline constexpr int kWorkPlane = 2 * kMaxN + 6;       // 24
inline constexpr int kCagePlane = 2 * kMaxN + 7;       // 25
inline constexpr int kGivenPlane = 2 * kMaxN + 8;      // 26
inline constexpr int kSlots = 31;                      // 27..30 carry no data
inline constexpr int kExtent = 10;
inline constexpr int kCells = 81;

inline constexpr fw::PlaneRoles kRoles{kMaxN,      kBasePlane, kCheckpointPlane, kStartPlane,
                                       kSolutionPlane, kWorkPlane, kGivenPlane};

// Cage numbers 1..18 ("a".."r") and 21..38 ("A".."R"); 0 is no cage. The
// cage tables are indexed 0..40.
inline constexpr int kCageIndexes = 41;
inline constexpr int kStackCapacity = 91;  // entries 0..90
inline constexpr int kGiveUpAt = 99;       // the limit of 100, given up one early

// Index of cell (x, y) inside one plane: board.Plane(s)[CellIndex(x, y)].
constexpr int CellIndex(int x, int y) { return y * kExtent + x; }
constexpr int CellX(int i) { return i % kExtent; }
constexpr int CellY(int i) { return i / kExtent; }
// Boxes 0..8 in reading order (the box numbers 1..9 less one).
constexpr int BoxOf(int x, int y) { return (y - 1) / 3 * 3 + (x - 1) / 3; }

// The 81 cells in reading order, and the row, column and box (0..8) of
// every cell index, for the loops of the search.
struct CellTables {
  uint8_t board[kCells] = {};
  uint8_t row[100] = {};
  uint8_t col[100] = {};
  uint8_t box[100] = {};
};
constexpr CellTables MakeCellTables() {
  CellTables t{};
  int n = 0;
  for (int y = 1; y <= 9; ++y)
    for (int x = 1; x <= 9; ++x) {
      const int i = CellIndex(x, y);
      t.board[n++] = static_cast<uint8_t>(i);
      t.row[i] = static_cast<uint8_t>(y);
      t.col[i] = static_cast<uint8_t>(x);
      t.box[i] = static_cast<uint8_t>(BoxOf(x, y));
    }
  return t;
}
inline constexpr CellTables kCellTables = MakeCellTables();

constexpr bool IsCageNumber(int c) { return (c >= 1 && c <= 18) || (c >= 21 && c <= 38); }
// The cage's letter in a puzzle file; ' ' for no cage.
char CageLetter(int c);
// The cage number of a puzzle-file letter: 0 for ' ', -1 for any other
// character.
int CageOfLetter(char ch);
// Fill colour of a cage's cells and palette swatch (0xRRGGBB); white for 0.
uint32_t CageColour(int c);

// The sums of a puzzle. During a search `size` and `sum` are the still-empty
// count and still-missing sum of each cage; the saved copies keep the cage
// as entered.
struct CageFigures {
  int32_t size[kCageIndexes] = {};
  int32_t sum[kCageIndexes] = {};
  int32_t saved_size[kCageIndexes] = {};
  int32_t saved_sum[kCageIndexes] = {};
};

}  // namespace cage
