#include "giant/solver.h"

#include <memory>

#include "framework/files.h"

namespace giant {

overlap::FieldShape GiantShape() {
  overlap::FieldShape s;
  s.width = s.height = kMaxSize;
  s.starts_x = s.starts_y = kMaxStarts;
  s.board_width = s.board_height = kBoardExtent;
  s.slot_count = 26;
  s.roles = kRoles;
  s.excluded_slot = kExcludedSlot;
  s.candidate_slot = kCandidateSlot;
  s.break_slots = kPlanes;
  s.stack_capacity = kStackCapacity;
  s.code = fw::CodeFormatForWidth(kDefaultSize);
  s.work_folder = kWorkFolder;
  return s;
}

GiantSolver::GiantSolver() : GridSolver(GiantShape()) {
  // ClearPlanes reaches every cell of the largest field; CopyPlane and the
  // counts the field in force.
  board.SetClearArea(kMaxSize, kMaxSize);
  auto engine = std::make_unique<GiantEngine>(board, overlap::Slots{kRoles.work, kExcludedSlot, kCandidateSlot});
  giant_engine_ = engine.get();
  giant_engine_->trial_line = [this](const fw::TrialSearch& s, int filled) {
    if (display) display->TrialLine(s, filled);
  };
  giant_engine_->cycle_started = [this](int cycle) {
    if (run == nullptr || !run->Running()) return;
    // The cycle and the time, once a second: a long deduction on a large
    // field still shows that it runs. Only the display: a snapshot taken
    // inside a deduction would stand between two states of the search.
    const int elapsed = run->Elapsed();
    if (elapsed == cycle_shown_at_ && !(deducing_ && cycle == 1)) return;
    cycle_shown_at_ = elapsed;
    if (giant_display_) giant_display_->CycleStarted(cycle);
    if (display) display->DrawStatus(elapsed, run->search.solution_count);
  };
  giant_engine_->abandon = [this] {
    if (!deducing_ || run == nullptr || run->StopCount() == stops_before_run_) return false;
    abandoned_ = true;
    return true;
  };
  UseEngine(std::move(engine));
  model.layout = kModeFree;
  model.frame_mode = true;
  SetFieldSize(kDefaultSize, kDefaultSize);
}

bool GiantSolver::SetFieldSize(int width, int height) {
  if (!SizeInRange(width) || !SizeInRange(height)) return false;
  shape_.width = width;
  shape_.height = height;
  board.SetCopyArea(width, height);
  stack.SetFormat(fw::CodeFormatForWidth(width));
  SyncRules();
  return true;
}

overlap::Plan GiantSolver::MakePlan() const {
  return overlap::FreePlan(shape_.width, shape_.height, EffectiveLayout(rules_.free, shape_.width, shape_.height),
                           rules_.diagonal);
}

void GiantSolver::RunStarting() {
  GridSolver::RunStarting();
  // The colour groups of the board as the run finds it; nothing changes
  // them until the run ends (the window refuses edits meanwhile).
  giant_engine_->SetColourGroups(BuildColourGroups(board, kColourSlot, Width(), Height()));
  deduction_stopped_ = false;
  stops_before_run_ = run->StopCount();
  cycle_shown_at_ = -1;
}

bool GiantSolver::BeforeAnalysis() {
  if (!ColourCheck(CountColours(board, kColourSlot, Width(), Height()))) {
    run->result.refusal = kColourMessage;
    if (giant_display_) giant_display_->ColourRefused();
    return false;
  }
  return GridSolver::BeforeAnalysis();
}

void GiantSolver::FirstDeduction() {
  deducing_ = true;
  abandoned_ = false;
  GridSolver::FirstDeduction();
  deducing_ = false;
  deduction_stopped_ = abandoned_;
}

void GiantSolver::PushNext(fw::TrialSearch& s) {
  overlap::Cell c;
  // The digits below the cell's first candidate are excluded there: the
  // guesses start at it (PushCell starts a cell without one at 1).
  if (GetEngine().ChooseNextCell(&c)) s.PushCell(c.x, c.y, board(c.x, c.y, kCandidateSlot));
}

bool GiantSolver::CheckBoard(int plane) const {
  return GridSolver::CheckBoard(plane) && !giant_engine_->ColourDuplicate(board.Plane(plane));
}

bool GiantSolver::BuildCandidates(fw::CandidateSearch& c) {
  if (!GridSolver::BuildCandidates(c)) return false;
  // A colour group is one more unit. Its members outside every grid never
  // take a digit: the others must still differ.
  const ColourGroups& g = giant_engine_->Groups();
  std::vector<int> unit;
  for (int colour = 1; colour <= kColours; ++colour) {
    unit.clear();
    for (int j = 0; j < g.size[colour]; ++j) {
      const int cell = c.CellAt(g.cells[colour][j].x, g.cells[colour][j].y);
      if (cell >= 0) unit.push_back(cell);
    }
    if (unit.size() >= 2) c.AddUnit(unit);
  }
  return true;
}

Header GiantSolver::FileHeader() const {
  Header h;
  h.diagonal = rules_.diagonal;
  h.mode = rules_.layout >= kModeFree && rules_.layout <= kModeO ? rules_.layout : kModeFree;
  h.width = Width();
  h.height = Height();
  return h;
}

std::string GiantSolver::PuzzleName() const {
  return kNamePrefix + NameDigits(board, kRoles.given, rules_.free, Width(), Height());
}

std::string GiantSolver::BreakName(int elapsed) const {
  return "Break-" + std::to_string(elapsed) + "-" + kNamePrefix + "-" +
         NameDigits(board, kRoles.start, rules_.free, Width(), Height()) + ".txt";
}

fw::FileImage GiantSolver::PuzzleImage() {
  const bool provisional = run != nullptr && run->ProvisionalFlag() == 1;
  return {PuzzleName() + (provisional ? "仮" : "") + ".txt",
          PuzzleBytes(board, FileHeader(), kRoles.given, kColourSlot, rules_.free)};
}

fw::FileImage GiantSolver::BreakImage(int elapsed) {
  Counters c;
  c.changed = run->search.changed;
  c.solutions = run->search.solution_count;
  c.limit = solution_limit;
  c.elapsed = elapsed;
  return {BreakName(elapsed), BreakBytes(board, FileHeader(), stack, c, rules_.free)};
}

overlap::FileContents GiantSolver::ParseFile(const std::string& bytes, const std::string& path,
                                             bool snapshot) const {
  // The family's view of a giant file (the load itself goes through
  // ApplyFile, which also takes the size, the colours and the frame).
  const GiantFile g = ParseGiantFile(bytes, path, snapshot);
  overlap::FileContents f;
  f.snapshot = g.snapshot;
  f.layout = g.mode;
  f.diagonal = g.diagonal ? 1 : 0;
  f.planes = snapshot ? g.planes : g.givens;
  f.top = g.top;
  f.stack = g.stack;
  f.changed = static_cast<int>(g.changed);
  f.solutions = static_cast<int>(g.solutions);
  f.limit = g.limit;
  f.limit_text = g.limit_text;
  f.elapsed = static_cast<int>(g.elapsed);
  return f;
}

void GiantSolver::ApplyFile(const GiantFile& f, const std::string& path) {
  run->SetElapsedOffset(0);
  stack.Clear();
  run->search.solution_count = 0;
  board.ClearPlanes(kPlanes);
  run->edited_flag = 0;
  model.diagonal = f.diagonal;
  model.layout = f.mode;
  // A preset named by the file unticks the frame switch, as its button does.
  model.frame_mode = f.mode == kModeFree;
  SetFieldSize(f.width, f.height);
  auto put = [&](const int16_t* src, int slot) {
    for (int y = 1; y <= f.height; ++y)
      for (int x = 1; x <= f.width; ++x) board(x, y, slot) = src[static_cast<size_t>(y - 1) * f.width + (x - 1)];
  };
  if (!f.snapshot) {
    put(f.givens.data(), kRoles.given);
    put(f.colours.data(), kColourSlot);
  } else {
    const size_t cells = static_cast<size_t>(f.width) * f.height;
    for (int s = 1; s <= kPlanes; ++s) put(f.planes.data() + cells * (s - 1), s);
    stack.top = f.top;
    for (int k = 1; k <= f.top; ++k) stack[k] = f.stack[k];
    run->search.changed = static_cast<int32_t>(f.changed);
    run->search.solution_count = static_cast<int32_t>(f.solutions);
    solution_limit = f.limit;
    model.limit_text = f.limit_text;
    run->search.run_state = 2;
  }
  model.free.Clear();
  const int gx = StartsFor(f.width), gy = StartsFor(f.height);
  for (int by = 1; by <= gy; ++by)
    for (int bx = 1; bx <= gx; ++bx) model.free.SetFlag(bx, by, f.starts[static_cast<size_t>(by - 1) * gx + (bx - 1)]);
  model.free.RecomputeCoverage();
  run->SetCurrentPath(path);
  last_saved = path;
  SyncRules();
  run->Loaded(f.snapshot ? static_cast<int>(f.elapsed) : 0);
  texts.Update([&](overlap::RunTexts::Values& v) { v.path = path; });
}

}  // namespace giant
