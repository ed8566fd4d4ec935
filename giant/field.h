#pragma once
// The field of wide_overlap_solver: a width and a height of 9..141 cells, the
// 3 x 3 blocks that divide it, the block positions where a 9 x 9 grid may
// start, the two lattice presets, and the 21 x 21 view that scrolls over it.
#include "overlap/engine/geometry.h"

namespace giant {

inline constexpr int kMinSize = 9;
inline constexpr int kMaxSize = 141;
inline constexpr int kDefaultSize = 21;
// Grid starts on the largest field each way (the start flags' storage).
inline constexpr int kMaxStarts = kMaxSize / 3 - 2;
// The window shows view columns and rows 1..21.
inline constexpr int kViewCells = 21;
inline constexpr int kScrollStep = 6;

// The layout mode: how the frame was made ("任意", "Ｘ型", "Ｏ型"). It is kept
// in the puzzle file and has no other effect.
inline constexpr int kModeFree = 1;
inline constexpr int kModeX = 2;
inline constexpr int kModeO = 3;

constexpr bool SizeInRange(long v) { return v >= kMinSize && v <= kMaxSize; }
// Whole blocks across a size, and the grid starts (GX or GY) they leave room for.
constexpr int BlocksFor(int size) { return size / 3; }
constexpr int StartsFor(int size) { return size / 3 - 2; }
// How far the view may scroll: the last multiple of 12 below the size, less
// 12, and never below 0.
constexpr int ScrollLimit(int size) { return size / 12 * 12 - 12 > 0 ? size / 12 * 12 - 12 : 0; }

// The start flags that count on a field of w x h cells (bx <= GX, by <= GY),
// with their BlockCoverage. Flags beyond them stay in `all` but take no part:
// a field made wider again finds them there.
overlap::FreeLayout EffectiveLayout(const overlap::FreeLayout& all, int w, int h);
// "Ｘ型" (kModeX) or "Ｏ型" (kModeO): every flag of `all` cleared, then the
// lattice over GX x GY: starts on the odd rows of starts, at (bx + by) mod 4
// = 2 for "Ｘ型" and 0 for "Ｏ型". Neighbouring grids share one corner block.
void ApplyPreset(overlap::FreeLayout& all, int mode, int w, int h);
// Cells a solved board fills: 9 for every block that a grid covers.
int ExpectedCellTotal(const overlap::FreeLayout& all, int w, int h);

// ViewLeft and ViewTop: the columns and rows scrolled out at the left and the
// top. Changed by the scroll buttons only in steps of 6, within the limits.
struct View {
  int left = 0, top = 0;
  void Up() { top = top - kScrollStep > 0 ? top - kScrollStep : 0; }
  void Left() { left = left - kScrollStep > 0 ? left - kScrollStep : 0; }
  void Right(int width) { left = left + kScrollStep < ScrollLimit(width) ? left + kScrollStep : ScrollLimit(width); }
  void Down(int height) { top = top + kScrollStep < ScrollLimit(height) ? top + kScrollStep : ScrollLimit(height); }
  bool operator==(const View&) const = default;
};

}  // namespace giant
