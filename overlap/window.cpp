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

// About how wide a text is drawn: a multi-byte character as wide as the
// font is high, an ASCII one six tenths of that.
int TextWidth(const std::string& text, int size) {
  int w10 = 0;
  for (const unsigned char ch : text) {
    if (ch < 0x80) w10 += 6 * size;
    else if (ch >= 0xC0) w10 += 10 * size;
  }
  return w10 / 10 + 2;
}

// A rectangle outlined with a 3-pixel pen centred on its edges, as the boxes
// of the palette are drawn.
void Box(fw::Canvas& c, int left, int top, int right, int bottom) {
  c.FrameRect(left - 1, top - 1, right + 2, bottom + 2, fw::kBlack, 3);
}

}  // namespace

// ------------------------------------------------------------------ drawing

void BoardView::Attach(fw::Canvas& canvas, fw::Controls& controls) {
  canvas_ = &canvas;
  controls_ = &controls;
}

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
  verdict_shown_ = false;
  shown_count_ = 0;
  if (controls_) controls_->SetText(kLabel1, "");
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
  fw::Canvas& c = *canvas_;
  const fw::CellBoard& b = program_.solver.board;
  const int count = program_.run.search.solution_count;
  for (int y = 1; y <= kField; ++y)
    for (int x = 1; x <= kField; ++x) {
      // Each layer overdraws the one before, so only the last shows.
      const int work = b(x, y, kRoles.work), given = b(x, y, kRoles.given);
      const int solution = b(x, y, kRoles.solution), start = b(x, y, kRoles.start);
      int value = 0;
      uint32_t colour = fw::kBlack;
      if (work != 0 && count == 0) value = work, colour = progress ? kWorkOlive : kWorkOrange;
      if (given != 0) value = given, colour = fw::kBlack;
      if (solution >= 1 && solution <= 9) value = solution, colour = progress ? kProgressBlue : kSolutionBlue;
      if ((solution == 0 || solution == fw::kDisagree) && count >= 2) value = 0;
      if (start != 0) value = start, colour = kStartPink;
      DigitInCell(c, x, y, CellBackground(x, y), value == 0 ? "" : std::to_string(value), colour);
    }
}

void BoardView::DrawGuesses(bool list) {
  fw::Canvas& c = *canvas_;
  const fw::CellBoard& b = program_.solver.board;
  const fw::GuessStack& stack = program_.solver.stack;
  const int count = program_.run.search.solution_count;
  if (list) c.FillRect(525, 10, 700, 500, fw::kWhite);
  const int top = std::min(stack.top, stack.Capacity() - 1);
  for (int k = 2; k <= top; ++k) {
    const fw::Guess g = stack.Decode(stack[k]);
    if (g.x < 1 || g.x > kField || g.y < 1 || g.y > kField) continue;
    const std::string digit = std::to_string(g.d);
    if (count == 0) {
      c.FillRect(DigitX(g.x), DigitY(g.y), DigitX(g.x) + 15, DigitY(g.y) + 15, fw::kWhite);
      c.Text(DigitX(g.x), DigitY(g.y), digit, kGuessSize, fw::kRed, false);
    }
    // Lines below the list's area would fall under the controls.
    if (!list || 15 * k > 485) continue;
    // The cell's candidates as the deduction left them: two, three or four.
    const int excluded = b(g.x, g.y, kExcludedSlot);
    const int shown = excluded >= 7 ? 2 : excluded == 6 ? 3 : 4;
    std::string line;
    for (int i = 0; i < shown; ++i) {
      if (i > 0) line += ",";
      line += std::to_string(b(g.x, g.y, kCandidateSlot + i));
    }
    c.Text(525, 15 * k, line + "=" + digit, kGuessSize, fw::kRed, false);
  }
}

void BoardView::StatusText(int x, int right, const std::string& text, int size, uint32_t colour) {
  // The texts that share the line with others clear only their own width,
  // as a text drawn on a white background would.
  if (right < 0) right = x + TextWidth(text, size);
  canvas_->TextInField(x, kStatusY, right, kStatusBottom, fw::kWhite, x, kStatusY, text, size, colour, false);
}

std::string BoardView::CountText(int count) { return "仮定法" + std::to_string(count) + "回目"; }

void BoardView::DrawElapsed(int elapsed) {
  StatusText(250, 450, "経過時間" + std::to_string(elapsed) + "秒", 13, kTimeGreen);
}

void BoardView::RunStarting() {
  verdict_shown_ = false;
  trial_drawn_ = {};
}

void BoardView::DrawStatus(int elapsed, int solutions) {
  DrawElapsed(elapsed);
  // The count is drawn when it changes: the search draws each new one as
  // it finds it, and drawing it again here, in the other colour, every
  // second would make it blink.
  if (solutions > 0 && shown_count_.exchange(solutions) != solutions)
    StatusText(20, -1, CountText(solutions), 13, kCountBrown);
  // The candidate-driven search has no TrialStep to draw its trial line
  // from: it is drawn with the status.
  const fw::AnalysisRun& run = program_.run;
  if (run.Running() && !run.search.classic) TrialLine(run.search, program_.solver.CountFilled(kRoles.work));
}

void BoardView::DrawCells() {
  if (verdict_shown_) {
    // The end of a run: the board as the redraw shows it, and the verdict
    // stays where the guess list was.
    DrawCellLayers(false);
    return;
  }
  DrawCellLayers(true);
  // The list of guesses takes the palette's column while a search runs;
  // with no run (a loaded snapshot) the guesses show on the board only and
  // the palette, which takes clicks then, keeps its place.
  DrawGuesses(program_.run.Running());
}

