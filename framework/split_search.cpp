// "analyse --split": the search of one puzzle cut into snapshots that
// together cover it, each to be analysed on its own and merged.
#include <algorithm>
#include <iostream>
#include <memory>

#include "framework/candidate_search.h"
#include "framework/command_line.h"
#include "framework/command_line_parts.h"
#include "framework/files.h"

namespace fw {

namespace {

// The state of a run at the moment its search begins: every plane, after the
// first deduction, and the search's rules. Taken on the run's thread at the
// first progress of the search, which then stops.
class SearchStartCapture : public RunDisplay {
 public:
  explicit SearchStartCapture(AnalysisRun& run) : run_(run) {}
  void DrawCells() override {
    if (captured || run_.Stack().top < 2 || !run_.search.rules) return;
    captured = true;
    const CellBoard& board = run_.Board();
    planes.assign(board.Plane(0), board.Plane(0) + static_cast<size_t>(board.Slots()) * board.ExtentX() *
                                                         board.ExtentY());
    rules = run_.search.rules;
    run_.Stop();
  }
  bool captured = false;
  std::vector<int16_t> planes;
  SearchRules* rules = nullptr;

 private:
  AnalysisRun& run_;
};

// One part of a split search: cells fixed as if given, and, for a part that
// takes the last digits of a cell, that cell on the guess stack with the
// first of them (the digits below it are done, the others follow).
struct SplitPart {
  std::vector<std::pair<int, int>> fixed;  // (cell, digit) in the candidate search
  int cell = -1, digit = 0;
};

// The top of the search tree, level by level: every open subtree is split
// by the cell the search would choose next (the fewest candidates) until
// there are at least k subtrees or nothing is left to split. Subtrees that
// the propagation shows empty are left out: they hold no solution. When the
// last level gives more than k, each parent takes the last of its children
// back into one part (a cell on the stack) until there are exactly k.
std::vector<SplitPart> SplitSearch(CandidateSearch& cs, size_t k) {
  struct Group {
    SplitPart parent;
    int cell = -1;                // -1: a subtree that is not split
    std::vector<int> digits;      // its children, in the search's order
  };
  const int start = cs.Mark();
  auto apply = [&](const SplitPart& p) {
    for (const auto& [c, d] : p.fixed)
      if (!cs.Restrict(c, static_cast<Mask>(1u << d)) || !cs.Propagate()) return false;
    return true;
  };
  std::vector<SplitPart> level = {SplitPart{}};
  // A deeper level may hold fewer subtrees than one above it (the
  // propagation empties many): every level covers the search, so the
  // largest one is kept should none reach k.
  std::vector<SplitPart> largest = level;
  std::vector<Group> groups;
  for (;;) {
    if (level.size() > largest.size()) largest = level;
    if (level.size() >= k) break;
    std::vector<Group> next;
    bool split = false;
    for (const SplitPart& p : level) {
      Group g;
      g.parent = p;
      if (apply(p) && !cs.AllAssigned()) {
        g.cell = cs.ChooseCell();
        const int mark = cs.Mark();
        for (unsigned m = cs.Candidates(g.cell); m; m &= m - 1) {
          const int d = LowestDigit(m);
          if (cs.Restrict(g.cell, static_cast<Mask>(1u << d)) && cs.Propagate()) g.digits.push_back(d);
          cs.Undo(mark);
        }
        split = true;
        if (!g.digits.empty()) next.push_back(std::move(g));
      } else {
        next.push_back(std::move(g));
      }
      cs.Undo(start);
    }
    if (!split) break;
    size_t count = 0;
    for (const Group& g : next) count += g.cell < 0 ? 1 : g.digits.size();
    if (count == 0) break;  // no solution anywhere: the whole search is one part
    groups = std::move(next);
    level.clear();
    for (const Group& g : groups) {
      if (g.cell < 0) {
        level.push_back(g.parent);
        continue;
      }
      for (int d : g.digits) {
        SplitPart child = g.parent;
        child.fixed.emplace_back(g.cell, d);
        level.push_back(std::move(child));
      }
    }
  }
  if (level.size() < k) return largest;
  if (level.size() == k) return level;
  size_t excess = level.size() - k;
  std::vector<SplitPart> parts;
  for (const Group& g : groups) {
    if (g.cell < 0) {
      parts.push_back(g.parent);
      continue;
    }
    const size_t tail = std::min(excess, g.digits.size() - 1);
    excess -= tail;
    const size_t alone = g.digits.size() - tail - 1;
    for (size_t i = 0; i < alone; ++i) {
      SplitPart child = g.parent;
      child.fixed.emplace_back(g.cell, g.digits[i]);
      parts.push_back(std::move(child));
    }
    SplitPart rest = g.parent;
    if (tail == 0) {
      rest.fixed.emplace_back(g.cell, g.digits.back());
    } else {
      rest.cell = g.cell;
      rest.digit = g.digits[alone];
    }
    parts.push_back(std::move(rest));
  }
  return parts;
}

// analyse --split K FILE: writes the parts as snapshots and prints their
// paths, one per line.
}  // namespace

int SplitMain(const ProgramInfo& info, const AnalyseOptions& o, size_t k, const std::string& file) {
  auto fail = [&](const std::string& problem) {
    std::cerr << info.name << ": " << file << ": " << problem << "\n";
    return 1;
  };
  if (IsSnapshotPath(file)) return fail("--split takes a puzzle; a snapshot is the rest of a search already begun");
  std::unique_ptr<Program> program = info.make(o.root);
  AnalysisRun& run = program->Run();
  if (o.limit >= 0) program->SetLimit(static_cast<int>(o.limit));
  if (!o.order.empty()) program->SetOrder(o.order);
  try {
    program->Load(file);
  } catch (const FileError& e) {
    std::cerr << info.name << ": " << e.what() << "\n";
    return 1;
  }
  // A run up to the start of its search, writing nothing: the first
  // deduction as the analysis makes it.
  run.Folder().no_save = true;
  run.search.classic = false;
  SearchStartCapture capture(run);
  run.SetDisplay(&capture);
  run.RunHere();
  run.SetDisplay(nullptr);
  if (!run.result.refusal.empty()) return fail(run.result.refusal);
  if (!capture.captured) {
    // The first deduction, or the propagation before the first guess,
    // decided the puzzle: there is no search to split, and the one part is
    // the puzzle itself. A copy of it goes into the work folder, so that
    // parts can be removed after their analysis without losing the puzzle.
    std::unique_ptr<Program> copy = info.make(o.root);
    try {
      copy->Load(file);
      copy->Run().SetProvisionalFlag(0);
      std::cout << copy->Run().SaveResult() << "\n";
    } catch (const FileError& e) {
      std::cerr << info.name << ": " << e.what() << "\n";
      return 3;
    }
    return 0;
  }
  CellBoard& board = run.Board();
  const PlaneRoles roles = run.Roles();
  CandidateSearch cs;
  cs.Reset(run.search.max_digit, board.ExtentX(), board.ExtentY());
  if (!capture.rules->BuildCandidates(cs)) return fail("this program's search cannot be split");
  cs.Finish();
  auto restore = [&] { std::copy(capture.planes.begin(), capture.planes.end(), board.Plane(0)); };
  restore();
  std::vector<SplitPart> parts;
  const bool started = cs.Start(board, roles.base);
  if (started)
    parts = SplitSearch(cs, k);
  else
    parts = {SplitPart{}};
  // Every part starts with a guess on its stack, as a stopped search's
  // snapshot does: both searches then take the stack alike (the digits
  // below it are done, the search goes on to the end of the part). A part
  // that is not a tail of a cell's digits takes the cell the search would
  // choose (a cell of its own when the part is one whole board) with its
  // lowest candidate: no digit of the part is left out.
  if (started) {
    const int start = cs.Mark();
    for (SplitPart& part : parts) {
      if (part.cell >= 0) continue;
      bool live = true;
      for (const auto& [c, d] : part.fixed)
        live = live && cs.Restrict(c, static_cast<Mask>(1u << d)) && cs.Propagate();
      if (live && !cs.AllAssigned()) {
        part.cell = cs.ChooseCell();
      } else if (live) {
        for (int c = 0; c < cs.Cells() && part.cell < 0; ++c) {
          bool fixed = board(cs.X(c), cs.Y(c), roles.base) != 0;
          for (const auto& f : part.fixed) fixed = fixed || f.first == c;
          if (!fixed) part.cell = c;
        }
      }
      if (part.cell >= 0) part.digit = LowestDigit(cs.Candidates(part.cell));
      cs.Undo(start);
    }
  }
  run.Folder().no_save = false;
  for (const SplitPart& part : parts) {
    restore();
    for (const auto& [c, d] : part.fixed)
      for (int plane : {roles.base, roles.checkpoint, roles.work})
        board(cs.X(c), cs.Y(c), plane) = static_cast<int16_t>(d);
    run.Stack().Clear();
    if (part.cell >= 0) {
      // The guess on the stack stands on the board, as in a snapshot of a
      // stopped search: the step-by-step search resumes below it.
      run.Stack().Push(cs.X(part.cell), cs.Y(part.cell), part.digit);
      for (int plane : {roles.checkpoint, roles.work})
        board(cs.X(part.cell), cs.Y(part.cell), plane) = static_cast<int16_t>(part.digit);
    }
    run.search.solution_count = 0;
    run.search.run_state = 2;
    // A new snapshot of its own for every part, its clock at 0.
    run.Loaded(0);
    try {
      std::cout << run.BreakSave() << "\n";
    } catch (const FileError& e) {
      std::cerr << info.name << ": " << e.what() << "\n";
      return 3;
    }
  }
  std::cout.flush();
  if (parts.size() < k)
    std::cerr << info.name << ": " << file << ": the search has " << parts.size()
              << (parts.size() == 1 ? " part" : " parts") << " to give, not " << k << "\n";
  return 0;
}

}  // namespace fw
