#include "framework/command_line.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <sys/ioctl.h>
#include <unistd.h>
#include <charconv>
#include <chrono>
#include <cstring>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <sstream>

namespace fw {

namespace {

std::string JsonString(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char b[8];
      std::snprintf(b, sizeof b, "\\u%04x", c);
      out += b;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

std::string JsonList(const std::vector<std::string>& items) {
  std::string out = "[";
  for (size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + JsonString(items[i]);
  return out + "]";
}

// The items in their first order, each once (a file written twice is one file).
std::vector<std::string> Distinct(const std::vector<std::string>& items) {
  std::vector<std::string> out;
  for (const std::string& s : items)
    if (std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
  return out;
}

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

bool ParseWhole(const std::string& s, long lo, long hi, long* out) {
  if (s.empty() || s.size() > 9) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  const long v = std::stol(s);
  if (v < lo || v > hi) return false;
  *out = v;
  return true;
}

int UsageError(const ProgramInfo& info, const std::string& problem) {
  std::cerr << info.name << ": " << problem << "\n" << Usage(info);
  return 2;
}

}  // namespace

namespace {

enum class WindowAction { kOpen, kHelp, kVersion, kError };

// The arguments of the window's command line (no "analyse"). On kError,
// *problem says what is wrong.
WindowAction ParseWindowArguments(const std::vector<std::string>& args, WindowOptions* options,
                                  std::string* problem) {
  options->root = DefaultRoot();
  options->scale = 0;
  for (size_t i = 0; i < args.size(); ++i) {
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
  if (std::count(text.begin(), text.end(), '.') > 1) return std::nullopt;
  for (char c : text)
    if (c != '.' && (c < '0' || c > '9')) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < kMinScale || value > kMaxScale) return std::nullopt;
  return value;
}

std::optional<int> HandleCommandLine(const ProgramInfo& info, int argc, char** argv, WindowOptions* options) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && args[0] == "analyse") return AnalyseMain(info, {args.begin() + 1, args.end()});
  if (!args.empty() && args[0] == "merge") return MergeMain(info, {args.begin() + 1, args.end()}, std::cin);
  std::string problem;
  switch (ParseWindowArguments(args, options, &problem)) {
    case WindowAction::kOpen:
      return std::nullopt;
    case WindowAction::kHelp:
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
  if (argc < 1) return 0;
  const std::vector<std::string> args(argv + 1, argv + argc);
  return ParseWindowArguments(args, &options, &problem) == WindowAction::kOpen ? options.scale : 0;
}

CountResult Count(const ProgramInfo& info, const std::string& path, int limit, bool classic) {
  // A root no run writes to (nothing is saved) and that holds no settings
  // of the user's.
  std::unique_ptr<Program> program = info.make(std::filesystem::temp_directory_path() / "count-no-files");
  AnalysisRun& run = program->Run();
  run.Folder().no_save = true;
  run.search.classic = classic;
  if (limit >= 0) program->SetLimit(limit);
  program->Load(path);
  run.RunHere();
  if (!run.result.refusal.empty()) throw FileError(path, 0, 0, run.result.refusal);
  CountResult c;
  c.solutions = run.search.solution_count;
  c.cut_off = run.result.cut_off;
  c.verdict = run.result.verdict;
  c.board = run.result.board;
  c.guesses = run.search.trials;
  return c;
}

std::string ProgressText(const std::string& file, int elapsed, int solutions, int64_t guesses, int depth) {
  std::ostringstream t;
  t << std::filesystem::path(file).filename().string() << " " << elapsed << "s solutions=" << solutions
    << " guesses=" << guesses << " depth=" << depth;
  return t.str();
}

ProgressLine::ProgressLine(std::ostream& out, bool terminal, std::function<double()> now, int width)
    : out_(out), terminal_(terminal), now_(std::move(now)), width_(std::max(width, 10)) {}

namespace {

// The first bytes of `text` that fill at most `columns` columns of a
// terminal, cut between characters (East Asian characters take two).
std::string FitColumns(const std::string& text, int columns) {
  int used = 0;
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const size_t length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    const int wide = c >= 0xE1 ? 2 : 1;  // from U+1000 on: the CJK ranges and beyond
    if (used + wide > columns || i + length > text.size()) break;
    used += wide;
    i += length;
  }
  return text.substr(0, i);
}

}  // namespace

void ProgressLine::Update(int slot, const std::string& file, int elapsed, int solutions, int64_t guesses,
                          int depth) {
  if (!terminal_) return;
  const std::lock_guard<std::mutex> lock(mutex_);
  parts_[slot] = ProgressText(file, elapsed, solutions, guesses, depth);
  const double now = now_();
  if (drawn_once_ && now - last_draw_ < kInterval) return;
  drawn_once_ = true;
  last_draw_ = now;
  std::string line;
  for (const auto& [s, text] : parts_) line += (line.empty() ? "" : " | ") + text;
  // One column short of the width: a full line would wrap on some terminals,
  // and the carriage return would then no longer reach its start.
  out_ << "\r" << FitColumns(line, width_ - 1) << "\x1b[K";
  out_.flush();
  shown_ = true;
}

void ProgressLine::Finished(int slot) {
  if (!terminal_) return;
  const std::lock_guard<std::mutex> lock(mutex_);
  parts_.erase(slot);
  if (parts_.empty()) ClearLocked();
}

void ProgressLine::Clear() {
  if (!terminal_) return;
  const std::lock_guard<std::mutex> lock(mutex_);
  ClearLocked();
}

void ProgressLine::Above(const std::function<void()>& write) {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (terminal_) ClearLocked();
  write();
}

void ProgressLine::ClearLocked() {
  if (!shown_) return;
  out_ << "\r\x1b[K";
  out_.flush();
  shown_ = false;
}

std::string JsonLine(const AnalyseLine& l) {
  char ms[32];
  std::snprintf(ms, sizeof ms, "%.3f", l.analysis_ms);
  std::ostringstream out;
  out << "{\"file\":" << JsonString(l.file)
      << ",\"verdict\":" << (l.verdict == VerdictKind::kNone ? "null" : JsonString(VerdictText(l.verdict)))
      << ",\"solutions\":" << l.solutions << ",\"cut_off\":" << (l.cut_off ? "true" : "false")
      << ",\"stopped\":" << (l.stopped ? "true" : "false") << ",\"elapsed_seconds\":" << l.elapsed_seconds
      << ",\"analysis_ms\":" << ms << ",\"guesses\":" << l.guesses << ",\"limit\":" << l.limit
      << ",\"board\":" << JsonList(l.board) << ",\"written\":" << JsonList(l.written)
      << ",\"renamed_to\":" << (l.renamed_to.empty() ? "null" : JsonString(l.renamed_to))
      << ",\"errors\":" << JsonList(l.errors) << "}\n";
  return out.str();
}

std::string TextResult(const AnalyseLine& l) {
  const std::string verdict = VerdictText(l.verdict);
  std::ostringstream out;
  out << l.file << ": " << (verdict.empty() ? "not analysed" : verdict) << " solutions=" << l.solutions
      << (l.cut_off ? " cut-off" : "") << (l.stopped ? " stopped" : "") << " elapsed=" << l.elapsed_seconds << "s\n";
  for (const std::string& row : l.board) out << row << "\n";
  return out.str();
}

namespace {

// A small reader of the JSON that JsonLine writes: one object of strings,
// numbers, true, false, null and lists of strings. Anything else is refused
// with where it went wrong.
class JsonReader {
 public:
  explicit JsonReader(const std::string& text) : t_(text) {}

  struct Value {
    enum Kind { kString, kNumber, kBool, kNull, kList } kind = kNull;
    std::string text;  // a string, or a number as written
    bool flag = false;
    std::vector<std::string> list;
  };

  // The members of the object, or false with *problem set.
  bool Object(std::map<std::string, Value>* members, std::string* problem) {
    try {
      Expect('{');
      Space();
      if (Peek() == '}') {
        ++i_;
      } else {
        for (;;) {
          Space();
          std::string key = String();
          Space();
          Expect(':');
          (*members)[key] = ReadValue();
          Space();
          if (Peek() == ',') {
            ++i_;
            continue;
          }
          Expect('}');
          break;
        }
      }
      Space();
      if (i_ != t_.size()) Fail("text after the object");
      return true;
    } catch (const std::runtime_error& e) {
      *problem = e.what();
      return false;
    }
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw std::runtime_error(what + " at column " + std::to_string(i_ + 1));
  }
  char Peek() const { return i_ < t_.size() ? t_[i_] : '\0'; }
  void Space() {
    while (i_ < t_.size() && std::strchr(" \t\r\n", t_[i_]) && t_[i_] != '\0') ++i_;
  }
  void Expect(char c) {
    Space();
    if (Peek() != c) Fail(std::string("\"") + c + "\" expected");
    ++i_;
  }
  bool Word(const char* w) {
    const size_t n = std::strlen(w);
    if (t_.compare(i_, n, w) != 0) return false;
    i_ += n;
    return true;
  }
  std::string String() {
    Expect('"');
    std::string out;
    for (;;) {
      if (i_ >= t_.size()) Fail("unterminated string");
      const char c = t_[i_++];
      if (c == '"') return out;
      if (static_cast<unsigned char>(c) < 0x20) Fail("control character in a string");
      if (c != '\\') {
        out += c;
        continue;
      }
      if (i_ >= t_.size()) Fail("unterminated string");
      const char e = t_[i_++];
      switch (e) {
        case '"': case '\\': case '/': out += e; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'u': {
          if (i_ + 4 > t_.size()) Fail("short \\u escape");
          unsigned code = 0;
          for (int k = 0; k < 4; ++k) {
            const char h = t_[i_++];
            code <<= 4;
            if (h >= '0' && h <= '9') code |= static_cast<unsigned>(h - '0');
            else if (h >= 'a' && h <= 'f') code |= static_cast<unsigned>(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F') code |= static_cast<unsigned>(h - 'A' + 10);
            else Fail("bad \\u escape");
          }
          // Only the control characters JsonString escapes come back.
          if (code >= 0x80) Fail("\\u escape beyond ASCII");
          out += static_cast<char>(code);
          break;
        }
        default: Fail("bad escape");
      }
    }
  }
  Value ReadValue() {
    Space();
    Value v;
    const char c = Peek();
    if (c == '"') {
      v.kind = Value::kString;
      v.text = String();
    } else if (c == '[') {
      ++i_;
      v.kind = Value::kList;
      Space();
      if (Peek() == ']') {
        ++i_;
        return v;
      }
      for (;;) {
        Space();
        v.list.push_back(String());
        Space();
        if (Peek() == ',') {
          ++i_;
          continue;
        }
        Expect(']');
        break;
      }
    } else if (Word("true")) {
      v.kind = Value::kBool;
      v.flag = true;
    } else if (Word("false")) {
      v.kind = Value::kBool;
    } else if (Word("null")) {
      v.kind = Value::kNull;
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      v.kind = Value::kNumber;
      const size_t start = i_;
      while (i_ < t_.size() && std::strchr("+-.eE0123456789", t_[i_])) ++i_;
      v.text = t_.substr(start, i_ - start);
    } else {
      Fail("a value expected");
    }
    return v;
  }

  const std::string& t_;
  size_t i_ = 0;
};

}  // namespace

bool ParseJsonLine(const std::string& text, AnalyseLine* line, std::string* problem) {
  std::map<std::string, JsonReader::Value> m;
  if (!JsonReader(text).Object(&m, problem)) return false;
  using V = JsonReader::Value;
  auto fail = [&](const std::string& what) {
    *problem = what;
    return false;
  };
  auto whole = [&](const char* key, bool required, int64_t lo, int64_t hi, int64_t* out) {
    const auto it = m.find(key);
    if (it == m.end()) return !required || fail(std::string("no \"") + key + "\"");
    const std::string& t = it->second.text;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), *out);
    if (it->second.kind != V::kNumber || ec != std::errc() || end != t.data() + t.size() || *out < lo || *out > hi)
      return fail(std::string("\"") + key + "\" is not a whole number from " + std::to_string(lo) + " to " +
                  std::to_string(hi));
    return true;
  };
  auto flag = [&](const char* key, bool* out) {
    const auto it = m.find(key);
    if (it == m.end() || it->second.kind != V::kBool) return fail(std::string("\"") + key + "\" is not true or false");
    *out = it->second.flag;
    return true;
  };
  auto list = [&](const char* key, bool required, std::vector<std::string>* out) {
    const auto it = m.find(key);
    if (it == m.end()) return !required || fail(std::string("no \"") + key + "\"");
    if (it->second.kind != V::kList) return fail(std::string("\"") + key + "\" is not a list of strings");
    *out = it->second.list;
    return true;
  };
  auto text_or_null = [&](const char* key, std::string* out) {
    const auto it = m.find(key);
    if (it == m.end() || it->second.kind == V::kNull) return true;
    if (it->second.kind != V::kString) return fail(std::string("\"") + key + "\" is not a string");
    *out = it->second.text;
    return true;
  };
  *line = AnalyseLine{};
  int64_t solutions = 0, limit = -1, elapsed = 0, guesses = 0;
  if (!whole("solutions", true, 0, INT32_MAX, &solutions) || !whole("limit", false, 0, INT32_MAX, &limit) ||
      !whole("elapsed_seconds", false, 0, INT32_MAX, &elapsed) ||
      !whole("guesses", false, 0, INT64_MAX, &guesses) || !flag("cut_off", &line->cut_off) ||
      !flag("stopped", &line->stopped) || !list("board", true, &line->board) ||
      !list("written", false, &line->written) || !list("errors", false, &line->errors) ||
      !text_or_null("file", &line->file) || !text_or_null("renamed_to", &line->renamed_to))
    return false;
  line->solutions = static_cast<int>(solutions);
  line->limit = static_cast<int>(limit);
  line->elapsed_seconds = static_cast<int>(elapsed);
  line->guesses = guesses;
  if (const auto it = m.find("analysis_ms"); it != m.end()) {
    if (it->second.kind != V::kNumber) return fail("\"analysis_ms\" is not a number");
    line->analysis_ms = std::strtod(it->second.text.c_str(), nullptr);
  }
  const auto v = m.find("verdict");
  if (v == m.end()) return fail("no \"verdict\"");
  if (v->second.kind == V::kNull) {
    line->verdict = VerdictKind::kNone;
  } else {
    bool known = false;
    for (VerdictKind k : {VerdictKind::kPerfect, VerdictKind::kTrialPerfect, VerdictKind::kBad})
      if (v->second.kind == V::kString && v->second.text == VerdictText(k)) {
        line->verdict = k;
        known = true;
      }
    if (!known) return fail("\"verdict\" is none of the verdicts");
  }
  return true;
}

bool MergeLines(const std::vector<AnalyseLine>& parts, int limit, AnalyseLine* merged, std::string* problem) {
  if (parts.empty()) {
    *problem = "no result to merge";
    return false;
  }
  AnalyseLine m;
  m.file = parts.front().file;
  // The limit the parts ran with (the smallest, should they differ), unless
  // one is given.
  if (limit < 0)
    for (const AnalyseLine& p : parts)
      if (p.limit >= 0 && (limit < 0 || p.limit < limit)) limit = p.limit;
  m.limit = limit;
  int64_t total = 0;
  bool analysed = true;
  for (const AnalyseLine& p : parts) {
    total += p.solutions;
    m.cut_off = m.cut_off || p.cut_off;
    m.stopped = m.stopped || p.stopped;
    analysed = analysed && p.verdict != VerdictKind::kNone;
    m.elapsed_seconds += p.elapsed_seconds;
    m.analysis_ms += p.analysis_ms;
    m.guesses += p.guesses;
    m.written.insert(m.written.end(), p.written.begin(), p.written.end());
    m.errors.insert(m.errors.end(), p.errors.begin(), p.errors.end());
    if (p.board.size() != parts.front().board.size()) {
      *problem = "the boards of \"" + parts.front().file + "\" and \"" + p.file + "\" differ in size";
      return false;
    }
  }
  // A search gives up as soon as its count reaches the limit (a limit of 0
  // still counts the first solution).
  const int64_t give_up_at = limit < 0 ? INT64_MAX : std::max(limit, 1);
  if (total >= give_up_at) {
    m.cut_off = true;
    total = give_up_at;
  }
  m.solutions = static_cast<int>(total);
  // Boards merge as the search merges its solutions: a cell keeps the digit
  // every solution has there and is blank where they differ. A part with no
  // solution only shows what the deduction gave, which every solution agrees
  // with: it counts only when no part found one.
  const AnalyseLine* verdict_part = nullptr;
  for (const AnalyseLine& p : parts) {
    if (p.solutions == 0) continue;
    if (!verdict_part) {
      verdict_part = &p;
      m.board = p.board;
      continue;
    }
    for (size_t y = 0; y < m.board.size(); ++y) {
      std::string& row = m.board[y];
      if (row.size() != p.board[y].size()) {
        *problem = "the boards of \"" + verdict_part->file + "\" and \"" + p.file + "\" differ in size";
        return false;
      }
      for (size_t x = 0; x < row.size(); ++x)
        if (row[x] != p.board[y][x]) row[x] = ' ';
    }
  }
  if (!verdict_part) m.board = parts.front().board;
  // The verdict follows from the whole: one solution found where nothing
  // was stopped or cut off keeps the verdict of the part that found it (a
  // part found no solution by deduction alone: the same verdict for every
  // part when none found any); anything else is bad.
  if (!analysed) {
    m.verdict = VerdictKind::kNone;
  } else if (m.stopped || m.cut_off || m.solutions > 1) {
    m.verdict = VerdictKind::kBad;
  } else if (verdict_part) {
    m.verdict = verdict_part->verdict;
    m.renamed_to = verdict_part->renamed_to;
  } else {
    m.verdict = parts.front().verdict;
    for (const AnalyseLine& p : parts)
      if (p.verdict != m.verdict) m.verdict = VerdictKind::kBad;
    if (parts.size() == 1) m.renamed_to = parts.front().renamed_to;
  }
  *merged = std::move(m);
  return true;
}

namespace {

std::string MergeUsage(const ProgramInfo& info) {
  std::ostringstream u;
  u << "Usage: " << info.name << " merge [--json] [--limit N] [FILE...]\n\n"
    << "Reads the JSON lines \"" << info.name << " analyse --json\" printed for the parts of one\n"
    << "puzzle (from \"analyse --split\"), from the FILEs or, without any (or for \"-\"),\n"
    << "from standard input, and prints the one result they make: the solutions add\n"
    << "up (cut off at the limit the parts ran with), the boards merge cell by cell (a\n"
    << "blank where solutions differ), the verdict follows from the total. Elapsed\n"
    << "time, analysis time and guesses are the sums over the parts; \"file\" is the\n"
    << "first part's. When the total is cut off, the board merges every solution the\n"
    << "parts found, which may be more than one run finds before it gives up.\n\n"
    << "Options:\n"
    << "  --json     the result as one JSON line of the form analyse --json prints\n"
    << "  --limit N  the solution limit, 0..9999, in place of the one the parts ran with\n\n"
    << "Exit status: 0 merged, 1 an input could not be read or is no such line,\n"
    << "2 usage error.\n";
  return u.str();
}

}  // namespace

int MergeMain(const ProgramInfo& info, const std::vector<std::string>& args, std::istream& in) {
  bool json = false;
  long limit = -1;
  std::vector<std::string> files;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      std::cout << MergeUsage(info);
      return 0;
    } else if (a == "--json") {
      json = true;
    } else if (a == "--limit") {
      if (i + 1 >= args.size() || !ParseWhole(args[++i], 0, 9999, &limit)) {
        std::cerr << info.name << ": --limit takes a whole number from 0 to 9999\n" << MergeUsage(info);
        return 2;
      }
    } else if (a.size() > 1 && a[0] == '-') {
      std::cerr << info.name << ": unknown option \"" << a << "\"\n" << MergeUsage(info);
      return 2;
    } else {
      files.push_back(a);
    }
  }
  if (files.empty()) files.push_back("-");
  std::vector<AnalyseLine> parts;
  for (const std::string& file : files) {
    std::string text;
    if (file == "-") {
      std::ostringstream all;
      all << in.rdbuf();
      text = all.str();
    } else {
      try {
        text = ReadFile(file, size_t{1} << 30);
      } catch (const FileError& e) {
        std::cerr << info.name << ": " << e.what() << "\n";
        return 1;
      }
    }
    const std::string name = file == "-" ? "standard input" : file;
    int number = 0;
    for (size_t b = 0; b < text.size();) {
      size_t e = text.find('\n', b);
      if (e == std::string::npos) e = text.size();
      const std::string raw = text.substr(b, e - b);
      b = e + 1;
      ++number;
      if (raw.find_first_not_of(" \t\r") == std::string::npos) continue;
      AnalyseLine line;
      std::string problem;
      if (!ParseJsonLine(raw, &line, &problem)) {
        std::cerr << info.name << ": " << name << ": line " << number << ": not a line of analyse --json: " << problem
                  << "\n";
        return 1;
      }
      parts.push_back(std::move(line));
    }
  }
  AnalyseLine merged;
  std::string problem;
  if (!MergeLines(parts, static_cast<int>(limit), &merged, &problem)) {
    std::cerr << info.name << ": " << problem << "\n";
    return 1;
  }
  std::cout << (json ? JsonLine(merged) : TextResult(merged));
  std::cout.flush();
  return 0;
}

