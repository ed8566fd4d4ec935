#include "inequality/model.h"

#include <cstdio>

#include "framework/files.h"
#include "inequality/display.h"

namespace ineq {

namespace {
constexpr MarkSet kPlainMarks{Kind::kPlain, 3, " <>", " AV"};
constexpr MarkSet kLinkedMarks{Kind::kLinked, 4, " -<>", " IAV"};

constexpr uint32_t kBlue = 0x2222EE;
constexpr uint32_t kPink = 0xEEAAEE;
constexpr uint32_t kTimeGreen = 0x00CC00;
constexpr uint32_t kCountBrown = 0xCC8822;
constexpr uint32_t kFigurePurple = 0x8822EE;
constexpr int kStatusY = 508;
// The linked program's "仮定数" and its figure (at most seven digits) on the
// status line: after the elapsed time and ending before the verdict label
// at x = 480, which stands over the line's right part.
constexpr int kFigureX = 340;
}  // namespace

Relation MarkSet::Of(int code) const {
  if (kind == Kind::kPlain) {
    if (code == 1) return Relation::kLess;
    if (code == 2) return Relation::kGreater;
    return Relation::kNone;
  }
  if (code == 1) return Relation::kBar;
  if (code == 2) return Relation::kLess;
  if (code == 3) return Relation::kGreater;
  return Relation::kNone;
}

const MarkSet& Marks(Kind kind) { return kind == Kind::kPlain ? kPlainMarks : kLinkedMarks; }

Model::Model(Kind k) : kind(k), marks(Marks(k)) {
  board.SetClearArea(9, 9);
  SetSize(3);
}

void Model::SetSize(int size) {
  n = size;
  board.SetCopyArea(n, n);
}

void Model::ClearPuzzle() {
  stack.Clear();
  if (run) run->search.solution_count = 0;
  board.ClearPlanes(kRoles.given);
  for (int x = 0; x < kExtent; ++x)
    for (int y = 0; y < kExtent; ++y) hsign[x][y] = vsign[x][y] = 0;
}

std::vector<std::string> Model::BoardRows(int plane) const {
  std::vector<std::string> rows;
  for (int y = 1; y <= n; ++y) {
    std::string row;
    for (int x = 1; x <= n; ++x) {
      const int v = board(x, y, plane);
      row += v >= 1 && v <= 9 ? static_cast<char>('0' + v) : ' ';
    }
    rows.push_back(row);
  }
  return rows;
}

// ---- drawing shared by the run and the editor ----

void Model::DrawDigit(int x, int y, int value, uint32_t colour) {
  canvas->FillRect(48 * x + 40, 48 * y + 20, 48 * x + 66, 48 * y + 46, fw::kWhite);
  if (value >= 1 && value <= 9)
    canvas->Text(48 * x + 42, 48 * y + 20, std::to_string(value), kDigitSize, colour, true);
}

void Model::DrawStatusText(int x, const std::string& text, uint32_t colour) {
  // Texts are drawn without a background: the field is cleared with each
  // one so that a shorter number never leaves digits of a longer one
  // behind. Fields: the count from x = 20, the time from 220, the linked
  // program's "仮定数" from kFigureX to the window's edge.
  const int size = kind == Kind::kPlain ? kDigitSize : 13;
  const int right = x < 220 ? 218 : x < kFigureX ? (kind == Kind::kPlain ? 470 : kFigureX - 2) : 635;
  canvas->TextInField(x, kStatusY, right, kStatusY + size + 6, fw::kWhite, x, kStatusY, text, size, colour, false);
}

void Model::DrawFileName(const std::string& path, uint32_t colour) {
  if (kind != Kind::kLinked) return;
  canvas->FillRect(20, 30, 600, 56, fw::kWhite);
  canvas->Text(20, 40, "ファイル名:" + path, 11, colour, false);
}

// ---- run hooks (the labels; the drawing is the RunView's) ----

void Model::ClearResults() {
  for (int id = kLabel1; id <= kLabel4; ++id) controls->SetText(id, "");
}

void Model::ShowVerdict(fw::VerdictKind v, const std::string& /*renamed_to*/) {
  controls->SetText(kLabel2, fw::VerdictText(v));
  if (v == fw::VerdictKind::kPerfect) controls->SetText(kLabel3, "青色が答えです");
  if (v == fw::VerdictKind::kTrialPerfect) controls->SetText(kLabel3, "青はＯＫ");
}

void Model::OnFurtherSolution(int) {
  controls->SetText(kLabel3, kind == Kind::kPlain ? "赤色はＮＧ：青・緑はＯＫ" : "赤色はＮＧ：青はＯＫ");
}

void Model::OnCutOff() {
  controls->SetText(kLabel4, "多数解の為打ち切り");
  if (kind == Kind::kPlain) controls->SetText(kLabel3, "仮定数" + std::to_string(stack.Figure(100)));
}

// ---- the run's view ----

void RunView::ClearResults() {
  if (m_.kind == Kind::kLinked) {
    m_.canvas->FillRect(20, 30, 600, 56, fw::kWhite);
    m_.canvas->FillRect(10, 500, 700, 540, fw::kWhite);
  } else {
    m_.canvas->FillRect(0, kStatusY, 470, kStatusY + Model::kDigitSize + 6, fw::kWhite);
  }
}

void RunView::DrawStatus(int elapsed, int solutions) {
  m_.DrawStatusText(220, "経過時間" + std::to_string(elapsed) + "秒", kTimeGreen);
  if (solutions > 0) m_.DrawStatusText(20, "仮定法" + std::to_string(solutions) + "回目", kCountBrown);
  if (m_.kind == Kind::kLinked)
    m_.DrawStatusText(kFigureX, "仮定数" + std::to_string(m_.stack.Figure(100)), kFigurePurple);
}

void RunView::DrawCells() {
  const int count = m_.run ? m_.run->search.solution_count : 0;
  const bool analysis_colour = m_.run && m_.run->colour_mode == 1;
  for (int y = 1; y <= m_.n; ++y)
    for (int x = 1; x <= m_.n; ++x) {
      const int work = m_.board(x, y, kRoles.work);
      const int given = m_.board(x, y, kRoles.given);
      const int solution = m_.board(x, y, kRoles.solution);
      const int start = m_.board(x, y, kRoles.start);
      if (work != 0 && count == 0) m_.DrawDigit(x, y, work, fw::kRed);
      if (given != 0) m_.DrawDigit(x, y, given, analysis_colour ? kPink : fw::kBlack);
      if (solution >= 1 && solution <= m_.n) m_.DrawDigit(x, y, solution, kBlue);
      if (start != 0) m_.DrawDigit(x, y, start, kPink);
    }
}

void RunView::BeforeBreakSave() {
  RedrawBoard(m_);
  // The planes pass by in red while they are written: each cell ends up
  // showing the digit of the last plane that holds one.
  for (int y = 1; y <= m_.n; ++y)
    for (int x = 1; x <= m_.n; ++x)
      for (int s = 15; s >= 1; --s) {
        const int v = m_.board(x, y, s);
        if (v >= 1 && v <= 9) {
          m_.DrawDigit(x, y, v, fw::kRed);
          break;
        }
      }
}

void RunView::FileWritten(const std::string& path) {
  // A snapshot's planes were shown in red as it was written: the board goes
  // back to its plain drawing, and the refresh that follows puts the cells'
  // values on it.
  if (fw::IsSnapshotPath(path)) RedrawBoard(m_);
  m_.DrawFileName(path, kBlue);
}

void RunView::ShowVerdict(fw::VerdictKind /*v*/, const std::string& renamed_to) {
  if (!renamed_to.empty()) m_.DrawFileName(renamed_to, fw::kBlack);
}

void RunView::SolutionCounted(int count) {
  m_.DrawStatusText(20, "仮定法" + std::to_string(count) + "回目", kCountBrown);
}

void RunView::CutOff() {
  if (m_.kind == Kind::kLinked)
    m_.DrawStatusText(kFigureX, "仮定数" + std::to_string(m_.stack.Figure(100)), kFigurePurple);
}

}  // namespace ineq
