/*
 * Parses the program's command line and runs its windowless modes. HandleCommandLine hands
 * "analyse" to AnalyseMain and "merge" to MergeMain; any other arguments go through
 * ParseWindowArguments, which yields the window's root and scale or an exit for help, version or a
 * usage error. AnalyseMain validates its options, then either hands a single puzzle to SplitMain
 * or passes all files to AnalyseFiles. AnalyseFiles builds one Program per file through
 * ProgramInfo::make and runs it on the calling thread or on worker threads. Each file's output is
 * buffered, printed in file order above the shared ProgressLine, and the worst status becomes the
 * exit code.
 */
#include "framework/command_line.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <sstream>
#include <thread>

#include "framework/command_line_parts.h"

namespace fw {

namespace {

// The items in their first order, each once (a file written twice is one file).
std::vector<std::string> Distinct(const std::vector<std::string>& items) {
  // Linear search keeps the first occurrence of each item, so {"a","b","a"} becomes {"a","b"}.
  std::vector<std::string> out;
  for (const std::string& s : items)
    if (std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
  return out;
}

}  // namespace

// The --limit and --order lines appear only for programs whose ProgramInfo says they have a limit
// or a fill order; everything else is the same for every program.
std::string Usage(const ProgramInfo& info) {
  std::ostringstream u;
  u << "Usage:\n"
    << "  " << info.name << " [--root DIR] [--scale F]  open the window\n"
    << "  " << info.name << " analyse [options] FILE...  analyse puzzle or snapshot files\n"
    << "  " << info.name << " merge [--json] [--limit N] [FILE...]  the one result of the parts\n"
    << "                    of a split search (see " << info.name << " merge --help)\n"
    << "  " << info.name << " render FILE -o OUT.png|OUT.svg [--solution] [--scale F]\n"
    << "                    the board as the window draws it (see " << info.name << " render --help)\n"
    << "  " << info.name << " --help | --version\n\n"
    << "analyse loads each FILE as the load button does (a file whose name starts with\n"
    << "\"Break-\", or \"Perfect-Break-\", is a snapshot and resumes its search) and\n"
    << "analyses it as the analyse button does, writing the same files.\n\n"
    << "Window options:\n"
    << "  --scale F         the window's scale factor, " << kMinScale << " to " << kMaxScale
    << " (for example 1.25, 1.5, 2),\n"
    << "                    in place of the desktop's\n\n"
    << "Options:\n"
    << "  --root DIR        root folder of the work folders (default $" << kRootVariable << ",\n"
    << "                    else ~/解析); the window's too\n";
  if (info.has_limit) u << "  --limit N         solution limit, 0..9999 (default 100)\n";
  if (info.has_order) u << "  --order CODE      fill order by its file code (default: the file's own)\n";
  u << "  --time-limit S    stop as the stop button does after S whole seconds of\n"
    << "                    analysis (0: after the first trial step); a snapshot is written\n"
    << "  --search KIND     fast (default): candidates with propagation, the cell with\n"
    << "                    the fewest candidates first (where neighbours are related\n"
    << "                    throughout, per open related neighbour); classic: the step-by-step\n"
    << "                    search, first empty cell and every digit in turn\n"
    << "  -j, --jobs N      analyse N files at once, each on its own thread (default 1,\n"
    << "                    at most " << kMaxJobs << "); the output keeps the order of the files\n"
    << "  -q, --quiet       no progress line (shown on standard error when it is a\n"
    << "                    terminal, never with --json: file, elapsed time, solutions\n"
    << "                    and guesses so far, depth of the guess stack)\n"
    << "  --split K         no analysis: writes the search of the one puzzle FILE as K\n"
    << "                    snapshots into the work folder (1 to " << kMaxSplit << "), printed one per line,\n"
    << "                    that together cover it exactly once (each its own subtree of\n"
    << "                    the first guesses, as extra givens); analyse them anywhere and\n"
    << "                    \"merge\" their JSON lines. Fewer when the search has fewer subtrees;\n"
    << "                    a copy of the puzzle when no guess is needed\n"
    << "  --no-save         write, rename and delete nothing\n"
    << "  --json            one JSON object per file and line, with the keys file, verdict,\n"
    << "                    solutions, cut_off, stopped, elapsed_seconds, analysis_ms,\n"
    << "                    guesses (trial steps taken), limit (the solution limit it ran\n"
    << "                    with), board, written, renamed_to, errors\n\n"
    << "Text output per file: \"FILE: VERDICT solutions=N [cut-off] [stopped] elapsed=Ss\",\n"
    << "then the board of merged solutions, one line per row (a space where the\n"
    << "solutions differ or nothing was found).\n"
    << "A file the analysis could not write or rename (a snapshot, a \"仮\" file, the\n"
    << "\"Perfect-\" rename) is reported on standard error with its name, and under\n"
    << "\"errors\" in the JSON line; the analysis of the other files goes on.\n"
    << "Exit status: 0 all files analysed and every file written, 1 a file could not be\n"
    << "read or was refused for analysis (the reason goes to stderr; this wins over 3),\n"
    << "2 usage error, 3 a file could not be written or renamed.\n\n"
    << "Environment:\n"
    << "  " << kRootVariable << "  the root folder when --root is not given\n";
  return u.str();
}

// Accepts only plain digits, with no sign or spaces. The 9-character cap keeps the value below
// 10^9, so std::stol cannot overflow. For example, "007" gives 7, while "" and "-1" are rejected;
// on failure *out is left untouched.
bool ParseWhole(const std::string& s, long lo, long hi, long* out) {
  if (s.empty() || s.size() > 9) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  const long v = std::stol(s);
  if (v < lo || v > hi) return false;
  *out = v;
  return true;
}

// Prints the problem, then the whole usage text, to standard error; 2 is the usage-error exit
// status.
int UsageError(const ProgramInfo& info, const std::string& problem) {
  std::cerr << info.name << ": " << problem << "\n" << Usage(info);
  return 2;
}

namespace {

enum class WindowAction { kOpen, kHelp, kVersion, kError };

// The arguments of the window's command line (no "analyse"). On kError,
// *problem says what is wrong.
WindowAction ParseWindowArguments(const std::vector<std::string>& args, WindowOptions* options,
                                  std::string* problem) {
  options->root = DefaultRoot();
  // 0 tells the window to use the desktop's scale.
  options->scale = 0;
  for (size_t i = 0; i < args.size(); ++i) {
    // Help and version win as soon as they are met, so arguments after them are never checked.
    if (args[i] == "--help" || args[i] == "-h") return WindowAction::kHelp;
    if (args[i] == "--version") return WindowAction::kVersion;
    if (args[i] == "--root") {
      if (i + 1 >= args.size()) {
        *problem = "--root needs a folder";
        return WindowAction::kError;
      }
      options->root = args[++i];
      continue;
    }
    if (args[i] == "--scale") {
      // The value is consumed only when one exists; a missing or unparsable value gives nullopt
      // and so the error.
      const std::optional<double> scale = i + 1 < args.size() ? ParseScale(args[++i]) : std::nullopt;
      if (!scale) {
        std::ostringstream p;
        p << "--scale takes a number from " << kMinScale << " to " << kMaxScale << ", for example 1.5";
        *problem = p.str();
        return WindowAction::kError;
      }
      options->scale = *scale;
      continue;
    }
    // Qt's own options (-platform ...) pass through to the toolkit.
    if (args[i].rfind("-", 0) == 0 && args[i].rfind("--", 0) != 0) {
      // A single-dash option is taken to have a value, and the following argument is skipped with
      // it, so "-platform offscreen" passes as a pair.
      ++i;
      continue;
    }
    *problem = "unknown argument \"" + args[i] + "\"";
    return WindowAction::kError;
  }
  return WindowAction::kOpen;
}

}  // namespace

std::optional<double> ParseScale(const std::string& text) {
  // Digits with at most one point: no sign, exponent, "inf" or "nan".
  if (text.empty() || text.size() > 8 || text.front() == '.' || text.back() == '.') return std::nullopt;
  // Rejects a second point, so "1.2.5" fails before from_chars runs.
  if (std::count(text.begin(), text.end(), '.') > 1) return std::nullopt;
  for (char c : text)
    if (c != '.' && (c < '0' || c > '9')) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars must consume the whole text; together with the checks above, "1.25" gives 1.25,
  // while ".5" and "5." were already refused.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  // Bounds are inclusive: "0.5" and "4" pass, "0.4" and "4.5" do not.
  if (value < kMinScale || value > kMaxScale) return std::nullopt;
  return value;
}

std::optional<int> HandleCommandLine(const ProgramInfo& info, int argc, char** argv, WindowOptions* options) {
  // argv[0] (the executable) is dropped, so the subcommand word is args[0].
  std::vector<std::string> args(argv + 1, argv + argc);
  // "analyse" and "merge" count only as the first argument; elsewhere they are unknown arguments
  // to the window parser.
  if (!args.empty() && args[0] == "analyse") return AnalyseMain(info, {args.begin() + 1, args.end()});
  if (!args.empty() && args[0] == "merge") return MergeMain(info, {args.begin() + 1, args.end()}, std::cin);
  std::string problem;
  switch (ParseWindowArguments(args, options, &problem)) {
    case WindowAction::kOpen:
      return std::nullopt;
    case WindowAction::kHelp:
      // Help goes to standard output with status 0, unlike a usage error, which goes to standard
      // error with status 2.
      std::cout << info.caption << "\n\n" << Usage(info);
      return 0;
    case WindowAction::kVersion:
      std::cout << info.name << ": " << info.caption << "\n";
      return 0;
    case WindowAction::kError:
      break;
  }
  return UsageError(info, problem);
}

std::optional<int> HandleCommandLine(const ProgramInfo& info, int argc, char** argv,
                                     std::filesystem::path* root) {
  WindowOptions options;
  const std::optional<int> status = HandleCommandLine(info, argc, argv, &options);
  *root = options.root;
  return status;
}

double WindowScale(int argc, char** argv) {
  WindowOptions options;
  std::string problem;
  // Guards argv + 1 when argc is 0, where the range would otherwise run backwards.
  if (argc < 1) return 0;
  const std::vector<std::string> args(argv + 1, argv + argc);
  // Help, version or an error all give 0, so the window falls back to the desktop scale; a later
  // HandleCommandLine call reports them.
  return ParseWindowArguments(args, &options, &problem) == WindowAction::kOpen ? options.scale : 0;
}

CountResult Count(const ProgramInfo& info, const std::string& path, int limit, bool classic) {
  // A root no run writes to (nothing is saved) and that holds no settings
  // of the user's.
  std::unique_ptr<Program> program = info.make(std::filesystem::temp_directory_path() / "count-no-files");
  AnalysisRun& run = program->Run();
  run.Folder().no_save = true;
  run.search.classic = classic;
  // A negative limit leaves the program's own limit in place.
  if (limit >= 0) program->SetLimit(limit);
  // A FileError from loading propagates to the caller unchanged.
  program->Load(path);
  run.RunHere();
  // A refusal by the analysis is turned into a FileError, so callers see load failures and
  // refusals the same way.
  if (!run.result.refusal.empty()) throw FileError(path, 0, 0, run.result.refusal);
  CountResult c;
  c.solutions = run.search.solution_count;
  c.cut_off = run.result.cut_off;
  c.verdict = run.result.verdict;
  c.board = run.result.board;
  // Guesses are the trial steps the search counted.
  c.guesses = run.search.trials;
  return c;
}


namespace {

// Shows a file's run on the progress line: called on the thread that runs
// it, so the search's counters are read where they are written.
class ProgressDisplay : public RunDisplay {
 public:
  // The display lives only for one run, so the references it holds must outlive that run;
  // AnalyseFile guarantees this by keeping it on its own stack.
  ProgressDisplay(AnalysisRun& run, ProgressLine& line, int slot, const std::string& file)
      : run_(run), line_(line), slot_(slot), file_(file) {}
  void DrawStatus(int elapsed, int solutions) override { Show(elapsed, solutions); }
  void SolutionCounted(int count) override { Show(run_.Elapsed(), count); }

