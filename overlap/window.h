#pragma once
// The window of overlap_solver as plain C++: its control table, the board,
// palette and progress drawn through fw::Canvas, and the handlers of its
// buttons, list, check boxes and clicks. The Qt layer builds the window from
// this; nothing here sees the toolkit.
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "framework/window.h"
#include "overlap/family/grid_form.h"
#include "overlap/family/grid_view.h"
#include "overlap/program.h"

namespace overlap {

// The program's own numbers for its controls.
enum ControlId {
  kLabel1,     // "書き込みあり"
  kLabel2,     // "仮定法の回数上限"
  kLabel3,     // "ファイル名"
  kButton3,    // "ロード"
  kButton4,    // "表示"
  kListBox1,   // the layouts
  kCheckBox3,  // "枠を設定"
  kEdit1,      // the SolutionLimit
  kUpDown1,
  kButton2,    // "セーブ"
  kButton6,    // "中断"
  kButton5,    // "ﾐﾆ解析"
  kButton1,    // "解析"
  kCheckBox2,  // "斜め有り"
  kButton8,    // "左へ移動"
  kCheckBox1,  // "同名ﾌｧｲﾙを回避"
};

// Colours of the board and its texts (0xRRGGBB).
inline constexpr uint32_t kShade = 0xA0ECA0;        // outside every grid; free grids' inner lines
inline constexpr uint32_t kGridOutline = 0xEEEE22;  // a free grid's outline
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
inline constexpr uint32_t kCellLine = 0x232323;

// Client positions of the board: the square of cell (x, y) and the top-left
// corner of its digit.
inline constexpr int CellLeft(int x) { return 24 * x - 11; }
inline constexpr int CellTop(int y) { return 24 * y - 6; }
inline constexpr int DigitX(int x) { return 24 * x - 5; }
inline constexpr int DigitY(int y) { return 24 * y - 4; }

// Everything the window draws: the field, the palette and the file name
// here, the run's texts and layers through the family's view.
class BoardView : public GridView {
 public:
  explicit BoardView(Program& program);

  // The background picture: the empty field with its thin cell lines.
  void DrawBackground();
  void RedrawBoard();
  // The palette on a white column (the "表示" button and start-up).
  void DrawPalette();
  void ClearStatus();
  void ShowPath(const std::string& path) override;
  // The chosen palette entry in the preview box ("" for the blank).
  void ShowPaletteChoice(int digit);
  // A digit clicked into a cell (0: the blank).
  void DrawTyped(int x, int y, int digit);

  void ClearResults() override { ClearStatus(); }

 private:
  void DrawCellLayers(bool progress) override;
  void DrawGuessOnBoard(int x, int y, int digit) override;
  // Clears the column of the guess list and the verdict and draws the palette.
  void RestorePalette() override;
  fw::Point MarkCorner(int x, int y) const override { return {DigitX(x), DigitY(y)}; }
  int MarkSize() const override { return 13; }
  // The palette's boxes, digits and preview over what is there.
  void DrawPaletteBoxes();
  uint32_t CellBackground(int x, int y) const;

  Program& program_;
  // The digit in the palette's preview box.
  std::atomic<int> preview_digit_{0};
};

class Form : public GridForm<Program, BoardView> {
 public:
  explicit Form(const std::filesystem::path& root);

  fw::WindowLayout Window() const override;
  std::vector<fw::ControlDef> ControlTable() const override;
  void ButtonClicked(int id) override;
  void CheckBoxClicked(int id, bool checked) override;
  void ListClicked(int id, int row) override;
  void EditChanged(int id, const std::string& text) override;
  void Clicked(int window_x, int window_y) override;
  void Activated() override;
  std::string Closing() override;

  int palette_digit = 0;  // PaletteDigit: 0 the blank

 private:
  void ResetBoard();  // "ｸﾘｱ"
  void Load();        // "ロード", after the settings are written
  void Save();        // "セーブ"
  void Show();        // "表示"
  void Mini();        // "ﾐﾆ解析"
  void Analyse();     // "解析"
  void WriteSettings();
  // Puts the model's switches, layout and limit back into the controls.
  void SyncControls() override;
};

}  // namespace overlap
