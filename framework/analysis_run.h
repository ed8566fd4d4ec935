#pragma once
// One analysis of a puzzle: the first deduction, the trial search, progress
// and periodic snapshots, stop and resume, the verdict and the saves at the
// end. The run owns the worker thread; the variant (RunVariant) supplies the
// rules, the files and the drawing, and knows nothing of threads.
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "framework/cell_board.h"
#include "framework/clock.h"
#include "framework/files.h"
#include "framework/guess_stack.h"
#include "framework/trial_search.h"

namespace fw {

// "かんぺき", "仮定法で完璧", "ばっど" ("" for kNone).
const char* VerdictText(VerdictKind v);

class AnalysisRun;

// What the end of a normally ended run does with the board.
struct EndOfRunPolicy {
  // The merged solutions go into the WorkPlane before anything else, so
  // that a complete board shows them; false: only a run that leaves a "仮"
  // file takes them over (into its givens), and a complete board keeps the
  // WorkPlane as the search left it.
  bool solutions_to_work_first = true;
  // A complete board clears every plane up to the WorkPlane; false: only
  // the flag planes, and the board stays on the screen.
  bool clear_work_when_complete = true;
};

class RunVariant : public SearchRules {
 public:
  AnalysisRun* run = nullptr;  // set by the AnalysisRun that drives this variant

  // The largest digit of the board (a guess with it is exhausted).
  virtual int MaxDigit() const = 0;
  // Deduction until nothing changes, on the WorkPlane.
  virtual void FirstDeduction() = 0;
  // Cells a complete board holds, and the board's filled count by the
  // variant's own rule.
  virtual int CellTotal() const = 0;
  virtual int CountFilled(int plane) const = 0;
  bool Complete(int plane) const override { return CountFilled(plane) == CellTotal(); }
  // Cells of `plane` holding a digit (the SolutionPlane test of the verdict).
  virtual int CountDigits(int plane) const = 0;
  // The files: the puzzle (its name follows the ProvisionalFlag) and a snapshot.
  virtual FileImage PuzzleImage() = 0;
  virtual FileImage BreakImage(int elapsed) = 0;
  virtual SameName SameNamePolicy() const { return SameName::kReplace; }
  // The board as text, one string per row: digits, " " for 0 and 25.
  virtual std::vector<std::string> BoardRows(int plane) const = 0;

  // Called first in every run, fresh or resumed, on the thread that runs it:
  // the place to copy what the run reads from the window's model, so that
  // nothing the window does later can change the rules under the search.
  virtual void RunStarting() {}
  // Checks before the analysis (after the edited puzzle is saved); false
  // ends the run there, with no analysis and no verdict. A refusal the user
  // should hear of goes to ReportError and into run->result.refusal.
  virtual bool BeforeAnalysis() { return true; }
  // End of a run that ended normally, after the save of the common values
  // and before the final clear. `complete` tells whether the board counts
  // as complete at this point (after that save, over its WorkPlane).
  virtual void EndOfRunSave(bool /*complete*/) {}
  virtual EndOfRunPolicy EndPolicy() const { return {}; }
  // True when the last FirstDeduction gave up before it was done because a
  // stop was asked for during the run (a variant whose deduction looks at
  // AnalysisRun::StopCount between its cycles): the run then ends as
  // stopped, before any search.
  virtual bool FirstDeductionStopped() const { return false; }
  // Called on the worker once the deduction and the search are over (also
  // after a stop or a cut-off), before the verdict: a variant that keeps
  // scratch figures during the search puts its own back here.
  virtual void AfterSearch() {}
  // Called last in every run, on its thread, once the run no longer counts
  // as active: a command the window took while the run was ending has been
  // either refused as busy or taken in full, so what it left pending for the
  // end of the run is settled here (under the variant's own lock).
  virtual void RunEnded() {}
  // What the variant itself keeps of the moments of a run (labels, texts,
  // the file the verdict renames); the drawing goes to the run's
  // RunDisplay, which is told of the same moments just after. Called on the
  // worker thread during a run.
  virtual void ClearResults() {}
  virtual void BeforeBreakSave() {}
  virtual void FileWritten(const std::string& /*path*/) {}
  virtual void ShowVerdict(VerdictKind /*v*/, const std::string& /*renamed_to*/) {}
  virtual void ReportError(const std::string& /*message*/) {}
  // The edited puzzle could not be saved before the run (the error was
  // reported): nothing is analysed and the puzzle stays an edited one. The
  // place to show the edit mark again, which the start of the run cleared.
  virtual void EditedPuzzleNotSaved() {}
  // The file the verdict renames with "Perfect-".
  virtual std::string RenameSource() const;
};

struct RunResult {
  bool analysed = false;  // false when the run ended before any analysis
  std::string refusal;    // why the variant refused to analyse ("" when it did not)
  VerdictKind verdict = VerdictKind::kNone;
  bool stopped = false;
  bool cut_off = false;
  int elapsed = 0;
  std::vector<std::string> board;  // the SolutionPlane when the search ended
  std::vector<std::string> errors;  // every error the run reported, each naming its file
};

class AnalysisRun {
 public:
  AnalysisRun(RunVariant& variant, CellBoard& board, const PlaneRoles& roles, GuessStack& stack,
              WorkFolder& folder, Clock& clock);
  ~AnalysisRun();  // stops a running search and waits for it

