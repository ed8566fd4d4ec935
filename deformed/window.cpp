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
constexpr int kGuessSize = 13;
// Grid start (bx, by) in the frame: its outline's top-left corner.
constexpr int GridLeft(int bx) { return 48 * bx - 27; }
constexpr int GridTop(int by) { return 48 * by - 26; }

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

// The outline of a box drawn with a 2-pixel pen on its edges.
void Box(fw::Canvas& c, int left, int top, int right, int bottom) {
  c.Polyline({{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}}, fw::kBlack, 2);
}

std::string DigitText(int v) { return v == 0 ? "" : std::to_string(v); }

}  // namespace

// ------------------------------------------------------------------ drawing

void BoardView::Attach(fw::Canvas& canvas, fw::Controls& controls) {
  canvas_ = &canvas;
  controls_ = &controls;
}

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
  verdict_shown_ = false;
  shown_count_ = 0;
  if (controls_) controls_->SetText(kLabel1, "");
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
  const fw::CellBoard& b = program_.solver.board;
  const int count = program_.run.search.solution_count;
  for (int y = 1; y <= kField; ++y)
    for (int x = 1; x <= kField; ++x) {
      // Each layer overdraws the one before, so only the last shows. A cell
      // where the solutions differ shows empty; outside every grid it keeps
      // its shade, so the frame stays visible after several solutions.
      const int work = b(x, y, kRoles.work), given = b(x, y, kRoles.given);
      const int solution = b(x, y, kRoles.solution), start = b(x, y, kRoles.start);
      int value = 0;
      uint32_t colour = fw::kBlack;
      if (work != 0 && count == 0) value = work, colour = progress ? kWorkOlive : kWorkOrange;
      if (given != 0) value = given, colour = fw::kBlack;
      if (solution >= 1 && solution <= 9) value = solution, colour = progress ? kProgressBlue : kSolutionBlue;
      if ((solution == 0 || solution == fw::kDisagree) && count >= 2) value = 0;
      if (start != 0) value = start, colour = kStartPink;
      DigitInCell(x, y, DigitText(value), colour, value != 0 ? fw::kWhite : CellBackground(x, y));
    }
}

void BoardView::DrawGuesses(bool list) {
  fw::Canvas& c = *canvas_;
  const fw::CellBoard& b = program_.solver.board;
  const fw::GuessStack& stack = program_.solver.stack;
  const int count = program_.run.search.solution_count;
  if (list) c.FillRect(505, 30, 700, 500, fw::kWhite);
  const int top = std::min(stack.top, stack.Capacity() - 1);
  for (int m = 2; m <= top; ++m) {
    const fw::Guess g = stack.Decode(stack[m]);
    if (g.x < 1 || g.x > kField || g.y < 1 || g.y > kField) continue;
    const std::string digit = std::to_string(g.d);
    if (count == 0) DigitInCell(g.x, g.y, digit, fw::kRed, fw::kWhite);
    // Lines below the list's area would fall on the status line.
    if (!list || 15 * m > 485) continue;
    // The cell's first candidates as the deduction left them: two, three or
    // four of them, by how many digits it excluded.
    const int excluded = b(g.x, g.y, kShape.excluded_slot);
    const int shown = excluded >= 7 ? 2 : excluded == 6 ? 3 : 4;
    std::string line;
    for (int i = 0; i < shown; ++i) line += (i ? "," : "") + std::to_string(b(g.x, g.y, kShape.candidate_slot + i));
    c.Text(510, 15 * m, line + "=" + digit, kGuessSize, fw::kRed, false);
  }
}

void BoardView::StatusText(int x, int right, const std::string& text, int size, uint32_t colour) {
  // Texts that share the line with others clear only their own width, as a
  // text drawn on a white background would.
  if (right < 0) right = x + TextWidth(text, size);
  canvas_->TextInField(x, kStatusY, right, kStatusBottom, fw::kWhite, x, kStatusY, text, size, colour, false);
}

void BoardView::DrawElapsed(int elapsed) {
  StatusText(220, 400, "経過時間" + std::to_string(elapsed) + "秒", kStatusSize, kTimeGreen);
}

void BoardView::RunStarting() {
  verdict_shown_ = false;
  cut_off_shown_ = false;
  trial_drawn_ = {};
}

void BoardView::DrawStatus(int elapsed, int solutions) {
  DrawElapsed(elapsed);
  // Drawn when it changes: the search draws each new count as it finds it,
  // and drawing it again every second in the other colour would blink.
  if (solutions > 0 && shown_count_.exchange(solutions) != solutions)
    StatusText(20, -1, "仮定法" + std::to_string(solutions) + "回目", kStatusSize, kCountBrown);
  // The candidate-driven search has no TrialStep to draw its trial line
  // from: it is drawn with the status.
  const fw::AnalysisRun& run = program_.run;
  if (run.Running() && !run.search.classic)
    TrialLine(run.search, program_.solver.CountFilled(program_.solver.Roles().work));
}

void BoardView::DrawCells() {
  if (verdict_shown_) {
    // The end of a run: the board as the redraw shows it, and the verdict
    // stays where the guess list was.
    DrawCellLayers(false);
    return;
  }
  DrawCellLayers(true);
  // The guess list takes the palette's column while a search runs; with no
  // run (a loaded snapshot) the guesses show on the board only, and the
  // palette, which takes clicks then, keeps its place.
  DrawGuesses(program_.run.Running());
}

