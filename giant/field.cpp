/*
 * Narrows the stored grid start flags to the field in force and fills the two preset lattices;
 * ExpectedCellTotal works on that narrowed copy, so flags kept beyond GX x GY add no cells.
 */
#include "giant/field.h"

namespace giant {

overlap::FreeLayout EffectiveLayout(const overlap::FreeLayout& all, int w, int h) {
  const int gx = StartsFor(w), gy = StartsFor(h);
  overlap::FreeLayout out(gx, gy);
  for (int by = 1; by <= gy && by <= all.StartsY(); ++by)
    for (int bx = 1; bx <= gx && bx <= all.StartsX(); ++bx) out.SetFlag(bx, by, all.Flag(bx, by));
  out.RecomputeCoverage();
  return out;
}

void ApplyPreset(overlap::FreeLayout& all, int mode, int w, int h) {
  all.Clear();
  const int gx = StartsFor(w), gy = StartsFor(h);
  const int wanted = mode == kModeX ? 2 : 0;
  // Only odd rows of starts take flags: with GX = 5 (width 21) and by = 1, "Ｘ型" sets bx = 1 and 5,
  // "Ｏ型" sets bx = 3.
  for (int by = 1; by <= gy && by <= all.StartsY(); by += 2)
    for (int bx = 1; bx <= gx && bx <= all.StartsX(); ++bx)
      if ((bx + by) % 4 == wanted) all.SetFlag(bx, by, 1);
  all.RecomputeCoverage();
}

int ExpectedCellTotal(const overlap::FreeLayout& all, int w, int h) {
  return EffectiveLayout(all, w, h).ExpectedCellTotal();
}

}  // namespace giant
