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

void TrialSearch::PushCell(int x, int y) {
  if (!stack_.Push(x, y, 1)) {
    stack_overflow = true;
    run_state = 0;
  }
}

void TrialSearch::SolutionFound() {
  if (!rules->CheckBoard(roles_.work)) {
    if (RuleGapHandler h = g_gap_handler.load()) h("a board that passed the trial step broke a rule");
    Conflict();
    return;
  }
  ++solution_count;
  RecordSolution();
  rules->OnSolutionCounted(solution_count);
  if (solution_count < give_up_at) {
    if (solution_count > 1) rules->OnFurtherSolution(solution_count);
    Conflict();
  } else {
    cut_off = true;
    rules->OnCutOff();
    run_state = 0;
  }
}

void TrialSearch::RunFresh(SearchRules& r, const Loop& loop) { RunFrom(true, r, loop); }
void TrialSearch::RunResume(SearchRules& r, const Loop& loop) { RunFrom(false, r, loop); }

void TrialSearch::RunFrom(bool fresh, SearchRules& r, const Loop& loop) {
  rules = &r;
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
    if (loop.progress) loop.progress();
    board_.CopyPlane(roles_.work, roles_.checkpoint);
    ReapplyStack();
    while (changed == 2) {
      changed = 0;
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