  // "解析": starts the worker unless one is running (then nothing changes).
  void Start();
  // "中断".
  void Stop();
  // Waits for the worker to finish.
  void Wait();
  // "中断", then waits until the worker has ended and written its snapshot.
  void StopAndWait();
  // Runs the analysis on the calling thread (the command line).
  void RunHere();
  bool Running() const { return running_.load(); }
  // "中断" was pressed or the window is closing.
  bool StopRequested() const { return !continue_.load(); }
  // Stops asked for so far: tells a stop asked during a run from one
  // pressed before it, which waits for the run's first trial.
  unsigned StopCount() const { return stop_count_.load(); }
  // "表示".
  void Show();

  // After a file was loaded: the run's clock starts again from `offset`
  // seconds (a snapshot's elapsed time, 0 for a puzzle).
  void Loaded(int offset);
  // The puzzle writer: builds the name, writes, sets the current file path.
  // Throws FileError.
  std::string SavePuzzle();
  // The puzzle writer for what a run leaves (its "仮" files): as SavePuzzle,
  // but it never replaces an existing file. Throws FileError.
  std::string SaveResult();
  // The snapshot writer (the newest snapshot); it never replaces an
  // existing file. Throws FileError.
  std::string BreakSave();
  void RefreshDisplay();
  int Elapsed();
  // Reports a file error of the run: kept in the result and shown by the
  // variant.
  void ReportError(const std::string& message);

  CellBoard& Board() { return board_; }
  const PlaneRoles& Roles() const { return roles_; }
  GuessStack& Stack() { return stack_; }
  WorkFolder& Folder() { return folder_; }
  Clock& GetClock() { return clock_; }
  // Where the run shows its progress (null: nowhere). Set it before a run,
  // never during one.
  void SetDisplay(RunDisplay* display);

  // What the run reads and the worker writes during it. The setters refuse
  // (false, nothing changes) a caller other than the worker while a run is
  // active: the worker owns them until the run ends.
  //
  // Seconds of analysis after which the run stops as "中断" does; < 0: none.
  int TimeLimit() const { return time_limit_; }
  bool SetTimeLimit(int seconds);
  // 1 while the board holds a result not yet saved (names get "仮").
  int ProvisionalFlag() const { return provisional_flag_; }
  bool SetProvisionalFlag(int flag);
  // The seconds a loaded snapshot had run before.
  int ElapsedOffset() const { return elapsed_offset_; }
  bool SetElapsedOffset(int seconds);
  // The file the board came from or was last written to; a snapshot's path
  // makes the next run a resumption.
  const std::string& CurrentPath() const { return current_path_; }
  bool SetCurrentPath(const std::string& path);

  // Tests only: the run counts as active (or not) without a worker, to see
  // what the commands do in the moments around a run's end.
  void HoldActiveForTest(bool active) { running_ = active; }

  // Written by the window's commands and, at the ends of runs, by the worker.
  std::atomic<int> edited_flag{0};
  std::atomic<int> colour_mode{0};
  // The search's figures and the run's result: the worker writes them during
  // a run; the window reads them on the worker's display calls or after it.
  TrialSearch search;
  RunResult result;

 private:
  // The puzzle file just written becomes the current file.
  std::string PuzzleWritten(const std::string& path);
  void Execute();
  void Verdict(bool broken, bool deduced);
  void EndOfRun();
  void Finish();
  void SaveResultNoThrow();
  void ForgetSnapshots();

  // The caller may write the run's own fields: no run is active, or it is
  // the run's own thread.
  bool Writable() const;

  std::atomic<bool> running_{false};
  std::atomic<bool> continue_{true};
  std::atomic<unsigned> stop_count_{0};
  // The thread of the run in progress (none between runs).
  std::atomic<std::thread::id> worker_id_{};
  int time_limit_ = -1;
  int provisional_flag_ = 0;
  int elapsed_offset_ = 0;
  std::string current_path_;

  RunVariant& variant_;
  RunDisplay no_display_;
  RunDisplay* display_ = &no_display_;
  CellBoard& board_;
  PlaneRoles roles_;
  GuessStack& stack_;
  WorkFolder& folder_;
  Clock& clock_;
  std::thread worker_;

  double start_time_ = 0;
  double analysis_start_ = 0;
  int last_period_ = 0;
  int last_shown_ = 0;
  bool drawn_ = false;
  int verdict_count_ = 0;
  // Snapshots this run wrote: paths, and the name the newest was made for.
  std::string newest_snapshot_, previous_snapshot_, newest_snapshot_name_;
};

}  // namespace fw
