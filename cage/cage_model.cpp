#include "cage/cage_model.h"

#include "framework/files.h"

namespace cage {

char CageLetter(int c) {
  if (c >= 1 && c <= 18) return static_cast<char>('a' + c - 1);
  if (c >= 21 && c <= 38) return static_cast<char>('A' + c - 21);
  return ' ';
}

int CageOfLetter(char ch) {
  if (ch == ' ') return 0;
  if (ch >= 'a' && ch <= 'r') return ch - 'a' + 1;
  if (ch >= 'A' && ch <= 'R') return ch - 'A' + 21;
  return -1;
}

uint32_t CageColour(int c) {
  static const uint32_t kLower[18] = {0xFFDCD8, 0xFFF4D8, 0xFFFFD0, 0xF8FFC8, 0xF0FFC0, 0xE0FFD0,
                                      0xC8FFC8, 0xC8FFF0, 0xC8F0FF, 0xD8ECFF, 0xE0D4FF, 0xF0CCFF,
                                      0xFFC8F0, 0xFF7868, 0xF0AC48, 0xF8FC58, 0xD8FC60, 0x80F860};
  static const uint32_t kUpper[18] = {0xFFB8B8, 0xFFC8A0, 0xFFE088, 0xFFF888, 0xF0FC88, 0xC8FC78,
                                      0xB0FF90, 0xA0FFFF, 0xA0DCFF, 0xA0B4FF, 0xB090FF, 0xE89CFF,
                                      0xFF90F8, 0x60FC98, 0x58FCF8, 0xB064FF, 0xE85CFF, 0xF854D8};
  if (c >= 1 && c <= 18) return kLower[c - 1];
  if (c >= 21 && c <= 38) return kUpper[c - 21];
  return 0xFFFFFF;
}

CageModel::CageModel() {
  board.SetCopyArea(9, 9);
  board.SetClearArea(9, 9);
}

void CageModel::SelectCage(int c) {
  if (Busy() || !IsCageNumber(c)) return;
  selected_cage = c;
  sum_entry = static_cast<int16_t>(fig.sum[c]);
  last_clicked = 0;
  RecountCages();
}

void CageModel::TypeSumDigit(int d) {
  if (Busy() || d < 0 || d > 9) return;
  const int16_t before = sum_entry;
  sum_entry = static_cast<int16_t>(sum_entry % 10 * 10 + d);
  RecountCages();
  // A cage's sum is part of the puzzle its file keeps: a new sum is an
  // edit, as a painted cell is.
  if (sum_entry != before) MarkEdited();
}

void CageModel::SetPenDigit(int d) {
  if (Busy() || d < 0 || d > 9) return;
  pen_digit = static_cast<int16_t>(d);
  RecountCages();
}

void CageModel::SetMode(InputMode m) { mode = m; }

void CageModel::ClickCell(int x, int y) {
  if (Busy() || x < 1 || x > 9 || y < 1 || y > 9) return;
  if (mode == InputMode::kCage) {
    board(x, y, kCagePlane) = static_cast<int16_t>(selected_cage);
    rules_.Invalidate();
  } else {
    board(x, y, kGivenPlane) = pen_digit;
  }
  MarkEdited();
  last_clicked = CellIndex(x, y);
  RecountCages();
  last_clicked = 0;
}

void CageModel::MarkEdited() {
  cell_edits_ = true;
  if (run) run->edited_flag = 1;
  SetLabel(1, kEditedMark);
}

void CageModel::RecountCages() {
  for (int c = 1; c < kCageIndexes; ++c) fig.size[c] = 0;
  for (int y = 1; y <= 9; ++y)
    for (int x = 1; x <= 9; ++x) {
      const int c = board(x, y, kCagePlane);
      if (c >= 1 && c < kCageIndexes) ++fig.size[c];
    }
  fig.sum[selected_cage] = sum_entry;
}

int CageModel::TotalCells() const {
  int n = 0;
  for (int c = 1; c < kCageIndexes; ++c) n += fig.size[c];
  return n;
}

int CageModel::TotalSum() const {
  int n = 0;
  for (int c = 1; c < kCageIndexes; ++c) n += fig.sum[c];
  return n;
}

void CageModel::ChooseFillOrder(FillOrder order) {
  std::lock_guard<std::mutex> lock(order_mu_);
  order_.store(order);
  if (Busy()) {
    // The run owns the edit flag until it ends; the rule applies then.
    order_chosen_in_run_ = true;
    return;
  }
  order_chosen_in_run_ = false;
  ApplyOrderEditRule();
}

void CageModel::RunEnded() {
  // After the run stopped counting as busy: an order chosen before that
  // point is applied here, one chosen after it was applied by the click.
  std::lock_guard<std::mutex> lock(order_mu_);
  if (order_chosen_in_run_.exchange(false)) ApplyOrderEditRule();
}

void CageModel::ApplyOrderEditRule() {
  // Choosing the loaded file's own order takes back only the order's edit:
  // cells edited since the load still make the puzzle an edited one.
  const bool edited = InfoOf(Order()).code != loaded_code || cell_edits_;
  if (run) run->edited_flag = edited ? 1 : 0;
  SetLabel(1, edited ? kEditedMark : "");
}

void CageModel::StatusReset() {
  for (int id = 1; id < kLabelCount; ++id) SetLabel(id, "");
  SetFileLine("");
  if (display) display->ClearStatusLine();
  stack.Clear();
}

void CageModel::ClearAll() {
  if (Busy()) return;
  StatusReset();
  broken_board_ = false;
  board.ClearPlanes(kGivenPlane);
  rules_.Invalidate();
  flags_pending_ = false;
  if (run) {
    run->SetProvisionalFlag(0);
    run->SetCurrentPath("");  // no current file: the next run starts fresh
    run->Loaded(0);
    run->search.solution_count = 0;
  }
  loaded_code = ' ';
  fig = CageFigures{};
  sum_entry = 0;
  pen_digit = 0;
  selected_cage = 1;
  last_clicked = 0;
  cell_edits_ = false;
  RecountCages();
  mode = InputMode::kCage;
  // The radio button's own handler runs only when its state changes.
  if (Order() != FillOrder::kSpecial) ChooseFillOrder(FillOrder::kSpecial);
}

std::string CageModel::Label(int id) const {
  std::lock_guard<std::mutex> lock(text_mutex_);
  return id >= 1 && id < kLabelCount ? labels_[id] : std::string();
}

void CageModel::SetLabel(int id, const std::string& text) {
  if (id < 1 || id >= kLabelCount) return;
  {
    std::lock_guard<std::mutex> lock(text_mutex_);
    labels_[id] = text;
  }
  if (display) display->LabelChanged(id, text);
}

std::string CageModel::FileLine() const {
  std::lock_guard<std::mutex> lock(text_mutex_);
  return file_line_;
}

void CageModel::SetFileLine(const std::string& path) {
  const std::string line = path.empty() ? std::string() : "ファイル名：" + path;
  {
    std::lock_guard<std::mutex> lock(text_mutex_);
    file_line_ = line;
  }
  if (display) display->FileLineChanged(line);
}

// Run hooks.

bool CageModel::BeforeAnalysis() {
  // The run saved an edited puzzle and cleared the edit flag.
  cell_edits_ = false;
  SetLabel(1, "");
  return true;
}

void CageModel::ClearResults() {
  broken_board_ = false;
  for (int id = 1; id < kLabelCount; ++id) SetLabel(id, "");
}

void CageModel::FirstDeduction() {
  for (int c = 1; c < kCageIndexes; ++c) {
    fig.saved_size[c] = fig.size[c];
    fig.saved_sum[c] = fig.sum[c];
  }
  rules_.FirstDeduction();
  flags_pending_ = false;
  // The search skips at once a guess the first deduction had excluded.
  if (board.CountNonZero(kWorkPlane) != kCells)
    for (int d = 1; d <= kMaxN; ++d) board.CopyPlane(kSavedFlagPlane + d - 1, kFlagPlane + d - 1);
}

void CageModel::AfterSearch() {
  StoreFlagsIfChanged();
  // A search whose last guess failed on a full board leaves that board in
  // the WorkPlane, and a full WorkPlane reads as solved: put the merged
  // solutions there instead (the first deduction's values when none was
  // found), so that a puzzle with no solution is never taken for solved.
  if (board.CountNonZero(kWorkPlane) == kCells && !CheckBoard(kWorkPlane)) board.CopyPlane(kWorkPlane, kSolutionPlane);
  for (int c = 1; c < kCageIndexes; ++c) {
    fig.size[c] = fig.saved_size[c];
    fig.sum[c] = fig.saved_sum[c];
  }
  // The typed sum follows the restored figure: after a resumed run it still
  // held the missing sum the snapshot was taken with.
  sum_entry = static_cast<int16_t>(fig.sum[selected_cage]);
}

void CageModel::EndOfRunSave(bool /*complete*/) {
  // The common values went into the puzzle as givens: every analysis plane
  // below the WorkPlane goes, so the board shows just the new puzzle.
  if (run->ProvisionalFlag() == 1) board.ClearPlanes(kSolutionPlane);
}

void CageModel::FileWritten(const std::string& path) { SetFileLine(path); }

void CageModel::ShowVerdict(fw::VerdictKind v, const std::string& renamed_to) {
  SetLabel(2, fw::VerdictText(v));
  // "ばっど" with a full SolutionPlane and no solution counted: the first
  // deduction completed the board, but the board breaks a rule.
  broken_board_ = v == fw::VerdictKind::kBad && run->search.solution_count == 0 &&
                  CountDigits(kSolutionPlane) == kCells;
  if (broken_board_) SetLabel(3, "赤色はＮＧ");
  if (v == fw::VerdictKind::kPerfect) SetLabel(3, "青色が答えです");
  if (v == fw::VerdictKind::kTrialPerfect) SetLabel(3, "青はＯＫ");
  if (!renamed_to.empty()) SetFileLine(renamed_to);
}

void CageModel::OnFurtherSolution(int /*count*/) { SetLabel(3, "赤色はＮＧ：青はＯＫ"); }

void CageModel::OnCutOff() {
  SetLabel(4, "多数解の為打ち切り");
  SetLabel(3, "仮定数" + std::to_string(stack.Figure(10, true)));
}

std::vector<std::string> CageModel::BoardRows(int plane) const {
  std::vector<std::string> rows;
  for (int y = 1; y <= 9; ++y) {
    std::string row;
    for (int x = 1; x <= 9; ++x) {
      const int v = board(x, y, plane);
      row += v >= 1 && v <= 9 ? static_cast<char>('0' + v) : ' ';
    }
    rows.push_back(row);
  }
  return rows;
}

}  // namespace cage
