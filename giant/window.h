#pragma once
// The window of wide_overlap_solver as plain C++: its control table, the 21 x
// 21 view of the field with its frame, colours and block labels, the palette
// of digits and 36 colours, the progress of a run, and the handlers of its
// buttons, boxes and clicks. The Qt layer builds the window from this.
#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "framework/window.h"
#include "overlap/family/grid_form.h"
#include "overlap/family/grid_view.h"
#include "giant/program.h"

namespace giant {

// The program's own numbers for its controls.
enum ControlId {
  kButton3,   // "ロード"
  kButton4,   // "表示"
  kLabel4,    // "横幅"
  kEdit2,     // W
  kUpDown2,
  kLabel5,    // "縦幅"
  kEdit3,     // H
  kUpDown3,
  kCheckBox3,  // "枠を設定"
  kRadioButton1,  // "任意"
  kRadioButton2,  // "Ｘ型"
  kRadioButton3,  // "Ｏ型"
  kLabel2,    // "仮定法の回数上限"
  kEdit1,     // the SolutionLimit
  kUpDown1,
  kButton2,   // "セーブ"
  kButton6,   // "中断"
  kButton1,   // "解析"
  kCheckBox2,  // "斜め有り"
  kLabel3,    // "スクロール"
  kButton7,   // "↑"
  kButton8,   // "←"
  kButton9,   // "→"
  kButton10,  // "↓"
  kLabel42,   // the colour message
  kLabel1,    // "書き込みあり"
  kLabel6,    // the colour counters: colour k in kLabel6 + k - 1 (k = 1..36)
};
inline constexpr int ColourLabel(int k) { return kLabel6 + k - 1; }

// Colours of the board and its texts (0xRRGGBB).
uint32_t ColourOf(int colour);         // ColourTable, white for 0
uint32_t SwatchColourOf(int colour);   // the palette's swatch (35 differs)
inline constexpr uint32_t kUncovered = 0xC8FF88;   // a block no grid covers
inline constexpr uint32_t kBackground = 0xC7FF87;  // the empty view of the background picture
inline constexpr uint32_t kInnerLines = 0x18F418;
inline constexpr uint32_t kGridOutline = 0xEEEE22;
inline constexpr uint32_t kWorkOrange = 0xFF8800;
inline constexpr uint32_t kWorkOlive = 0x808000;
inline constexpr uint32_t kSolutionBlue = 0x2222EE;
inline constexpr uint32_t kSolutionYellow = 0xFFFF00;
inline constexpr uint32_t kStartPink = 0xEEAAEE;
inline constexpr uint32_t kStartGreen = 0x44CC44;
inline constexpr uint32_t kTimeGreen = 0x00CC00;
inline constexpr uint32_t kTrialGreen = 0x46CC77;
inline constexpr uint32_t kCountBrown = 0xCC8822;
inline constexpr uint32_t kCycleBlue = 0x4688DC;
inline constexpr uint32_t kVerdictBlue = 0x222288;
inline constexpr uint32_t kResetCyan = 0x18FFFF;
inline constexpr uint32_t kCellLine = 0x232323;

// Client positions of view cell (c, r), both from 0: the square's top-left
// corner is (30 + 20c, 48 + 20r), its digit's (35 + 20c, 49 + 20r).
inline constexpr int DigitX(int c) { return 35 + 20 * c; }
inline constexpr int DigitY(int r) { return 49 + 20 * r; }

// A click's client position plus this offset is the window position of the
// hit tables: each cell's range is then its drawn square, and each palette
// box's range its box.
inline constexpr int kFrameDx = 6;
inline constexpr int kFrameDy = 23;

// Everything the window draws: the view of the field, the palette and the
// file name here, the run's texts and layers through the family's view.
// The run's calls come on its worker; the window's own calls come on the GUI
// thread while no run is active (the commands that would draw the board are
// refused during a run), so the two never read the board at the same time.
class BoardView : public overlap::GridView, public GiantDisplay {
 public:
  explicit BoardView(Program& program);

  // The background picture: the empty view and the palette.
  void DrawBackground();
  void RedrawBoard();
  void DrawPalette();
  // The preview of the selection and, with a cell, that cell; then the
  // colour counters.
  void RefreshSelection(int digit, int colour, std::optional<std::pair<int, int>> view_cell);
  void ShowCounts();
  // The path at the top, after "ファイル名" with `with_caption`.
  void ShowFileName(const std::string& path, bool with_caption);
  void ShowPath(const std::string& path) override { ShowFileName(path, true); }
  void ClearStatus();

  void ClearResults() override { ClearStatus(); }
  // Every character the snapshot keeps for the visible cells, plane after plane.
  void BeforeBreakSave() override;

  // GiantDisplay
  void CycleStarted(int cycle) override;
  void ColourRefused() override;

 private:
  // The digits of the visible cells over their colours; `progress` draws the
  // WorkPlane in olive.
  void DrawCellLayers(bool progress) override;
  void DrawGuessOnBoard(int x, int y, int digit) override;
  void RestorePalette() override { DrawPalette(); }
  fw::Point MarkCorner(int x, int y) const override;
  int MarkSize() const override;
  // A renamed file shows its new path alone; one that kept its name (it
  // already had the prefix), with its caption.
  void ShowVerdictPath(fw::VerdictKind v, const std::string& renamed_to) override;
  uint32_t CellBrush(int x, int y, const overlap::FreeLayout& layout) const;

  Program& program_;
  std::atomic<int> preview_digit_{0};
  std::atomic<int> preview_colour_{0};
};

class Form : public overlap::GridForm<Program, BoardView> {
 public:
  explicit Form(const std::filesystem::path& root);

  fw::WindowLayout Window() const override;
  std::vector<fw::ControlDef> ControlTable() const override;
  void ButtonClicked(int id) override;
  void CheckBoxClicked(int id, bool checked) override;
  void RadioClicked(int id) override;
  void EditChanged(int id, const std::string& text) override;
  void Clicked(int window_x, int window_y) override;
  void Activated() override;

  int pen_digit = 0;   // PenDigit
  int pen_colour = 0;  // PenColour

 private:
  // The sizes in the edit boxes into the field: false (and a message) when
  // one is not a whole number; a size outside 9..141 becomes 21.
  bool ReadFieldSize();
  void Save();
  void Show();
  void Analyse();
  void Scroll(int id);
  // The model's size, switches, mode and limit back into the controls.
  void SyncControls() override;
  bool syncing_ = false;  // SyncControls is selecting a radio button
};

}  // namespace giant
