#include "giant/giant_engine.h"

namespace giant {

namespace {
// A flag of the packed words: digit d in bits 4d..4d+3.
constexpr uint64_t kNibble = 0xF;
inline uint64_t FlagOf(uint64_t f, int d) { return (f >> (4 * d)) & kNibble; }
inline void SetFlag(uint64_t& f, int d, uint64_t v) { f = (f & ~(kNibble << (4 * d))) | (v << (4 * d)); }
inline uint32_t Bit(int v) { return v >= 1 && v <= overlap::kMaxDigit ? 1u << v : 0u; }
}  // namespace

bool GiantEngine::ColourDuplicate(const int16_t* plane) const {
  for (int c = 1; c <= kColours; ++c) {
    uint32_t seen = 0;
    for (int j = 0; j < groups_.size[c]; ++j) {
      const overlap::Cell m = groups_.cells[c][j];
      const uint32_t b = Bit(plane[Idx(m.x, m.y)]);
      if (seen & b) return true;
      seen |= b;
    }
  }
  return false;
}

void GiantEngine::MarkColourGroups() {
  uint64_t* flags = PackedFlags();
  const int16_t* v = Work();
  // Every digit a group holds is excluded in every member of the group (its
  // holder included, as in the units of the grid).
  for (int c = 1; c <= kColours; ++c) {
    const int n = groups_.size[c];
    uint32_t held = 0;
    for (int j = 0; j < n; ++j) held |= Bit(v[Idx(groups_.cells[c][j].x, groups_.cells[c][j].y)]);
    if (held == 0) continue;
    for (int j = 0; j < n; ++j) {
      uint64_t& f = flags[Idx(groups_.cells[c][j].x, groups_.cells[c][j].y)];
      for (int d = 1; d <= overlap::kMaxDigit; ++d)
        if (held & (1u << d)) SetFlag(f, d, 1);
    }
  }
}

void GiantEngine::PointingRule(int x0, int y0) {
  uint64_t* flags = PackedFlags();
  const int16_t* v = Work();
  for (int d = 1; d <= overlap::kMaxDigit; ++d)
    for (int bc = 0; bc < 3; ++bc)
      for (int br = 0; br < 3; ++br) {
        const int bx = x0 + 3 * bc, by = y0 + 3 * br;
        // A cell is open for d when d is not excluded there (a band mark
        // still counts as open) and it holds no digit.
        int open = 0;
        overlap::Cell first[3];
        for (int y = by; y < by + 3; ++y)
          for (int x = bx; x < bx + 3; ++x) {
            const size_t i = Idx(x, y);
            if (FlagOf(flags[i], d) == 1 || v[i] != 0) continue;
            if (open < 3) first[open] = {x, y};
            ++open;
          }
        if (open != 2 && open != 3) continue;
        bool one_row = true, one_column = true;
        for (int k = 1; k < open; ++k) {
          one_row = one_row && first[k].y == first[0].y;
          one_column = one_column && first[k].x == first[0].x;
        }
        // The box's d lies in the open cells, so the rest of their row (or
        // column) inside this grid cannot hold it.
        if (one_row) {
          for (int x = x0; x < x0 + 9; ++x) SetFlag(flags[Idx(x, first[0].y)], d, 1);
          for (int k = 0; k < open; ++k) SetFlag(flags[Idx(first[k].x, first[k].y)], d, 0);
        }
        if (one_column) {
          for (int y = y0; y < y0 + 9; ++y) SetFlag(flags[Idx(first[0].x, y)], d, 1);
          for (int k = 0; k < open; ++k) SetFlag(flags[Idx(first[k].x, first[k].y)], d, 0);
        }
      }
}

void GiantEngine::UnitFlagsDone(int x0, int y0) {
  MarkColourGroups();
  PointingRule(x0, y0);
}

}  // namespace giant
