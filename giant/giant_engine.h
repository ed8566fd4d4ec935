#pragma once
// The overlap engine with the rules wide_overlap_solver adds: the colour
// groups (marked in every GridPass and tested for duplicates in every
// TrialStep) and the pointing rule (a digit confined to one row or column of
// a box leaves the rest of that row or column of the grid). The run's
// display and its stop reach the deduction through the three hooks.
#include <functional>

#include "giant/colours.h"
#include "overlap/engine/engine.h"

namespace giant {

class GiantEngine : public overlap::Engine {
 public:
  GiantEngine(fw::CellBoard& board, overlap::Slots planes) : Engine(board, planes) {}

  // The groups the next passes and tests work with (set before a run).
  void SetColourGroups(const ColourGroups& groups) { groups_ = groups; }
  const ColourGroups& Groups() const { return groups_; }

  // Two cells of one colour group hold the same digit in `plane`.
  bool ColourDuplicate(const int16_t* plane) const;

  // Start of every cycle of a deduction pass (the cycle display).
  std::function<void(int cycle)> cycle_started;
  // Asked at every cycle's start: true ends the pass there.
  std::function<bool()> abandon;
  // The trial line of the TrialStep.
  std::function<void(const fw::TrialSearch& s, int filled)> trial_line;

 protected:
  void UnitFlagsDone(int x0, int y0) override;
  // The colour marking and the pointing rule write flags of cells that
  // other grids share: every grid passes again in every round.
  bool GridPassIsLocal() const override { return false; }
  bool ExtraDuplicate() const override { return ColourDuplicate(Work()); }
  void CycleStarted(int cycle) override {
    if (cycle_started) cycle_started(cycle);
  }
  bool PassAbandoned() override { return abandon && abandon(); }
  void TrialLine(const fw::TrialSearch& s, int filled) override {
    if (trial_line) trial_line(s, filled);
  }

 private:
  // The two steps this program inserts into every GridPass, after the unit
  // flags and before the singles, on the pass's packed flags.
  void MarkColourGroups();
  void PointingRule(int x0, int y0);

  ColourGroups groups_;
};

}  // namespace giant
