#pragma once
// The cage program's puzzle and analysis state: the CellBoard, the cage
// figures, the GuessStack, the editor's state (selected cage, typed sum, pen
// digit, input mode, fill order) and the texts of the window's labels. The
// window binds to this object; the command line uses it without a window.
//
// Threads: during a run the worker owns the board, the figures and the
// stack, and the editing operations below refuse to act. The fill order stays
// live (an atomic read at every push) and the labels are guarded.
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "cage/board_layout.h"
#include "cage/fill_order.h"
#include "cage/sum_rules.h"
#include "framework/analysis_run.h"
#include "framework/guess_stack.h"

namespace cage {

enum class InputMode {
  kCage,   // "サム入力": keys type the selected cage's sum, clicks paint cells into it
  kDigit,  // "9x9数値入力": keys choose the pen digit, clicks write givens
};

// Labels of the window: Label1 the edit mark, Label2 and Label3 the verdict,
// Label4 the cut-off notice.
inline constexpr int kLabelCount = 5;  // 1..4

inline constexpr char kEditedMark[] = "書き込みあり";
inline constexpr char kWorkFolderName[] = "数独サム";

// Where the model shows what happens: the window draws it, the command line
// has none. Each call comes on the thread that acts (the worker during a run).
class CageDisplay : public fw::RunDisplay {
 public:
  virtual void LabelChanged(int /*id*/, const std::string& /*text*/) {}
  // "ファイル名：" and the path, or "" to clear the line.
  virtual void FileLineChanged(const std::string& /*line*/) {}
  virtual void ClearStatusLine() {}
};

class CageModel : public fw::RunVariant {
 public:
  CageModel();

  fw::CellBoard board{kExtent, kExtent, kSlots};
  fw::GuessStack stack{kStackCapacity, fw::CodeFormat::kNarrow};
  CageFigures fig;

  // Editor state.
  int selected_cage = 1;
  int16_t sum_entry = 0;   // the sum being typed, mirrored into the selected cage
  int16_t pen_digit = 0;   // 0 erases a given
  InputMode mode = InputMode::kCage;
  char loaded_code = ' ';  // fill-order code of the last loaded file
  int last_clicked = 0;    // cell index of the click being drawn, 0 = none

  FillOrder Order() const { return order_.load(); }
  // The last run ended on a completed board that breaks a rule (no answer):
  // the board shows its values in red instead of the answer's blue.
  bool BrokenBoardShown() const { return broken_board_.load(); }

  // Editing operations (each refused while a run is active, except the
  // fill order and the input mode).
  void SelectCage(int c);       // 1..18, 21..38
  void TypeSumDigit(int d);     // 0..9, cage mode
  void SetPenDigit(int d);      // 0..9, digit mode
  void SetMode(InputMode m);
  void ClickCell(int x, int y); // 1..9
  void ChooseFillOrder(FillOrder order);
  void ClearAll();
  // Part of every palette redraw: the cell counts of all cages, and the
  // typed sum into the selected cage.
  void RecountCages();
  int TotalCells() const;
  int TotalSum() const;

  // Files. Load reads a puzzle or, by its name, a snapshot; on any problem it
  // throws fw::FileError and the model is unchanged. Save is the save
  // button. Both do nothing while a run is active.
  void Load(const std::string& path);
  void Save();
  std::string PuzzleName() const;
  std::string BreakName(int elapsed) const;

  std::string Label(int id) const;
  void SetLabel(int id, const std::string& text);
  // "ファイル名：" and the file last loaded, saved or renamed.
  std::string FileLine() const;

  // The run.
  int MaxDigit() const override { return kMaxN; }
  void FirstDeduction() override;
  int CellTotal() const override { return kCells; }
  int CountFilled(int plane) const override { return board.CountNonZero(plane); }
  int CountDigits(int plane) const override { return board.CountInRange(plane, 1, kMaxN); }
  fw::FileImage PuzzleImage() override;
  fw::FileImage BreakImage(int elapsed) override;
  std::vector<std::string> BoardRows(int plane) const override;
  bool BeforeAnalysis() override;
  void ClearResults() override;
  void AfterSearch() override;
  void RunEnded() override;
  void EndOfRunSave(bool complete) override;
  void BeforeBreakSave() override { StoreFlagsIfChanged(); }
  void FileWritten(const std::string& path) override;
  void ShowVerdict(fw::VerdictKind v, const std::string& renamed_to) override;
  void OnFurtherSolution(int count) override;
  void OnCutOff() override;
  void EditedPuzzleNotSaved() override { SetLabel(1, kEditedMark); }

  // The search.
  void TrialStep(fw::TrialSearch& s) override;
  void PushNext(fw::TrialSearch& s) override { PushByFillOrder(s); }
  bool CheckBoard(int plane) const override;
  bool BuildCandidates(fw::CandidateSearch& c) override;
  void BeforeTrial() override {
    if (on_trial_step) on_trial_step();
  }
  void PushByFillOrder(fw::TrialSearch& s);

  SumRules& Rules() { return rules_; }

  // Called before every trial of the search (tests stop a run with it).
  std::function<void()> on_trial_step;
  // Set once, before any run, by the window.
  CageDisplay* display = nullptr;

 private:
  bool Busy() const { return run && run->Running(); }
  void StatusReset();
  void ApplyOrderEditRule();
  void MarkEdited();  // the puzzle itself changed (cells, givens, sums)
  void SetFileLine(const std::string& path);
  // The trial step keeps its flags in the rules; the FlagPlanes take them
  // when a snapshot is written and when the search is over.
  void StoreFlagsIfChanged();
  // Trial-step checks; false is a contradiction.
  bool SubtractPlaced();
  bool LinesAndBoxesHold(int x, int y, int v) const;
  bool BoardHolds() const;

  SumRules rules_{board, fig};
  std::atomic<FillOrder> order_{FillOrder::kSpecial};
  std::atomic<bool> broken_board_{false};
  // The fill order was chosen during a run: its edit rule applies when the
  // run is over.
  std::atomic<bool> order_chosen_in_run_{false};
  std::mutex order_mu_;  // a chosen order against the end of a run
  // Cells, givens or sums were edited since the last load, save or run start.
  bool cell_edits_ = false;
  bool flags_pending_ = false;  // the rules hold flags the FlagPlanes lack
  mutable std::mutex text_mutex_;
  std::string labels_[kLabelCount];
  std::string file_line_;
};

}  // namespace cage
