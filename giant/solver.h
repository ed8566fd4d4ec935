#pragma once
// wide_overlap_solver's side of the analysis: the family's GridSolver on a
// field whose size the user chooses, with the colour groups, the pointing
// rule, the guesses that start at a cell's first candidate, its own end of a
// run and its own files.
#include <atomic>
#include <string>

#include "giant/colours.h"
#include "giant/field.h"
#include "giant/files.h"
#include "giant/giant_engine.h"
#include "overlap/family/grid_solver.h"

namespace giant {

// Slots of the giant CellBoard (144 x 144 cells, 26 slots).
inline constexpr fw::PlaneRoles kRoles{9, 10, 11, 12, 19, 20, 22};
inline constexpr int kExcludedSlot = 13;
inline constexpr int kCandidateSlot = 14;
inline constexpr int kColourSlot = 21;
inline constexpr int kBoardExtent = 144;

// The shape of the largest field; the field in force is set by SetFieldSize.
overlap::FieldShape GiantShape();

// What the window draws besides the family's run display.
class GiantDisplay {
 public:
  virtual ~GiantDisplay() = default;
  // The start of every cycle of a deduction pass.
  virtual void CycleStarted(int /*cycle*/) {}
  // A run refused because a colour is used by other than 0 or 9 cells.
  virtual void ColourRefused() {}
};

class GiantSolver : public overlap::GridSolver {
 public:
  GiantSolver();

  int Width() const { return shape_.width; }
  int Height() const { return shape_.height; }
  // The field in force (9..141 each way; false and no change outside).
  // Changes the codes of the GuessStack with the width. Not during a run.
  bool SetFieldSize(int width, int height);
  // The view the run's drawing reaches through the engine and the
  // colour and cycle texts; usually one object, the window's view.
  void SetDisplay(overlap::RunDisplay* d, GiantDisplay* g) {
    display = d;
    giant_display_ = g;
  }
  GiantEngine& Giant() { return *giant_engine_; }
  const GiantEngine& Giant() const { return *giant_engine_; }
  // The start flags that count on the field in force (from the model).
  overlap::FreeLayout Layout() const { return EffectiveLayout(model.free, Width(), Height()); }

  // Puts a file read by ParseGiantFile on the board (the load after its checks).
  void ApplyFile(const GiantFile& f, const std::string& path);
  std::string PuzzleName() const;            // without "仮" and ".txt"
  std::string BreakName(int elapsed) const;  // with ".txt"

  // overlap::GridSolver
  overlap::FileContents ParseFile(const std::string& bytes, const std::string& path, bool snapshot) const override;
  size_t MaxPuzzleBytes() const override { return giant::MaxPuzzleBytes(); }
  size_t MaxSnapshotBytes() const override { return giant::MaxSnapshotBytes(); }

  // fw::RunVariant
  void RunStarting() override;
  bool BeforeAnalysis() override;
  void FirstDeduction() override;
  bool FirstDeductionStopped() const override { return deduction_stopped_; }
  fw::FileImage PuzzleImage() override;
  fw::FileImage BreakImage(int elapsed) override;
  // The board of a unique solution stays as the search left it, with the
  // flags cleared; a solved run is not saved again, however long it took.
  fw::EndOfRunPolicy EndPolicy() const override { return {false, false}; }
  void EndOfRunSave(bool /*complete*/) override {}

  // fw::SearchRules
  void PushNext(fw::TrialSearch& s) override;
  bool CheckBoard(int plane) const override;
  bool BuildCandidates(fw::CandidateSearch& c) override;

 protected:
  overlap::Plan MakePlan() const override;

 private:
  Header FileHeader() const;

  GiantEngine* giant_engine_ = nullptr;  // owned by the GridSolver
  GiantDisplay* giant_display_ = nullptr;
  // Worker only: the first deduction is running, and it gave up on a stop.
  bool deducing_ = false;
  bool abandoned_ = false;
  bool deduction_stopped_ = false;
  unsigned stops_before_run_ = 0;  // a stop pressed before the run waits for its first trial
  int cycle_shown_at_ = -1;  // the second the cycle was last shown in
};

}  // namespace giant
