#pragma once
// The window of shifted_overlap_solver as plain C++: its control table, the
// 30 x 30 field, the palette and the progress drawn through fw::Canvas, and
// the handlers of its buttons, check boxes and clicks. The Qt layer builds
// the window from this; nothing here sees the toolkit.
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "deformed/program.h"
#include "framework/window.h"
#include "overlap/family/grid_form.h"
#include "overlap/family/grid_view.h"

namespace deformed {

// The program's own numbers for its controls.
enum ControlId {
  kLabel1,     // "書き込みあり"
  kLabel2,     // "仮定法の回数上限"
  kLabel3,     // "移動"
  kButton3,    // "ロード"
  kButton4,    // "表示"
  kCheckBox3,  // "枠を設定"
  kEdit1,      // the SolutionLimit
  kUpDown1,
  kButton2,    // "セーブ"
  kButton6,    // "中断"
  kButton5,    // "ﾐﾆ解析"
  kButton1,    // "解析"
  kCheckBox2,  // "斜め有り"
  kButton8,    // "左上へ６"
  kButton7,    // "上へ１２"
  kButton9,    // "左へ１２"
};

// Colours of the board and its texts (0xRRGGBB).
inline constexpr uint32_t kShade = 0x18F418;        // outside every grid; grids' inner block lines
inline constexpr uint32_t kGridOutline = 0xEEEE22;  // a grid's outline
inline constexpr uint32_t kTyped = 0xE030E0;        // a digit clicked in
inline constexpr uint32_t kWorkOrange = 0xFF8800;
inline constexpr uint32_t kWorkOlive = 0x808000;
inline constexpr uint32_t kSolutionBlue = 0x2222EE;
inline constexpr uint32_t kProgressBlue = 0x0000FF;
inline constexpr uint32_t kStartPink = 0xEEAAEE;
inline constexpr uint32_t kTimeGreen = 0x00CC00;
inline constexpr uint32_t kCountBrown = 0xCC8822;
inline constexpr uint32_t kTrialGreen = 0x66EE22;
inline constexpr uint32_t kVerdictBlue = 0x222288;
inline constexpr uint32_t kResetCyan = 0x18FFFF;
inline constexpr uint32_t kPictureCyan = 0x0BFFFF;  // the reset box of the start-up picture
inline constexpr uint32_t kCellLine = 0x232323;

// Client positions of the board: the square of cell (x, y) (left..right-1,
// top..bottom-1) and the top-left corner of its digit.
inline constexpr int CellLeft(int x) { return 6 + 16 * x; }
inline constexpr int CellTop(int y) { return 7 + 16 * y; }
inline constexpr int DigitX(int x) { return 9 + 16 * x; }
inline constexpr int DigitY(int y) { return 8 + 16 * y; }
inline constexpr int kCellSize = 15;

// Everything the window draws: the field, the palette and the file name
// here, the run's texts and layers through the family's view.
class BoardView : public overlap::GridView {
 public:
  explicit BoardView(Program& program);

  // The start-up picture: the empty field, its lines and the palette.
  void DrawBackground();
  void RedrawBoard();
  void DrawPalette();
  // The result texts, the guess list and the path go; the palette comes back.
  void ClearStatus();
  // "ファイル名" and the path at the top.
  void ShowPath(const std::string& path) override;
  // The chosen palette entry in the preview box (0: the blank).
  void ShowPaletteChoice(int digit);
  // A digit clicked into a cell (0: the blank).
  void DrawTyped(int x, int y, int digit);
  // The strips at the top and the bottom wiped (the field reset).
  void WipeStrips();

  void ClearResults() override { ClearStatus(); }

 private:
  void DrawCellLayers(bool progress) override;
  void DrawGuessOnBoard(int x, int y, int digit) override;
  void RestorePalette() override { DrawPalette(); }
  fw::Point MarkCorner(int x, int y) const override { return {DigitX(x), DigitY(y)}; }
  int MarkSize() const override;
  void DrawPaletteBoxes(uint32_t reset_colour);
  uint32_t CellBackground(int x, int y) const;
  // A cell's digit ("" none) on its square, inside the lines around it.
  void DigitInCell(int x, int y, const std::string& digit, uint32_t colour, uint32_t background);

  Program& program_;
  std::atomic<int> preview_digit_{0};
};

class Form : public overlap::GridForm<Program, BoardView> {
 public:
  explicit Form(const std::filesystem::path& root);

  fw::WindowLayout Window() const override;
  std::vector<fw::ControlDef> ControlTable() const override;
  void ButtonClicked(int id) override;
  void CheckBoxClicked(int id, bool checked) override;
  void EditChanged(int id, const std::string& text) override;
  void Clicked(int window_x, int window_y) override;
  void Activated() override;

  int pen_digit = 0;  // PenDigit: 0 the blank

 private:
  void ResetField();  // "ｸﾘｱ"
  void Save();        // "セーブ"
  void Show();        // "表示"
  void Mini();        // "ﾐﾆ解析"
  void Analyse();     // "解析"
  void Shift(ShiftMove m);
  // Puts the model's switches and limit back into the controls.
  void SyncControls() override;
};

}  // namespace deformed
