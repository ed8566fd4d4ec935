// Stop and resume hammered: a search with many solutions stopped after its
// 1st, 2nd, 3rd, ... trial, each time resumed from the snapshot the stop
// just wrote, ends with the same count, merged board and verdict as one
// uninterrupted run; in both searches, for an inequality and an overlap
// program.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "framework/analysis_run.h"
#include "framework/command_line.h"
#include "framework/files.h"
#include "inequality/program.h"
#include "overlap/program.h"
#include "tests/reliability/puzzles.h"
#include "tests/test_folders.h"

namespace {

namespace fs = std::filesystem;

// A clock that stands still and counts how often the run reads it. After
// the run starts, the run reads it once for its own start and then once per
// new cell of the search (its progress): at the chosen read it asks the
// run to stop, as "中断" would.
class StoppingClock : public fw::Clock, public fw::RunDisplay {
 public:
  double NowSeconds() override {
    if (armed_ && ++reads_ == stop_at_) run->Stop();
    return 1000.0;
  }
  std::tm LocalTime() override { return {}; }
  // The run's start, on its own thread: counting begins.
  void RunStarting() override {
    reads_ = 0;
    armed_ = stop_at_ > 0;
  }
  // Stops the next run after `cells` cells of its search (0: never).
  void StopAfter(int cells) { stop_at_ = cells > 0 ? cells + 1 : 0; }

  fw::AnalysisRun* run = nullptr;

 private:
  int reads_ = 0, stop_at_ = 0;
  bool armed_ = false;
};

// Lends a clock to a program that wants to own one.
class LentClock : public fw::Clock {
 public:
  explicit LentClock(fw::Clock& c) : c_(c) {}
  double NowSeconds() override { return c_.NowSeconds(); }
  std::tm LocalTime() override { return c_.LocalTime(); }

 private:
  fw::Clock& c_;
};

struct Subject {
  const char* name;
  std::function<std::unique_ptr<fw::Program>(const fs::path& root, fw::Clock& clock)> make;
  // Writes the puzzle with `program` and returns its path.
  std::function<std::string(fw::Program& program)> puzzle;
  // The step-by-step search as well: it takes minutes on the inequality
  // puzzle, where the candidate search takes a blink.
  bool classic_too;
};

// The solution limit where a program has one.
constexpr int kLimit = 1000;

struct Outcome {
  int solutions = 0;
  bool cut_off = false;
  fw::VerdictKind verdict = fw::VerdictKind::kNone;
  std::vector<std::string> board;
  int64_t trials = 0;
};

Outcome Of(fw::AnalysisRun& run) {
  return {run.search.solution_count, run.result.cut_off, run.result.verdict, run.result.board, run.search.trials};
}

std::string InequalityPuzzle(fw::Program& program) {
  return reliability::InequalityPuzzle(static_cast<ineq::Program&>(program));
}
std::string OverlapPuzzle(fw::Program& program) {
  return reliability::OverlapPuzzle(static_cast<overlap::Program&>(program));
}

const Subject kSubjects[] = {
    {"inequality_solver",
     [](const fs::path& root, fw::Clock& clock) -> std::unique_ptr<fw::Program> {
       return std::make_unique<ineq::Program>(ineq::Kind::kPlain, root, &clock);
     },
     InequalityPuzzle, false},
    {"overlap_solver",
     [](const fs::path& root, fw::Clock& clock) -> std::unique_ptr<fw::Program> {
       return std::make_unique<overlap::Program>(root, std::make_unique<LentClock>(clock));
     },
     OverlapPuzzle, true},
};

struct Root {
  Root() : path(test_folders::Fresh("rel_resume")) {}
  ~Root() { fs::remove_all(path); }
  fs::path path;
};

TEST(StopResume, TwoHundredStopsEndAsOneRun) {
  for (const Subject& subject : kSubjects) {
    for (bool classic : {false, true}) {
      if (classic && !subject.classic_too) continue;
      SCOPED_TRACE(std::string(subject.name) + (classic ? " classic" : " candidates"));
      Root root;
      StoppingClock clock;
      std::string file;
      {
        auto maker = subject.make(root.path / "puzzle", clock);
        file = subject.puzzle(*maker);
      }
      auto whole = subject.make(root.path / "whole", clock);
      whole->Run().Folder().no_save = true;
      whole->Load(file);
      whole->SetLimit(kLimit);
      whole->Run().search.classic = classic;
      whole->Run().RunHere();
      const Outcome once = Of(whole->Run());
      ASSERT_FALSE(whole->Run().result.stopped);
      ASSERT_GT(once.solutions, 1) << "many solutions to stop among";
      ASSERT_GT(once.trials, 200) << "a search long enough for 200 stops";

      for (int stop = 1; stop <= 200; ++stop) {
        auto part = subject.make(root.path / "parts", clock);
        fw::AnalysisRun& run = part->Run();
        clock.run = &run;
        run.SetDisplay(&clock);
        part->Load(file);
        part->SetLimit(kLimit);
        run.search.classic = classic;
        clock.StopAfter(1);
        run.RunHere();
        ASSERT_TRUE(run.result.stopped) << "stop " << stop;
        ASSERT_TRUE(run.result.errors.empty()) << run.result.errors[0];
        ASSERT_EQ(run.Folder().written.size(), 1u) << "stop " << stop;
        file = run.Folder().written.back();
        ASSERT_TRUE(fw::IsSnapshotPath(file)) << file;
        run.SetDisplay(nullptr);
      }
      auto last = subject.make(root.path / "parts", clock);
      last->Load(file);
      last->SetLimit(kLimit);
      last->Run().search.classic = classic;
      clock.StopAfter(0);
      last->Run().RunHere();
      ASSERT_FALSE(last->Run().result.stopped);
      const Outcome resumed = Of(last->Run());
      EXPECT_EQ(resumed.solutions, once.solutions);
      EXPECT_EQ(resumed.cut_off, once.cut_off);
      EXPECT_EQ(resumed.board, once.board);
      EXPECT_EQ(resumed.verdict, once.verdict);
    }
  }
}

}  // namespace
