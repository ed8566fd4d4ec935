#include "framework/analysis_run.h"

#include <cmath>

namespace fw {

const char* VerdictText(VerdictKind v) {
  switch (v) {
    case VerdictKind::kPerfect: return "かんぺき";
    case VerdictKind::kTrialPerfect: return "仮定法で完璧";
    case VerdictKind::kBad: return "ばっど";
    case VerdictKind::kNone: break;
  }
  return "";
}

std::string RunVariant::RenameSource() const { return run->CurrentPath(); }

AnalysisRun::AnalysisRun(RunVariant& variant, CellBoard& board, const PlaneRoles& roles, GuessStack& stack,
                         WorkFolder& folder, Clock& clock)
    : search(board, roles, stack), variant_(variant), board_(board), roles_(roles), stack_(stack),
      folder_(folder), clock_(clock) {
  variant_.run = this;
  start_time_ = clock_.NowSeconds();
}

AnalysisRun::~AnalysisRun() { StopAndWait(); }

void AnalysisRun::SetDisplay(RunDisplay* display) {
  display_ = display ? display : &no_display_;
  search.display = display_;
}

void AnalysisRun::Start() {
  // A second "解析" during a run is refused whole: the worker owns the run's
  // clock and flags until it ends.
  if (running_) return;
  if (worker_.joinable()) worker_.join();
  provisional_flag_ = 0;
  start_time_ = clock_.NowSeconds();
  last_period_ = elapsed_offset_ / 200;
  drawn_ = false;
  ForgetSnapshots();
  worker_id_ = std::thread::id();
  running_ = true;
  worker_ = std::thread([this] {
    worker_id_ = std::this_thread::get_id();
    Execute();
  });
}

void AnalysisRun::RunHere() {
  if (running_) return;
  provisional_flag_ = 0;
  start_time_ = clock_.NowSeconds();
  last_period_ = elapsed_offset_ / 200;
  drawn_ = false;
  ForgetSnapshots();
  worker_id_ = std::this_thread::get_id();
  running_ = true;
  Execute();
}

bool AnalysisRun::Writable() const { return !running_ || worker_id_.load() == std::this_thread::get_id(); }

bool AnalysisRun::SetTimeLimit(int seconds) {
  if (!Writable()) return false;
  time_limit_ = seconds;
  return true;
}

bool AnalysisRun::SetProvisionalFlag(int flag) {
  if (!Writable()) return false;
  provisional_flag_ = flag;
  return true;
}

bool AnalysisRun::SetElapsedOffset(int seconds) {
  if (!Writable()) return false;
  elapsed_offset_ = seconds;
  return true;
}

bool AnalysisRun::SetCurrentPath(const std::string& path) {
  if (!Writable()) return false;
  current_path_ = path;
  return true;
}

void AnalysisRun::Stop() {
  colour_mode = 0;
  continue_ = false;
  ++stop_count_;
}

void AnalysisRun::Wait() {
  if (worker_.joinable()) worker_.join();
}

void AnalysisRun::StopAndWait() {
  Stop();
  Wait();
}

void AnalysisRun::Show() {
  if (running_) return;
  colour_mode = 0;
  provisional_flag_ = 1;
  drawn_ = false;
  RefreshDisplay();
}

void AnalysisRun::ForgetSnapshots() {
  // The rotation deletes only snapshots of the run in progress (or of the
  // run that just ended, for a refresh after it): never one of an earlier
  // run or an earlier puzzle.
  newest_snapshot_.clear();
  newest_snapshot_name_.clear();
  previous_snapshot_.clear();
}

void AnalysisRun::Loaded(int offset) {
  ForgetSnapshots();
  elapsed_offset_ = offset;
  drawn_ = false;
  start_time_ = clock_.NowSeconds();
  last_period_ = Elapsed() / 200;
}

int AnalysisRun::Elapsed() {
  return static_cast<int>(std::floor(clock_.NowSeconds() - start_time_)) + elapsed_offset_;
}

std::string AnalysisRun::SavePuzzle() {
  return PuzzleWritten(folder_.Write(variant_.PuzzleImage(), variant_.SameNamePolicy()));
}

std::string AnalysisRun::SaveResult() {
  return PuzzleWritten(folder_.WriteNew(variant_.PuzzleImage(), variant_.SameNamePolicy()));
}

std::string AnalysisRun::PuzzleWritten(const std::string& path) {
  current_path_ = path;
  variant_.FileWritten(path);
  display_->FileWritten(path);
  return path;
}

std::string AnalysisRun::BreakSave() {
  search.SyncBoard();
  variant_.BeforeBreakSave();
  display_->BeforeBreakSave();
  FileImage image = variant_.BreakImage(Elapsed());
  const std::string name = image.name;
  std::string path;
  if (!newest_snapshot_.empty() && name == newest_snapshot_name_) {
    // The snapshot this run has just written, taken again in the same
    // second (a stop that falls on a period's turn): it replaces its own file.
    image.name = fs::path(newest_snapshot_).filename().string();
    path = folder_.Write(image);
  } else {
    path = folder_.WriteNew(image);
  }
  newest_snapshot_ = path;
  newest_snapshot_name_ = name;
  variant_.FileWritten(path);
  display_->FileWritten(path);
  // The variant may have drawn over the board and the status line while it
  // wrote: show them again even within the same second.
  drawn_ = false;
  RefreshDisplay();
  return path;
}

void AnalysisRun::SaveResultNoThrow() {
  try {
    SaveResult();
  } catch (const FileError& e) {
    ReportError(e.what());
  }
}

void AnalysisRun::ReportError(const std::string& message) {
  result.errors.push_back(message);
  variant_.ReportError(message);
  display_->Error(message);
}

void AnalysisRun::RefreshDisplay() {
  const int elapsed = Elapsed();
  // Redraw once a second, and whenever nothing was drawn since the run
  // started, a file was loaded or "表示" was pressed. (Redrawing at every
  // call while the clock still reads 0 would flood the window during the
  // first second of a fast search.)
  if (drawn_ && elapsed == last_shown_) return;
  drawn_ = true;
  last_shown_ = elapsed;
  search.SyncBoard();
  display_->DrawStatus(elapsed, search.solution_count);
  display_->DrawCells();
  if (elapsed / 200 != last_period_) {
    last_period_ = elapsed / 200;
    try {
      BreakSave();
      const std::string doomed = previous_snapshot_;
      previous_snapshot_ = newest_snapshot_;
      if (doomed != previous_snapshot_) folder_.Remove(doomed);
    } catch (const FileError& e) {
      ReportError(e.what());
    }
  }
}

void AnalysisRun::Execute() {
  result = RunResult{};
  search.cut_off = false;
  search.stack_overflow = false;
  variant_.RunStarting();
  display_->RunStarting();
  search.max_digit = variant_.MaxDigit();
  analysis_start_ = clock_.NowSeconds();
  bool broken = false;
  bool deduced = false;  // the first deduction alone solved the puzzle

  TrialSearch::Loop loop;
  loop.progress = [this] { RefreshDisplay(); };
  loop.stop_wanted = [this] {
    return !continue_.load() ||
           (time_limit_ >= 0 && clock_.NowSeconds() - analysis_start_ >= time_limit_);
  };
  loop.on_stop = [this] {
    result.stopped = true;
    try {
      BreakSave();
    } catch (const FileError& e) {
      ReportError(e.what());
    }
    RefreshDisplay();
  };

  if (IsSnapshotPath(current_path_)) {
    result.analysed = true;
    search.RunResume(variant_, loop);
  } else {
    variant_.ClearResults();
    display_->ClearResults();
    stack_.Clear();
    if (edited_flag == 1) {
      try {
        SavePuzzle();
      } catch (const FileError& e) {
        // Analysing a puzzle that no file holds would end in a verdict
        // that renames the file loaded before the edit: the run does not
        // start, and the puzzle stays an edited one.
        ReportError(e.what());
        variant_.EditedPuzzleNotSaved();
        display_->EditedPuzzleNotSaved();
        Finish();
        return;
      }
    }
    edited_flag = 0;
    if (!variant_.BeforeAnalysis()) {
      Finish();
      return;
    }
    result.analysed = true;
    colour_mode = 1;
    elapsed_offset_ = 0;
    search.solution_count = 0;
    search.run_state = 2;
    board_.ClearPlanes(roles_.work);
    board_.CopyPlane(roles_.work, roles_.given);
    board_.CopyPlane(roles_.start, roles_.work);
    variant_.FirstDeduction();
    board_.CopyPlane(roles_.solution, roles_.work);
    if (variant_.FirstDeductionStopped()) {
      // Stopped before the search began. A snapshot could only resume a
      // search, and the puzzle's own file (saved above when edited) holds
      // everything there is to start again from: nothing is written.
      result.stopped = true;
      search.run_state = 0;
    } else if (variant_.CountFilled(roles_.work) == variant_.CellTotal()) {
      // A board the deduction completed is only a solution when it keeps
      // every rule: givens that break one leave no solution at all.
      broken = !variant_.CheckBoard(roles_.work);
      deduced = !broken;
    } else {
      search.RunFresh(variant_, loop);
    }
  }
  variant_.AfterSearch();
  result.cut_off = search.cut_off;
  result.board = variant_.BoardRows(roles_.solution);
  last_shown_ = 0;
  drawn_ = false;
  Verdict(broken, deduced);
  EndOfRun();
  result.elapsed = Elapsed();
  Finish();
}

void AnalysisRun::Finish() {
  continue_ = true;
  running_ = false;
  variant_.RunEnded();
}

void AnalysisRun::Verdict(bool broken, bool deduced) {
  const int total = variant_.CellTotal();
  const bool normal_end = search.run_state == 2 && !broken;
  int count = variant_.CountFilled(roles_.work);
  VerdictKind v = VerdictKind::kBad;
  // Only a board the deduction completed counts here: after a search the
  // WorkPlane may hold the last board tried, complete but wrong.
  if (deduced && count == total && normal_end && search.solution_count <= 1) {
    v = VerdictKind::kPerfect;
  } else {
    count = variant_.CountDigits(roles_.solution);
    // A stopped search has not shown that its one solution is the only one.
    if (count == total && normal_end && search.solution_count <= 1) v = VerdictKind::kTrialPerfect;
  }
  verdict_count_ = count;
  std::string renamed;
  if (v != VerdictKind::kBad) {
    try {
      renamed = folder_.RenamePerfect(variant_.RenameSource());
    } catch (const FileError& e) {
      ReportError(e.what());
    }
  }
  result.verdict = v;
  variant_.ShowVerdict(v, renamed);
  display_->ShowVerdict(v, renamed);
}

void AnalysisRun::EndOfRun() {
  if (search.run_state == 0) {
    // Stopped or cut off: the search's own planes go, but the givens as the
    // run started and the merged solutions stay, and the WorkPlane takes the
    // values common to the solutions found (the deduced values when none
    // was). The board then shows the puzzle and what the run found, as
    // after a normal end, and never goes blank. The puzzle itself is not
    // changed and nothing is saved: the search was not finished.
    for (int s = 1; s <= roles_.work; ++s)
      if (s != roles_.start && s != roles_.solution && s != roles_.given) board_.ClearPlane(s);
    board_.CopyPlane(roles_.work, roles_.solution);
    RefreshDisplay();
    return;
  }
  RefreshDisplay();
  const EndOfRunPolicy policy = variant_.EndPolicy();
  if (policy.solutions_to_work_first) board_.CopyPlane(roles_.work, roles_.solution);
  const int total = variant_.CellTotal();
  bool complete = verdict_count_ == total;
  if (verdict_count_ != total || search.solution_count > 1) {
    if (!policy.solutions_to_work_first) board_.CopyPlane(roles_.work, roles_.solution);
    board_.CopyPlane(roles_.given, roles_.work);
    board_.ClearPlanes(roles_.max_flag);
    provisional_flag_ = 1;
    SaveResultNoThrow();
    complete = variant_.CountFilled(roles_.work) == total;
  }
  variant_.EndOfRunSave(complete);
  if (verdict_count_ == total) board_.ClearPlanes(policy.clear_work_when_complete ? roles_.work : roles_.max_flag);
}

}  // namespace fw
