/*
 * Draws the window's 21 x 21 view of the field and its palette, and turns the window's buttons,
 * boxes and clicks into calls on the Program. RedrawBoard builds the view in layers: blank
 * squares, uncovered blocks, block and grid lines, the red field edge, grid outlines, cleared
 * margins, block labels, and last the digits over their colours. Every drawing position comes from
 * program_.view.left/top, the scroll offset in cells. Most commands first call ReadFieldSize, so
 * the sizes in the edit boxes take effect before the action. Commands that read or write the whole
 * board return early while Busy().
 */
#include "giant/window.h"

#include <algorithm>

#include "framework/files.h"
#include "framework/text_io.h"

namespace giant {

namespace {

// Indexed by colour code 0..kColours; ColourOf reads it only after a range check.
constexpr uint32_t kColourTable[kColours + 1] = {
    0xFFFFFF, 0xFFBFBF, 0xFFDFBF, 0xFFFFBF, 0xDFFFBF, 0xBFFFBF, 0xBFFFDF, 0xBFFFFF, 0xBFDFFF, 0xBFBFFF,
    0xDFBFFF, 0xFFBFFF, 0xFFBFDF, 0xFF7F7F, 0xFFBF7F, 0xFFFF7F, 0xBFFF7F, 0x7FFF7F, 0x7FFFFF, 0xFF3F3F,
    0xFF9F3F, 0xFFFF3F, 0x9FFF3F, 0x3FFF3F, 0x3FFF9F, 0x3FFFFF, 0x3F9FFF, 0x3F3FFF, 0x9F3FFF, 0xFF3FFF,
    0xFF3F9F, 0xDC3636, 0xDC8936, 0xDCDC36, 0x89DC36, 0x36DC36, 0x36DCDC};

constexpr int kStatusY = 520;
constexpr int kCellSize = 12;
constexpr int kGuessLines = 33;  // entries 2..33 of the stack fit the palette's column

// Codes outside 1..9, including 0, give empty text, so an empty cell shows only its brush.
std::string Digit(int v) { return v >= 1 && v <= 9 ? std::to_string(v) : ""; }

}  // namespace

// A negative code or one above kColours draws white instead of reading past the table.
uint32_t ColourOf(int colour) { return colour >= 0 && colour <= kColours ? kColourTable[colour] : fw::kWhite; }
// Only code 35 gets a different swatch from the colour it paints on the board.
uint32_t SwatchColourOf(int colour) { return colour == 35 ? 0x36DC26 : ColourOf(colour); }

// ------------------------------------------------------------------ drawing

// The places of the run's texts: the status line under the view, the guess
// list and the verdict in the palette's column.
const overlap::RunTextLayout kRunTexts = {
    .status_y = kStatusY,
    .status_bottom = kStatusY + 18,
    .status_size = 13,
    .count_x = 20,
    .count_right = 215,
    .count_colour = kCountBrown,
    .found_colour = kCountBrown,
    .elapsed_x = 220,
    .elapsed_right = 420,
    .elapsed_colour = kTimeGreen,
    .cut_off_x = 420,
    .cut_off_right = 640,
    .cut_off_colour = kCountBrown,
    .trial_x = 480,
    .trial_right = 640,
    .trial_size = 13,
    .trial_colour = kTrialGreen,
    .guess_list = {468, 30, 640, 500},
    .guess_list_x = 485,
    .guess_lines = kGuessLines,
    .verdict_area = {513, 438, 640, 600},
    .verdict_x = 515,
    .verdict_colour = kVerdictBlue,
    .edited_label = kLabel1,
};

// kRunTexts goes to the family's GridView, which places its status, guess list and verdict at
// those positions.
BoardView::BoardView(Program& program) : GridView(program, kRunTexts), program_(program) {}

// Each view cell is a 19 x 19 square at a 20 px pitch, so the dark fill behind them shows as 1 px
// lines. The thick lines come every 60 px, one per 3-cell block. The eight lines at i = 0..7 run
// from x = 29 to 449 and enclose 7 blocks, the 21 cells.
void BoardView::DrawBackground() {
  fw::Canvas& c = *canvas_;
  c.FillRect(0, 0, 760, 560, fw::kWhite);
  c.FillRect(29, 47, 450, 468, kCellLine);
  for (int i = 0; i < kViewCells; ++i)
    for (int j = 0; j < kViewCells; ++j) c.FillRect(30 + 20 * j, 48 + 20 * i, 49 + 20 * j, 67 + 20 * i, kBackground);
  for (int i = 0; i <= 7; ++i) {
    c.Line(29 + 60 * i, 47, 29 + 60 * i, 467, fw::kBlack, 2);
    c.Line(29, 47 + 60 * i, 449, 47 + 60 * i, fw::kBlack, 2);
  }
  DrawPalette();
}

// Block numbers start at 1: cells 1..3 give block 1 and cell 4 gives (4 + 2) / 3 = 2. The bound
// test comes before Coverage, so Coverage is asked only about blocks up to StartsX() + 2 and
// StartsY() + 2. Any other block, or one with zero coverage, gets kUncovered.
uint32_t BoardView::CellBrush(int x, int y, const overlap::FreeLayout& layout) const {
  const int bx = (x + 2) / 3, by = (y + 2) / 3;
  const bool covered =
      bx <= layout.StartsX() + 2 && by <= layout.StartsY() + 2 && layout.Coverage(bx, by) > 0;
  if (!covered) return kUncovered;
  return ColourOf(program_.solver.board(x, y, kColourSlot));
}

void BoardView::RedrawBoard() {
  fw::Canvas& c = *canvas_;
  const GiantSolver& s = program_.solver;
  const int w = s.Width(), h = s.Height();
  const int left = program_.view.left, top = program_.view.top;
  // Block lines, grid lines and labels are placed from hb and vb, which drop any remainder of the
  // offset. Cell squares are placed from left and top directly.
  const int hb = left / 3, vb = top / 3;
  const overlap::FreeLayout layout = s.Layout();
  for (int i = 1; i <= kViewCells; ++i)
    for (int j = 1; j <= kViewCells; ++j) c.FillRect(10 + 20 * j, 28 + 20 * i, 30 + 20 * j, 48 + 20 * i, fw::kWhite);
  for (int by = 1; by <= BlocksFor(h); ++by)
    for (int bx = 1; bx <= BlocksFor(w); ++bx) {
      if (layout.Coverage(bx, by) != 0) continue;
      for (int y = 3 * by - 2; y <= 3 * by; ++y)
        for (int x = 3 * bx - 2; x <= 3 * bx; ++x) {
          // With left = 0, cell x = 1 lands at px 30 and x = 21 at 430. x = 22 gives 450, which
          // fails the test and is not drawn.
          const int px = 30 + 20 * (x - left - 1), py = 48 + 20 * (y - top - 1);
          if (px >= 26 && px <= 430 && py >= 46 && py <= 450) c.FillRect(px, py, px + 19, py + 19, kUncovered);
        }
    }
  // The thin lines at x = 49..429 separate cells. The thick block lines drawn next cover every
  // third one and the two borders.
  for (int i = 1; i <= 20; ++i) {
    c.Line(29 + 20 * i, 47, 29 + 20 * i, 467, fw::kBlack, 1);
    c.Line(29, 47 + 20 * i, 449, 47 + 20 * i, fw::kBlack, 1);
  }
  for (int i = 0; i <= 7; ++i) {
    c.Line(29 + 60 * i, 47, 29 + 60 * i, 467, fw::kBlack, 2);
    c.Line(29, 47 + 60 * i, 449, 47 + 60 * i, fw::kBlack, 2);
  }
  auto clip = [](int v, int lo, int hi) { return std::clamp(v, lo, hi); };
  const std::vector<overlap::Cell> grids = layout.GridOrigins();
  for (const overlap::Cell& g : grids) {
    const int bx = (g.x + 2) / 3, by = (g.y + 2) / 3;
    // A grid whose origin block is bx = 1, with hb = 0, has its left edge at 60 - 31 = 29, the
    // view's left border. Each grid spans 180 px (9 cells). Its inner lines at +60 and +120 are
    // drawn only when they fall inside the view, and their ends are clipped to it.
    const int gl = 60 * (bx - hb) - 31, gt = 60 * (by - vb) - 13;
    for (int k : {60, 120}) {
      const int y = gt + k;
      if (y >= 47 && y <= 466) c.Line(clip(gl, 28, 448), y, clip(gl + 180, 28, 448), y, kInnerLines, 2);
    }
    for (int k : {60, 120}) {
      const int x = gl + k;
      if (x >= 28 && x <= 448) c.Line(x, clip(gt, 47, 466), x, clip(gt + 180, 47, 466), kInnerLines, 2);
    }
  }
  // For example, BlocksFor(w) = 7 with hb = 0 puts the red right edge at 449, on the view's
  // border. An edge scrolled outside the view is not drawn.
  const int right = 60 * (BlocksFor(w) - hb) + 29, bottom = 60 * (BlocksFor(h) - vb) + 47;
  if (right >= 28 && right <= 449) c.Line(right, 47, right, std::min(bottom, 467), fw::kRed, 1);
  if (bottom >= 46 && bottom <= 467) c.Line(28, bottom, std::min(right, 449), bottom, fw::kRed, 1);
  for (const overlap::Cell& g : grids) {
    const int bx = (g.x + 2) / 3, by = (g.y + 2) / 3;
    const int gl = clip(60 * (bx - hb) - 31, 28, 448), gt = clip(60 * (by - vb) - 13, 47, 466);
    const int gr = clip(60 * (bx - hb) + 149, 28, 448), gb = clip(60 * (by - vb) + 167, 47, 466);
    // The first corner is repeated to close the outline. Corners clipped to the view keep a partly
    // visible grid outlined along the view's border.
    c.Polyline({{gl, gt}, {gr, gt}, {gr, gb}, {gl, gb}, {gl, gt}}, kGridOutline, 1);
  }
  // These fills clear the margins left, right, above and below the view before the block labels
  // are drawn there again for the current scroll.
  c.FillRect(0, 20, 25, 450, fw::kWhite);
  c.FillRect(450, 20, 485, 450, fw::kWhite);
  c.FillRect(20, 20, 450, 42, fw::kWhite);
  c.FillRect(20, 470, 450, 482, fw::kWhite);
  // Each label shows the first cell number of its block, 3r - 2, on both sides. For r = 1 and vb =
  // 0 it goes at y = 51. Labels of blocks scrolled out of the view are skipped.
  for (int r = 1; r <= BlocksFor(h); ++r) {
    const int y = 60 * (r - vb) - 9;
    if (y < 46 || y > 450) continue;
    c.Text(2, y, std::to_string(3 * r - 2), 10, fw::kRed, false);
    c.Text(454, y, std::to_string(3 * r - 2), 10, fw::kRed, false);
  }
  for (int u = 1; u <= BlocksFor(w); ++u) {
    const int x = 60 * (u - hb) - 28;
    if (x < 26 || x > 450) continue;
    c.Text(x, 30, std::to_string(3 * u - 2), 10, fw::kRed, false);
    c.Text(x, 470, std::to_string(3 * u - 2), 10, fw::kRed, false);
  }
  DrawCellLayers(false);
  DrawElapsed(program_.run.Elapsed());
}

// Only cells inside both the field and the view are visited. A field narrower than the view leaves
// the remaining squares as RedrawBoard painted them.
void BoardView::DrawCellLayers(bool progress) {
  fw::Canvas& c = *canvas_;
  const GiantSolver& s = program_.solver;
  const fw::CellBoard& b = s.board;
  const overlap::FreeLayout layout = s.Layout();
  const int left = program_.view.left, top = program_.view.top;
  for (int y = top + 1; y <= std::min(s.Height(), top + kViewCells); ++y)
    for (int x = left + 1; x <= std::min(s.Width(), left + kViewCells); ++x) {
      const int px = DigitX(x - 1 - left), py = DigitY(y - 1 - top);
      const int colour = b(x, y, kColourSlot);
      // The inks keep the digits readable on the darker colour layers.
      const CellShow shown = ShownLayer(x, y);
      uint32_t ink = fw::kBlack;
      uint32_t brush = CellBrush(x, y, layout);
      switch (shown.layer) {
        case Layer::kWork: ink = progress ? kWorkOlive : kWorkOrange; break;
        case Layer::kSolution: ink = colour == 26 || colour == 27 ? kSolutionYellow : kSolutionBlue; break;
        case Layer::kHidden: brush = fw::kWhite; break;
        case Layer::kStart:
          ink = colour == 11 || colour == 12 || colour == 29 || colour == 30 ? kStartGreen : kStartPink;
          break;
        default: break;
      }
      // The filled field runs from px - 5 to px + 13, which is exactly the cell's 19 px square.
      // The brush repaints the square and the digit goes on top.
      c.TextInField(px - 5, py - 1, px + 13, py + 17, brush, px, py, Digit(shown.value), kCellSize, ink, true);
    }
}

// Swatches fill two columns of 18. For example, k = 19 gives x = 589 and y = 47 + 20 * 0, the top
// of the second column. The digit column holds 1..9 at a 30 px pitch, with the boxes under it. The
// last step repaints the preview from the stored digit and colour, so a palette redraw keeps the
// selection.
void BoardView::DrawPalette() {
  fw::Canvas& c = *canvas_;
  c.FillRect(460, 30, 640, 540, fw::kWhite);
  for (int k = 1; k <= kColours; ++k) {
    const int x = k <= 18 ? 549 : 589, y = 47 + 20 * ((k - 1) % 18);
    c.FillRect(x, y, x + 21, y + 21, SwatchColourOf(k));
    c.FrameRect(x, y, x + 21, y + 21, fw::kBlack, 2);
  }
  c.FillRect(491, 386, 522, 417, kResetCyan);
  c.FrameRect(491, 386, 522, 417, fw::kBlack, 2);
  c.Text(492, 417, "ｸﾘｱ ", 10, fw::kBlack, false);
  c.FrameRect(491, 336, 522, 367, fw::kBlack, 2);
  c.Text(491, 367, "空白", 10, fw::kBlack, false);
  c.FrameRect(491, 436, 522, 467, fw::kBlack, 2);
  c.Text(491, 467, "表示 ", 10, fw::kBlack, false);
  c.FrameRect(549, 437, 580, 468, fw::kBlack, 2);
  c.Text(551, 468, "無地", 10, fw::kBlack, false);
  c.Line(491, 46, 491, 316, fw::kBlack, 2);
  c.Line(521, 46, 521, 316, fw::kBlack, 2);
  c.Line(491, 46, 521, 46, fw::kBlack, 2);
  for (int k = 1; k <= 9; ++k) {
    c.Line(491, 46 + 30 * k, 521, 46 + 30 * k, fw::kBlack, 2);
    c.Text(499, 19 + 30 * k, std::to_string(k), 19, fw::kBlack, false);
  }
  RefreshSelection(preview_digit_, preview_colour_, std::nullopt);
}

// The selection is stored before drawing so that later DrawPalette calls repaint the same preview,
// including RestorePalette during a run. The cell, when given, is drawn in black ink; the preview
// box always is.
void BoardView::RefreshSelection(int digit, int colour, std::optional<std::pair<int, int>> view_cell) {
  fw::Canvas& c = *canvas_;
  preview_digit_ = digit;
  preview_colour_ = colour;
  const uint32_t brush = ColourOf(colour);
  if (view_cell) {
    const int px = DigitX(view_cell->first), py = DigitY(view_cell->second);
    c.TextInField(px - 5, py - 1, px + 13, py + 17, brush, px, py, Digit(digit), kCellSize, fw::kBlack, true);
  }
  c.TextInField(492, 437, 520, 465, brush, 498, 439, Digit(digit), 19, fw::kBlack, true);
  ShowCounts();
}

// Returns without drawing before the controls exist. counts is indexed by colour code 1..kColours,
// and each code has its own label id from ColourLabel.
void BoardView::ShowCounts() {
  if (!controls_) return;
  const ColourCounts counts = program_.Counts();
  for (int k = 1; k <= kColours; ++k) controls_->SetText(ColourLabel(k), std::to_string(counts[k]));
}

// The strip is cleared first so a shorter path leaves nothing of the previous one. Without the
// caption the path starts further right, at x = 70.
void BoardView::ShowFileName(const std::string& path, bool with_caption) {
  canvas_->FillRect(20, 2, 640, 18, fw::kWhite);
  if (with_caption)
    canvas_->Text(20, 2, "ファイル名" + path, 10, fw::kBlack, false);
  else
    canvas_->Text(70, 2, path, 10, fw::kBlack, false);
}

// Also clears the 400..480 strip that holds CycleStarted's number. The palette is redrawn because
// the guess list and verdict lie in its column.
void BoardView::ClearStatus() {
  ForgetRunTexts();
  canvas_->FillRect(10, kStatusY, 640, kStatusY + 20, fw::kWhite);
  canvas_->FillRect(400, 18, 480, 36, fw::kWhite);
  DrawPalette();
}

// Cells outside the view, i.e. x outside left + 1 .. left + kViewCells, are ignored. A guess is
// drawn red on white, whatever the cell's colour.
void BoardView::DrawGuessOnBoard(int x, int y, int digit) {
  const int left = program_.view.left, top = program_.view.top;
  if (x <= left || x > left + kViewCells || y <= top || y > top + kViewCells) return;
  const int px = DigitX(x - 1 - left), py = DigitY(y - 1 - top);
  canvas_->TextInField(px - 5, py - 1, px + 13, py + 17, fw::kWhite, px, py, Digit(digit), kCellSize, fw::kRed, false);
}

// Cell (left + 1, top + 1) gives (35, 49), the same as DigitX(0) and DigitY(0), so marks land
// where the digit would be.
fw::Point BoardView::MarkCorner(int x, int y) const {
  return {15 + 20 * (x - program_.view.left), 29 + 20 * (y - program_.view.top)};
}

int BoardView::MarkSize() const { return kCellSize; }

void BoardView::BeforeBreakSave() {
  // Every character the snapshot keeps for the visible cells, plane after
  // plane, in red.
  fw::Canvas& c = *canvas_;
  const GiantSolver& s = program_.solver;
  const int left = program_.view.left, top = program_.view.top;
  for (int slot = 1; slot <= kPlanes; ++slot)
    for (int y = top + 1; y <= std::min(s.Height(), top + kViewCells); ++y)
      for (int x = left + 1; x <= std::min(s.Width(), left + kViewCells); ++x) {
        // Cells whose value maps to a blank are skipped. A later plane's character is drawn over
        // an earlier one's in the same cell.
        const char ch = ValueChar(s.board(x, y, slot), ' ');
        if (ch == ' ') continue;
        const fw::Point p = MarkCorner(x, y);
        if (p.x >= 28 && p.x <= 449 && p.y >= 46 && p.y <= 467)
          c.Text(p.x, p.y, std::string(1, ch), MarkSize(), fw::kRed, false);
      }
}

void BoardView::ShowVerdictPath(fw::VerdictKind v, const std::string& renamed_to) {
  // When nothing was renamed, a bad verdict or an empty last_saved leaves the top line unchanged.
  if (!renamed_to.empty())
    ShowFileName(renamed_to, false);
  else if (v != fw::VerdictKind::kBad && !program_.solver.last_saved.empty())
    ShowFileName(program_.solver.last_saved, true);
}

void BoardView::CycleStarted(int cycle) {
  canvas_->TextInField(420, 18, 480, 36, fw::kWhite, 420, 20, std::to_string(cycle), 12, kCycleBlue, false);
}

void BoardView::ColourRefused() {
  if (controls_) controls_->SetText(kLabel42, kColourMessage);
}

// ------------------------------------------------------------------- window

Form::Form(const std::filesystem::path& root) : GridForm(root) {
  // The one view serves as both the family's run display and the GiantDisplay.
  program_->solver.SetDisplay(view_.get(), view_.get());
}

fw::WindowLayout Form::Window() const {
  fw::WindowLayout w;
  w.caption = kCaption;
  w.client_width = 755;
  w.client_height = 541;
  w.default_font_size = 12;
  // These offsets are what make window positions line up with the hit ranges used in Clicked.
  w.frame_dx = kFrameDx;
  w.frame_dy = kFrameDy;
  return w;
}

std::vector<fw::ControlDef> Form::ControlTable() const {
  using K = fw::ControlKind;
  std::vector<fw::ControlDef> t = {
      fw::Control(kButton3, K::kButton, 651, 24, 89, 38, "ロード", 29),
      fw::Control(kButton4, K::kButton, 651, 72, 89, 34, "表示", 29),
      fw::Control(kLabel4, K::kLabel, 643, 118, 0, 0, "横幅", 15),
      fw::Control(kEdit2, K::kEdit, 674, 116, 44, 20, "21"),
      fw::Control(kUpDown2, K::kUpDown, 718, 116, 16, 20, ""),
      fw::Control(kLabel5, K::kLabel, 642, 143, 0, 0, "縦幅", 15),
      fw::Control(kEdit3, K::kEdit, 674, 142, 44, 20, "21"),
      fw::Control(kUpDown3, K::kUpDown, 718, 142, 16, 20, ""),
      fw::Control(kCheckBox3, K::kCheckBox, 646, 167, 87, 17, "枠を設定", 13),
      fw::Control(kRadioButton1, K::kRadio, 646, 189, 80, 17, "任意", 15),
      fw::Control(kRadioButton2, K::kRadio, 648, 206, 80, 17, "Ｘ型", 15),
      fw::Control(kRadioButton3, K::kRadio, 647, 223, 80, 17, "Ｏ型", 15),
      fw::Control(kLabel2, K::kLabel, 645, 247, 0, 0, "仮定法の回数上限"),
      fw::Control(kEdit1, K::kEdit, 651, 265, 64, 20, "100"),
      fw::Control(kUpDown1, K::kUpDown, 715, 265, 16, 20, ""),
      fw::Control(kButton2, K::kButton, 651, 292, 88, 33, "セーブ", 29),
      fw::Control(kButton6, K::kButton, 651, 333, 88, 32, "中断", 32),
      fw::Control(kButton1, K::kButton, 651, 372, 88, 45, "解析", 32),
      fw::Control(kCheckBox2, K::kCheckBox, 654, 426, 88, 17, "斜め有り", 17),
      fw::Control(kLabel3, K::kLabel, 671, 449, 0, 0, "スクロール", 11),
      fw::Control(kButton7, K::kButton, 688, 463, 30, 30, "↑", 27),
      fw::Control(kButton8, K::kButton, 654, 486, 30, 25, "←", 27),
      fw::Control(kButton9, K::kButton, 720, 487, 31, 25, "→", 27),
      fw::Control(kButton10, K::kButton, 688, 505, 29, 26, "↓", 27),
      fw::Control(kLabel42, K::kLabel, 240, 487, 0, 0, "", 27),
      fw::Control(kLabel1, K::kLabel, 624, 519, 0, 0, ""),
  };
  // The 36 counters use the swatches' two-column rule, with a different x per column and each row
  // 3 px lower than its swatch.
  for (int k = 1; k <= kColours; ++k)
    t.push_back(fw::Control(ColourLabel(k), K::kLabel, k <= 18 ? 537 : 614, 50 + 20 * ((k - 1) % 18), 0, 0, "0", 16));
  // Sets the spinner's buddy box, range and step on every table entry with that id. The sizes step
  // by 3, one block; the limit steps by 100 within 100..9000.
  auto up_down = [&](int id, int buddy, int min, int max, int step) {
    for (fw::ControlDef& s : t)
      if (s.id == id) s.buddy = buddy, s.min = min, s.max = max, s.step = step;
  };
  up_down(kUpDown2, kEdit2, kMinSize, kMaxSize, 3);
  up_down(kUpDown3, kEdit3, kMinSize, kMaxSize, 3);
  up_down(kUpDown1, kEdit1, 100, 9000, 100);
  for (fw::ControlDef& s : t) {
    // Frame setting and the free layout start checked, and all three radios share group 1 so
    // exactly one is selected.
    if (s.id == kCheckBox3 || s.id == kRadioButton1) s.checked = true;
    if (s.kind == K::kRadio) s.group = 1;
  }
  return t;
}

void Form::Activated() {
  view_->DrawBackground();
  SyncControls();
}

void Form::SyncControls() {
  const overlap::Model& m = program_->solver.model;
  // While syncing_ is set, RadioClicked returns at once, so selecting the model's radio here does
  // not run the preset handlers.
  syncing_ = true;
  controls_->SetChecked(kCheckBox3, m.frame_mode);
  controls_->SetChecked(kCheckBox2, m.diagonal);
  controls_->SetChecked(m.layout == kModeX ? kRadioButton2 : m.layout == kModeO ? kRadioButton3 : kRadioButton1, true);
  syncing_ = false;
  if (controls_->Text(kEdit1) != m.limit_text) controls_->SetText(kEdit1, m.limit_text);
  controls_->SetText(kEdit2, std::to_string(program_->solver.Width()));
  controls_->SetText(kEdit3, std::to_string(program_->solver.Height()));
}

// A box that is not a whole number shows a message and stops at once, leaving any later box
// unread. An out-of-range value, such as 200, is replaced by kDefaultSize in both the field and
// the box. SetFieldSize's false is passed on too.
bool Form::ReadFieldSize() {
  int size[2];
  const int boxes[2] = {kEdit2, kEdit3};
  for (int k = 0; k < 2; ++k) {
    const std::string text = controls_->Text(boxes[k]);
    const std::optional<long> v = fw::ParseWholeNumber(text);
    if (!v) {
      controls_->ShowMessage(fw::NotAWholeNumber(text));
      return false;
    }
    size[k] = static_cast<int>(SizeInRange(*v) ? *v : kDefaultSize);
    if (!SizeInRange(*v)) controls_->SetText(boxes[k], std::to_string(kDefaultSize));
  }
  return program_->SetFieldSize(size[0], size[1]);
}


void Form::Save() {
  if (!ReadFieldSize()) return;
  // The label is emptied before saving. A FileError from the save leaves it empty.
  controls_->SetText(kLabel1, "");
  program_->Save();  // shows the path through the view; throws fw::FileError
}

void Form::Show() {
  // The palette is redrawn even during a run, when the board itself is not touched.
  view_->DrawPalette();
  // The board belongs to the worker during a run: it draws it itself.
  if (Busy()) return;
  if (!ReadFieldSize()) return;
  program_->run.Show();
  view_->RedrawBoard();
}

void Form::Analyse() {
  Program& p = *program_;
  if (Busy()) return;
  if (!ReadFieldSize()) return;
  if (!LimitAccepted()) return;
  // Counts are shown before the run is tried, so they are current when a colour refusal is
  // reported.
  view_->ShowCounts();
  if (!p.Analyse()) {
    if (p.colour_refused) view_->ColourRefused();
    return;
  }
  // After an accepted run, the frame-setting box is unticked.
  controls_->SetChecked(kCheckBox3, false);
}

void Form::Scroll(int id) {
  // Sizes are read before scrolling, so the scroll works on the field in the boxes. The view is
  // then redrawn at its new offset.
  if (!ReadFieldSize()) return;
  Program& p = *program_;
  if (id == kButton7) p.ScrollUp();
  if (id == kButton8) p.ScrollLeft();
  if (id == kButton9) p.ScrollRight();
  if (id == kButton10) p.ScrollDown();
  view_->RedrawBoard();
}

void Form::ButtonClicked(int id) {
  // Stop has to work during a run, so these three come before the Busy check. Analyse and Show
  // test Busy themselves.
  switch (id) {
    case kButton1: Analyse(); return;
    case kButton6: program_->Stop(); return;
    case kButton4: Show(); return;
    default: break;
  }
  // Everything else reads or writes the board whole: refused while the
  // search owns it.
  if (Busy()) return;
  switch (id) {
    case kButton3: LoadCommand(); break;
    case kButton2: Save(); break;
    case kButton7:
    case kButton8:
    case kButton9:
    case kButton10: Scroll(id); break;
    default: break;
  }
}

void Form::CheckBoxClicked(int id, bool checked) {
  if (RefusedDuringRun()) return;
  if (id == kCheckBox3) program_->solver.model.frame_mode = checked;
  if (id == kCheckBox2) program_->SetDiagonal(checked);
  ShowEdited();
}

void Form::RadioClicked(int id) {
  if (syncing_) return;
  // During a run the click is undone by putting the model's mode back into the radios.
  if (Busy()) {
    SyncControls();
    return;
  }
  if (id == kRadioButton1) {
    // The free mode changes only the mode: no size read, no redraw.
    program_->SetMode(kModeFree);
    return;
  }
  if (!ReadFieldSize()) return;
  program_->ApplyPreset(id == kRadioButton2 ? kModeX : kModeO);
  controls_->SetChecked(kCheckBox3, false);
  view_->RedrawBoard();
  ShowEdited();
}

void Form::EditChanged(int id, const std::string& text) {
  if (id != kEdit1) return;  // the sizes are read at the next action
  LimitBoxChanged(text);
}

void Form::Clicked(int hx, int hy) {
  if (Busy()) return;
  Program& p = *program_;
  // The provisional flag is cleared before the size check, so it is cleared even when the sizes
  // are refused.
  p.run.SetProvisionalFlag(0);
  if (!ReadFieldSize()) return;
  if (p.solver.model.frame_mode) {
    if (hx >= 10 && hx <= 450 && hy >= 20 && hy <= 460) {
      const int hb = p.view.left / 3, vb = p.view.top / 3;
      for (int by = 1; by <= StartsFor(p.solver.Height()); ++by)
        for (int bx = 1; bx <= StartsFor(p.solver.Width()); ++bx) {
          const int x0 = 60 * (bx - 1 - hb), y0 = 60 * (by - 1 - vb);
          // Each start's hit square is 55 px wide at a 60 px pitch, so neighbouring starts never
          // overlap. With hb = 0, start bx = 1 takes x 10..65 and bx = 2 takes 70..125.
          if (hx >= x0 + 10 && hx <= x0 + 65 && hy >= y0 + 35 && hy <= y0 + 90) p.ToggleStart(bx, by);
        }
    }
    view_->RedrawBoard();
    ShowEdited();
    // In frame mode the click ends here, so the palette and cells ignore it.
    return;
  }
  // The colour bands follow the swatches as they are drawn (the swatch of
  // colour k spans window rows 50 + 20k .. 69 + 20k).
  for (int k = 1; k <= 18; ++k)
    if (hy >= 50 + 20 * k && hy < 70 + 20 * k) {
      if (hx >= 554 && hx <= 579) pen_colour = k;
      if (hx >= 594 && hx <= 619) pen_colour = 18 + k;
    }
  // Any click across both swatch columns refreshes the preview, even one between them that picked
  // nothing.
  if (hx >= 554 && hx <= 619) view_->RefreshSelection(pen_digit, pen_colour, std::nullopt);
  if (hx >= 494 && hx <= 529) {
    const int hit = overlap::PaletteHit({.digits_top = 69, .row = 30, .blank_top = 359, .reset_top = 409}, hy);
    // A negative hit leaves the pen digit as it was.
    if (hit >= 0) pen_digit = hit;
    if (hit == overlap::kPaletteReset) {
      p.ResetField();
      view_->ClearStatus();
      SyncControls();
      view_->RedrawBoard();
    }
    view_->RefreshSelection(pen_digit, pen_colour, std::nullopt);
  }
  // The box under the second swatch column sets the pen colour to 0.
  if (hx >= 554 && hx <= 589 && hy >= 459 && hy < 489) {
    pen_colour = 0;
    view_->RefreshSelection(pen_digit, pen_colour, std::nullopt);
  }
  if (hx >= 31 && hx <= 452 && hy >= 68 && hy < 490) {
    // For example, window x 36..55 gives column 0: client x 30 plus kFrameDx 6 is 36, the square's
    // left edge. Rows work the same way, with 48 + 23 = 71. The clamp keeps clicks on the far
    // edges inside the view.
    const int c = std::clamp((hx - 36) / 20, 0, kViewCells - 1), r = std::clamp((hy - 71) / 20, 0, kViewCells - 1);
    if (p.SetCell(p.view.left + c + 1, p.view.top + r + 1, pen_digit, pen_colour))
      view_->RefreshSelection(pen_digit, pen_colour, std::make_pair(c, r));
  }
  ShowEdited();
}

}  // namespace giant