void BoardView::BeforeBreakSave() {
  // Every value the snapshot keeps, plane after plane, in red, so that the
  // givens end on top. A value already drawn in a cell is not drawn again.
  fw::Canvas& c = *canvas_;
  const fw::CellBoard& b = program_.solver.board;
  for (int y = 1; y <= kField; ++y)
    for (int x = 1; x <= kField; ++x) {
      bool seen[100] = {};
      for (int s = 1; s <= kBreakSlots; ++s) {
        const int v = b(x, y, s);
        if (v <= 0 || v >= 100 || seen[v]) continue;
        seen[v] = true;
        c.Text(DigitX(x), DigitY(y), std::to_string(v), kGuessSize, fw::kRed, false);
      }
    }
}

void BoardView::ShowVerdict(fw::VerdictKind v, const std::string& renamed_to) {
  verdict_shown_ = true;
  // A good verdict shows the puzzle's file as the verdict left it.
  const std::string path =
      v == fw::VerdictKind::kBad ? "" : renamed_to.empty() ? program_.solver.last_saved : renamed_to;
  fw::Canvas& c = *canvas_;
  // The run is over: the palette takes clicks again, so it replaces the
  // guess list, and the verdict goes below it.
  RestorePalette();
  c.FillRect(518, 445, 800, kStatusTop, fw::kWhite);
  c.Text(530, 460, fw::VerdictText(v), 13, kVerdictBlue, false);
  if (v != fw::VerdictKind::kBad) c.Text(530, 480, "青・ピンクが答え", 13, kVerdictBlue, false);
  if (!path.empty()) ShowPath(path);
}

void BoardView::SolutionCounted(int count) {
  shown_count_ = count;
  StatusText(20, -1, CountText(count), 13, kTrialGreen);
}

void BoardView::EditedPuzzleNotSaved() {
  if (controls_) controls_->SetText(kLabel1, "書き込みあり");
}

void BoardView::CutOff() {
  // After the count, which from four digits on reaches past x = 110.
  const int count = program_.run.search.solution_count;
  const int after_count = 20 + TextWidth(CountText(count), 13) + 4;
  StatusText(std::max(110, after_count), -1, "多数解の為打ち切り", 13, kTrialGreen);
}

void BoardView::TrialLine(const fw::TrialSearch& /*s*/, int filled) {
  // Once per TrialStep would flood the window with drawing; ten times a
  // second shows the search moving just as well.
  const auto now = std::chrono::steady_clock::now();
  if (now - trial_drawn_ < std::chrono::milliseconds(100)) return;
  trial_drawn_ = now;
  // The run's stack is the solver's.
  const fw::GuessStack& stack = program_.solver.stack;
  StatusText(450, 800,
             "仮定数" + std::to_string(stack.Figure(10)) + "/" + std::to_string(stack.top) + "/" +
                 std::to_string(filled),
             14, kTrialGreen);
}

void BoardView::Error(const std::string& message) {
  if (controls_) controls_->ShowMessage(message);
}

// ------------------------------------------------------------------- window

Form::Form(const std::filesystem::path& root)
    : program_(std::make_unique<Program>(root)), view_(std::make_unique<BoardView>(*program_)) {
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

void Form::Attach(fw::Canvas& canvas, fw::Controls& controls) {
  controls_ = &controls;
  view_->Attach(canvas, controls);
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
  p.run.current_path = std::string(22, ' ');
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
  Program& p = *program_;
  WriteSettings();
  const auto picked = controls_->OpenFile(p.folder.Folder().string(), "txt|*.txt|all|*.*");
  // A cancelled dialog keeps the puzzle on the board: nothing is lost by
  // changing one's mind.
  if (!picked) return;
  try {
    p.Load(*picked);  // checks the whole file before the board changes
  } catch (const fw::FileError& e) {
    controls_->ShowMessage(e.what());
    return;
  }
  view_->ClearStatus();
  SyncControls();
  view_->DrawPalette();
  view_->ShowPath(*picked);
  view_->RedrawBoard();
  p.run.RefreshDisplay();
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
  Program& p = *program_;
  // A fresh run reads the limit box (a resumed one goes on with its
  // snapshot's limit): a text that is no number is said, as every box says
  // it, instead of a run that ends without a word.
  if (!Busy() && !fw::IsSnapshotPath(p.run.current_path)) {
    const std::string& text = p.solver.model.limit_text;
    if (!fw::ParseWholeNumber(text)) {
      controls_->ShowMessage(fw::NotAWholeNumber(text));
      return;
    }
  }
  p.Analyse();
}

void Form::ShowEdited() {
  if (program_->run.edited_flag == 1) controls_->SetText(kLabel1, "書き込みあり");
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
  if (Busy()) {
    SyncControls();  // the box goes back to what the run works with
    return;
  }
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
  if (Busy()) {
    SyncControls();
    return;
  }
  program_->solver.model.limit_text = text;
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
    if (my >= 42 && my < 42 + 36 * 9) {
      palette_digit = (my - 42) / 36 + 1;
      view_->ShowPaletteChoice(palette_digit);
    } else if (my >= 378 && my < 414) {
      palette_digit = 0;
      view_->ShowPaletteChoice(0);
    } else if (my >= 426 && my < 462) {
      ResetBoard();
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
  // Stop after the current trial step and let the worker write its snapshot
  // before the window goes.
  program_->run.StopAndWait();
  return "解析ソフトを終了します";
}

}  // namespace overlap
