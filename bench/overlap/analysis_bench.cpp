// The analysis of fixed puzzles, from the first deduction to the verdict,
// with nothing written. The target: the unique "5重Ｘ" puzzle in under
// 250 ms (median).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "overlap/program.h"

namespace {

void Analyse(benchmark::State& state, const std::string& file) {
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "overlap_bench_root";
  overlap::Program p(root, std::make_unique<fw::FakeClock>());
  p.folder.no_save = true;
  p.Load(std::string(PUZZLES_DIR) + "/" + file);
  for (auto _ : state) {
    p.run.RunHere();
    benchmark::DoNotOptimize(p.run.search.solution_count);
  }
  if (p.run.result.verdict != fw::VerdictKind::kTrialPerfect) state.SkipWithError("not solved");
}

// 5 grids, 94 givens, one solution found by the trial search.
void BM_FiveGridX(benchmark::State& state) { Analyse(state, "x5_unique.txt"); }
// A free layout of five grids (two sharing six blocks), one solution.
void BM_FreeLayout(benchmark::State& state) { Analyse(state, "free_unique.txt"); }

BENCHMARK(BM_FiveGridX)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FreeLayout)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