namespace {

// Shows a file's run on the progress line: called on the thread that runs
// it, so the search's counters are read where they are written.
class ProgressDisplay : public RunDisplay {
 public:
  ProgressDisplay(AnalysisRun& run, ProgressLine& line, int slot, const std::string& file)
      : run_(run), line_(line), slot_(slot), file_(file) {}
  void DrawStatus(int elapsed, int solutions) override { Show(elapsed, solutions); }
  void SolutionCounted(int count) override { Show(run_.Elapsed(), count); }

 private:
  void Show(int elapsed, int solutions) {
    line_.Update(slot_, file_, elapsed, solutions, run_.search.trials, std::max(0, run_.Stack().top - 1));
  }
  AnalysisRun& run_;
  ProgressLine& line_;
  const int slot_;
  const std::string& file_;
};

// What `analyse` was asked to do, besides the files.
struct AnalyseOptions {
  std::filesystem::path root;
  long limit = -1, time_limit = -1, jobs = 1, split = 0;
  std::string order;
  bool no_save = false, json = false, classic = false, quiet = false;
};

// What the analysis of one file prints, kept until the files before it are
// printed, and the exit status it asks for.
struct FileOutcome {
  std::string out, err;
  int status = 0;
};

// 1 (a file not read or refused) wins over 3 (a file not written).
int WorseStatus(int a, int b) {
  if (a == 1 || b == 1) return 1;
  return std::max(a, b);
}

FileOutcome AnalyseFile(const ProgramInfo& info, const AnalyseOptions& o, const std::string& file,
                        ProgressLine& progress, int slot) {
  FileOutcome outcome;
  std::ostringstream out, err;
  std::unique_ptr<Program> program = info.make(o.root);
  AnalysisRun& run = program->Run();
  run.Folder().no_save = o.no_save;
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
  run.SetDisplay(&display);
  const auto t0 = std::chrono::steady_clock::now();
  run.RunHere();
  run.SetDisplay(nullptr);
  progress.Finished(slot);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  const RunResult& r = run.result;
  if (!r.refusal.empty()) {
    err << info.name << ": " << file << ": " << r.refusal << "\n";
    outcome.status = 1;
  }
  const std::string verdict = VerdictText(r.verdict);
  for (const std::string& e : r.errors) err << info.name << ": " << e << "\n";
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
  out << (o.json ? JsonLine(line) : TextResult(line));
  outcome.out = out.str();
  outcome.err = err.str();
  return outcome;
}

void Print(const FileOutcome& o, ProgressLine& progress) {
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
  std::atomic<size_t> next{0};
  std::vector<std::thread> threads;
  for (size_t w = 0; w < workers; ++w)
    threads.emplace_back([&, slot = static_cast<int>(w)] {
      for (size_t i; (i = next++) < files.size();) {
        FileOutcome outcome = AnalyseFile(info, o, files[i], progress, slot);
        {
          const std::lock_guard<std::mutex> lock(mutex);
          outcomes[i] = std::move(outcome);
          done[i] = 1;
        }
        ready.notify_all();
      }
    });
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
  for (std::thread& t : threads) t.join();
  return status;
}

}  // namespace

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

int TerminalColumns(int fd) {
  winsize size{};
  if (::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

}  // namespace

int AnalyseMain(const ProgramInfo& info, const std::vector<std::string>& args) {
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
    const bool has_value = i + 1 < args.size();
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
  if (files.empty()) return UsageError(info, "no file to analyse");
  if (!o.order.empty() && !info.make(o.root)->SetOrder(o.order))
    return UsageError(info, "unknown fill order \"" + o.order + "\"");
  if (o.split > 0) {
    if (files.size() != 1) return UsageError(info, "--split takes one puzzle file");
    if (o.no_save) return UsageError(info, "--split writes its parts: it cannot go with --no-save");
    return SplitMain(info, o, static_cast<size_t>(o.split), files[0]);
  }
  // No progress with --quiet, and none beside JSON, which is for other
  // programs to read.
  ProgressLine progress(progress_out, terminal && !o.quiet && !o.json, std::move(now),
                        terminal ? TerminalColumns(STDERR_FILENO) : 80);
  return AnalyseFiles(info, o, files, progress);
}

}  // namespace fw
