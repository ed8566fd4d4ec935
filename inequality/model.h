#pragma once
// The inequality puzzles: an N x N Latin square (N = 3..9) with marks between
// neighbouring cells and, for N = 9, optional 3 x 3 boxes. Two programs share
// this model: the plain one has "<" and ">" marks, the linked one adds a bar
// between consecutive digits and forbids consecutive unmarked neighbours.
#include <cstdint>
#include <string>

#include "framework/analysis_run.h"
#include "framework/cell_board.h"
#include "framework/display.h"
#include "framework/guess_stack.h"

namespace ineq {

enum class Kind { kPlain, kLinked };

// FlagPlanes 1..9, base 10, checkpoint 11, start 12, solution 13, work 14,
// given 15.
inline constexpr fw::PlaneRoles kRoles{9, 10, 11, 12, 13, 14, 15};
inline constexpr int kSlots = 16;
inline constexpr int kExtent = 11;  // 9 cells and a border on each side
inline constexpr int kStackCapacity = 101;
inline constexpr int kSolutionLimit = 100;

// What a mark between two neighbours demands, whatever its code in a file.
enum class Relation { kNone, kBar, kLess, kGreater };

struct MarkSet {
  Kind kind;
  int codes;  // codes 0..codes-1
  Relation Of(int code) const;
  // File characters for codes 0..3 of the horizontal and vertical arrays.
  const char* h_chars;
  const char* v_chars;
};
const MarkSet& Marks(Kind kind);

// Control ids of the window (Label1..Label5 are 1..5).
enum ControlId {
  kLabel1 = 1, kLabel2, kLabel3, kLabel4, kLabel5,
  kEdit1 = 11, kUpDown1,
  kButton1 = 21, kButton2, kButton3, kButton4, kButton5, kButton6,
  kCheckBox1 = 31,
};

class Model : public fw::RunVariant {
 public:
  explicit Model(Kind kind);

  const Kind kind;
  const MarkSet& marks;
  int n = 3;           // board size
  bool box = false;    // the 3 x 3 switch; acts only when n = 9
  fw::CellBoard board{kExtent, kExtent, kSlots};
  // hsign[x][y]: mark between (x, y) and (x + 1, y); vsign[x][y]: between
  // (x, y) and (x, y + 1). Index 0 and past the board read as no mark.
  int16_t hsign[kExtent][kExtent] = {};
  int16_t vsign[kExtent][kExtent] = {};
  fw::GuessStack stack{kStackCapacity, fw::CodeFormat::kWide};

  // Where the run draws and shows its texts (the window sets them).
  fw::Canvas* canvas = &null_canvas_;
  fw::Controls* controls = &memory_controls_;

  bool BoxRule() const { return n == 9 && box; }
  int Work(int x, int y) const { return board(x, y, kRoles.work); }
  // The board size for the copy and count areas (n x n).
  void SetSize(int size);
  // Empties the puzzle: givens and every plane of the 9 x 9 area, both mark
  // arrays, the stack and the solution count.
  void ClearPuzzle();

  // Rules.
  void BasicDeduction();
  // Every propagation pass in order (the flags must be cleared first).
  void SignPropagation();
  void TrialStep(fw::TrialSearch& s) override;
  void PushNext(fw::TrialSearch& s) override;
  bool CheckBoard(int plane) const override;
  bool BuildCandidates(fw::CandidateSearch& c) override;

  // RunVariant.
  int MaxDigit() const override { return n; }
  void FirstDeduction() override;
  int CellTotal() const override { return n * n; }
  int CountFilled(int plane) const override { return board.CountNonZero(plane); }
  int CountDigits(int plane) const override { return board.CountInRange(plane, 1, n); }
  fw::FileImage PuzzleImage() override;
  fw::FileImage BreakImage(int elapsed) override;
  std::vector<std::string> BoardRows(int plane) const override;
  void ClearResults() override;
  void ShowVerdict(fw::VerdictKind v, const std::string& renamed_to) override;
  void ReportError(const std::string& message) override { controls->ShowMessage(message); }
  void EditedPuzzleNotSaved() override { controls->SetText(kLabel1, "書き込みあり"); }
  void OnFurtherSolution(int count) override;
  void OnCutOff() override;

  // Reads a puzzle or snapshot (a snapshot by its name). On success the
  // model holds the file and the run's current path names it; on failure it
  // throws fw::FileError and the model is unchanged.
  void Load(const std::string& path);

  // Texts of the file names.
  std::string FirstRowText() const;
  std::string PuzzleName() const;
  std::string BreakName(int elapsed) const;

  // Drawing shared by the run and the editor.
  static constexpr int kDigitSize = 20;
  void DrawDigit(int x, int y, int value, uint32_t colour);
  void DrawStatusText(int x, const std::string& text, uint32_t colour);
  void DrawFileName(const std::string& path, uint32_t colour);

 private:
  void Propagate(int pass);
  bool RowColumnConflict(int x0, int y0, int d) const;
  bool SignConflict() const;
  bool MarkConflict() const;
  bool DuplicateConflict() const;
  void CollectMarks();
  void TakeLines();
  int FillLineSingles(bool* dead);
  unsigned row_[10] = {}, col_[10] = {};
  struct MarkAt {
    int x, y;
    bool horizontal;
    int code;
  };
  MarkAt mark_list_[2 * 81];
  int mark_count_ = 0;
  bool BoxConflictAt(int x0, int y0, int d) const;
  bool BoxConflict() const;
  void Solution(fw::TrialSearch& s);
  std::string DateTime() const;

  fw::NullCanvas null_canvas_;
  fw::MemoryControls memory_controls_;
};

}  // namespace ineq
