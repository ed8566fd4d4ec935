#pragma once
// The overlap engine: deduction, contradiction tests, next-cell choice and
// the TrialStep for any set of block-aligned 9 x 9 grids on a field of any
// size. A program gives it its CellBoard, the slots of the planes it uses and
// a Plan (the grids and the orders of its layout); programs with more rules
// (colour groups, pointing) override the hooks.
//
// Everything the search touches is sized in SetPlan, which runs before a
// search starts; the passes and checks allocate nothing.
//
// Flags: between two calls the flag planes 1..9 hold exactly what the rules
// leave there (1 excluded, 0 possible, the band marks 2, 5 and 7), and the
// passes read and write them. Inside a pass they are kept packed, four bits
// per digit, which the flags' values (0..15) fit. The band passes keep their
// short-lived marks in local masks, so the BandBackupPlane is never used.
#include <cstdint>
#include <vector>

#include "framework/cell_board.h"
#include "framework/trial_search.h"
#include "overlap/engine/geometry.h"

namespace overlap {

// Slots of the planes the engine reads and writes. The flag of digit d is
// always slot d (1..9).
struct Slots {
  int work;        // WorkPlane
  int excluded;    // ExcludedCountPlane
  int candidates;  // first of the four CandidatePlanes
};

class Engine {
 public:
  Engine(fw::CellBoard& board, Slots slots);
  virtual ~Engine() = default;
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Takes the layout the next passes and searches work on. Allocates: call
  // it before a search, never during one.
  void SetPlan(Plan plan);
  const Plan& GetPlan() const { return plan_; }

  // --- Deduction ---
  // Each of these reads the flag planes and writes them back.
  void GridPass(int x0, int y0);
  void BlockSingle(int d, int bx0, int by0);
  void RowBandPass(int x0, int yb);
  void ColumnBandPass(int xb, int y0);
  // OverlapDeductionPass for the plan, from the flags as they stand.
  void DeductionPass();

  // ChangedFlag of the pass: 2 after a naked single, 3 after a block single.
  int changed = 0;
  // A diagonal duplicate was met during the last pass (DiagonalOption on).
  bool contradiction = false;
  // End the pass at the first contradiction (the trial search: the guess has
  // failed, and what the pass would deduce from it is worthless).
  bool stop_at_contradiction = false;

  // --- Contradiction tests and next cell ---
  // Two cells of one diagonal of the grid hold the same digit.
  bool DiagonalDuplicate(int x0, int y0) const;
  // LineBlockCheck: v repeats in the row or column segment of a grid that
  // holds (x, y), or in its block.
  bool LineBlockConflict(int x, int y, int v) const;
  // LineBlockCheck of every filled cell, then the DiagonalCheck when the
  // option is on: some unit of the board holds a digit twice.
  bool AnyDuplicate() const;
  // The cell of the next guess: an empty cell with the most excluded digits,
  // the first in the plan's scan order. False when none is left.
  bool ChooseNextCell(Cell* cell) const;
  // The overlap TrialStep.
  void TrialStep(fw::TrialSearch& s);

  // --- Counting and the full-board rule check ---
  struct Filled {
    int covered = 0;  // cells inside some grid holding 1..9
    int outside = 0;  // cells outside every grid holding 1..9
  };
  Filled CountFilled(int plane) const;
  // CompletionTest: every cell of every grid holds a digit and no cell outside
  // the grids does.
  bool Complete(int plane) const;
  // Every rule on a complete board: each row, column, box (and diagonal with
  // the option on) of each grid holds 1..9 once, nothing lies outside the
  // grids, and the givens are kept.
  bool RulesHold(int plane, int given_plane) const;

  bool Covered(int x, int y) const { return covered_[Idx(x, y)] != 0; }

 protected:
  // After the unit flags of a GridPass, before its singles.
  virtual void UnitFlagsDone(int /*x0*/, int /*y0*/) {}
  // False when UnitFlagsDone reads cells outside the grid: then every grid
  // passes again in every round, changed or not.
  virtual bool GridPassIsLocal() const { return true; }
  // Further duplicate tests of the TrialStep (after the diagonal check).
  virtual bool ExtraDuplicate() const { return false; }
  // Start of every cycle of the deduction pass.
  virtual void CycleStarted(int /*cycle*/) {}
  // Asked right after CycleStarted: true ends the pass there, with what it
  // has deduced so far (a stop asked for during a long first deduction).
  virtual bool PassAbandoned() { return false; }
  // The trial line of a TrialStep whose board passed its checks: the stack
  // and the filled count.
  virtual void TrialLine(const fw::TrialSearch& /*s*/, int /*filled*/) {}

  size_t Idx(int x, int y) const { return static_cast<size_t>(y) * ex_ + x; }
  int16_t* Work() { return work_; }
  const int16_t* Work() const { return work_; }
  // The flags as the passes hold them: one word per cell, four bits per
  // digit (digit d in bits 4d..4d+3). Hooks that change flags inside a pass
  // (UnitFlagsDone) work on these.
  uint64_t* PackedFlags() { return packed_.data(); }

  fw::CellBoard& board_;
  Slots slots_;

 private:
  // The flag planes of the field into the packed words and back.
  void LoadFlags();
  void StoreFlags();
  void ZeroFlags();
  void Pass();
  // `grid` is the plan's index of the grid, or -1.
  void GridPassPacked(int grid, int x0, int y0);
  void BlockSinglesPacked(int bx0, int by0);
  void BandPassPacked(int x0, int y0, bool rows);
  bool GridsDuplicate(const int16_t* v) const;
  bool BlocksDuplicate(const int16_t* v) const;

  Plan plan_;
  int ex_;
  int16_t* flag_[kMaxDigit + 1];
  int16_t* work_;
  int16_t* excluded_;
  int16_t* cand_[4];
  std::vector<uint64_t> packed_;  // per cell: the nine flags, four bits each
  std::vector<uint8_t> covered_;  // per cell: inside some grid
  // Grids holding each block: block (bx, by) at (by - 1) * blocks_x + bx - 1,
  // up to nine grid indices each.
  int blocks_x_ = 0, blocks_y_ = 0;
  std::vector<uint8_t> block_grid_count_;
  std::vector<uint16_t> block_grids_;
  // Grids whose cells changed since their last GridPass in this cycle.
  std::vector<uint8_t> grid_dirty_;
};

}  // namespace overlap
