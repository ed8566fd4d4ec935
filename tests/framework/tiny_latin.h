/*
 * Defines a small Latin-square variant of fw::RunVariant, a program that wires it to a fake clock
 * and a work folder, and helpers that split program output. The variant works on the work plane of
 * a 16-plane board. TrialStep writes the stack's top guess and fills singles from row and column
 * flags, then reports a conflict, returns for another PushNext or counts a solution. CheckBoard
 * judges full boards on its own. The flags skip_duplicate_test, stray_digit and candidates switch
 * parts of that logic off or on, and counters and recorded texts keep what the framework reported.
 */
#pragma once
// A tiny variant for the framework's tests: n x n Latin squares (n <= 9) with
// the plane layout of the inequality programs, a plain snapshot format and
// hooks that let a test move a fake clock while the search runs.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/analysis_run.h"
#include "framework/command_line.h"
#include "framework/snapshot_io.h"
#include "framework/text_io.h"

namespace testing_variant {

// The seven roles take planes 9 to 15, all within the 16 planes the variant's board is built with.
inline constexpr fw::PlaneRoles kRoles{9, 10, 11, 12, 13, 14, 15};

class TinyLatin : public fw::RunVariant {
 public:
  // 11 x 11 fits the 1-based coordinates of any n up to 9; copies cover the n x n grid, while
  // clears cover the 9 x 9 area of the largest n.
  explicit TinyLatin(int n) : n(n), board(11, 11, 16), stack(101, fw::CodeFormat::kWide) {
    board.SetCopyArea(n, n);
    board.SetClearArea(9, 9);
  }

  int n;
  fw::CellBoard board;
  fw::GuessStack stack;
  std::function<void()> on_trial_step;  // called at the start of every TrialStep
  bool skip_duplicate_test = false;     // makes the variant's own tests incomplete
  // A digit that no board cell holds and no guess can clear (as a digit
  // outside every grid): no board ever counts as complete.
  bool stray_digit = false;
  int trial_steps = 0;
  int run_solutions = 0;  // results of a bare search
  bool run_cut_off = false;

  int V(int x, int y) const { return board(x, y, kRoles.work); }

  // Checks each filled cell against the rest of its row and column; empty cells never clash, so a
  // partial board can pass.
  bool HasDuplicate() const {
    for (int y = 1; y <= n; ++y)
      for (int x = 1; x <= n; ++x) {
        const int v = V(x, y);
        if (v == 0) continue;
        for (int k = 1; k <= n; ++k)
          if ((k != x && V(k, y) == v) || (k != y && V(x, k) == v)) return true;
      }
    return false;
  }

