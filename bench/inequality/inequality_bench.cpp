// Whole analyses of fixed puzzles, loading excluded, nothing written.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "inequality/program.h"

namespace {

namespace fs = std::filesystem;

// A 9 x 9 puzzle with boxes (a classic sudoku) and the same without its
// first row of givens.
std::string SudokuFile(bool first_row) {
  // Nine rows of nine characters each, one per grid row; a space is an empty cell.
  const char* rows[] = {"53  7    ", "6  195   ", " 98    6 ", "8   6   3", "4  8 3  1",
                        "7   2   6", " 6    28 ", "   419  5", "    8  79"};
  std::string s = "91   \r\n";
  // Without first_row, row 0 becomes nine spaces, so the same grid loses its first row of givens.
  for (int y = 0; y < 9; ++y) s += std::string(y == 0 && !first_row ? "         " : rows[y]) + "\r\n";
  // Eighteen blank rows follow the nine grid rows.
  for (int y = 0; y < 18; ++y) s += "         \r\n";
  // Each variant gets its own file name, so neither overwrites the other.
  const fs::path p = fs::temp_directory_path() / (first_row ? "bench_sudoku.txt" : "bench_sudoku_open.txt");
  // Binary mode writes the CR LF line ends byte for byte, with no newline translation.
  std::ofstream(p, std::ios::binary) << s;
  return p.string();
}

void Analyse(benchmark::State& state, ineq::Kind kind, const std::string& file) {
  const fs::path root = fs::temp_directory_path() / "inequality_bench";
  for (auto _ : state) {
    // Building and loading a fresh Program each iteration stays outside the timing, so every timed
    // run starts from the loaded puzzle rather than a previous run's results.
    state.PauseTiming();
    ineq::Program p(kind, root);
    p.folder.no_save = true;
    p.Load(file);
    state.ResumeTiming();
    p.run.RunHere();
    // Keeps the solution count observed, so the run is not optimised away.
    benchmark::DoNotOptimize(p.run.search.solution_count);
  }
}

void BM_Sudoku9x9Unique(benchmark::State& s) { Analyse(s, ineq::Kind::kPlain, SudokuFile(true)); }
void BM_Sudoku9x9CutOff(benchmark::State& s) { Analyse(s, ineq::Kind::kPlain, SudokuFile(false)); }
void BM_Generated5x5(benchmark::State& s) { Analyse(s, ineq::Kind::kPlain, FIXTURES_DIR "/plain_05.txt"); }
void BM_Generated6x6(benchmark::State& s) { Analyse(s, ineq::Kind::kPlain, FIXTURES_DIR "/plain_08.txt"); }
void BM_Linked6x6(benchmark::State& s) { Analyse(s, ineq::Kind::kLinked, FIXTURES_DIR "/linked_16.txt"); }

BENCHMARK(BM_Sudoku9x9Unique)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sudoku9x9CutOff)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Generated5x5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Generated6x6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Linked6x6)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