void BoardView::BeforeBreakSave() {
  // Every value the snapshot keeps, plane after plane, in red; a value
  // already drawn in a cell is not drawn again.
  fw::Canvas& c = *canvas_;
  const fw::CellBoard& b = program_.solver.board;
  for (int y = 1; y <= kField; ++y)
    for (int x = 1; x <= kField; ++x) {
      bool seen[100] = {};
      for (int s = 1; s <= kShape.break_slots; ++s) {
        const int v = b(x, y, s);
        if (v <= 0 || v >= 100 || seen[v]) continue;
        seen[v] = true;
        c.Text(DigitX(x), DigitY(y), std::to_string(v), kDigitSize, fw::kRed, false);
      }
    }
}

void BoardView::ShowVerdict(fw::VerdictKind v, const std::string& renamed_to) {
  verdict_shown_ = true;
  // A good verdict shows the puzzle's file as the verdict left it.
  const std::string path =
      v == fw::VerdictKind::kBad ? "" : renamed_to.empty() ? program_.solver.last_saved : renamed_to;
  fw::Canvas& c = *canvas_;
  // The run is over: the palette takes clicks again and replaces the guess
  // list; the verdict goes over its lower part.
  DrawPalette();
  c.FillRect(513, 438, kClientWidth, kColumnBottom, fw::kWhite);
  c.Text(515, 460, fw::VerdictText(v), kStatusSize, kVerdictBlue, false);
  if (v != fw::VerdictKind::kBad) c.Text(515, 480, "青・ピンクが答え", kStatusSize, kVerdictBlue, false);
  if (!path.empty()) ShowPath(path);
}

void BoardView::SolutionCounted(int count) {
  shown_count_ = count;
  StatusText(20, -1, "仮定法" + std::to_string(count) + "回目", kStatusSize, kTrialGreen);
}

void BoardView::CutOff() {
  // The trial line, which starts inside this text, is not drawn over it
  // again: the search is over.
  cut_off_shown_ = true;
  StatusText(420, -1, "多数解の為打ち切り", kStatusSize, kTrialGreen);
}

void BoardView::TrialLine(const fw::TrialSearch& /*s*/, int filled) {
  if (cut_off_shown_) return;
  // Once per trial would flood the window with drawing; ten times a second
  // shows the search moving just as well.
  const auto now = std::chrono::steady_clock::now();
  if (now - trial_drawn_ < std::chrono::milliseconds(100)) return;
  trial_drawn_ = now;
  const fw::GuessStack& stack = program_.solver.stack;
  StatusText(520, 636,
             "仮定数" + std::to_string(stack.Figure(10)) + "/" + std::to_string(stack.top) + "/" +
                 std::to_string(filled),
             kDigitSize, kTrialGreen);
}

void BoardView::Error(const std::string& message) {
  if (controls_) controls_->ShowMessage(message);
}

void BoardView::EditedPuzzleNotSaved() {
  if (controls_) controls_->SetText(kLabel1, "書き込みあり");
}

// ------------------------------------------------------------------- window

Form::Form(const std::filesystem::path& root)
    : program_(std::make_unique<Program>(root)), view_(std::make_unique<BoardView>(*program_)) {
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

void Form::Attach(fw::Canvas& canvas, fw::Controls& controls) {
  controls_ = &controls;
  view_->Attach(canvas, controls);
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

void Form::Load() {
  Program& p = *program_;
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
}

void Form::Mini() {
  program_->MiniAnalysis([this] { view_->RedrawBoard(); });
  controls_->SetChecked(kCheckBox3, false);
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
  if (p.Analyse()) controls_->SetChecked(kCheckBox3, false);
}

void Form::Shift(ShiftMove m) {
  if (!program_->Shift(m)) return;
  controls_->SetChecked(kCheckBox3, false);
  view_->DrawPalette();
  program_->run.RefreshDisplay();
  view_->RedrawBoard();
  ShowEdited();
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
  // Everything else writes the board or the rules, or reads the board
  // whole: refused while the search owns it.
  if (Busy()) return;
  switch (id) {
    case kButton3: Load(); break;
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
  if (Busy()) {
    SyncControls();  // the box goes back to what the run works with
    return;
  }
  switch (id) {
    case kCheckBox3: program_->solver.model.frame_mode = checked; break;
    case kCheckBox2: program_->SetDiagonal(checked); break;
    default: break;
  }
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

void Form::Clicked(int hx, int hy) {
  if (Busy()) return;
  Program& p = *program_;
  p.run.provisional_flag = 0;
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
    if (hy >= 45 && hy < 45 + 32 * 9) {
      pen_digit = (hy - 45) / 32 + 1;
      view_->ShowPaletteChoice(pen_digit);
    } else if (hy >= 357 && hy < 389) {
      pen_digit = 0;
      view_->ShowPaletteChoice(0);
    } else if (hy >= 413 && hy < 445) {
      ResetField();
    }
  } else if (hx >= 24 && hx <= 504 && hy >= 45 && hy < 525) {
    // Truncating division: hx 24 and 25 still fall in column 1.
    const int x = (hx - 26) / 16 + 1, y = (hy - 45) / 16 + 1;
    if (p.SetGiven(x, y, pen_digit)) view_->DrawTyped(x, y, pen_digit);
  }
  ShowEdited();
}

std::string Form::Closing() {
  // Stop after the current trial step and let the worker write its snapshot
  // before the window goes.
  program_->run.StopAndWait();
  return "解析ソフトを終了します";
}

}  // namespace deformed