  int MaxDigit() const override { return n; }
  // Repeats until FillSingles fills nothing, rebuilding the flags from the work plane before each
  // pass.
  void FirstDeduction() override {
    bool changed = true;
    while (changed) {
      board.ClearPlanes(n);
      board.MarkRowColumnFlags(kRoles.work, n);
      changed = board.FillSingles(kRoles.work, n, nullptr);
    }
  }
  void TrialStep(fw::TrialSearch& s) override {
    ++trial_steps;
    if (on_trial_step) on_trial_step();
    // Cleared on entry, because the loop below ends as soon as it is set.
    s.rejected = false;
    // Entries from 2 up are guesses; once the stack is down to its base, the loop ends.
    while (s.Stack().top >= 2 && !s.rejected) {
      const fw::Guess g = s.Stack().Top();
      board(g.x, g.y, kRoles.work) = static_cast<int16_t>(g.d);
      board.ClearPlanes(n);
      board.MarkRowColumnFlags(kRoles.work, n);
      int filled = 0;
      // Only a value of n * n in `filled` is taken as a full board below.
      if (board.FillSingles(kRoles.work, n, &filled)) s.changed = 2;
      if (!skip_duplicate_test && HasDuplicate()) {
        // After Conflict the loop goes round again and writes whatever entry is then on top,
        // unless rejected was set.
        s.Conflict();
        continue;
      }
      s.run_state = 2;
      // A partial board returns so the search can push another cell; with stray_digit every board
      // returns here, full or not.
      if (filled != n * n || stray_digit) return;
      s.SolutionFound();
      // A run_state of 0 after SolutionFound ends the step; otherwise the loop goes on with the
      // stack as SolutionFound left it.
      if (s.run_state == 0) return;
    }
  }
  // Pushes the first empty cell in row-major order, and nothing when every cell is filled.
  void PushNext(fw::TrialSearch& s) override {
    for (int y = 1; y <= n; ++y)
      for (int x = 1; x <= n; ++x)
        if (V(x, y) == 0) {
          s.PushCell(x, y);
          return;
        }
  }
  // With candidates on, the run takes the candidate-driven search: rows and
  // columns as units, nothing else.
  bool candidates = false;
  // Returning false keeps the step-by-step search; true hands the search the cells plus n row
  // units and n column units.
  bool BuildCandidates(fw::CandidateSearch& c) override {
    if (!candidates) return false;
    for (int y = 1; y <= n; ++y)
      for (int x = 1; x <= n; ++x) c.AddCell(x, y);
    for (int k = 1; k <= n; ++k) {
      std::vector<int> row, column;
      for (int i = 1; i <= n; ++i) {
        row.push_back(c.CellAt(i, k));
        column.push_back(c.CellAt(k, i));
      }
      c.AddUnit(row);
      c.AddUnit(column);
    }
    return true;
  }
  // Each cell must hold 1 to n, match its given if it has one, and not repeat in its row or
  // column. It does not call HasDuplicate, so it still catches repeats when skip_duplicate_test is
  // on.
  bool CheckBoard(int plane) const override {
    for (int y = 1; y <= n; ++y)
      for (int x = 1; x <= n; ++x) {
        const int v = board(x, y, plane);
        if (v < 1 || v > n) return false;
        const int given = board(x, y, kRoles.given);
        if (given != 0 && given != v) return false;
        for (int k = 1; k <= n; ++k)
          if ((k != x && board(k, y, plane) == v) || (k != y && board(x, k, plane) == v)) return false;
      }
    return true;
  }
  int CellTotal() const override { return n * n; }
  // With stray_digit one cell fewer counts as filled.
  int CountFilled(int plane) const override { return board.CountNonZero(plane) - (stray_digit ? 1 : 0); }
  int CountDigits(int plane) const override { return board.CountInRange(plane, 1, n); }

