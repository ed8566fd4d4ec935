#include "deformed/window.h"

#include <algorithm>

#include "framework/files.h"
#include "framework/text_io.h"

namespace deformed {

namespace {

// A click's client position plus this offset is the window position the hit
// ranges below are written for (frame and title bar). With (4, 22) a cell's
// hit range is exactly its drawn square with the line on its right and
// below, and every palette field's range lies inside its drawn box.
constexpr int kFrameDx = 4;
constexpr int kFrameDy = 22;

constexpr int kClientWidth = 755;
constexpr int kClientHeight = 541;
constexpr int kStatusY = 520;       // the status line's texts
// The palette's column and the verdict are cleared down to here: the status
// line's texts that reach into the column (the cut-off text, the trial
// line) stay whole.
constexpr int kColumnBottom = 505;
constexpr int kStatusBottom = 541;  // its texts (size 13) end above this
constexpr int kStatusSize = 13;
constexpr int kDigitSize = 10;
constexpr int kPaletteSize = 20;
constexpr int kBoxTextSize = 10;
// Grid start (bx, by) in the frame: its outline's top-left corner.
constexpr int GridLeft(int bx) { return 48 * bx - 27; }
constexpr int GridTop(int by) { return 48 * by - 26; }

// The outline of a box drawn with a 2-pixel pen on its edges.
void Box(fw::Canvas& c, int left, int top, int right, int bottom) {
  c.Polyline({{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}}, fw::kBlack, 2);
}

std::string DigitText(int v) { return v == 0 ? "" : std::to_string(v); }

}  // namespace

// ------------------------------------------------------------------ drawing

// The places of the run's texts: the status line under the field, the
// guess list and the verdict in the palette's column.
const overlap::RunTextLayout kRunTexts = {
    .status_y = kStatusY,
    .status_bottom = kStatusBottom,
    .status_size = kStatusSize,
    .count_x = 20,
    .count_right = -1,
    .count_colour = kCountBrown,
    .found_colour = kTrialGreen,
    .elapsed_x = 220,
    .elapsed_right = 400,
    .elapsed_colour = kTimeGreen,
    .cut_off_x = 420,
    .cut_off_right = -1,
    .cut_off_colour = kTrialGreen,
    .trial_x = 520,
    .trial_right = 636,
    .trial_size = kDigitSize,
    .trial_colour = kTrialGreen,
    .guess_list = {505, 30, 700, 500},
    .guess_list_x = 510,
    .guess_lines = 32,
    .verdict_area = {513, 438, kClientWidth, kColumnBottom},
    .verdict_x = 515,
    .verdict_colour = kVerdictBlue,
    .edited_label = kLabel1,
};

BoardView::BoardView(Program& program) : GridView(program, kRunTexts), program_(program) {}

int BoardView::MarkSize() const { return kDigitSize; }

uint32_t BoardView::CellBackground(int x, int y) const {
  // The frame cannot change while a run draws: it is set while none runs.
  return program_.solver.model.free.Coverage((x + 2) / 3, (y + 2) / 3) != 0 ? fw::kWhite : kShade;
}

void BoardView::DigitInCell(int x, int y, const std::string& digit, uint32_t colour, uint32_t background) {
  // The field keeps clear of the lines around the square, which the thick
  // block lines reach into by a pixel.
  canvas_->TextInField(CellLeft(x) + 2, CellTop(y) + 1, CellLeft(x) + kCellSize - 1, CellTop(y) + kCellSize - 1,
                       background, DigitX(x), DigitY(y), digit, kDigitSize, colour, true);
}

void BoardView::DrawBackground() {
  fw::Canvas& c = *canvas_;
  c.FillRect(0, 0, kClientWidth, kClientHeight, fw::kWhite);
  // The field in the cell-line colour, the squares over it: the one-pixel
  // gaps show as thin lines, thicker every third cell.
  c.FillRect(21, 22, 502, 503, kCellLine);
  for (int y = 1; y <= kField; ++y)
    for (int x = 1; x <= kField; ++x)
      c.FillRect(CellLeft(x), CellTop(y), CellLeft(x) + kCellSize, CellTop(y) + kCellSize, kShade);
  for (int i = 0; i <= kBlocks; ++i) {
    c.Line(21 + 48 * i, 22, 21 + 48 * i, 502, kCellLine, 2);
    c.Line(21, 22 + 48 * i, 501, 22 + 48 * i, kCellLine, 2);
  }
  DrawPaletteBoxes(kPictureCyan);
}

void BoardView::RedrawBoard() {
  fw::Canvas& c = *canvas_;
  // The frame as the model holds it now (no run is active here).
  program_.solver.SyncRules();
  const overlap::FreeLayout& free = program_.solver.model.free;
  for (int y = 1; y <= kField; ++y)
    for (int x = 1; x <= kField; ++x)
      c.FillRect(CellLeft(x), CellTop(y), CellLeft(x) + kCellSize, CellTop(y) + kCellSize, CellBackground(x, y));
  for (int i = 1; i < kField; ++i) {
    c.Line(21 + 16 * i, 22, 21 + 16 * i, 502, fw::kBlack, 1);
    c.Line(21, 22 + 16 * i, 501, 22 + 16 * i, fw::kBlack, 1);
  }
  for (int i = 0; i <= kBlocks; ++i) {
    c.Line(21 + 48 * i, 22, 21 + 48 * i, 502, fw::kBlack, 2);
    c.Line(21, 22 + 48 * i, 501, 22 + 48 * i, fw::kBlack, 2);
  }
  // Every grid's inner block lines, then every grid's outline on top.
  for (int by = 1; by <= kStarts; ++by)
    for (int bx = 1; bx <= kStarts; ++bx) {
      if (free.Flag(bx, by) == 0) continue;
      const int left = GridLeft(bx), top = GridTop(by);
      c.Line(left, top + 48, left + 144, top + 48, kShade, 2);
      c.Line(left, top + 96, left + 144, top + 96, kShade, 2);
      c.Line(left + 48, top, left + 48, top + 144, kShade, 2);
      c.Line(left + 96, top, left + 96, top + 144, kShade, 2);
    }
  for (int by = 1; by <= kStarts; ++by)
    for (int bx = 1; bx <= kStarts; ++bx) {
      if (free.Flag(bx, by) == 0) continue;
      const int left = GridLeft(bx), top = GridTop(by);
      c.Polyline({{left, top}, {left + 144, top}, {left + 144, top + 144}, {left, top + 144}, {left, top}},
                 kGridOutline, 2);
    }
  DrawCellLayers(false);
  DrawElapsed(program_.run.Elapsed());
}

void BoardView::DrawPalette() {
  canvas_->FillRect(505, 30, 700, kColumnBottom, fw::kWhite);
  DrawPaletteBoxes(kResetCyan);
}

void BoardView::DrawPaletteBoxes(uint32_t reset_colour) {
  fw::Canvas& c = *canvas_;
  c.FillRect(517, 390, 551, 423, reset_colour);
  Box(c, 517, 334, 550, 366);
  Box(c, 517, 390, 550, 422);
  Box(c, 517, 446, 550, 478);
  c.Text(517, 370, "空白", kBoxTextSize, fw::kBlack, false);
  c.Text(517, 425, "ｸﾘｱ", kBoxTextSize, fw::kBlack, false);
  c.Text(517, 482, "表示", kBoxTextSize, fw::kBlack, false);
  c.Line(517, 22, 517, 310, fw::kBlack, 2);
  c.Line(549, 22, 549, 310, fw::kBlack, 2);
  c.Line(517, 22, 549, 22, fw::kBlack, 2);
  for (int k = 1; k <= 9; ++k) {
    c.Line(517, 22 + 32 * k, 549, 22 + 32 * k, fw::kBlack, 2);
    c.Text(525, 32 * k - 7, std::to_string(k), kPaletteSize, fw::kBlack, false);
  }
  ShowPaletteChoice(preview_digit_);
}

void BoardView::ClearStatus() {
  ForgetRunTexts();
  fw::Canvas& c = *canvas_;
  c.FillRect(0, 505, kClientWidth, kStatusBottom, fw::kWhite);
  c.FillRect(0, 0, 700, 20, fw::kWhite);
  // The stack is emptied with the status: its list and the verdict go too,
  // and the palette they covered comes back.
  DrawPalette();
}

void BoardView::WipeStrips() {
  canvas_->FillRect(0, 0, 700, 20, fw::kWhite);
  canvas_->FillRect(0, 510, 700, 540, fw::kWhite);
}

void BoardView::ShowPath(const std::string& path) {
  canvas_->FillRect(0, 0, 700, 20, fw::kWhite);
  canvas_->Text(20, 2, "ファイル名", 10, fw::kBlack, false);
  canvas_->Text(70, 2, path, 10, fw::kBlack, false);
}

void BoardView::ShowPaletteChoice(int digit) {
  preview_digit_ = digit;
  canvas_->TextInField(519, 448, 549, 477, fw::kWhite, 525, 447, digit == 0 ? "  " : std::to_string(digit),
                       kPaletteSize, fw::kBlack, true);
}

void BoardView::DrawTyped(int x, int y, int digit) { DigitInCell(x, y, DigitText(digit), kTyped, CellBackground(x, y)); }

void BoardView::DrawCellLayers(bool progress) {
  for (int y = 1; y <= kField; ++y)
    for (int x = 1; x <= kField; ++x) {
      // A cell where the solutions differ shows empty; outside every grid it
      // keeps its shade, so the frame stays visible after several solutions.
      const CellShow shown = ShownLayer(x, y);
      uint32_t colour = fw::kBlack;
      switch (shown.layer) {
        case Layer::kWork: colour = progress ? kWorkOlive : kWorkOrange; break;
        case Layer::kSolution: colour = progress ? kProgressBlue : kSolutionBlue; break;
        case Layer::kStart: colour = kStartPink; break;
        default: break;
      }
      DigitInCell(x, y, DigitText(shown.value), colour, shown.value != 0 ? fw::kWhite : CellBackground(x, y));
    }
}

void BoardView::DrawGuessOnBoard(int x, int y, int digit) {
  DigitInCell(x, y, std::to_string(digit), fw::kRed, fw::kWhite);
}

// ------------------------------------------------------------------- window

Form::Form(const std::filesystem::path& root) : GridForm(root) {
  program_->solver.display = view_.get();
}

fw::WindowLayout Form::Window() const {
  return {kCaption, kClientWidth, kClientHeight, 12, kFrameDx, kFrameDy};
}

std::vector<fw::ControlDef> Form::ControlTable() const {
  using K = fw::ControlKind;
  std::vector<fw::ControlDef> t = {
      fw::Control(kLabel1, K::kLabel, 650, 450, 0, 0, ""),
      fw::Control(kLabel2, K::kLabel, 651, 162, 0, 0, "仮定法の回数上限"),
      fw::Control(kLabel3, K::kLabel, 702, 505, 0, 0, "移動", 19),
      fw::Control(kButton3, K::kButton, 651, 24, 89, 41, "ロード", 29),
      fw::Control(kButton4, K::kButton, 651, 76, 89, 36, "表示", 29),
      fw::Control(kCheckBox3, K::kCheckBox, 652, 125, 87, 17, "枠を設定", 16),
      fw::Control(kEdit1, K::kEdit, 657, 179, 64, 20, "100"),
      fw::Control(kUpDown1, K::kUpDown, 721, 179, 16, 20, ""),
      fw::Control(kButton2, K::kButton, 652, 209, 88, 39, "セーブ", 29),
      fw::Control(kButton6, K::kButton, 652, 259, 88, 37, "中断", 32),
      fw::Control(kButton5, K::kButton, 652, 308, 88, 47, "ﾐﾆ解析", 27),
      fw::Control(kButton1, K::kButton, 652, 364, 88, 50, "解析", 32),
      fw::Control(kCheckBox2, K::kCheckBox, 652, 423, 88, 17, "斜め有り", 17),
      fw::Control(kButton8, K::kButton, 637, 470, 54, 25, "左上へ６"),
      fw::Control(kButton7, K::kButton, 695, 470, 50, 25, "上へ１２"),
      fw::Control(kButton9, K::kButton, 637, 503, 54, 25, "左へ１２"),
  };
  t[kUpDown1].buddy = kEdit1;
  t[kUpDown1].min = 100;
  t[kUpDown1].max = 9000;
  t[kUpDown1].step = 100;
  t[kCheckBox3].checked = program_->solver.model.frame_mode;
  return t;
}

void Form::Activated() {
  if (Busy()) return;
  SyncControls();
  view_->DrawBackground();
}

void Form::SyncControls() {
  const overlap::Model& m = program_->solver.model;
  controls_->SetChecked(kCheckBox3, m.frame_mode);
  controls_->SetChecked(kCheckBox2, m.diagonal);
  if (controls_->Text(kEdit1) != m.limit_text) controls_->SetText(kEdit1, m.limit_text);
}

void Form::ResetField() {
  program_->ResetField();
  view_->ClearStatus();
  controls_->SetChecked(kCheckBox3, true);
  view_->RedrawBoard();
  view_->WipeStrips();
}


void Form::Save() {
  view_->ClearStatus();
  program_->Save();  // shows the path through the view; throws fw::FileError
}

void Form::Show() {
  program_->run.Show();
  view_->RedrawBoard();
  view_->DrawPalette();
}

void Form::Mini() {
  program_->MiniAnalysis([this] { view_->RedrawBoard(); });
  controls_->SetChecked(kCheckBox3, false);
  controls_->SetText(kLabel1, "");
}

void Form::Analyse() {
  if (LimitAccepted() && program_->Analyse()) controls_->SetChecked(kCheckBox3, false);
}

void Form::Shift(ShiftMove m) {
  if (!program_->Shift(m)) return;
  controls_->SetChecked(kCheckBox3, false);
  view_->DrawPalette();
  program_->run.RefreshDisplay();
  view_->RedrawBoard();
  ShowEdited();
}

void Form::ButtonClicked(int id) {
  switch (id) {
    case kButton1: Analyse(); return;
    case kButton6: program_->Stop(); return;
    default: break;
  }
  // Everything else writes the board or the rules, or reads the board
  // whole: refused while the search owns it.
  if (Busy()) return;
  switch (id) {
    case kButton3: LoadCommand(); break;
    case kButton2: Save(); break;
    case kButton4: Show(); break;
    case kButton5: Mini(); break;
    case kButton7: Shift(kUp12); break;
    case kButton8: Shift(kUpLeft6); break;
    case kButton9: Shift(kLeft12); break;
    default: break;
  }
}

void Form::CheckBoxClicked(int id, bool checked) {
  if (RefusedDuringRun()) return;
  switch (id) {
    case kCheckBox3: program_->solver.model.frame_mode = checked; break;
    case kCheckBox2: program_->SetDiagonal(checked); break;
    default: break;
  }
  ShowEdited();
}

void Form::EditChanged(int id, const std::string& text) {
  if (id != kEdit1) return;
  LimitBoxChanged(text);
}

void Form::Clicked(int hx, int hy) {
  if (Busy()) return;
  Program& p = *program_;
  p.run.SetProvisionalFlag(0);
  if (p.solver.model.frame_mode) {
    // FrameMode: the clicks place and remove grids; no digits. The areas
    // lie around the grids' top-left corners and never touch, so one click
    // flips one start at most.
    for (int by = 1; by <= kStarts; ++by)
      for (int bx = 1; bx <= kStarts; ++bx)
        if (hx >= 48 * bx - 33 && hx <= 48 * bx - 3 && hy >= 48 * by - 18 && hy <= 48 * by + 12)
          p.ToggleGridStart(bx, by);
    view_->RedrawBoard();
  } else if (hx >= 516 && hx <= 553) {
    const int hit = overlap::PaletteHit({.digits_top = 45, .row = 32, .blank_top = 357, .reset_top = 413}, hy);
    if (hit == overlap::kPaletteReset) {
      ResetField();
    } else if (hit >= 0) {
      pen_digit = hit;
      view_->ShowPaletteChoice(hit);
    }
  } else if (hx >= 24 && hx <= 504 && hy >= 45 && hy < 525) {
    // Truncating division: hx 24 and 25 still fall in column 1.
    const int x = (hx - 26) / 16 + 1, y = (hy - 45) / 16 + 1;
    if (p.SetGiven(x, y, pen_digit)) view_->DrawTyped(x, y, pen_digit);
  }
  ShowEdited();
}

}  // namespace deformed
