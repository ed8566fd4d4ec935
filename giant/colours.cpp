/*
 * Reads the colour slot of the board over the cells from (1, 1) to (width, height), ignoring any
 * value outside 1..kColours. CountColours and ColourCheck test whether every colour used fills
 * exactly one group, and BuildColourGroups lists each colour's cells.
 */
#include "giant/colours.h"

namespace giant {

ColourCounts CountColours(const fw::CellBoard& board, int colour_slot, int width, int height) {
  ColourCounts counts{};
  for (int y = 1; y <= height; ++y)
    for (int x = 1; x <= width; ++x) {
      const int c = board(x, y, colour_slot);
      if (c >= 1 && c <= kColours) ++counts[c];
    }
  return counts;
}

bool ColourCheck(const ColourCounts& counts) {
  for (int c = 1; c <= kColours; ++c)
    if (counts[c] != 0 && counts[c] != kGroupSize) return false;
  return true;
}

ColourGroups BuildColourGroups(const fw::CellBoard& board, int colour_slot, int width, int height) {
  ColourGroups g;
  for (int y = 1; y <= height; ++y)
    for (int x = 1; x <= width; ++x) {
      const int c = board(x, y, colour_slot);
      // A colour's cells past kGroupSize are dropped, so cells[c] never overflows; used counts the
      // colours seen at least once.
      if (c < 1 || c > kColours || g.size[c] >= kGroupSize) continue;
      if (g.size[c] == 0) ++g.used;
      g.cells[c][g.size[c]++] = {x, y};
    }
  return g;
}

}  // namespace giant