  // For example, n = 3 with first-row givens 1, 0, 0 gives tiny3_100.
  std::string Name() const {
    std::string s = "tiny" + std::to_string(n) + "_";
    for (int x = 1; x <= n; ++x) s += static_cast<char>('0' + board(x, 1, kRoles.given));
    return s;
  }
  // The size digit on its own line, then n lines of given digits; the name takes the provisional
  // mark when the run reports the flag.
  fw::FileImage PuzzleImage() override {
    fw::FixedWriter w;
    w.Put(static_cast<char>('0' + n));
    w.LineEnd();
    for (int y = 1; y <= n; ++y) {
      for (int x = 1; x <= n; ++x) w.Put(static_cast<char>('0' + board(x, y, kRoles.given)));
      w.LineEnd();
    }
    return {Name() + (run->ProvisionalFlag() ? "仮" : "") + ".txt", w.Bytes()};
  }
  // Writes all 15 planes of the n x n grid as width-3 numbers, then the stack, the solution count
  // and the elapsed time; Load reads them back in this order.
  fw::FileImage BreakImage(int elapsed) override {
    fw::FixedWriter w;
    w.Put(static_cast<char>('0' + n));
    w.LineEnd();
    for (int s = 1; s <= 15; ++s)
      for (int y = 1; y <= n; ++y) {
        for (int x = 1; x <= n; ++x) w.Right(board(x, y, s), 3);
        w.LineEnd();
      }
    fw::PutStack(w, stack);
    fw::PutCounter(w, run->search.solution_count);
    fw::PutCounter(w, elapsed);
    return {"Break-" + std::to_string(elapsed) + "-" + Name() + ".txt", w.Bytes()};
  }
  // Planes, stack and count are cleared first, so nothing from an earlier board mixes with the
  // file.
  void Load(const std::string& path) {
    fw::FixedReader r(fw::ReadWholeFile(path), path);
    board.ClearPlanes(15);
    stack.Clear();
    run->search.solution_count = 0;
    // The first byte is the size digit, and the copy area is set to it at once.
    n = r.Byte() - '0';
    board.SetCopyArea(n, n);
    r.LineEnd();
    run->SetCurrentPath(path);
    // A puzzle file holds only the givens; a snapshot also holds all planes and the search state.
    if (!fw::IsSnapshotPath(path)) {
      for (int y = 1; y <= n; ++y) {
        for (int x = 1; x <= n; ++x) board(x, y, kRoles.given) = static_cast<int16_t>(r.Byte() - '0');
        r.LineEnd();
      }
      run->Loaded(0);
      return;
    }
    for (int s = 1; s <= 15; ++s)
      for (int y = 1; y <= n; ++y) {
        for (int x = 1; x <= n; ++x) board(x, y, s) = static_cast<int16_t>(r.Number(3));
        r.LineEnd();
      }
    // Any code is accepted here. The height read becomes top, and entries 1 to top, base included,
    // go straight into the stack.
    const std::vector<int32_t> entries = fw::ReadStack(r, stack.Capacity(), [](int32_t) { return true; });
    stack.top = static_cast<int>(entries.size()) - 1;
    for (int k = 1; k <= stack.top; ++k) stack[k] = entries[k];
    run->search.solution_count = static_cast<int>(fw::ReadCount(r, "解の数"));
    const int elapsed = static_cast<int>(fw::ReadCount(r, "経過時間"));
    run->search.run_state = 2;
    run->Loaded(elapsed);
  }
  std::vector<std::string> BoardRows(int plane) const override {
    std::vector<std::string> rows;
    for (int y = 1; y <= n; ++y) {
      std::string row;
      for (int x = 1; x <= n; ++x) {
        const int v = board(x, y, plane);
        // Digits 1 to 9 print as themselves; 0 and any other value print as a space.
        row += v >= 1 && v <= 9 ? static_cast<char>('0' + v) : ' ';
      }
      rows.push_back(row);
    }
    return rows;
  }
  void ShowVerdict(fw::VerdictKind v, const std::string& renamed) override {
    shown_verdict = fw::VerdictText(v);
    shown_rename = renamed;
  }
  // Uses base 100, the same figure a test compares with the stack's own after a cut-off.
  void OnCutOff() override { cut_off_figure = stack.Figure(100); }
  void OnSolutionCounted(int) override { solutions_seen.push_back(BoardRows(kRoles.work)); }
  std::vector<std::vector<std::string>> solutions_seen;  // every board counted, in order
  void ReportError(const std::string& message) override { errors.push_back(message); }
  void EditedPuzzleNotSaved() override { ++not_saved; }
  void RunEnded() override {
    ++runs_ended;
    // Counts the ends reported while Running still returns true.
    ended_while_running += run->Running();
  }
  int runs_ended = 0, ended_while_running = 0;
  std::string shown_verdict, shown_rename;
  std::vector<std::string> errors;
  int not_saved = 0;
  int64_t cut_off_figure = -1;
};

// A whole program around the tiny variant: what a program's main builds.
class TinyProgram : public fw::Program {
 public:
  // variant, folder and clock are declared before run, so they are constructed before run's
  // initializer hands them on.
  TinyProgram(const std::filesystem::path& root, int n = 3)
      : variant(n), folder(root, "tiny"), run(variant, variant.board, kRoles, variant.stack, folder, clock) {}
  fw::AnalysisRun& Run() override { return run; }
  void Load(const std::string& path) override { variant.Load(path); }

  TinyLatin variant;
  fw::WorkFolder folder;
  fw::FakeClock clock;
  fw::AnalysisRun run;
};

// The command line's view of the tiny program.
inline fw::ProgramInfo TinyInfo() {
  fw::ProgramInfo info;
  info.name = "tiny_solver";
  info.caption = "tiny";
  // Each call makes a program with a 3 x 3 variant, rooted where the command line says.
  info.make = [](const std::filesystem::path& root) { return std::make_unique<TinyProgram>(root); };
  return info;
}

// The lines of a program's output, without their line ends.
inline std::vector<std::string> Lines(const std::string& out) {
  std::vector<std::string> lines;
  for (size_t b = 0, e; (e = out.find('\n', b)) != std::string::npos; b = e + 1) lines.push_back(out.substr(b, e - b));
  return lines;
}

// The strings of the JSON list `key` in `line` (as `analyse --json` writes it).
inline std::vector<std::string> JsonStrings(const std::string& line, const std::string& key) {
  std::vector<std::string> out;
  const size_t at = line.find("\"" + key + "\":[");
  if (at == std::string::npos) return out;
  const size_t end = line.find(']', at);
  for (size_t b = line.find('"', at + key.size() + 3); b < end; b = line.find('"', b + 1)) {
    const size_t e = line.find('"', b + 1);
    out.push_back(line.substr(b + 1, e - b - 1));
    // b moves to the closing quote, so the next find lands on the following string's opening
    // quote.
    b = e;
  }
  return out;
}

}  // namespace testing_variant
