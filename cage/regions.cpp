/*
 * Builds, once, the list of region passes that the region rule walks. The regions are the single
 * boxes, bands of 1 to 6 whole rows or columns, and the box unions spelled out in kBoxGroups.
 * Builder adds each group as all of its inside passes followed by the same regions as outside
 * passes. RegionList keeps the result in a function-local static.
 */
#include "cage/regions.h"

#include <string>

#include "cage/board_layout.h"

namespace cage {

namespace {

// Groups of box unions; within a group every set is walked inside, then
// every set outside.
const char* const kBoxGroups[] = {
    "1+2 2+3 1+2+3 4+5 5+6 4+5+6 7+8 8+9 7+8+9 1+4 4+7 1+4+7 2+5 5+8 2+5+8 3+6 6+9 3+6+9",
    "1+2+4+5 2+3+5+6 4+5+7+8 5+6+8+9",
    "1+2+3+4+5+6 4+5+6+7+8+9 1+2+4+5+7+8 2+3+5+6+8+9",
    "1+2+4 4+5+7 2+3+5 5+6+8 1+4+5 4+7+8 2+5+6 5+8+9 1+2+5 4+5+8 2+3+6 5+6+9 2+4+5 5+7+8 3+5+6 6+8+9",
    "1+4+7+8 2+5+8+9 2+5+7+8 3+6+8+9 1+2+3+4 4+5+6+7 1+4+5+6 4+7+8+9 1+2+5+8 2+3+6+9 1+2+4+7 2+3+5+8 "
    "3+4+5+6 6+7+8+9 1+2+3+6 4+5+6+9 1+4+5+7 2+5+6+8 2+4+5+6 5+7+8+9 2+4+5+8 3+5+6+9 1+2+3+5 4+5+6+8",
    "1+2+3+4+5 4+5+6+7+8 1+2+3+5+6 4+5+6+8+9 1+2+4+5+6 4+5+7+8+9 2+3+4+5+6 5+6+7+8+9 2+4+5+7+8 "
    "3+5+6+8+9 1+4+5+7+8 2+5+6+8+9 1+2+4+5+8 2+3+5+6+9 1+2+4+5+7 2+3+5+6+8",
    "2+4+5+6+8",
    "1+2+3+4+6 4+5+6+7+9 1+3+4+5+6 4+6+7+8+9 1+2+5+7+8 2+3+6+8+9 1+2+4+7+8 2+3+5+8+9 1+2+5+6+8 "
    "2+5+6+7+8 2+3+4+5+8 2+4+5+8+9 1+2+5+8+9 2+3+5+7+8 3+4+5+6+8 1+4+5+6+8 2+4+5+6+9 2+4+5+6+7 "
    "1+4+5+6+9 3+4+5+6+7",
    "1+2+3+5+8 2+5+7+8+9 1+4+5+6+7 3+4+5+6+9",
    "1+2+3+4+5+7 1+4+5+7+8+9 1+2+3+5+6+9 3+5+6+7+8+9",
    "2+3+4+5+6+7 1+4+5+6+8+9 1+2+4+5+6+9 3+4+5+6+7+8 1+2+4+5+8+9 2+3+5+6+7+8 2+3+4+5+7+8 1+2+5+6+8+9",
    "1+2+4+5+6+7 1+4+5+6+7+8 3+4+5+6+8+9 2+3+4+5+6+9 2+4+5+6+8+9 2+3+4+5+6+8 1+2+3+5+6+8 "
    "1+2+3+4+5+8 2+4+5+7+8+9 2+5+6+7+8+9 2+4+5+6+7+8 1+2+4+5+6+8",
    "1+2+3+5+7+8 1+2+3+5+8+9 2+3+5+7+8+9 1+2+5+7+8+9 1+4+5+6+7+9 1+3+4+5+6+7 1+3+4+5+6+9 3+4+5+6+7+9",
    "2+4+5+6+7+8+9 1+2+3+4+5+6+8 2+3+4+5+6+8+9 1+2+4+5+6+7+8",
    "2+3+4+5+6+7+8 1+2+4+5+6+8+9 1+2+3+5+7+8+9 1+3+4+5+6+7+9",
    "1+2+3+5+6+7+8 1+3+4+5+6+7+8 2+3+4+5+7+8+9 2+3+4+5+6+7+9 1+2+3+4+5+8+9 1+3+4+5+6+8+9 "
    "1+2+5+6+7+8+9 1+2+4+5+6+7+9",
};

class Builder {
 public:
  std::vector<RegionPass> list;

  // Appends cells row by row, x from x0 to x1, and marks each one in in_region; the caller sets
  // units.
  void Rect(RegionPass& r, int x0, int x1, int y0, int y1) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const int i = CellIndex(x, y);
        r.cells[r.count++] = static_cast<uint8_t>(i);
        r.in_region[i] = true;
      }
  }
  void Box(RegionPass& r, int box) {  // box 1..9
    // Example: box 5 gives bx = 4 and by = 4, so the cells are x 4..6, y 4..6.
    const int bx = (box - 1) % 3 * 3 + 1, by = (box - 1) / 3 * 3 + 1;
    Rect(r, bx, bx + 2, by, by + 2);
  }

  // Inside passes on all regions, then outside passes on the same.
  void Both(const std::vector<RegionPass>& regions) {
    for (const RegionPass& r : regions) list.push_back(r);
    for (RegionPass r : regions) {
      // Outside copies never use the distinct table, even for a single box.
      r.inside = false;
      r.distinct = false;
      list.push_back(r);
    }
  }

  void Build() {
    std::vector<RegionPass> group;
    for (int b = 1; b <= 9; ++b) {
      RegionPass r;
      r.units = 1;
      r.distinct = true;
      Box(r, b);
      group.push_back(r);
    }
    Both(group);
    // For each k, the group holds every band of k adjacent rows, then every band of k adjacent
    // columns, 10 - k of each. For example, k = 3 gives 7 row bands and 7 column bands.
    for (int k = 1; k <= 6; ++k) {
      group.clear();
      for (int first = 1; first <= 10 - k; ++first) {
        RegionPass r;
        r.units = k;
        Rect(r, 1, 9, first, first + k - 1);
        group.push_back(r);
      }
      for (int first = 1; first <= 10 - k; ++first) {
        RegionPass r;
        r.units = k;
        Rect(r, first, first + k - 1, 1, 9);
        group.push_back(r);
      }
      Both(group);
    }
    for (const char* text : kBoxGroups) {
      group.clear();
      RegionPass r;
      // Each digit adds its box and one unit, and '+' is skipped. A space or the terminating null
      // closes the current union. Example: "1+2 2+3" gives two passes of 18 cells and 2 units
      // each.
      for (const char* p = text;; ++p) {
        if (*p >= '1' && *p <= '9') {
          Box(r, *p - '0');
          ++r.units;
        } else if (*p == ' ' || *p == '\0') {
          group.push_back(r);
          r = RegionPass{};
          if (*p == '\0') break;
        }
      }
      Both(group);
    }
  }
};

}  // namespace

const std::vector<RegionPass>& RegionList() {
  // The lambda runs on the first call only, and every later call returns the same vector.
  static const std::vector<RegionPass> list = [] {
    Builder b;
    b.Build();
    return b.list;
  }();
  return list;
}

}  // namespace cage
