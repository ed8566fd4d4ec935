#pragma once
// The depth-first trial search shared by every program: the stack operations
// that move it (PopGuess, RejectGuess, AdvanceGuess, ReapplyStack), the merging
// of solutions (RecordSolution) and the search loop. The variant supplies the
// TrialStep, the choice of the next cell and a full-board rule check through
// SearchRules.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include <vector>

#include "framework/candidate_search.h"
#include "framework/cell_board.h"
#include "framework/guess_stack.h"
#include "framework/run_display.h"

namespace fw {

// Slot index of each plane role.
struct PlaneRoles {
  int max_flag;    // last FlagPlane (MaxN)
  int base;        // board after the first deduction
  int checkpoint;  // last converged state of the search
  int start;       // givens as the run started
  int solution;    // merged solutions
  int work;        // values being worked on
  int given;       // the puzzle
};

class TrialSearch;


// What a variant plugs into the search.
class SearchRules {
 public:
  virtual ~SearchRules() = default;
  // One TrialStep (applies the top guess, deduces, tests; on a complete board
  // calls TrialSearch::SolutionFound).
  virtual void TrialStep(TrialSearch& s) = 0;
  // Pushes the next cell to guess (with its first digit); pushes nothing when
  // no cell is left.
  virtual void PushNext(TrialSearch& s) = 0;
  // Every rule of the puzzle on a complete board in `plane`, givens included.
  virtual bool CheckBoard(int plane) const = 0;
  // The rules as candidates and their propagation, for the candidate-driven
  // search. Describes the cells to guess in the variant's own cell order.
  // False: the variant has only the step-by-step search.
  virtual bool BuildCandidates(CandidateSearch& /*c*/) { return false; }
  // Called before every trial of either search (a TrialStep, or a digit
  // tried by the candidate search): a seam for tests that hold a run.
  virtual void BeforeTrial() {}
  // Whether `plane` counts as a complete board by the variant's own rule.
  // With no cell left to guess, an incomplete board is a dead end.
  virtual bool Complete(int plane) const = 0;
  // Text and drawing hooks of the solution handling.
  virtual void OnSolutionCounted(int /*count*/) {}
  virtual void OnFurtherSolution(int /*count*/) {}
  virtual void OnCutOff() {}
};

// Called when a board passed a variant's own tests but broke a rule of the
// full-board check: a gap in the variant's rules. Tests install a handler
// that fails the test; the programs count the board as a contradiction.
using RuleGapHandler = void (*)(const char* what);
void SetRuleGapHandler(RuleGapHandler h);

class TrialSearch {
 public:
  TrialSearch(CellBoard& board, const PlaneRoles& roles, GuessStack& stack)
      : board_(board), roles_(roles), stack_(stack) {}

  CellBoard& Board() { return board_; }
  const PlaneRoles& Roles() const { return roles_; }
  GuessStack& Stack() { return stack_; }

  // The largest digit: a guess with this digit is exhausted.
  int max_digit = 9;
  // The search gives up when SolutionCount reaches this.
  int give_up_at = 100;

  int32_t changed = 2;         // ChangedFlag
  int32_t solution_count = 0;  // SolutionCount
  int64_t trials = 0;          // guesses tried in this run (both searches)
  int32_t run_state = 2;       // 2 may finish normally, 0 stopped or abandoned
  bool rejected = false;       // RejectedFlag
  bool cut_off = false;        // the search gave up at give_up_at
  bool stack_overflow = false; // a push found the stack full

  // Stack discipline.
  void PopGuess();
  void ReapplyStack();
  void RejectGuess();
  void AdvanceGuess();
  // The top guess failed: reject it when its digit is the last, else advance.
  void Conflict();
  void RecordSolution();
  // Pushes (x, y) with its first digit to try (1 unless the variant knows
  // that the digits below cannot stand there); a full stack ends the search.
  void PushCell(int x, int y, int first_digit = 1);

  // The board is complete and passed the TrialStep's tests: check it, count
  // and merge it, then move on or give up.
  void SolutionFound();
  enum class Counted { kRejected, kCounted, kGaveUp };
  // Checks the complete board of the WorkPlane, counts and merges it, and
  // gives up at the limit; the caller moves the search on.
  Counted CountSolution();

  // Search loop hooks of the run.
  struct Loop {
    std::function<void()> progress;     // before every new cell
    std::function<bool()> stop_wanted;  // after every TrialStep
    std::function<void()> on_stop;      // BreakSave and refresh
  };
  // Fresh start after the first deduction left empty cells.
  void RunFresh(SearchRules& rules, const Loop& loop);
  // Resume with the planes, stack and counters of a snapshot.
  void RunResume(SearchRules& rules, const Loop& loop);

  SearchRules* rules = nullptr;
  // Where solutions and the cut-off are shown; never null.
  RunDisplay* display = &no_display_;

  // The step-by-step search (each TrialStep re-applies the stack on the
  // BasePlane and deduces with the variant's passes) instead of the
  // candidate-driven one. Variants without candidates always use it.
  bool classic = false;
  // Brings the WorkPlane up to the state of the search (the candidate search
  // keeps its state in candidates and writes the board only when asked: for
  // the display and the snapshots).
  void SyncBoard();

 private:
  RunDisplay no_display_;
  void RunFrom(bool fresh, SearchRules& rules, const Loop& loop);
  // The candidate-driven search. The GuessStack holds the same (cell, digit)
  // codes as in the step-by-step search, with the same meaning: at every
  // level the digits below the one on the stack are done. A snapshot of
  // either search resumes in either.
  void RunCandidates(bool fresh, const Loop& loop);
  bool ReplayStack();

  CandidateSearch candidates_;
  bool candidates_active_ = false;
  bool top_pending_ = false;  // the top guess is on the stack, not yet tried
  std::vector<int> level_cell_, level_mark_, try_mark_;
  // Keeps the converged state and pushes the next cell. False when the
  // search is over.
  bool NextCell(SearchRules& rules);

  CellBoard& board_;
  PlaneRoles roles_;
  GuessStack& stack_;
};

}  // namespace fw
