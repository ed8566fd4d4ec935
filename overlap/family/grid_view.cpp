#include "overlap/family/grid_view.h"

#include <algorithm>

namespace overlap {

namespace {

std::string CountText(int count) { return "仮定法" + std::to_string(count) + "回目"; }

}  // namespace

int ApproxTextWidth(const std::string& text, int size) {
  int w10 = 0;
  for (const unsigned char ch : text) {
    if (ch < 0x80) w10 += 6 * size;
    else if (ch >= 0xC0) w10 += 10 * size;
  }
  return w10 / 10 + 2;
}

GridView::GridView(GridProgram& program, const RunTextLayout& layout)
    : grid_program_(program), solver_(program.GetSolver()), layout_(layout) {}

void GridView::Attach(fw::Canvas& canvas, fw::Controls& controls) {
  canvas_ = &canvas;
  controls_ = &controls;
}

GridView::CellShow GridView::ShownLayer(int x, int y) const {
  const fw::CellBoard& b = solver_.board;
  const fw::PlaneRoles& roles = solver_.Roles();
  const int count = grid_program_.run.search.solution_count;
  const int work = b(x, y, roles.work), given = b(x, y, roles.given);
  const int solution = b(x, y, roles.solution), start = b(x, y, roles.start);
  CellShow shown;
  // Before the first solution the work plane shows the search's progress;
  // after it the merged solutions take over.
  if (work != 0 && count == 0) shown = {Layer::kWork, work};
  if (given != 0) shown = {Layer::kGiven, given};
  if (solution >= 1 && solution <= 9) shown = {Layer::kSolution, solution};
  if ((solution == 0 || solution == fw::kDisagree) && count >= 2) shown = {Layer::kHidden, 0};
  if (start != 0) shown = {Layer::kStart, start};
  return shown;
}

void GridView::StatusText(int x, int right, const std::string& text, int size, uint32_t colour) {
  if (right < 0) right = x + ApproxTextWidth(text, size);
  canvas_->TextInField(x, layout_.status_y, right, layout_.status_bottom, fw::kWhite, x, layout_.status_y, text, size,
                       colour, false);
}

void GridView::DrawElapsed(int elapsed) {
  StatusText(layout_.elapsed_x, layout_.elapsed_right, "経過時間" + std::to_string(elapsed) + "秒",
             layout_.status_size, layout_.elapsed_colour);
}

void GridView::ForgetRunTexts() {
  verdict_shown_ = false;
  cut_off_shown_ = false;
  shown_count_ = 0;
  if (controls_) controls_->SetText(layout_.edited_label, "");
}

void GridView::RunStarting() {
  verdict_shown_ = false;
  cut_off_shown_ = false;
  trial_drawn_ = {};
}

void GridView::DrawStatus(int elapsed, int solutions) {
  DrawElapsed(elapsed);
  // The count is drawn when it changes: the search draws each new one as
  // it finds it, and drawing it again every second in the other colour
  // would make it blink.
  if (solutions > 0 && shown_count_.exchange(solutions) != solutions)
    StatusText(layout_.count_x, layout_.count_right, CountText(solutions), layout_.status_size, layout_.count_colour);
  // The candidate-driven search has no TrialStep to draw its trial line
  // from: it is drawn with the status.
  const fw::AnalysisRun& run = grid_program_.run;
  if (run.Running() && !run.search.classic) TrialLine(run.search, solver_.CountFilled(solver_.Roles().work));
}

void GridView::DrawCells() {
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
  DrawGuesses(grid_program_.run.Running());
}

void GridView::DrawGuesses(bool list) {
  fw::Canvas& c = *canvas_;
  const fw::CellBoard& b = solver_.board;
  const fw::GuessStack& stack = solver_.stack;
  const FieldShape& shape = solver_.Shape();
  const int count = grid_program_.run.search.solution_count;
  const ClientRect& area = layout_.guess_list;
  if (list) c.FillRect(area.left, area.top, area.right, area.bottom, fw::kWhite);
  const int top = std::min(stack.top, stack.Capacity() - 1);
  for (int m = 2; m <= top; ++m) {
    const fw::Guess g = stack.Decode(stack[m]);
    if (g.x < 1 || g.x > shape.width || g.y < 1 || g.y > shape.height) continue;
    if (count == 0) DrawGuessOnBoard(g.x, g.y, g.d);
    // Lines below the list's area would fall under the controls.
    if (!list || m > layout_.guess_lines) continue;
    // The cell's first candidates as the deduction left them: two, three or
    // four, by how many digits it excluded.
    const int excluded = b(g.x, g.y, shape.excluded_slot);
    const int shown = excluded >= 7 ? 2 : excluded == 6 ? 3 : 4;
    std::string line;
    for (int i = 0; i < shown; ++i) {
      if (i > 0) line += ",";
      line += std::to_string(b(g.x, g.y, shape.candidate_slot + i));
    }
    c.Text(layout_.guess_list_x, 15 * m, line + "=" + std::to_string(g.d), 13, fw::kRed, false);
  }
}

void GridView::BeforeBreakSave() {
  // Every value the snapshot keeps, plane after plane, in red, so that the
  // givens end on top. A value already drawn in a cell is not drawn again.
  fw::Canvas& c = *canvas_;
  const fw::CellBoard& b = solver_.board;
  const FieldShape& shape = solver_.Shape();
  for (int y = 1; y <= shape.height; ++y)
    for (int x = 1; x <= shape.width; ++x) {
      bool seen[100] = {};
      for (int s = 1; s <= shape.break_slots; ++s) {
        const int v = b(x, y, s);
        if (v <= 0 || v >= 100 || seen[v]) continue;
        seen[v] = true;
        const fw::Point p = MarkCorner(x, y);
        c.Text(p.x, p.y, std::to_string(v), MarkSize(), fw::kRed, false);
      }
    }
}

void GridView::ShowVerdict(fw::VerdictKind v, const std::string& renamed_to) {
  verdict_shown_ = true;
  fw::Canvas& c = *canvas_;
  // The run is over: the palette takes clicks again, so it replaces the
  // guess list, and the verdict goes over its lower part.
  RestorePalette();
  const ClientRect& area = layout_.verdict_area;
  c.FillRect(area.left, area.top, area.right, area.bottom, fw::kWhite);
  c.Text(layout_.verdict_x, 460, fw::VerdictText(v), 13, layout_.verdict_colour, false);
  if (v != fw::VerdictKind::kBad) c.Text(layout_.verdict_x, 480, "青・ピンクが答え", 13, layout_.verdict_colour, false);
  ShowVerdictPath(v, renamed_to);
}

void GridView::ShowVerdictPath(fw::VerdictKind v, const std::string& renamed_to) {
  // A good verdict shows the puzzle's file as the verdict left it.
  if (v == fw::VerdictKind::kBad) return;
  const std::string& path = renamed_to.empty() ? solver_.last_saved : renamed_to;
  if (!path.empty()) ShowPath(path);
}

void GridView::SolutionCounted(int count) {
  shown_count_ = count;
  StatusText(layout_.count_x, layout_.count_right, CountText(count), layout_.status_size, layout_.found_colour);
}

void GridView::CutOff() {
  cut_off_shown_ = true;
  int x = layout_.cut_off_x;
  if (x < 0) {
    // After the count, which from four digits on reaches past x = 110.
    const int count = grid_program_.run.search.solution_count;
    x = std::max(110, layout_.count_x + ApproxTextWidth(CountText(count), layout_.status_size) + 4);
  }
  StatusText(x, layout_.cut_off_right, "多数解の為打ち切り", layout_.status_size, layout_.cut_off_colour);
}

void GridView::TrialLine(const fw::TrialSearch& /*s*/, int filled) {
  if (cut_off_shown_) return;
  // Once per TrialStep would flood the window with drawing; ten times a
  // second shows the search moving just as well.
  const auto now = std::chrono::steady_clock::now();
  if (now - trial_drawn_ < std::chrono::milliseconds(100)) return;
  trial_drawn_ = now;
  // The run's stack is the solver's.
  const fw::GuessStack& stack = solver_.stack;
  StatusText(layout_.trial_x, layout_.trial_right,
             "仮定数" + std::to_string(stack.Figure(10)) + "/" + std::to_string(stack.top) + "/" +
                 std::to_string(filled),
             layout_.trial_size, layout_.trial_colour);
}

void GridView::Error(const std::string& message) {
  if (controls_) controls_->ShowMessage(message);
}

void GridView::EditedPuzzleNotSaved() {
  if (controls_) controls_->SetText(layout_.edited_label, "書き込みあり");
}

}  // namespace overlap
