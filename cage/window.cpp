#include "cage/window.h"

#include "framework/files.h"

namespace cage {

namespace {

// A click's client position plus this offset is the window position the hit
// ranges below are written for (title bar and frame). With (1, 28) a cell's
// range starts on the cell's drawn top-left corner and covers the cell, each
// palette row's range is the row drawn for it, and each key's range covers
// the key.
constexpr int kFrameDx = 1;
constexpr int kFrameDy = 28;

constexpr int kStatusY = 440;
constexpr int kStatusSize = 18;
constexpr int kDigitSize = 25;
constexpr int kSumSize = 8;
constexpr int kPictureRight = 641;  // the picture ends here; the controls follow

// The palette tables: where their columns begin (letter, swatch, count,
// sum, marker) and end, for the lower-case and the upper-case cages.
constexpr int kLeftColumns[6] = {431, 441, 450, 477, 502, 521};
constexpr int kRightColumns[6] = {535, 545, 555, 582, 607, 626};
// The key pad: column edges, and the tops of its two rows and its bottom,
// each the client position of its hit range's edge (the upper row's top
// line one pixel lower, clear of the totals above it). The last column
// holds the entry box above and, below, the "ｸﾘｱ" key, drawn on its own hit
// range (window 608..640 x 428..443), which is narrower and lower than a key.
constexpr int kKeyEdges[7] = {432, 465, 498, 530, 563, 596, kPictureRight};
constexpr int kKeyRows[3] = {358, 388, 419};
constexpr int kClearKey[4] = {607, 400, 640, 416};  // left, top, right, bottom (exclusive)
// Window-position edges of the keys' hit ranges.
constexpr int kKeyHitEdges[6] = {433, 466, 499, 531, 564, 597};

// The status line: the elapsed time from x = 220 and the search's figure
// after it, both ending before the verdict labels at x = 546.
constexpr int kTimeX = 220, kFigureX = 390, kVerdictX = 546;

int MarkerY(int row) { return (row - 1) * 35 / 2 + 35; }

}  // namespace

// ------------------------------------------------------------------ drawing

void CageView::Attach(fw::Canvas& canvas, fw::Controls& controls) {
  canvas_ = &canvas;
  controls_ = &controls;
}

void CageView::DrawBackground() {
  fw::Canvas& c = *canvas_;
  c.FillRect(0, 0, 800, 600, fw::kWhite);

  // The board: a thick frame, thick lines between the boxes and thin ones
  // between the cells, each in the gap the cell squares leave.
  const int left = CellLeft(1), top = CellTop(1);
  const int right = CellLeft(9) + kCellSide, bottom = CellTop(9) + kCellSide;
  c.FrameRect(left - 3, top - 3, right + 3, bottom + 3, fw::kBlack, 3);
  for (int k = 1; k < 9; ++k) {
    const int gx = CellLeft(k) + kCellSide, gx_end = CellLeft(k + 1);
    const int gy = CellTop(k) + kCellSide, gy_end = CellTop(k + 1);
    if (k % 3 == 0) {
      c.FillRect(gx, top, gx_end, bottom, fw::kBlack);
      c.FillRect(left, gy, right, gy_end, fw::kBlack);
    } else {
      const int mx = (gx + gx_end) / 2, my = (gy + gy_end) / 2;
      c.FillRect(mx, top, mx + 1, bottom, fw::kBlack);
      c.FillRect(left, my, right, my + 1, fw::kBlack);
    }
  }

  // The palette tables: headings, one row per cage with its letter and
  // colour swatch, and the totals under the right one.
  for (const int* col : {kLeftColumns, kRightColumns}) {
    const bool upper = col == kRightColumns;
    c.Text(col[2] + 1, 20, "ﾌﾞﾛｯｸ", 10, fw::kBlack, false);
    c.Text(col[3] + 6, 20, "ｻﾑ", 10, fw::kBlack, false);
    for (int i = 1; i <= 19; ++i) c.FillRect(col[0], PaletteRowTop(i), col[5], PaletteRowTop(i) + 1, fw::kBlack);
    for (int k = 0; k < 6; ++k) c.FillRect(col[k], PaletteRowTop(1), col[k] + 1, PaletteRowTop(19), fw::kBlack);
    for (int i = 1; i <= 18; ++i) {
      const int cage = upper ? i + 20 : i;
      const int row = PaletteRowTop(i);
      c.Text(col[0] + 2, row + 3, std::string(1, CageLetter(cage)), 11, fw::kBlack, false);
      c.FillRect(col[1] + 2, row + 3, col[2] - 1, PaletteRowTop(i + 1) - 2, CageColour(cage));
    }
  }
  c.Text(kRightColumns[0] + 1, PaletteRowTop(19) + 1, "合計", 9, fw::kBlack, false);

  // The key pad: 1..5 and the entry box above, 6..9, 0 and "ｸﾘｱ" below.
  static const char* const kKeys[2][6] = {{"1", "2", "3", "4", "5", ""}, {"6", "7", "8", "9", "0", ""}};
  for (int r = 0; r < 2; ++r)
    for (int k = 0; k < 6; ++k) {
      c.FrameRect(kKeyEdges[k], kKeyRows[r], kKeyEdges[k + 1] + 1, kKeyRows[r + 1] + 1, fw::kBlack, 1);
      c.Text(kKeyEdges[k] + 11, kKeyRows[r] + 5, kKeys[r][k], 18, fw::kBlack, false);
    }
  c.FillRect(kClearKey[0], kClearKey[1], kClearKey[2], kClearKey[3], kClearCyan);
  c.FrameRect(kClearKey[0], kClearKey[1], kClearKey[2], kClearKey[3], fw::kBlack, 1);
  c.Text(kClearKey[0] + 5, kClearKey[1] + 1, "ｸﾘｱ", 12, fw::kBlack, false);
}

void CageView::PaletteRedraw(int clicked_x, int clicked_y) {
  fw::Canvas& c = *canvas_;
  CageModel& m = program_.model;
  // Only the selected cage carries the marker.
  for (int i = 1; i <= 18; ++i)
    for (const int* col : {kLeftColumns, kRightColumns}) {
      const int cage = col == kRightColumns ? i + 20 : i;
      const int x = col[4] + 2, y = MarkerY(i);
      c.FillRect(x, y, col[5], y + 10, fw::kWhite);
      if (cage == m.selected_cage) c.Text(x, y, "◎", kSumSize, fw::kBlack, false);
    }
  m.RecountCages();
  if (controls_) {
    for (int i = 1; i <= 18; ++i)
      for (const int cage : {i, i + 20}) {
        controls_->SetText(CountLabel(cage), std::to_string(m.fig.size[cage]));
        controls_->SetText(SumLabel(cage), std::to_string(m.fig.sum[cage]));
      }
    controls_->SetText(kTotalCellsLabel, std::to_string(m.TotalCells()));
    controls_->SetText(kTotalSumLabel, std::to_string(m.TotalSum()));
  }
  if (clicked_x < 1 || clicked_y < 1) return;
  // The cell just clicked takes the selected cage's colour and sum, even
  // in digit mode: the next board repaint shows its own cage again.
  const int x = clicked_x, y = clicked_y;
  c.FillRect(CellLeft(x), CellTop(y), CellLeft(x) + kCellSide, CellTop(y) + kCellSide, CageColour(m.selected_cage));
  c.Text(CellLeft(x), CellTop(y), std::to_string(m.fig.sum[m.selected_cage]), kSumSize, fw::kBlack, false);
  if (m.mode == InputMode::kDigit)
    c.Text(DigitX(x), DigitY(y), std::to_string(m.pen_digit), kDigitSize, fw::kBlack, false);
}

void CageView::DrawEntryBox(bool show) {
  const CageModel& m = program_.model;
  canvas_->FillRect(600, 362, 630, 388, fw::kWhite);
  if (!show) return;
  const int value = m.mode == InputMode::kCage ? m.sum_entry : m.pen_digit;
  canvas_->Text(600, 362, std::to_string(value), 20, fw::kBlack, false);
}

void CageView::DrawSnapshotValues() {
  const fw::CellBoard& b = program_.model.board;
  for (int s = 1; s <= kGivenPlane; ++s)
    for (int y = 1; y <= 9; ++y)
      for (int x = 1; x <= 9; ++x) {
        const int v = b(x, y, s);
        if (v >= 1 && v <= 9) canvas_->Text(DigitX(x), DigitY(y), std::to_string(v), kDigitSize, fw::kRed, false);
      }
}

void CageView::DrawCells() {
  fw::Canvas& c = *canvas_;
  const CageModel& m = program_.model;
  const fw::CellBoard& b = m.board;
  const fw::AnalysisRun& run = program_.run;
  const int count = run.search.solution_count;
  const bool analysis_colour = run.colour_mode == 1;
  for (int y = 1; y <= 9; ++y)
    for (int x = 1; x <= 9; ++x) {
      int cage = b(x, y, kCagePlane);
      if (cage < 0 || cage >= kCageIndexes) cage = 0;
      c.FillRect(CellLeft(x), CellTop(y), CellLeft(x) + kCellSide, CellTop(y) + kCellSide, CageColour(cage));
      // During a run the figures hold each cage's missing sum.
      c.Text(CellLeft(x), CellTop(y), std::to_string(m.fig.sum[cage]), kSumSize, fw::kBlack, false);
      // Each layer overdraws the one before it: only the last shows.
      const int work = b(x, y, kWorkPlane), given = b(x, y, kGivenPlane);
      const int solution = b(x, y, kSolutionPlane), start = b(x, y, kStartPlane);
      int value = 0;
      uint32_t colour = fw::kBlack;
      if (work != 0 && count == 0) value = work, colour = fw::kRed;
      if (given != 0) value = given, colour = analysis_colour ? kGivenPink : fw::kBlack;
      if (solution >= 1 && solution <= 9) value = solution, colour = m.BrokenBoardShown() ? fw::kRed : kSolutionBlue;
      if (start != 0) value = start, colour = kGivenPink;
      if (value != 0) c.Text(DigitX(x), DigitY(y), std::to_string(value), kDigitSize, colour, false);
    }
}

void CageView::LabelChanged(int id, const std::string& text) {
  if (controls_) controls_->SetText(id, text);
}

void CageView::FileLineChanged(const std::string& line) {
  canvas_->FillRect(20, 5, kPictureRight, 20, fw::kWhite);
  if (!line.empty()) canvas_->Text(20, 5, line, 12, fw::kBlack, false);
}

void CageView::ClearStatusLine() {
  canvas_->FillRect(20, kStatusY, 645, kStatusY + kStatusSize + 1, fw::kWhite);
}

void CageView::StatusText(int x, int right, const std::string& text, uint32_t colour) {
  // Texts are drawn without a background: a shorter number must not leave
  // digits of a longer one behind.
  canvas_->TextInField(x, kStatusY, right, kStatusY + kStatusSize + 1, fw::kWhite, x, kStatusY, text, kStatusSize, colour,
                       false);
}

void CageView::DrawStatus(int elapsed, int solutions) {
  StatusText(kTimeX, kFigureX - 2, "経過時間" + std::to_string(elapsed) + "秒", kTimeGreen);
  if (solutions > 0) StatusText(20, 220, "仮定法" + std::to_string(solutions) + "回目", kCountBrown);
  // How far the search has come: the digits of its first eight guesses.
  const fw::GuessStack& stack = program_.model.stack;
  int64_t figure = 0;
  for (int k = 2; k <= 9; ++k) figure = figure * 10 + (k <= stack.top ? stack[k] % 10 : 0);
  StatusText(kFigureX, kVerdictX - 1, "仮定数" + std::to_string(figure), kFigurePurple);
}

void CageView::SolutionCounted(int count) {
  StatusText(20, 220, "仮定法" + std::to_string(count) + "回目", kFoundRed);
}

void CageView::Error(const std::string& message) {
  if (controls_) controls_->ShowMessage(message);
}

// ------------------------------------------------------------------- window

Form::Form(const std::filesystem::path& root)
    : program_(std::make_unique<CageProgram>(root)), view_(std::make_unique<CageView>(*program_)) {
  program_->model.display = view_.get();
}

fw::WindowLayout Form::Window() const {
  return {Info().caption, 743, 477, 12, kFrameDx, kFrameDy};
}

std::vector<fw::ControlDef> Form::ControlTable() const {
  using K = fw::ControlKind;
  std::vector<fw::ControlDef> t = {
      fw::Control(kGroupBox1, K::kGroupBox, 645, 306, 94, 152, "数字の入れ方"),
      fw::Control(kButton3, K::kButton, 649, 16, 75, 33, "ロード", 24),
      fw::Control(kButton4, K::kButton, 650, 57, 75, 31, "表示", 24),
      fw::Control(kButton2, K::kButton, 650, 99, 75, 33, "セーブ", 24),
      fw::Control(kButton6, K::kButton, 650, 143, 75, 33, "中断", 24),
      fw::Control(kButton1, K::kButton, 650, 187, 75, 73, "解析", 27),
      fw::Control(kRadioButton1, K::kRadio, 648, 269, 90, 15, "サム入力"),
      fw::Control(kRadioButton2, K::kRadio, 649, 284, 90, 15, "9x9数値入力"),
  };
  t[6].group = t[7].group = 1;
  t[6].checked = true;
  // The fill orders, inside the group box (positions relative to it).
  struct Place {
    int radio_button, left, top;
  };
  for (const Place& p : {Place{7, 4, 14}, Place{10, 2, 35}, Place{8, 3, 52}, Place{9, 3, 67}, Place{3, 3, 82},
                         Place{4, 3, 98}, Place{5, 4, 113}, Place{6, 4, 130}}) {
    const char* caption = "";
    for (int i = 0; i < kFillOrders; ++i)
      if (InfoAt(i).radio_button == p.radio_button) caption = InfoAt(i).caption;
    fw::ControlDef s = fw::Control(RadioId(p.radio_button), K::kRadio, 645 + p.left, 306 + p.top, 88, 15, caption);
    s.group = 2;
    s.checked = p.radio_button == InfoOf(FillOrder::kSpecial).radio_button;
    t.push_back(s);
  }
  // The palette counters: the count and the sum of every cage, row by row.
  static const int kRowTops[18] = {34, 51, 69, 86, 104, 121, 139, 157, 175, 192, 210, 227, 245, 262, 280, 297, 315, 332};
  for (int i = 1; i <= 18; ++i) {
    const int top = kRowTops[i - 1];
    t.push_back(fw::Control(CountLabel(i), K::kLabel, 452, top, 0, 0, "0"));
    t.push_back(fw::Control(SumLabel(i), K::kLabel, 479, i == 2 ? 52 : top, 0, 0, "0"));
    t.push_back(fw::Control(CountLabel(i + 20), K::kLabel, 558, top, 0, 0, "0"));
    t.push_back(fw::Control(SumLabel(i + 20), K::kLabel, 584, top, 0, 0, "0"));
  }
  t.push_back(fw::Control(kTotalCellsLabel, K::kLabel, 558, 347, 0, 0, "0", 11));
  t.push_back(fw::Control(kTotalSumLabel, K::kLabel, 584, 347, 0, 0, "0", 11));
  // Last, so that a long verdict reaching into the group box stays on top.
  t.push_back(fw::Control(kLabel1, K::kLabel, 641, 460, 0, 0, ""));
  t.push_back(fw::Control(kLabel2, K::kLabel, 546, 430, 0, 0, "", 20));
  t.push_back(fw::Control(kLabel3, K::kLabel, 546, 455, 0, 0, "", 16));
  t.push_back(fw::Control(kLabel4, K::kLabel, 211, 454, 0, 0, "", 24));
  return t;
}

void Form::Attach(fw::Canvas& canvas, fw::Controls& controls) {
  controls_ = &controls;
  view_->Attach(canvas, controls);
}

void Form::Activated() {
  if (Busy()) return;
  view_->DrawBackground();
  view_->PaletteRedraw();
  view_->DrawCells();
  view_->DrawEntryBox();
}

void Form::SyncRadios() {
  const CageModel& m = program_->model;
  // A radio button selected from here runs its handler when its state
  // changes, as a click would; the model already holds what it applies.
  controls_->SetChecked(m.mode == InputMode::kCage ? kRadioButton1 : kRadioButton2, true);
  controls_->SetChecked(RadioId(InfoOf(m.Order()).radio_button), true);
}

void Form::RestartClock() { program_->run.Loaded(program_->run.ElapsedOffset()); }

void Form::ClearAll() {
  program_->model.ClearAll();  // the status, the planes, the figures, the editor
  SyncRadios();
  view_->PaletteRedraw();
  view_->DrawCells();
  view_->DrawEntryBox();
}

void Form::Load() {
  const auto picked = controls_->OpenFile(program_->folder.Folder().string(), "txt|*.txt|all|*.*");
  // A cancelled dialog keeps the puzzle on the board: nothing is lost by
  // changing one's mind.
  if (!picked) return;
  try {
    program_->model.Load(*picked);  // checks the whole file before the board changes
  } catch (const fw::FileError& e) {
    controls_->ShowMessage(e.what());
    return;
  }
  if (fw::IsSnapshotPath(*picked)) view_->DrawSnapshotValues();
  SyncRadios();
  view_->PaletteRedraw();
  view_->DrawEntryBox();
  program_->run.RefreshDisplay();  // the loaded board and its clock
}

void Form::Save() {
  program_->model.Save();  // throws fw::FileError; the path shows at the top
}

void Form::Show() {
  view_->PaletteRedraw();
  RestartClock();
  program_->run.Show();  // analysis colours off, the board and the clock redrawn
}

void Form::ButtonClicked(int id) {
  switch (id) {
    case kButton1: program_->run.Start(); return;
    case kButton6: program_->run.Stop(); return;
    default: break;
  }
  // Everything else writes the board or the cages, or reads them whole:
  // refused while the search owns them.
  if (Busy()) return;
  switch (id) {
    case kButton3: Load(); break;
    case kButton2: Save(); break;
    case kButton4: Show(); break;
    default: break;
  }
}

void Form::RadioClicked(int id) {
  CageModel& m = program_->model;
  if (id == kRadioButton1 || id == kRadioButton2) {
    m.SetMode(id == kRadioButton1 ? InputMode::kCage : InputMode::kDigit);
    // The run owns its clock and the typed sum until it ends.
    if (Busy()) return;
    RestartClock();
    view_->DrawEntryBox();
    return;
  }
  for (int i = 0; i < kFillOrders; ++i) {
    const FillOrderInfo& info = InfoAt(i);
    // A run reads the order at its next push; the edit mark follows the
    // rule of the orders (now, or when the run is over).
    if (RadioId(info.radio_button) == id && m.Order() != info.order) m.ChooseFillOrder(info.order);
  }
}

void Form::KeyRow(int px, const int (&digits)[5]) {
  CageModel& m = program_->model;
  for (int k = 0; k < 5; ++k)
    if (px >= kKeyHitEdges[k] && px < kKeyHitEdges[k + 1]) {
      if (m.mode == InputMode::kCage)
        m.TypeSumDigit(digits[k]);
      else
        m.SetPenDigit(digits[k]);
    }
  // Any click on the rows' height refreshes the entry box and the palette.
  view_->DrawEntryBox(px >= kKeyHitEdges[0] && px < kKeyHitEdges[5]);
  m.last_clicked = 0;
  view_->PaletteRedraw();
}

void Form::Clicked(int px, int py) {
  // The board, the cages and the figures belong to the search while it runs.
  if (Busy()) return;
  CageModel& m = program_->model;
  static const int kUpper[5] = {1, 2, 3, 4, 5};
  static const int kLower[5] = {6, 7, 8, 9, 0};
  // Every range that matches acts, in this order (py 416 is on both rows).
  if (py >= 385 && py <= 416) KeyRow(px, kUpper);
  if (py >= 416 && py <= 447) KeyRow(px, kLower);
  if (px >= 432 && px <= 521 && py >= 60 && py < 374) {
    m.SelectCage((py - 60) * 2 / 35 + 1);
    view_->PaletteRedraw();
  }
  if (px >= 536 && px <= 626 && py >= 60 && py < 374) {
    m.SelectCage((py - 60) * 2 / 35 + 21);
    view_->PaletteRedraw();
  }
  if (px >= 608 && px <= 640 && py >= 428 && py < 444) ClearAll();  // the cyan key
  if (px >= 16 && px <= 410 && py >= 66 && py < 447) {
    const int x = (px - 16) * 100 / 4378 + 1, y = (py - 60) * 100 / 4387 + 1;
    m.ClickCell(x, y);
    view_->PaletteRedraw(x, y);
  }
  if (program_->run.edited_flag == 1) m.SetLabel(kLabel1, kEditedMark);
}

std::string Form::Closing() {
  // Stop after the current trial step and let the worker write its snapshot
  // before the window goes.
  program_->run.StopAndWait();
  return "解析ソフトを終了します";
}

}  // namespace cage
