#pragma once
// The analysis side of an overlapping-grid program, whatever its field: its
// CellBoard and GuessStack sized by its shape, the overlap engine set to the
// layout in force, and the steps of the run that every overlap program takes
// the same way (the limit, the refusal of a board without grids, the save of
// a long solved run, the texts of the verdict). A program adds its file
// format and, where it has them, its presets and extra rules.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/analysis_run.h"
#include "overlap/engine/engine.h"
#include "overlap/family/files.h"
#include "overlap/family/model.h"
#include "overlap/family/shape.h"

namespace overlap {

inline constexpr int kDefaultLimit = 100;

// The rules a run works with, copied from the model when it starts.
struct Rules {
  int layout = 0;
  bool diagonal = false;
  FreeLayout free{0, 0};
  bool same_name_avoid = true;
  std::string limit_text = "100";
};

// The run's display as an overlap window gives it: the trial line of the
// step-by-step search besides what every run shows.
class RunDisplay : public fw::RunDisplay {
 public:
  // After every TrialStep that passed its checks: the stack and the filled count.
  virtual void TrialLine(const fw::TrialSearch& /*s*/, int /*filled*/) {}
};

class GridSolver : public fw::RunVariant {
 public:
  explicit GridSolver(const FieldShape& shape);

  const FieldShape& Shape() const { return shape_; }
  const fw::PlaneRoles& Roles() const { return shape_.roles; }

  fw::CellBoard board;
  fw::GuessStack stack;
  Model model;
  RunTexts texts;
  int solution_limit = kDefaultLimit;  // SolutionLimit of the last run or snapshot
  std::string last_saved;              // the puzzle the verdict renames
  // Set once, before any run, by the window that shows the runs (the same
  // view it gives the run): the engine's trial line and the refusal of a
  // board without grids reach it here.
  RunDisplay* display = nullptr;

  // Takes the model's layout, switches and limit as the rules in force.
  void SyncRules();
  const Rules& Active() const { return rules_; }
  Engine& GetEngine() { return *engine_; }
  const Engine& GetEngine() const { return *engine_; }

  // Files: reads and checks a whole file without touching the board (throws
  // fw::FileError), then puts it on the board.
  virtual FileContents ParseFile(const std::string& bytes, const std::string& path, bool snapshot) const = 0;
  void Apply(const FileContents& f, const std::string& path);
  // The largest files the loader reads.
  virtual size_t MaxPuzzleBytes() const = 0;
  virtual size_t MaxSnapshotBytes() const = 0;

  // fw::RunVariant
  int MaxDigit() const override { return kMaxDigit; }
  void RunStarting() override;
  bool BeforeAnalysis() override;
  void FirstDeduction() override;
  int CellTotal() const override { return engine_->GetPlan().expected_total; }
  int CountFilled(int plane) const override;
  int CountDigits(int plane) const override { return CountFilled(plane); }
  fw::SameName SameNamePolicy() const override;
  std::vector<std::string> BoardRows(int plane) const override;
  std::string RenameSource() const override { return last_saved; }
  void FileWritten(const std::string& path) override;
  void EndOfRunSave(bool complete) override;
  void ShowVerdict(fw::VerdictKind v, const std::string& renamed_to) override;
  void ReportError(const std::string& message) override;
  void OnCutOff() override;

  // Called before every trial of the search; tests use it to stop a run at
  // a chosen step.
  std::function<void()> before_trial_step;

  // fw::SearchRules
  void BeforeTrial() override {
    if (before_trial_step) before_trial_step();
  }
  void TrialStep(fw::TrialSearch& s) override { engine_->TrialStep(s); }
  void PushNext(fw::TrialSearch& s) override;
  bool CheckBoard(int plane) const override { return engine_->RulesHold(plane, Roles().given); }
  bool BuildCandidates(fw::CandidateSearch& c) override;

 protected:
  // The plan of the rules in force: the free layout over the whole field
  // unless the program has presets.
  virtual Plan MakePlan() const;
  // A program with rules of its own runs its own engine; it calls this in
  // its constructor.
  void UseEngine(std::unique_ptr<Engine> engine) { engine_ = std::move(engine); }
  // The engine with its trial line sent to the display.
  class RunEngine : public Engine {
   public:
    explicit RunEngine(GridSolver& solver);

   protected:
    void TrialLine(const fw::TrialSearch& s, int filled) override;

   private:
    GridSolver& solver_;
  };

  FieldShape shape_;
  Rules rules_;

 private:
  std::unique_ptr<Engine> engine_;
};

// The SolutionLimit typed in the limit box, or -1 when it is not a whole
// number from 0 to 9999.
int ParseLimit(const std::string& text);

// An analysis of a board without any grid is refused with this message.
inline constexpr char kNoGridMessage[] = "盤に枠が一つもないので解析できません（「枠を設定」で枠を置いてください）";

}  // namespace overlap
