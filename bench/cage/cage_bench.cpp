// The whole analysis of fixed killer puzzles (generated, each with one
// solution), in every fill order: load once, then analyse as the window's
// analyse button does, writing nothing.
//
//   cage_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "cage/cage_program.h"

namespace {

const char* const kPuzzles[] = {
    "killer_a03.txt",   // "advanced"
    "killer_u05.txt",   // "unreasonable"
    "killer_hard.txt",  // one of the slowest of 30 "unreasonable" ones
};

void Analyse(benchmark::State& state) {
  const std::string name = kPuzzles[state.range(0)];
  const cage::FillOrderInfo& order = cage::InfoAt(static_cast<int>(state.range(1)));
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "cage_bench_root";
  cage::CageProgram program(root);
  program.folder.no_save = true;
  program.SetOrder(std::string(1, order.code));
  program.Load(std::string(FIXTURES_DIR) + "/" + name);
  for (auto _ : state) {
    program.run.RunHere();
    if (program.run.search.solution_count > 1 || program.run.result.verdict == fw::VerdictKind::kBad)
      state.SkipWithError("not the one solution");
  }
  state.SetLabel(name + " " + order.caption);
}

void Arguments(benchmark::internal::Benchmark* b) {
  for (int p = 0; p < static_cast<int>(std::size(kPuzzles)); ++p)
    for (int o = 0; o < cage::kFillOrders; ++o) b->Args({p, o});
}

BENCHMARK(Analyse)->Apply(Arguments)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
