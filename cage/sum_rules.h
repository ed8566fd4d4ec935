#pragma once
// The deduction rules of the cage program. They only ever add exclusions to
// the digit flags or fill empty cells of the WorkPlane.
//
// The flags live here as one digit set per cell while the rules run (one OR
// instead of nine slot writes per cell) and are written to the FlagPlanes by
// StoreFlags whenever the CellBoard is handed on (the end of the first
// deduction, a snapshot, the end of a run).
//
// Cages are read through Prepare: the cells of every cage and, for every
// region pass, the figures and cells that do not change while the cages and
// their saved figures stay as they are. A trial step then only walks the
// cells whose values matter.
#include <array>
#include <cstdint>

#include "cage/board_layout.h"
#include "cage/sum_tables.h"
#include "framework/cell_board.h"

namespace cage {

class SumRules {
 public:
  SumRules(fw::CellBoard& board, CageFigures& figures);

  // Reads the CagePlane and the saved figures. Needed again whenever either
  // changes; the rules below assume a prepared state.
  void Prepare();
  bool Prepared() const { return prepared_; }
  // Region passes kept by Prepare and the cells they walk.
  int PlannedPasses() const { return plan_size_; }
  int PlannedCells() const;
  void Invalidate() { prepared_ = false; }

  // Cage of a cell as prepared (0 for none); cells of a cage.
  int CageOf(int i) const { return cage_of_[i]; }
  int CageCellCount(int c) const { return cage_count_[c]; }
  const uint8_t* CageCells(int c) const { return cage_cells_.data() + cage_first_[c]; }

  // Digit flags: bit d of flags[CellIndex(x, y)] = d is excluded there.
  std::array<DigitMask, 100> flags{};
  bool Excluded(int x, int y, int d) const { return flags[CellIndex(x, y)] & DigitBit(d); }
  void ClearFlags() { flags.fill(0); }
  void LoadFlags();   // from the FlagPlanes (a slot counts when it holds 1)
  void StoreFlags();  // to the FlagPlanes, 1 or 0

  // Cage rules: the size and sum of each cage as they stand (the entered
  // figures, or what is still missing during a trial step); the region rule
  // reads the saved figures and counts the filled cells itself.
  void OwnCageRule();
  void RegionRule();
  void CageLineRule();

  // Single-cell cages, row, column and box exclusion, the excluded counts,
  // singles. True when a single was filled; *filled gets the filled count.
  bool BasicDeduction(int* filled);
  void MarkRowColumnFlags();
  void MarkBoxFlags();
  void MarkUnitFlags();  // both of the above in one pass
  bool BoxHiddenSingles();
  void BoxLockedCandidates();
  bool FillSingles(int* filled);

  // The deduction that starts a run: cage rules once, then the basic pass
  // until it stops changing. Prepares and stores the flags itself.
  void FirstDeduction();

 private:
  struct PlannedPass {
    int32_t base_sum;
    int32_t base_count;
    uint16_t first;
    uint8_t count;
    bool distinct;
  };
  static constexpr int kMaxPasses = 484;

  fw::CellBoard& board_;
  CageFigures& fig_;
  int16_t* work_;
  bool prepared_ = false;

  std::array<uint8_t, 100> cage_of_{};
  std::array<uint8_t, kCells> cage_cells_{};
  std::array<uint8_t, kCageIndexes> cage_first_{};
  std::array<uint8_t, kCageIndexes> cage_count_{};
  // Cages that have cells, in number order.
  std::array<uint8_t, kCageIndexes> used_cages_{};
  int used_count_ = 0;

  std::array<PlannedPass, kMaxPasses> plan_{};
  std::array<uint64_t, kMaxPasses> plan_key_{};  // tells identical passes apart quickly
  int plan_size_ = 0;
  std::array<uint8_t, kMaxPasses * kCells> plan_cells_{};

  // Each pass's sum and filled count over its cells are kept up to date
  // from the cells whose values changed since the last region rule: a trial
  // step changes few cells, and the passes share them.
  std::array<int32_t, kMaxPasses> pass_sum_{};  // base sum less the values in its cells
  std::array<uint8_t, kMaxPasses> pass_filled_{};
  std::array<int16_t, 100> counted_{};  // the values the pass figures hold
  std::array<uint16_t, 100> cell_first_{};
  std::array<uint16_t, 100> cell_passes_count_{};
  std::array<uint16_t, kMaxPasses * kCells> cell_passes_{};
  // The digits each pass flags as its figures stand, and the passes that
  // flag any (one bit per pass): only those walk their cells.
  std::array<DigitMask, kMaxPasses> pass_mask_{};
  std::array<uint64_t, (kMaxPasses + 63) / 64> flagging_{};
  std::array<uint16_t, kMaxPasses> touched_{};
  std::array<bool, kMaxPasses> is_touched_{};

  void EvaluatePass(int k);
};

}  // namespace cage
