#pragma once
// The window of cage_solver as plain C++: its control table, the picture
// (board, palette tables, key pad), the palette and board painting, and the
// handlers of its buttons, radio buttons and clicks. The Qt layer builds the
// window from this; nothing here sees the toolkit.
#include <filesystem>
#include <memory>
#include <string>

#include "cage/cage_program.h"
#include "framework/window.h"

namespace cage {

// The program's own numbers for its controls. A label keeps its number:
// 1..4 the edit mark and the verdict texts, 6..77 the palette counters, 78
// and 79 the totals.
enum ControlId : int {
  kLabel1 = 1,  // "書き込みあり"
  kLabel2 = 2,  // the verdict
  kLabel3 = 3,  // its second line, "赤色はＮＧ：青はＯＫ", "仮定数"
  kLabel4 = 4,  // "多数解の為打ち切り"
  kTotalCellsLabel = 78,
  kTotalSumLabel = 79,
  kButton1 = 101,  // "解析"
  kButton2 = 102,  // "セーブ"
  kButton3 = 103,  // "ロード"
  kButton4 = 104,  // "表示"
  kButton6 = 106,  // "中断"
  kRadioButton1 = 201,  // "サム入力"
  kRadioButton2 = 202,  // "9x9数値入力"
  // RadioButtonN of the fill orders is 200 + N (see FillOrderInfo).
  kGroupBox1 = 301,
};
inline constexpr int RadioId(int radio_button) { return 200 + radio_button; }

// The palette labels of a cage's cell count and sum.
inline constexpr int CountLabel(int cage) { return cage <= 18 ? cage + 5 : cage + 3; }
inline constexpr int SumLabel(int cage) { return cage <= 18 ? cage + 41 : cage + 39; }

// Colours (0xRRGGBB).
inline constexpr uint32_t kSolutionBlue = 0x2222EE;
inline constexpr uint32_t kGivenPink = 0xEEAAEE;
inline constexpr uint32_t kTimeGreen = 0x00CC00;
inline constexpr uint32_t kCountBrown = 0xCC8822;
inline constexpr uint32_t kFoundRed = 0xFF4040;
inline constexpr uint32_t kFigurePurple = 0x8822EE;
inline constexpr uint32_t kClearCyan = 0x00FFFF;

// Client geometry of cell (x, y): its digit's corner (X, Y); the cell is
// (X - 10, Y - 4) to (X + 30, Y + 36), its cage sum written at its corner.
inline constexpr int DigitX(int x) { return (x - 1) * 4378 / 100 + 25; }
inline constexpr int DigitY(int y) { return (y - 1) * 4387 / 100 + 36; }
inline constexpr int CellLeft(int x) { return DigitX(x) - 10; }
inline constexpr int CellTop(int y) { return DigitY(y) - 4; }
inline constexpr int kCellSide = 40;
// Top of palette row i (1..18; 19 is the bottom of the last row).
inline constexpr int PaletteRowTop(int i) { return 32 + (i - 1) * 35 / 2; }

// Everything the window draws. The run's calls come on its worker; the
// window's own calls come on the GUI thread while no run is active, so the
// two never draw from the board at the same time.
class CageView : public CageDisplay {
 public:
  explicit CageView(CageProgram& program) : program_(program) {}
  void Attach(fw::Canvas& canvas, fw::Controls& controls);

  // The picture: the board's lines, the palette tables with their letters
  // and colour swatches, the key pad.
  void DrawBackground();
  // Markers, counters and totals; with a cell (x, y >= 1) also the cell
  // just clicked, painted in the selected cage's colour.
  void PaletteRedraw(int clicked_x = 0, int clicked_y = 0);
  // The entry box: the typed sum (cage mode) or the pen digit; `show`
  // false leaves it empty.
  void DrawEntryBox(bool show = true);
  // A snapshot's values, plane after plane, in red (the load's own
  // progress; the board repaint that follows covers them).
  void DrawSnapshotValues();

  // CageDisplay
  void LabelChanged(int id, const std::string& text) override;
  void FileLineChanged(const std::string& line) override;
  void ClearStatusLine() override;
  void ClearResults() override { ClearStatusLine(); }
  void DrawStatus(int elapsed, int solutions) override;
  void DrawCells() override;
  void SolutionCounted(int count) override;
  void Error(const std::string& message) override;

 private:
  // Clears the field x..right of the status line and writes the text.
  void StatusText(int x, int right, const std::string& text, uint32_t colour);

  CageProgram& program_;
  fw::NullCanvas null_canvas_;
  fw::Canvas* canvas_ = &null_canvas_;
  fw::Controls* controls_ = nullptr;
};

class Form : public fw::WindowProgram {
 public:
  explicit Form(const std::filesystem::path& root);

  fw::WindowLayout Window() const override;
  std::vector<fw::ControlDef> ControlTable() const override;
  void Attach(fw::Canvas& canvas, fw::Controls& controls) override;
  void ButtonClicked(int id) override;
  void RadioClicked(int id) override;
  void Clicked(int window_x, int window_y) override;
  void Activated() override;
  std::string Closing() override;

  CageProgram& program() { return *program_; }
  CageView& view() { return *view_; }

 private:
  void KeyRow(int px, const int (&digits)[5]);
  void ClearAll();  // "ｸﾘｱ"
  void Load();      // "ロード"
  void Save();      // "セーブ"
  void Show();      // "表示"
  // Puts the model's input mode and fill order into the radio buttons.
  void SyncRadios();
  // The run's clock starts again from the carried-over seconds.
  void RestartClock();
  bool Busy() const { return program_->run.Running(); }

  std::unique_ptr<CageProgram> program_;
  std::unique_ptr<CageView> view_;
  fw::RunViewLink link_{program_->run, view_.get()};
  fw::Controls* controls_ = nullptr;
};

}  // namespace cage
