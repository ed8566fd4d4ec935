#pragma once
// The program entry shared by every program: "--help", "--version", and
// "analyse FILE..." which loads and analyses files exactly as the window's
// load and analyse buttons do, with no window.
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <istream>
#include <ostream>
#include <memory>
#include <optional>
#include <string>

#include "framework/analysis_run.h"

namespace fw {

// One program's model and run, as the command line drives it.
class Program {
 public:
  virtual ~Program() = default;
  virtual AnalysisRun& Run() = 0;
  // Loads a puzzle or snapshot as the load button does. Throws FileError.
  virtual void Load(const std::string& path) = 0;
  // The limit box, where the program has one.
  virtual void SetLimit(int /*limit*/) {}
  // The fill order by its file code, where the program has one; false when
  // the code is unknown.
  virtual bool SetOrder(const std::string& /*code*/) { return false; }
};

struct ProgramInfo {
  std::string name;     // "inequality_solver"
  std::string caption;  // the window caption
  bool has_limit = false;
  bool has_order = false;
  std::function<std::unique_ptr<Program>(const std::filesystem::path& root)> make;
};

// What the search alone makes of one file.
struct CountResult {
  int solutions = 0;
  bool cut_off = false;
  VerdictKind verdict = VerdictKind::kNone;
  std::vector<std::string> board;  // the merged solutions, one string per row
  int64_t guesses = 0;
};
// Loads one puzzle or snapshot file and analyses it on the calling thread as
// `analyse --no-save` does, writing nothing: the entry for tests and
// benchmarks. `limit` < 0 keeps the program's own limit. Throws FileError
// when the file cannot be loaded or is refused for analysis.
CountResult Count(const ProgramInfo& info, const std::string& path, int limit = -1, bool classic = false);

// What the command line chose for the window.
struct WindowOptions {
  std::filesystem::path root;
  // The window's scale factor by hand (--scale), in place of the desktop's;
  // 0 when not given.
  double scale = 0;
};
inline constexpr double kMinScale = 0.5, kMaxScale = 4;
// The most files `analyse -j` takes at once.
inline constexpr long kMaxJobs = 256;
// The most parts `analyse --split` makes.
inline constexpr long kMaxSplit = 1000;

// Handles everything but opening the window. Returns the exit code, or
// nullopt when the window should open; *options (or *root) are then what the
// window is to use.
std::optional<int> HandleCommandLine(const ProgramInfo& info, int argc, char** argv, WindowOptions* options);
std::optional<int> HandleCommandLine(const ProgramInfo& info, int argc, char** argv,
                                     std::filesystem::path* root);

// The --scale of arguments HandleCommandLine accepted, 0 when none: the
// window module gets the executable's arguments and reads it there.
double WindowScale(int argc, char** argv);

// A scale factor as written on the command line ("2", "1.25"), within
// kMinScale..kMaxScale; nullopt for anything else.
std::optional<double> ParseScale(const std::string& text);

// One file's result as `analyse` prints it: a line of JSON or text.
struct AnalyseLine {
  std::string file;
  VerdictKind verdict = VerdictKind::kNone;
  int solutions = 0;
  int limit = -1;  // the solution limit of the run; -1 when unknown
  bool cut_off = false, stopped = false;
  int elapsed_seconds = 0;
  double analysis_ms = 0;
  int64_t guesses = 0;
  std::vector<std::string> board, written;
  std::string renamed_to;
  std::vector<std::string> errors;
};
std::string JsonLine(const AnalyseLine& line);   // ends with "\n"
std::string TextResult(const AnalyseLine& line);  // the status line, then the board
// Reads one line JsonLine wrote; false, with *problem, when it is none.
bool ParseJsonLine(const std::string& text, AnalyseLine* line, std::string* problem);
// The one result of the parts of a split search. `limit` < 0: the limit
// the parts ran with. False, with *problem, when there is nothing to merge
// or the boards do not fit together.
bool MergeLines(const std::vector<AnalyseLine>& parts, int limit, AnalyseLine* merged, std::string* problem);
// "merge" with its arguments (those after the word "merge"); `in` is read
// when no file is named, or for "-".
int MergeMain(const ProgramInfo& info, const std::vector<std::string>& args, std::istream& in);

// The one line of progress `analyse` keeps on a terminal's standard error
// while files are analysed: for each file in work, its name, the elapsed
// time, the solutions and guesses so far and the depth of the guess stack.
// It is drawn at most once per kInterval seconds and only when `terminal`
// (a pipe or a file gets none of it). Safe to call from several threads.
class ProgressLine {
 public:
  static constexpr double kInterval = 0.25;
  // `now`: seconds on a monotonic scale; `width`: the terminal's columns.
  ProgressLine(std::ostream& out, bool terminal, std::function<double()> now, int width = 80);
  // The state of the file analysed in `slot` (one slot per worker).
  void Update(int slot, const std::string& file, int elapsed, int solutions, int64_t guesses, int depth);
  // The file of `slot` is done: it leaves the line (shown at the next draw).
  void Finished(int slot);
  // Wipes the line from the terminal, before other output is written there;
  // the next update draws it again.
  void Clear();
  // Wipes the line and runs `write` (which writes and flushes other output)
  // before any worker can draw the line again.
  void Above(const std::function<void()>& write);

 private:
  void ClearLocked();
  std::ostream& out_;
  const bool terminal_;
  const std::function<double()> now_;
  const int width_;
  std::mutex mutex_;
  std::map<int, std::string> parts_;
  bool shown_ = false;
  bool drawn_once_ = false;
  double last_draw_ = 0;
};

// One file's part of the progress line: "p.txt 12s solutions=3 guesses=4567 depth=17"
// (the file's name without its folder).
std::string ProgressText(const std::string& file, int elapsed, int solutions, int64_t guesses, int depth);

// "analyse" with its arguments (those after the word "analyse").
int AnalyseMain(const ProgramInfo& info, const std::vector<std::string>& args);
// The same with the progress line's terminal given: `terminal` tells
// whether `progress_out` is one, `now` is the clock that paces the line.
int AnalyseMain(const ProgramInfo& info, const std::vector<std::string>& args, std::ostream& progress_out,
                bool terminal, std::function<double()> now);

}  // namespace fw
