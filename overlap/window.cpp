#include "overlap/window.h"

#include <algorithm>

#include "framework/files.h"
#include "framework/text_io.h"
#include "overlap/files.h"

namespace overlap {

namespace {

// A click's client position plus this offset is the window position the hit
// ranges below are written for (title bar and frame). With (2, 24) a cell's
// hit range is exactly its drawn square, and every palette field's range
// lies on its drawn box, one pixel lower at most.
constexpr int kFrameDx = 2;
constexpr int kFrameDy = 24;

constexpr int kStatusY = 525;
// The column right of the board is cleared down to here: the status line's
// texts (the trial line reaches past x = 518) stay whole.
constexpr int kStatusTop = 500;
constexpr int kStatusBottom = 543;  // the status texts (size 13..14) end above this
constexpr int kDigitSize = 14;
constexpr int kGuessSize = 13;
const char* const kTwoSpaces = "  ";

// A digit in its cell ("" none) on the cell's square without its outermost
// pixels, which the block lines and the free grids' lines may cover.
void DigitInCell(fw::Canvas& c, int x, int y, uint32_t background, const std::string& digit, uint32_t colour) {
  c.TextInField(24 * x - 10, 24 * y - 5, 24 * x + 11, 24 * y + 16, background, DigitX(x), DigitY(y), digit, kDigitSize,
                colour, true);
}

// A rectangle outlined with a 3-pixel pen centred on its edges, as the boxes
// of the palette are drawn.
void Box(fw::Canvas& c, int left, int top, int right, int bottom) {
  c.FrameRect(left - 1, top - 1, right + 2, bottom + 2, fw::kBlack, 3);
}

}  // namespace

// ------------------------------------------------------------------ drawing

// The places of the run's texts: the status line under the board, the guess
// list and the verdict in the palette's column.
const RunTextLayout kRunTexts = {
    .status_y = kStatusY,
    .status_bottom = kStatusBottom,
    .status_size = 13,
    .count_x = 20,
    .count_right = -1,
    .count_colour = kCountBrown,
    .found_colour = kTrialGreen,
    .elapsed_x = 250,
    .elapsed_right = 450,
    .elapsed_colour = kTimeGreen,
    .cut_off_x = -1,
    .cut_off_right = -1,
    .cut_off_colour = kTrialGreen,
    .trial_x = 450,
    .trial_right = 800,
    .trial_size = 14,
    .trial_colour = kTrialGreen,
    .guess_list = {525, 10, 700, 500},
    .guess_list_x = 525,
    .guess_lines = 32,
    .verdict_area = {518, 445, 800, kStatusTop},
    .verdict_x = 530,
    .verdict_colour = kVerdictBlue,
    .edited_label = kLabel1,
};

BoardView::BoardView(Program& program) : GridView(program, kRunTexts), program_(program) {}

uint32_t BoardView::CellBackground(int x, int y) const {
  return program_.solver.GetEngine().Covered(x, y) ? fw::kWhite : kShade;
}

void BoardView::DrawBackground() {
  fw::Canvas& c = *canvas_;
  c.FillRect(0, 0, 800, 600, fw::kWhite);
  // The field in the cell-line colour: the one-pixel gaps between the cell
  // squares show it as thin lines.
  c.FillRect(11, 16, 518, 523, kCellLine);
}

void BoardView::RedrawBoard() {
  fw::Canvas& c = *canvas_;
  // The layout as the model holds it now (no run is active here).
  program_.solver.SyncRules();
  for (int y = 1; y <= kField; ++y)
    for (int x = 1; x <= kField; ++x)
      c.FillRect(CellLeft(x), CellTop(y), CellLeft(x) + 23, CellTop(y) + 23, CellBackground(x, y));
  for (int k = 0; k < 8; ++k) {
    const int p = 12 + 72 * k;
    c.Line(p, 17, p, 521, fw::kBlack, 3);
    c.Line(12, 17 + 72 * k, 516, 17 + 72 * k, fw::kBlack, 3);
  }
  // The free grids, whatever the layout.
  const FreeLayout& free = program_.solver.model.free;
  for (int j = 1; j <= kFreeStarts; ++j)
    for (int i = 1; i <= kFreeStarts; ++i) {
      if (free.Flag(i, j) == 0) continue;
      const int left = 12 + 72 * (i - 1), top = 17 + 72 * (j - 1);
      c.Line(left, top + 72, left + 216, top + 72, kShade, 3);
      c.Line(left, top + 144, left + 216, top + 144, kShade, 3);
      c.Line(left + 72, top, left + 72, top + 216, kShade, 3);
      c.Line(left + 144, top, left + 144, top + 216, kShade, 3);
      c.Polyline({{left, top}, {left + 216, top}, {left + 216, top + 216}, {left, top + 216}, {left, top}},
                 kGridOutline, 3);
    }
  DrawCellLayers(false);
  DrawElapsed(program_.run.Elapsed());
}

void BoardView::DrawPalette() {
  canvas_->FillRect(518, 15, 800, kStatusTop, fw::kWhite);
  DrawPaletteBoxes();
}

void BoardView::DrawPaletteBoxes() {
  fw::Canvas& c = *canvas_;
  c.FillRect(540, 401, 577, 438, kResetCyan);
  Box(c, 540, 353, 576, 389);
  Box(c, 540, 401, 576, 437);
  Box(c, 540, 449, 576, 485);
  c.Text(545, 374, "空白", 9, fw::kBlack, false);
  c.Text(545, 421, "ｸﾘｱ", 9, fw::kBlack, false);
  c.Text(545, 489, "表示", 9, fw::kBlack, false);
  c.Line(540, 17, 540, 341, fw::kBlack, 3);
  c.Line(576, 17, 576, 341, fw::kBlack, 3);
  c.Line(540, 17, 576, 17, fw::kBlack, 3);
  for (int n = 1; n <= 9; ++n) {
    c.Line(540, 17 + 36 * n, 576, 17 + 36 * n, fw::kBlack, 3);
    c.Text(550, 36 * n - 15, std::to_string(n), 21, fw::kBlack, false);
  }
  ShowPaletteChoice(preview_digit_);
}

void BoardView::RestorePalette() {
  // The guess list and the verdict share the palette's column; whenever the
  // palette takes clicks again it is drawn again.
  canvas_->FillRect(518, 10, 800, kStatusTop, fw::kWhite);
  DrawPaletteBoxes();
}

void BoardView::ClearStatus() {
  ForgetRunTexts();
  fw::Canvas& c = *canvas_;
  c.FillRect(10, kStatusY, 800, kStatusBottom, fw::kWhite);
  c.FillRect(520, 500, 800, kStatusBottom, fw::kWhite);
  c.FillRect(70, 2, 600, 16, fw::kWhite);
  // The stack is emptied with the status: its list and the verdict go too,
  // and the palette they covered comes back.
  RestorePalette();
}

void BoardView::ShowPath(const std::string& path) {
  canvas_->FillRect(70, 2, 600, 16, fw::kWhite);
  canvas_->Text(70, 2, path, 10, fw::kBlack, false);
}

void BoardView::ShowPaletteChoice(int digit) {
  preview_digit_ = digit;
  canvas_->TextInField(542, 451, 575, 484, fw::kWhite, 550, 452, digit == 0 ? kTwoSpaces : std::to_string(digit), 22,
                       fw::kBlack, true);
}

void BoardView::DrawTyped(int x, int y, int digit) {
  DigitInCell(*canvas_, x, y, CellBackground(x, y), digit == 0 ? "" : std::to_string(digit), kTyped);
}

void BoardView::DrawCellLayers(bool progress) {
  for (int y = 1; y <= kField; ++y)
    for (int x = 1; x <= kField; ++x) {
      const CellShow shown = ShownLayer(x, y);
      uint32_t colour = fw::kBlack;
      switch (shown.layer) {
        case Layer::kWork: colour = progress ? kWorkOlive : kWorkOrange; break;
        case Layer::kSolution: colour = progress ? kProgressBlue : kSolutionBlue; break;
        case Layer::kStart: colour = kStartPink; break;
        default: break;
      }
      DigitInCell(*canvas_, x, y, CellBackground(x, y), shown.value == 0 ? "" : std::to_string(shown.value), colour);
    }
}

void BoardView::DrawGuessOnBoard(int x, int y, int digit) {
  canvas_->FillRect(DigitX(x), DigitY(y), DigitX(x) + 15, DigitY(y) + 15, fw::kWhite);
  canvas_->Text(DigitX(x), DigitY(y), std::to_string(digit), kGuessSize, fw::kRed, false);
}

// ------------------------------------------------------------------- window

Form::Form(const std::filesystem::path& root) : GridForm(root) {
  program_->solver.display = view_.get();
}

fw::WindowLayout Form::Window() const {
  return {kCaption, 787, 562, 12, kFrameDx, kFrameDy};
}

std::vector<fw::ControlDef> Form::ControlTable() const {
  using K = fw::ControlKind;
  std::vector<fw::ControlDef> t = {
      fw::Control(kLabel1, K::kLabel, 649, 506, 4, 12, ""),
      fw::Control(kLabel2, K::kLabel, 679, 244, 96, 12, "仮定法の回数上限"),
      fw::Control(kLabel3, K::kLabel, 10, 2, 53, 12, "ファイル名"),
      fw::Control(kButton3, K::kButton, 685, 16, 75, 30, "ロード", 24),
      fw::Control(kButton4, K::kButton, 685, 53, 75, 28, "表示", 24),
      fw::Control(kListBox1, K::kListBox, 685, 90, 91, 131, ""),
      fw::Control(kCheckBox3, K::kCheckBox, 685, 225, 87, 17, "枠を設定"),
      fw::Control(kEdit1, K::kEdit, 690, 261, 51, 20, "100"),
      fw::Control(kUpDown1, K::kUpDown, 741, 261, 16, 20, ""),
      fw::Control(kButton2, K::kButton, 690, 288, 75, 28, "セーブ", 24),
      fw::Control(kButton6, K::kButton, 690, 327, 75, 24, "中断", 24),
      fw::Control(kButton5, K::kButton, 690, 362, 75, 39, "ﾐﾆ解析", 23),
      fw::Control(kButton1, K::kButton, 690, 407, 75, 39, "解析", 24),
      fw::Control(kCheckBox2, K::kCheckBox, 690, 455, 67, 17, "斜め有り"),
      fw::Control(kButton8, K::kButton, 690, 475, 75, 25, "左へ移動"),
      fw::Control(kCheckBox1, K::kCheckBox, 530, 505, 111, 17, "同名ﾌｧｲﾙを回避"),
  };
  for (int i = 0; i < kLayoutCount; ++i) t[kListBox1].items.push_back(Layout(i).text);
  t[kUpDown1].buddy = kEdit1;
  t[kUpDown1].min = 100;
  t[kUpDown1].max = 9000;
  t[kUpDown1].step = 100;
  t[kCheckBox1].checked = program_->solver.model.same_name_avoid;
  return t;
}

void Form::Activated() {
  // Button7Click: the first layout and the stored switch.
  if (Busy()) return;
  program_->SelectLayout(0);
  program_->solver.model.same_name_avoid = ReadSettings(program_->folder);
  SyncControls();
  view_->DrawBackground();
  view_->RedrawBoard();
  view_->DrawPalette();
}

void Form::SyncControls() {
  const Model& m = program_->solver.model;
  controls_->SetText(kListBox1, Layout(m.layout).text);
  controls_->SetChecked(kCheckBox3, m.frame_mode);
  controls_->SetChecked(kCheckBox2, m.diagonal);
  controls_->SetChecked(kCheckBox1, m.same_name_avoid);
  if (controls_->Text(kEdit1) != m.limit_text) controls_->SetText(kEdit1, m.limit_text);
}

void Form::WriteSettings() { program_->WriteSettingsFile(); }

void Form::ResetBoard() {
  Program& p = *program_;
  p.run.search.solution_count = 0;
  view_->ClearStatus();
  p.solver.stack.Clear();
  // Names no file and holds no snapshot mark; the verdict of a later run
  // renames nothing the board no longer shows.
  p.run.SetCurrentPath(std::string(22, ' '));
  p.solver.last_saved.clear();
  p.solver.board.ClearPlanes(kRoles.given);
  p.solver.model.free.Clear();
  if (p.solver.model.layout == kFreeLayout) {
    p.solver.model.frame_mode = true;
    controls_->SetChecked(kCheckBox3, true);
  }
  view_->RedrawBoard();
}

void Form::Load() {
  WriteSettings();
  LoadCommand();
}

void Form::Save() {
  view_->ClearStatus();
  program_->Save();  // shows the path through the view; throws fw::FileError
}

void Form::Show() {
  program_->run.Show();
  view_->RedrawBoard();
  view_->DrawPalette();
  WriteSettings();
}

void Form::Mini() {
  program_->MiniAnalysis([this] { view_->RedrawBoard(); });
  controls_->SetText(kLabel1, "");
}

void Form::Analyse() {
  if (LimitAccepted()) program_->Analyse();
}

void Form::ButtonClicked(int id) {
  switch (id) {
    case kButton1: Analyse(); return;
    case kButton6: program_->Stop(); return;
    default: break;
  }
  // Everything else writes the board, the layout or the rules, or reads the
  // board whole: refused while the search owns it.
  if (Busy()) return;
  switch (id) {
    case kButton3: Load(); break;
    case kButton2: Save(); break;
    case kButton4: Show(); break;
    case kButton5: Mini(); break;
    case kButton8:
      program_->ShiftLeft();
      view_->RedrawBoard();
      ShowEdited();
      break;
    default: break;
  }
}

void Form::CheckBoxClicked(int id, bool checked) {
  Model& m = program_->solver.model;
  if (RefusedDuringRun()) return;
  switch (id) {
    case kCheckBox3: m.frame_mode = checked; break;
    case kCheckBox2: program_->SetDiagonal(checked); break;
    case kCheckBox1: program_->SetSameNameAvoidance(checked); break;
    default: break;
  }
  ShowEdited();
}

void Form::ListClicked(int id, int row) {
  if (id != kListBox1) return;
  if (Busy() || !program_->SelectLayout(row)) {
    SyncControls();
    return;
  }
  if (row == kFreeLayout) controls_->SetChecked(kCheckBox3, true);
  view_->RedrawBoard();
  ShowEdited();
}

void Form::EditChanged(int id, const std::string& text) {
  if (id != kEdit1) return;
  LimitBoxChanged(text);
}

void Form::Clicked(int mx, int my) {
  if (Busy()) return;
  Program& p = *program_;
  Model& m = p.solver.model;
  if (m.layout == kFreeLayout && m.frame_mode) {
    // FrameMode: the clicks place and remove grids; no digits.
    for (int j = 1; j <= kFreeStarts; ++j)
      for (int i = 1; i <= kFreeStarts; ++i)
        if (mx >= (i - 1) * 72 && mx <= (i - 1) * 72 + 25 && my >= (j - 1) * 72 + 30 && my <= (j - 1) * 72 + 55)
          p.ToggleGridStart(i, j);
    view_->RedrawBoard();
  } else if (mx >= 540 && mx <= 580) {
    const int hit = PaletteHit({.digits_top = 42, .row = 36, .blank_top = 378, .reset_top = 426}, my);
    if (hit == kPaletteReset) {
      ResetBoard();
    } else if (hit >= 0) {
      palette_digit = hit;
      view_->ShowPaletteChoice(hit);
    }
  } else if (mx >= 12 && mx <= 516 && my >= 42 && my < 546) {
    // Truncating division: mx 12..14 still falls in column 1.
    const int x = (mx - 15) / 24 + 1, y = (my - 42) / 24 + 1;
    if (p.SetGiven(x, y, palette_digit)) view_->DrawTyped(x, y, palette_digit);
  }
  ShowEdited();
}

std::string Form::Closing() {
  try {
    WriteSettings();
  } catch (const fw::FileError& e) {
    program_->solver.ReportError(e.what());
  }
  return GridForm::Closing();
}

}  // namespace overlap