 private:
  void Show(int elapsed, int solutions) {
    // Depth is the guess-stack top minus one, clamped at zero, so tops of 0 and 1 both show depth
    // 0.
    line_.Update(slot_, file_, elapsed, solutions, run_.search.trials, std::max(0, run_.Stack().top - 1));
  }
  AnalysisRun& run_;
  ProgressLine& line_;
  const int slot_;
  const std::string& file_;
};

// What the analysis of one file prints, kept until the files before it are
// printed, and the exit status it asks for.
struct FileOutcome {
  std::string out, err;
  // 0 is success, 1 is a file not read or refused, 3 is a file not written or renamed.
  int status = 0;
};

// 1 (a file not read or refused) wins over 3 (a file not written).
int WorseStatus(int a, int b) {
  // A plain maximum would let 3 beat 1; here (1, 3) gives 1 and (0, 3) gives 3.
  if (a == 1 || b == 1) return 1;
  return std::max(a, b);
}

FileOutcome AnalyseFile(const ProgramInfo& info, const AnalyseOptions& o, const std::string& file,
                        ProgressLine& progress, int slot) {
  FileOutcome outcome;
  std::ostringstream out, err;
  // Each file gets a Program of its own, so files analysed on different threads share no model.
  std::unique_ptr<Program> program = info.make(o.root);
  AnalysisRun& run = program->Run();
  run.Folder().no_save = o.no_save;
  // The time limit was capped at 100000000 when parsed, so the cast to int cannot overflow.
  run.SetTimeLimit(static_cast<int>(o.time_limit));
  run.search.classic = o.classic;
  if (o.limit >= 0) program->SetLimit(static_cast<int>(o.limit));
  // The code was checked once before any file was taken.
  if (!o.order.empty()) program->SetOrder(o.order);
  try {
    program->Load(file);
  } catch (const FileError& e) {
    outcome.err = info.name + ": " + e.what() + "\n";
    outcome.status = 1;
    return outcome;
  }
  run.Folder().ClearRecord();
  ProgressDisplay display(run, progress, slot, file);
  // The display is a local, so it is attached only around RunHere and detached before it goes out
  // of scope.
  run.SetDisplay(&display);
  const auto t0 = std::chrono::steady_clock::now();
  run.RunHere();
  run.SetDisplay(nullptr);
  // Removes this worker's entry from the progress line before the file's own output is printed.
  progress.Finished(slot);
  // The milliseconds cover only RunHere, excluding the load; elapsed_seconds comes from the run
  // itself.
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  const RunResult& r = run.result;
  // A refusal still lets the result line below be printed, but with status 1.
  if (!r.refusal.empty()) {
    err << info.name << ": " << file << ": " << r.refusal << "\n";
    outcome.status = 1;
  }
  const std::string verdict = VerdictText(r.verdict);
  for (const std::string& e : r.errors) err << info.name << ": " << e << "\n";
  // Write or rename errors raise the status to 3 unless a refusal has already set it to 1.
  if (!r.errors.empty()) outcome.status = WorseStatus(outcome.status, 3);
  AnalyseLine line;
  line.file = file;
  line.verdict = r.verdict;
  line.solutions = run.search.solution_count;
  line.limit = run.search.give_up_at;
  line.cut_off = r.cut_off;
  line.stopped = r.stopped;
  line.elapsed_seconds = r.elapsed;
  line.analysis_ms = ms;
  line.guesses = run.search.trials;
  line.board = r.board;
  line.written = Distinct(run.Folder().written);
  line.renamed_to = run.Folder().renamed_to;
  line.errors = r.errors;
  // The choice of JSON or text affects standard output only; messages always go to err.
  out << (o.json ? JsonLine(line) : TextResult(line));
  outcome.out = out.str();
  outcome.err = err.str();
  return outcome;
}

void Print(const FileOutcome& o, ProgressLine& progress) {
  // Above wipes the progress line and keeps workers from redrawing it until both streams are
  // written and flushed. Errors come first, so a file's messages appear before its result.
  progress.Above([&] {
    std::cerr << o.err;
    std::cerr.flush();
    std::cout << o.out;
    std::cout.flush();
  });
}

// Analyses every file, `jobs` at a time, each with a program of its own, and
// prints each file's output in the order of the files as soon as the files
// before it are printed. Returns the exit status.
int AnalyseFiles(const ProgramInfo& info, const AnalyseOptions& o, const std::vector<std::string>& files,
                 ProgressLine& progress) {
  int status = 0;
  // Never more threads than files: -j 8 with 3 files starts 3 workers. With one worker, the files
  // run on the calling thread in slot 0 and no thread is started.
  const size_t workers = std::min<size_t>(static_cast<size_t>(o.jobs), files.size());
  if (workers <= 1) {
    for (const std::string& file : files) {
      const FileOutcome outcome = AnalyseFile(info, o, file, progress, 0);
      Print(outcome, progress);
      status = WorseStatus(status, outcome.status);
    }
    return status;
  }
  std::vector<FileOutcome> outcomes(files.size());
  std::vector<char> done(files.size(), 0);
  std::mutex mutex;
  std::condition_variable ready;
  // Each worker takes the next unclaimed index, so every file is analysed once, by whichever
  // worker reaches it.
  std::atomic<size_t> next{0};
  std::vector<std::thread> threads;
  for (size_t w = 0; w < workers; ++w)
    threads.emplace_back([&, slot = static_cast<int>(w)] {
      for (size_t i; (i = next++) < files.size();) {
        FileOutcome outcome = AnalyseFile(info, o, files[i], progress, slot);
        {
          const std::lock_guard<std::mutex> lock(mutex);
          // The outcome and its done flag are set under the same lock that the printing loop waits
          // on, so the loop never sees a flag without its outcome.
          outcomes[i] = std::move(outcome);
          done[i] = 1;
        }
        // notify_all is needed because the main thread waits for one particular index, not for any
        // finished file.
        ready.notify_all();
      }
    });
  // Files are printed strictly in order: if file 2 finishes before file 0, its output waits until
  // files 0 and 1 are printed.
  for (size_t i = 0; i < files.size(); ++i) {
    FileOutcome outcome;
    {
      std::unique_lock<std::mutex> lock(mutex);
      ready.wait(lock, [&] { return done[i] != 0; });
      outcome = std::move(outcomes[i]);
    }
    Print(outcome, progress);
    status = WorseStatus(status, outcome.status);
  }
  // Every worker exits once the index passes the last file, so these joins end after the last
  // outcome is printed.
  for (std::thread& t : threads) t.join();
  return status;
}

}  // namespace

namespace {

int TerminalColumns(int fd) {
  winsize size{};
  // Falls back to 80 columns when the query fails or reports a width of 0.
  if (::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

}  // namespace

int AnalyseMain(const ProgramInfo& info, const std::vector<std::string>& args) {
  // Progress is written to standard error, shown only when it is a terminal, and paced by the
  // steady clock.
  return AnalyseMain(info, args, std::cerr, ::isatty(STDERR_FILENO) != 0, [] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  });
}

int AnalyseMain(const ProgramInfo& info, const std::vector<std::string>& args, std::ostream& progress_out,
                bool terminal, std::function<double()> now) {
  AnalyseOptions o;
  o.root = DefaultRoot();
  std::vector<std::string> files;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Each value-taking option checks has_value first; the short-circuit then keeps ++i from
    // reading past the end.
    const bool has_value = i + 1 < args.size();
    // Help returns as soon as it is seen, even after files or other options.
    if (a == "--help" || a == "-h") {
      std::cout << Usage(info);
      return 0;
    } else if (a == "--root") {
      if (!has_value) return UsageError(info, "--root needs a folder");
      o.root = args[++i];
    } else if (a == "--limit") {
      if (!info.has_limit) return UsageError(info, "this program has no solution limit to set");
      if (!has_value || !ParseWhole(args[++i], 0, 9999, &o.limit))
        return UsageError(info, "--limit takes a whole number from 0 to 9999");
    } else if (a == "--order") {
      if (!info.has_order) return UsageError(info, "this program has no fill order to set");
      if (!has_value) return UsageError(info, "--order needs a code");
      o.order = args[++i];
    } else if (a == "--time-limit") {
      if (!has_value || !ParseWhole(args[++i], 0, 100000000, &o.time_limit))
        return UsageError(info, "--time-limit takes a whole number of seconds");
    } else if (a == "--search") {
      if (!has_value) return UsageError(info, "--search needs fast or classic");
      const std::string& kind = args[++i];
      if (kind != "fast" && kind != "classic") return UsageError(info, "--search takes fast or classic");
      o.classic = kind == "classic";
    } else if (a == "-j" || a == "--jobs") {
      if (!has_value || !ParseWhole(args[++i], 1, kMaxJobs, &o.jobs))
        return UsageError(info, "-j takes a whole number of files at once, 1 to " + std::to_string(kMaxJobs));
    } else if (a == "--split") {
      if (!has_value || !ParseWhole(args[++i], 1, kMaxSplit, &o.split))
        return UsageError(info, "--split takes a whole number of parts, 1 to " + std::to_string(kMaxSplit));
    } else if (a == "--no-save") {
      o.no_save = true;
    } else if (a == "--json") {
      o.json = true;
    } else if (a == "--quiet" || a == "-q") {
      o.quiet = true;
    } else if (a.rfind("--", 0) == 0) {
      return UsageError(info, "unknown option \"" + a + "\"");
    } else {
      files.push_back(a);
    }
  }
  // Checks come in order: files, fill order, then split; all of them run before any file is
  // loaded.
  if (files.empty()) return UsageError(info, "no file to analyse");
  // The order code is tried once on a throwaway Program, so an unknown code stops the run before
  // any file is analysed.
  if (!o.order.empty() && !info.make(o.root)->SetOrder(o.order))
    return UsageError(info, "unknown fill order \"" + o.order + "\"");
  // Split mode performs no analysis; it needs exactly one puzzle and must be allowed to write its
  // parts.
  if (o.split > 0) {
    if (files.size() != 1) return UsageError(info, "--split takes one puzzle file");
    if (o.no_save) return UsageError(info, "--split writes its parts: it cannot go with --no-save");
    return SplitMain(info, o, static_cast<size_t>(o.split), files[0]);
  }
  // No progress with --quiet, and none beside JSON, which is for other
  // programs to read.
  ProgressLine progress(progress_out, terminal && !o.quiet && !o.json, std::move(now),
                        terminal ? TerminalColumns(STDERR_FILENO) : 80);
  // From here the exit status is the worst of all the files' statuses.
  return AnalyseFiles(info, o, files, progress);
}

}  // namespace fw
