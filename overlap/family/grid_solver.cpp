#include "overlap/family/grid_solver.h"

#include <algorithm>

#include "framework/files.h"
#include "framework/text_io.h"

namespace overlap {

int ParseLimit(const std::string& text) {
  const std::optional<long> v = fw::ParseWholeNumber(text);
  return v && *v >= 0 && *v <= 9999 ? static_cast<int>(*v) : -1;
}

GridSolver::GridSolver(const FieldShape& shape)
    : board(shape.board_width, shape.board_height, shape.slot_count),
      stack(shape.stack_capacity, shape.code),
      model(shape.starts_x, shape.starts_y),
      shape_(shape),
      engine_(std::make_unique<RunEngine>(*this)) {
  board.SetCopyArea(shape.width, shape.height);
  board.SetClearArea(shape.width, shape.height);
  SyncRules();
}

GridSolver::RunEngine::RunEngine(GridSolver& solver)
    : Engine(solver.board, Slots{solver.Roles().work, solver.shape_.excluded_slot, solver.shape_.candidate_slot}),
      solver_(solver) {}

void GridSolver::RunEngine::TrialLine(const fw::TrialSearch& s, int filled) {
  if (solver_.display) solver_.display->TrialLine(s, filled);
}

void GridSolver::SyncRules() {
  rules_.layout = model.layout;
  rules_.diagonal = model.diagonal;
  rules_.free = model.free;
  rules_.same_name_avoid = model.same_name_avoid;
  rules_.limit_text = model.limit_text;
  engine_->SetPlan(MakePlan());
}

Plan GridSolver::MakePlan() const { return FreePlan(shape_.width, shape_.height, rules_.free, rules_.diagonal); }

void GridSolver::RunStarting() {
  SyncRules();
  // A resumed search goes on with the limit of its snapshot; a fresh one
  // reads the limit box in BeforeAnalysis.
  run->search.give_up_at = solution_limit;
  texts.Update([](RunTexts::Values& v) {
    v.verdict.clear();
    v.verdict_sub.clear();
    v.cut_off.clear();
  });
}

bool GridSolver::BeforeAnalysis() {
  // With no grid there is no cell to solve: an empty count would pass for
  // a solved board.
  if (CellTotal() == 0) {
    run->result.refusal = kNoGridMessage;
    ReportError(kNoGridMessage);
    if (display) display->Error(kNoGridMessage);
    return false;
  }
  const int limit = ParseLimit(rules_.limit_text);
  if (limit < 0) return false;
  solution_limit = limit;
  run->search.give_up_at = limit;
  // From the start of a fresh run on, a save names its puzzle with "仮": a
  // puzzle saved after an analysis is a result of it (the edited puzzle was
  // saved under its plain name just before).
  run->SetProvisionalFlag(1);
  return true;
}

void GridSolver::FirstDeduction() {
  engine_->stop_at_contradiction = false;
  engine_->DeductionPass();
}

int GridSolver::CountFilled(int plane) const {
  // A digit outside every grid can never be part of a solution: it keeps the
  // count below the total, so such a board is never complete.
  const Engine::Filled f = engine_->CountFilled(plane);
  const int total = CellTotal();
  return f.outside == 0 ? f.covered : std::min(f.covered, total - 1);
}

void GridSolver::PushNext(fw::TrialSearch& s) {
  Cell c;
  if (engine_->ChooseNextCell(&c)) s.PushCell(c.x, c.y);
}

bool GridSolver::BuildCandidates(fw::CandidateSearch& c) {
  const Plan& plan = engine_->GetPlan();
  if (plan.grids.empty()) return false;
  // Cells in the order ChooseNextCell scans them, so that equally
  // constrained cells are taken as the step-by-step search takes them.
  auto add_square = [&](Cell o, int size) {
    for (int y = o.y; y < o.y + size; ++y)
      for (int x = o.x; x < o.x + size; ++x) c.AddCell(x, y);
  };
  for (const Cell& b : plan.choose_blocks) add_square(b, 3);
  for (const Cell& g : plan.choose_grids) add_square(g, 9);
  for (const Cell& g : plan.grids) add_square(g, 9);
  std::vector<int> unit(9);
  for (const Cell& g : plan.grids) {
    for (int k = 0; k < 9; ++k) {
      for (int i = 0; i < 9; ++i) unit[i] = c.CellAt(g.x + i, g.y + k);
      c.AddUnit(unit);
      for (int i = 0; i < 9; ++i) unit[i] = c.CellAt(g.x + k, g.y + i);
      c.AddUnit(unit);
    }
    if (plan.diagonal) {
      for (int i = 0; i < 9; ++i) unit[i] = c.CellAt(g.x + i, g.y + i);
      c.AddUnit(unit);
      for (int i = 0; i < 9; ++i) unit[i] = c.CellAt(g.x + i, g.y + 8 - i);
      c.AddUnit(unit);
    }
  }
  // A block shared by several grids is one unit.
  for (const Cell& b : CoveredBlocksOf(plan.grids)) {
    for (int i = 0; i < 9; ++i) unit[i] = c.CellAt(b.x + i % 3, b.y + i / 3);
    c.AddUnit(unit);
  }
  // A given outside every grid can never be part of a solution.
  for (int y = 1; y <= plan.height; ++y)
    for (int x = 1; x <= plan.width; ++x) {
      const int v = board(x, y, Roles().given);
      if (v >= 1 && v <= kMaxDigit && !engine_->Covered(x, y)) c.AddContradiction();
    }
  return true;
}

fw::SameName GridSolver::SameNamePolicy() const {
  return rules_.same_name_avoid ? fw::SameName::kAvoid : fw::SameName::kReplace;
}

std::vector<std::string> GridSolver::BoardRows(int plane) const {
  std::vector<std::string> rows;
  for (int y = 1; y <= shape_.height; ++y) {
    std::string row;
    for (int x = 1; x <= shape_.width; ++x) {
      const int v = board(x, y, plane);
      row += v >= 1 && v <= 9 ? static_cast<char>('0' + v) : ' ';
    }
    rows.push_back(row);
  }
  return rows;
}

void GridSolver::FileWritten(const std::string& path) {
  // Puzzle files become the file the verdict renames; snapshots do not.
  if (!fw::IsSnapshotPath(path)) last_saved = path;
  texts.Update([&](RunTexts::Values& v) { v.path = path; });
}

void GridSolver::EndOfRunSave(bool complete) {
  // A solved board that took more than 50 seconds is kept as a puzzle of its
  // own (its givens are the solution), marked "仮" like every result the run
  // saves, so that it never takes the name of the puzzle it came from.
  if (!complete || run->Elapsed() <= 50) return;
  board.CopyPlane(Roles().given, Roles().work);
  run->SetProvisionalFlag(1);
  try {
    run->SaveResult();
  } catch (const fw::FileError& e) {
    run->ReportError(e.what());
  }
}

void GridSolver::ShowVerdict(fw::VerdictKind v, const std::string& renamed_to) {
  texts.Update([&](RunTexts::Values& t) {
    t.verdict = fw::VerdictText(v);
    t.verdict_sub = v == fw::VerdictKind::kBad ? "" : "青・ピンクが答え";
    if (v != fw::VerdictKind::kBad) t.path = renamed_to.empty() ? last_saved : renamed_to;
  });
}

void GridSolver::ReportError(const std::string& message) {
  texts.Update([&](RunTexts::Values& t) { t.errors.push_back(message); });
}

void GridSolver::OnCutOff() {
  texts.Update([](RunTexts::Values& t) { t.cut_off = "多数解の為打ち切り"; });
}

void GridSolver::Apply(const FileContents& f, const std::string& path) {
  run->SetElapsedOffset(0);
  stack.Clear();
  run->search.solution_count = 0;
  board.ClearPlanes(Roles().given);
  run->edited_flag = 0;
  if (f.layout >= 0) model.layout = f.layout;
  if (f.diagonal >= 0) model.diagonal = f.diagonal == 1;
  const size_t cells = shape_.Cells();
  auto put = [&](const int16_t* src, int slot) {
    for (int y = 1; y <= shape_.height; ++y)
      for (int x = 1; x <= shape_.width; ++x)
        board(x, y, slot) = src[static_cast<size_t>(y - 1) * shape_.width + (x - 1)];
  };
  if (!f.snapshot) {
    put(f.planes.data(), Roles().given);
  } else {
    for (int s = 1; s <= shape_.break_slots; ++s) put(f.planes.data() + cells * (s - 1), s);
    stack.top = f.top;
    for (int k = 1; k <= f.top; ++k) stack[k] = f.stack[k];
    run->search.changed = f.changed;
    run->search.solution_count = f.solutions;
    solution_limit = f.limit;
    model.limit_text = f.limit_text;
    run->search.run_state = 2;
  }
  if (f.has_starts) {
    for (int j = 0; j < shape_.starts_y; ++j)
      for (int i = 0; i < shape_.starts_x; ++i) {
        const int v = f.starts[static_cast<size_t>(j) * shape_.starts_x + i];
        if (v >= 0) model.free.SetFlag(i + 1, j + 1, v);
      }
    model.free.RecomputeCoverage();
  }
  run->SetCurrentPath(path);
  last_saved = path;
  SyncRules();
  run->Loaded(f.snapshot ? f.elapsed : 0);
  texts.Update([&](RunTexts::Values& v) { v.path = path; });
}

}  // namespace overlap
