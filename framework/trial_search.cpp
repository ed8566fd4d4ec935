#include "framework/trial_search.h"

#include <cstdio>

namespace fw {

namespace {
std::atomic<RuleGapHandler> g_gap_handler{nullptr};
}

void SetRuleGapHandler(RuleGapHandler h) { g_gap_handler = h; }

void TrialSearch::PopGuess() {
  // Iterative form of "pop, and pop again while the new top is exhausted";
  // entry 1 holds digit 0, so it ends there at the latest with top = 1.
  for (;;) {
    stack_[stack_.top] = 0;
    --stack_.top;
    if (stack_.top < 1) {  // never reached with a sound stack; keep it sound
      stack_.top = 1;
      return;
    }
    if (stack_.Digit(stack_[stack_.top]) == max_digit && stack_.top >= 2) continue;
    stack_[stack_.top] += 1;
    return;
  }
}

void TrialSearch::ReapplyStack() {
  for (int k = 2; k <= stack_.top; ++k) {
    const Guess g = stack_.Decode(stack_[k]);
    board_(g.x, g.y, roles_.work) = static_cast<int16_t>(g.d);
  }
}

void TrialSearch::RejectGuess() {
  rejected = true;
  changed = 2;
  PopGuess();
  // With no guess left there is nothing to restore: the BasePlane may be
  // stale, so the WorkPlane is left alone.
  if (stack_.top >= 2) {
    board_.CopyPlane(roles_.work, roles_.base);
    ReapplyStack();
  }
}

void TrialSearch::AdvanceGuess() {
  if (stack_.top < 2) {
    rejected = true;
    return;
  }
  board_.CopyPlane(roles_.work, roles_.base);
  ReapplyStack();
  stack_[stack_.top] += 1;
}

void TrialSearch::Conflict() {
  if (stack_.top < 2) {
    rejected = true;
    return;
  }
  if (stack_.TopDigit() >= max_digit)
    RejectGuess();
  else
    AdvanceGuess();
}

void TrialSearch::RecordSolution() {
  int16_t* sol = board_.Plane(roles_.solution);
  const int16_t* work = board_.Plane(roles_.work);
  const int ex = board_.ExtentX();
  for (int y = 1; y <= board_.CopyH(); ++y)
    for (int x = 1; x <= board_.CopyW(); ++x) {
      const size_t i = static_cast<size_t>(y) * ex + x;
      if (sol[i] == 0) sol[i] = work[i];
      if (sol[i] != 0 && sol[i] != work[i]) sol[i] = kDisagree;
    }
}

void TrialSearch::PushCell(int x, int y, int first_digit) {
  // A digit outside 1..max_digit would be tried as no digit at all (0) or
  // pass the last one; such a cell starts at 1, so that its guesses fail in
  // turn and the search backtracks.
  if (first_digit < 1 || first_digit > max_digit) first_digit = 1;
  if (!stack_.Push(x, y, first_digit)) {
    stack_overflow = true;
    run_state = 0;
  }
}

TrialSearch::Counted TrialSearch::CountSolution() {
  if (!rules->CheckBoard(roles_.work)) {
    if (RuleGapHandler h = g_gap_handler.load()) h("a board that passed the trial step broke a rule");
    return Counted::kRejected;
  }
  ++solution_count;
  RecordSolution();
  rules->OnSolutionCounted(solution_count);
  display->SolutionCounted(solution_count);
  if (solution_count < give_up_at) {
    if (solution_count > 1) rules->OnFurtherSolution(solution_count);
    return Counted::kCounted;
  }
  cut_off = true;
  rules->OnCutOff();
  display->CutOff();
  run_state = 0;
  return Counted::kGaveUp;
}

void TrialSearch::SolutionFound() {
  if (CountSolution() != Counted::kGaveUp) Conflict();
}

void TrialSearch::RunFresh(SearchRules& r, const Loop& loop) { RunFrom(true, r, loop); }
void TrialSearch::RunResume(SearchRules& r, const Loop& loop) { RunFrom(false, r, loop); }

void TrialSearch::RunFrom(bool fresh, SearchRules& r, const Loop& loop) {
  rules = &r;
  trials = 0;
  if (!classic) {
    candidates_.Reset(max_digit, board_.ExtentX(), board_.ExtentY());
    if (r.BuildCandidates(candidates_)) {
      candidates_.Finish();
      candidates_active_ = true;
      RunCandidates(fresh, loop);
      candidates_active_ = false;
      return;
    }
  }
  if (fresh) {
    board_.CopyPlane(roles_.base, roles_.work);
    board_.CopyPlane(roles_.checkpoint, roles_.work);
    stack_.top = 1;
    r.PushNext(*this);
    if (stack_.top < 2) return;
  } else if (!NextCell(r)) {  // from the converged state of the snapshot
    return;
  }
  for (;;) {
    changed = 2;
    ++trials;
    if (loop.progress) loop.progress();
    board_.CopyPlane(roles_.work, roles_.checkpoint);
    ReapplyStack();
    while (changed == 2) {
      changed = 0;
      r.BeforeTrial();
      r.TrialStep(*this);
      if (loop.stop_wanted && loop.stop_wanted()) {
        if (loop.on_stop) loop.on_stop();
        run_state = 0;
      }
      if (run_state == 0) return;
    }
    if (!NextCell(r)) return;
  }
}

void TrialSearch::SyncBoard() {
  if (!candidates_active_) return;
  candidates_.WriteAssigned(board_, roles_.work);
  // The guess about to be tried stands on the board as in the step-by-step
  // search, so that a snapshot taken now never offers its cell as empty.
  if (top_pending_ && stack_.top >= 2) {
    const Guess g = stack_.Top();
    board_(g.x, g.y, roles_.work) = static_cast<int16_t>(g.d);
  }
}

namespace {
Mask Bit(int d) { return static_cast<Mask>(1u << d); }
}  // namespace

bool TrialSearch::ReplayStack() {
  // Each level of the snapshot's stack is taken again: the digits below its
  // own are done, so they go first, then its digit is tried. A level that
  // cannot stand under the stronger propagation ends there, exactly as if
  // the search had just tried it.
  const int saved = stack_.top;
  auto clear_above = [&](int k) {
    for (int i = k + 1; i <= saved; ++i) stack_[i] = 0;
  };
  stack_.top = 1;
  for (int k = 2; k <= saved; ++k) {
    const Guess g = stack_.Decode(stack_[k]);
    const int c = candidates_.CellAt(g.x, g.y);
    if (c < 0 || g.d < 1 || g.d > max_digit) {
      // Not a guess of this board: the search goes on below the levels before.
      clear_above(k - 1);
      return true;
    }
    stack_.top = k;
    level_cell_[k] = c;
    level_mark_[k] = candidates_.Mark();
    if (!candidates_.Restrict(c, static_cast<Mask>(~DigitRange(1, g.d - 1))) || !candidates_.Propagate()) {
      candidates_.Undo(level_mark_[k]);
      clear_above(k - 1);
      stack_.top = k - 1;
      return false;
    }
    try_mark_[k] = candidates_.Mark();
    if (!candidates_.Restrict(c, Bit(g.d)) || !candidates_.Propagate()) {
      clear_above(k);
      return false;
    }
  }
  return true;
}

void TrialSearch::RunCandidates(bool fresh, const Loop& loop) {
  CandidateSearch& cs = candidates_;
  const int capacity = stack_.Capacity();
  level_cell_.assign(capacity, -1);
  level_mark_.assign(capacity, 0);
  try_mark_.assign(capacity, 0);
  if (fresh) {
    board_.CopyPlane(roles_.base, roles_.work);
    board_.CopyPlane(roles_.checkpoint, roles_.work);
    stack_.top = 1;
  }
  // The BasePlane holds the board after the first deduction, in a snapshot
  // as well; the candidates start from it.
  if (!cs.Start(board_, roles_.base)) return;
  // descend: the newest trial stands and has not been looked at below;
  // otherwise the trial on top of the stack is over.
  top_pending_ = false;
  bool descend = fresh || ReplayStack();
  // A stop is taken after the first trial of this run, never before: a
  // run stopped at once would resume at the same place for ever.
  bool tried = false;
  for (;;) {
    if (descend) {
      if (cs.AllAssigned()) {
        cs.WriteAssigned(board_, roles_.work);
        // Cells outside the search that break the variant's completeness
        // (a digit it never counts) leave this board a dead end.
        if (rules->Complete(roles_.work) && CountSolution() == Counted::kGaveUp) return;
        descend = false;
        continue;
      }
      const int c = cs.ChooseCell();
      const int d = LowestDigit(cs.Candidates(c));
      if (!stack_.Push(cs.X(c), cs.Y(c), d)) {
        stack_overflow = true;
        run_state = 0;
        return;
      }
      const int k = stack_.top;
      level_cell_[k] = c;
      level_mark_[k] = try_mark_[k] = cs.Mark();
      // As in the step-by-step search, progress and stops come with the new
      // cell on the stack and its digit not yet tried: a snapshot taken here
      // tries it again on resume.
      top_pending_ = true;
      if (loop.progress) loop.progress();
      if (tried && loop.stop_wanted && loop.stop_wanted()) {
        if (loop.on_stop) loop.on_stop();
        run_state = 0;
        return;
      }
      top_pending_ = false;
      ++trials;
      tried = true;
      rules->BeforeTrial();
      descend = cs.Restrict(c, Bit(d)) && cs.Propagate();
      continue;
    }
    if (stack_.top < 2) return;
    const int k = stack_.top, c = level_cell_[k];
    cs.Undo(try_mark_[k]);
    // The digit just tried is done at this level.
    if (cs.Restrict(c, static_cast<Mask>(~Bit(stack_.TopDigit()))) && cs.Propagate()) {
      const int next = LowestDigit(cs.Candidates(c));
      stack_[k] = stack_.Encode(cs.X(c), cs.Y(c), next);
      try_mark_[k] = cs.Mark();
      ++trials;
      tried = true;
      rules->BeforeTrial();
      descend = cs.Restrict(c, Bit(next)) && cs.Propagate();
    } else {
      cs.Undo(level_mark_[k]);
      stack_[k] = 0;
      --stack_.top;
    }
  }
}

bool TrialSearch::NextCell(SearchRules& r) {
  board_.CopyPlane(roles_.checkpoint, roles_.work);
  if (stack_.top >= 2) {
    const int before = stack_.top;
    r.PushNext(*this);
    // Nothing left to guess on a board that is not complete (a digit the
    // variant never counts, say): no guess can change that, so the top guess
    // fails. Otherwise the same step would be repeated for ever. A complete
    // board here is the solution just counted, whose top guess has already
    // moved on.
    if (run_state != 0 && stack_.top == before && !r.Complete(roles_.work)) {
      Conflict();
      // Conflict restored the base and the stack into the WorkPlane; the
      // next cell starts from there, not from the failed guess's deductions.
      board_.CopyPlane(roles_.checkpoint, roles_.work);
    }
  }
  return stack_.top >= 2 && run_state != 0;
}

}  // namespace fw
