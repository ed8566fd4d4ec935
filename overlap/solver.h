#pragma once
// overlap_solver's side of the analysis: its CellBoard and GuessStack, the
// overlap engine set to the layout in force, its files, and the steps of the
// run that are its own (the limit, the save of a long solved run).
#include <functional>
#include <string>
#include <vector>

#include "framework/analysis_run.h"
#include "overlap/engine/engine.h"
#include "overlap/layouts.h"
#include "overlap/model.h"

namespace overlap {

// Slots of the overlap CellBoard (22 x 22 cells, 26 slots).
inline constexpr fw::PlaneRoles kRoles{9, 10, 11, 12, 18, 19, 20};
inline constexpr int kExcludedSlot = 13;
inline constexpr int kCandidateSlot = 14;
inline constexpr int kBreakSlots = 20;     // slots 1..20 go into a BreakFile
inline constexpr int kStackCapacity = 451;
inline constexpr int kDefaultLimit = 100;

// The rules a run works with, copied from the model when it starts.
struct Rules {
  int layout = 0;
  bool diagonal = false;
  FreeLayout free{kFreeStarts, kFreeStarts};
  bool same_name_avoid = true;
  std::string limit_text = "100";
};

// Where a run shows its progress: the window draws it, the command line has
// none. Every call comes on the thread that runs the analysis.
class RunDisplay {
 public:
  virtual ~RunDisplay() = default;
  virtual void RunStarting() {}
  virtual void ClearResults() {}
  virtual void DrawStatus(int /*elapsed*/, int /*solutions*/) {}
  virtual void DrawCells() {}
  virtual void BeforeBreakSave() {}
  virtual void FileWritten(const std::string& /*path*/) {}
  // `path`: the puzzle file as it is named after the verdict ("" for "ばっど").
  virtual void ShowVerdict(fw::VerdictKind /*v*/, const std::string& /*path*/) {}
  virtual void SolutionCounted(int /*count*/) {}
  virtual void CutOff() {}
  // After every TrialStep that passed its checks: the stack and the filled count.
  virtual void TrialLine(const fw::TrialSearch& /*s*/, int /*filled*/) {}
  virtual void Error(const std::string& /*message*/) {}
  // The edited puzzle could not be saved, so no run started: it is still
  // an edited one.
  virtual void EditedPuzzleNotSaved() {}
};

// What a file holds, read and checked before anything on the board changes.
struct FileContents {
  bool snapshot = false;
  int layout = -1;    // -1: the letter names no layout (the selection stays)
  int diagonal = -1;  // -1: the byte is neither " " nor "1" (the switch stays)
  std::vector<int16_t> planes;  // a puzzle: the givens; a snapshot: slots 1..20
  int top = 1;
  std::vector<int32_t> stack;   // entries 0..top
  int changed = 0, solutions = 0, limit = kDefaultLimit, elapsed = 0;
  std::string limit_text;
  bool has_starts = false;
  int starts[kFreeStarts][kFreeStarts] = {};  // -1: the character leaves the flag as it was
};

class Solver : public fw::RunVariant {
 public:
  Solver();

  fw::CellBoard board;
  fw::GuessStack stack;
  Model model;
  RunTexts texts;
  int solution_limit = kDefaultLimit;  // SolutionLimit of the last run or snapshot
  std::string last_saved;              // the puzzle the verdict renames
  // Set once, before any run, by the window that shows the runs.
  RunDisplay* display = nullptr;

  // Takes the model's layout, switches and limit as the rules in force.
  void SyncRules();
  const Rules& Active() const { return rules_; }
  Engine& GetEngine() { return engine_; }
  const Engine& GetEngine() const { return engine_; }

  // Files.
  static FileContents ParseFile(const std::string& bytes, const std::string& path, bool snapshot,
                                int current_layout);
  // Puts a parsed file on the board (the load command after its checks).
  void Apply(const FileContents& f, const std::string& path);
  std::string PuzzleName() const;          // without "仮" and ".txt"
  std::string BreakName(int elapsed) const;  // with ".txt"

  // fw::RunVariant
  int MaxDigit() const override { return kMaxDigit; }
  void RunStarting() override;
  bool BeforeAnalysis() override;
  void FirstDeduction() override;
  int CellTotal() const override { return engine_.GetPlan().expected_total; }
  int CountFilled(int plane) const override;
  int CountDigits(int plane) const override { return CountFilled(plane); }
  fw::FileImage PuzzleImage() override;
  fw::FileImage BreakImage(int elapsed) override;
  fw::SameName SameNamePolicy() const override;
  std::vector<std::string> BoardRows(int plane) const override;
  std::string RenameSource() const override { return last_saved; }
  void FileWritten(const std::string& path) override;
  void EndOfRunSave(bool complete) override;
  void ShowVerdict(fw::VerdictKind v, const std::string& renamed_to) override;
  void ReportError(const std::string& message) override;
  void EditedPuzzleNotSaved() override {
    if (display) display->EditedPuzzleNotSaved();
  }
  void OnCutOff() override;
  void ClearResults() override;
  void DrawStatus(int elapsed, int solutions) override;
  void DrawCells() override;
  void BeforeBreakSave() override;
  void OnSolutionCounted(int count) override;

  // Called before every trial of the search; tests use it to stop a run at
  // a chosen step.
  std::function<void()> before_trial_step;

  // fw::SearchRules
  void BeforeTrial() override {
    if (before_trial_step) before_trial_step();
  }
  void TrialStep(fw::TrialSearch& s) override { engine_.TrialStep(s); }
  void PushNext(fw::TrialSearch& s) override;
  bool CheckBoard(int plane) const override { return engine_.RulesHold(plane, kRoles.given); }
  bool BuildCandidates(fw::CandidateSearch& c) override;


 private:
  // The engine with its trial line sent to the display.
  class RunEngine : public Engine {
   public:
    explicit RunEngine(Solver& solver);

   protected:
    void TrialLine(const fw::TrialSearch& s, int filled) override;

   private:
    Solver& solver_;
  };

  Rules rules_;
  RunEngine engine_;
};

// The SolutionLimit typed in the limit box, or -1 when it is not a whole
// number from 0 to 9999.
int ParseLimit(const std::string& text);

// An analysis of a board without any grid is refused with this message.
inline constexpr char kNoGridMessage[] = "盤に枠が一つもないので解析できません（「枠を設定」で枠を置いてください）";

}  // namespace overlap
