#include "overlap/solver.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "framework/files.h"

namespace overlap {

int ParseLimit(const std::string& text) {
  const size_t b = text.find_first_not_of(' ');
  if (b == std::string::npos) return -1;
  const size_t e = text.find_last_not_of(' ');
  const std::string t = text.substr(b, e - b + 1);
  const size_t sign = t[0] == '+' || t[0] == '-' ? 1 : 0;
  if (sign == t.size() || t.size() - sign > 9) return -1;
  for (size_t i = sign; i < t.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(t[i]))) return -1;
  const long v = std::strtol(t.c_str(), nullptr, 10);
  return v >= 0 && v <= 9999 ? static_cast<int>(v) : -1;
}

Solver::Solver()
    : board(kField + 1, kField + 1, 26),
      stack(kStackCapacity, fw::CodeFormat::kWide),
      engine_(*this) {
  board.SetCopyArea(kField, kField);
  board.SetClearArea(kField, kField);
  SyncRules();
}

Solver::RunEngine::RunEngine(Solver& solver)
    : Engine(solver.board, Slots{kRoles.work, kExcludedSlot, kCandidateSlot}), solver_(solver) {}

void Solver::RunEngine::TrialLine(const fw::TrialSearch& s, int filled) {
  if (solver_.display) solver_.display->TrialLine(s, filled);
}

void Solver::SyncRules() {
  rules_.layout = model.layout;
  rules_.diagonal = model.diagonal;
  rules_.free = model.free;
  rules_.same_name_avoid = model.same_name_avoid;
  rules_.limit_text = model.limit_text;
  engine_.SetPlan(PlanForLayout(rules_.layout, rules_.diagonal, rules_.free));
}

void Solver::RunStarting() {
  SyncRules();
  // A resumed search goes on with the limit of its snapshot; a fresh one
  // reads the limit box in BeforeAnalysis.
  run->search.give_up_at = solution_limit;
  texts.Update([](RunTexts::Values& v) {
    v.verdict.clear();
    v.verdict_sub.clear();
    v.cut_off.clear();
  });
  if (display) display->RunStarting();
}

bool Solver::BeforeAnalysis() {
  const int limit = ParseLimit(rules_.limit_text);
  if (limit < 0) return false;
  solution_limit = limit;
  run->search.give_up_at = limit;
  return true;
}

void Solver::FirstDeduction() {
  engine_.stop_at_contradiction = false;
  engine_.DeductionPass();
}

int Solver::CountFilled(int plane) const {
  // A digit outside every grid can never be part of a solution: it keeps the
  // count below the total, so such a board is never complete.
  const Engine::Filled f = engine_.CountFilled(plane);
  const int total = CellTotal();
  return f.outside == 0 ? f.covered : std::min(f.covered, total - 1);
}

void Solver::PushNext(fw::TrialSearch& s) {
  Cell c;
  if (engine_.ChooseNextCell(&c)) s.PushCell(c.x, c.y);
}

fw::SameName Solver::SameNamePolicy() const {
  return rules_.same_name_avoid ? fw::SameName::kAvoid : fw::SameName::kReplace;
}

std::vector<std::string> Solver::BoardRows(int plane) const {
  std::vector<std::string> rows;
  for (int y = 1; y <= kField; ++y) {
    std::string row;
    for (int x = 1; x <= kField; ++x) {
      const int v = board(x, y, plane);
      row += v >= 1 && v <= 9 ? static_cast<char>('0' + v) : ' ';
    }
    rows.push_back(row);
  }
  return rows;
}

void Solver::FileWritten(const std::string& path) {
  // Puzzle files become the file the verdict renames; snapshots do not.
  if (!fw::IsSnapshotPath(path)) last_saved = path;
  texts.Update([&](RunTexts::Values& v) { v.path = path; });
  if (display) display->FileWritten(path);
}

void Solver::EndOfRunSave(bool complete) {
  // A solved board that took more than 50 seconds is kept as a puzzle of its
  // own (its givens are the solution), marked "仮" like every result the run
  // saves, so that it never takes the name of the puzzle it came from.
  if (!complete || run->Elapsed() <= 50) return;
  board.CopyPlane(kRoles.given, kRoles.work);
  run->provisional_flag = 1;
  try {
    run->SaveResult();
  } catch (const fw::FileError& e) {
    run->ReportError(e.what());
  }
}

void Solver::ShowVerdict(fw::VerdictKind v, const std::string& renamed_to) {
  texts.Update([&](RunTexts::Values& t) {
    t.verdict = fw::VerdictText(v);
    t.verdict_sub = v == fw::VerdictKind::kBad ? "" : "青・ピンクが答え";
    if (v != fw::VerdictKind::kBad) t.path = renamed_to.empty() ? last_saved : renamed_to;
  });
  if (display) display->ShowVerdict(v, v == fw::VerdictKind::kBad ? "" : renamed_to.empty() ? last_saved : renamed_to);
}

void Solver::ReportError(const std::string& message) {
  texts.Update([&](RunTexts::Values& t) { t.errors.push_back(message); });
  if (display) display->Error(message);
}

void Solver::OnCutOff() {
  texts.Update([](RunTexts::Values& t) { t.cut_off = "多数解の為打ち切り"; });
  if (display) display->CutOff();
}

void Solver::ClearResults() {
  if (display) display->ClearResults();
}

void Solver::DrawStatus(int elapsed, int solutions) {
  if (display) display->DrawStatus(elapsed, solutions);
}

void Solver::DrawCells() {
  if (display) display->DrawCells();
}

void Solver::BeforeBreakSave() {
  if (display) display->BeforeBreakSave();
}

void Solver::OnSolutionCounted(int count) {
  if (display) display->SolutionCounted(count);
}

}  // namespace overlap
