#pragma once
// What the window of an overlapping-grid program shows of a run, written
// once for every field: the status line (solutions, elapsed time, cut-off,
// trial line), the board's layers while a run goes and after it, the guesses
// in red with the list of their candidates, the snapshot marks and the
// verdict. A window gives the places and colours of its own layout and draws
// its own cells, palette and file name.
//
// The run's calls come on its worker; the window's own calls come on the GUI
// thread while no run is active, so the two never draw from the board at the
// same time.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

#include "framework/display.h"
#include "overlap/family/grid_program.h"

namespace overlap {

struct ClientRect {
  int left = 0, top = 0, right = 0, bottom = 0;  // left..right-1 x top..bottom-1
};

// The places and colours of a window's run texts (client positions).
struct RunTextLayout {
  // The status line: its texts' top and the bottom of the band they clear.
  int status_y = 0, status_bottom = 0;
  int status_size = 13;
  // A text's `right` below 0: it clears its own width only, as a text drawn
  // on a white background would, so that it leaves its neighbours whole.
  int count_x = 20, count_right = -1;  // "仮定法" n "回目"
  uint32_t count_colour = 0;           // the count as the status shows it each second
  uint32_t found_colour = 0;           // the count as a solution is found
  int elapsed_x = 0, elapsed_right = 0;
  uint32_t elapsed_colour = 0;
  // "多数解の為打ち切り"; x below 0: right after the count, never left of 110.
  int cut_off_x = -1, cut_off_right = -1;
  uint32_t cut_off_colour = 0;
  int trial_x = 0, trial_right = 0, trial_size = 13;
  uint32_t trial_colour = 0;
  // The palette's column: the guess list (stack entries 2..guess_lines) and
  // the verdict's two lines over the palette's lower part.
  ClientRect guess_list;
  int guess_list_x = 0, guess_lines = 32;
  ClientRect verdict_area;
  int verdict_x = 0;
  uint32_t verdict_colour = 0;
  int edited_label = 0;  // the label that says "書き込みあり"
};

class GridView : public RunDisplay {
 public:
  GridView(GridProgram& program, const RunTextLayout& layout);
  void Attach(fw::Canvas& canvas, fw::Controls& controls);

  // The file's path at the top of the window (a snapshot or a save).
  virtual void ShowPath(const std::string& path) = 0;

  // RunDisplay
  void RunStarting() override;
  void DrawStatus(int elapsed, int solutions) override;
  void DrawCells() override;
  void BeforeBreakSave() override;
  void FileWritten(const std::string& path) override { ShowPath(path); }
  void ShowVerdict(fw::VerdictKind v, const std::string& renamed_to) override;
  void SolutionCounted(int count) override;
  void CutOff() override;
  void TrialLine(const fw::TrialSearch& s, int filled) override;
  void Error(const std::string& message) override;
  void EditedPuzzleNotSaved() override;

 protected:
  // Which layer of a cell shows: each overdraws the one before, so only the
  // last shows. kHidden: the solutions differ there, the cell shows empty.
  enum class Layer { kNone, kWork, kGiven, kSolution, kHidden, kStart };
  struct CellShow {
    Layer layer = Layer::kNone;
    int value = 0;  // the digit of the layer (0 for kNone and kHidden)
  };
  CellShow ShownLayer(int x, int y) const;

  // The cells' digits, each showing its last layer; `progress`: the colours
  // of a running display, else those of the board redraw.
  virtual void DrawCellLayers(bool progress) = 0;
  // A guessed digit in red on its cell (before any solution is found).
  virtual void DrawGuessOnBoard(int x, int y, int digit) = 0;
  // The palette, drawn again where the guess list was once the run is over.
  virtual void RestorePalette() = 0;
  // Where a snapshot mark of cell (x, y) is drawn, and its size.
  virtual fw::Point MarkCorner(int x, int y) const = 0;
  virtual int MarkSize() const = 0;
  // The file the verdict leaves on the board's top line.
  virtual void ShowVerdictPath(fw::VerdictKind v, const std::string& renamed_to);

  // The stack's guesses in red on the board and, with `list`, as the list of
  // their cells' candidates in the palette's column.
  void DrawGuesses(bool list);
  void DrawElapsed(int elapsed);
  // Clears x..right (right < 0: the text's own width) on the status line
  // and draws the text.
  void StatusText(int x, int right, const std::string& text, int size, uint32_t colour);
  // The verdict, the cut-off and the counts go: a new status line.
  void ForgetRunTexts();

  GridProgram& grid_program_;
  GridSolver& solver_;
  const RunTextLayout layout_;
  fw::NullCanvas null_canvas_;
  fw::Canvas* canvas_ = &null_canvas_;
  fw::Controls* controls_ = nullptr;
  // Set by the verdict: the run's last redraws show the board as it stands,
  // without the guess list over the verdict.
  std::atomic<bool> verdict_shown_{false};
  // The cut-off text may stand where the trial line begins: once it is
  // shown, the trial line is not drawn over it again (the search is over).
  std::atomic<bool> cut_off_shown_{false};
  // The solution count on the status line (0: none).
  std::atomic<int> shown_count_{0};

 private:
  // The trial line is drawn at most every 100 ms (worker only).
  std::chrono::steady_clock::time_point trial_drawn_{};
};

// About how wide a text is drawn: a multi-byte character as wide as the
// font is high, an ASCII one six tenths of that.
int ApproxTextWidth(const std::string& text, int size);

}  // namespace overlap
