// The lines "analyse" prints, read back, and "merge", which makes one
// result of the lines of a split search's parts.
#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include "framework/command_line.h"
#include "framework/command_line_parts.h"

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
      // The buffer needs seven bytes: the backslash, the u, four hex digits and the terminating
      // NUL.
      std::snprintf(b, sizeof b, "\\u%04x", c);
      out += b;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// Comma-separated with no spaces; an empty vector gives "[]".
std::string JsonList(const std::vector<std::string>& items) {
  std::string out = "[";
  for (size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + JsonString(items[i]);
  return out + "]";
}


}  // namespace

// Writes one object on one line that ends in a newline, with a fixed key order. kNone and an empty
// renamed_to are written as null, which ParseJsonLine reads back as kNone and an empty string;
// "file" is always written as a string, even when empty.
std::string JsonLine(const AnalyseLine& l) {
  char ms[32];
  // Three decimals, so 12.3456 ms is written as 12.346.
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

// The same result as plain text: "not analysed" replaces the empty text VerdictText gives,
// "cut-off" and "stopped" appear only when set, and the board rows follow, one per line.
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
  // Keeps a reference to text, so that string must outlive the reader.
  explicit JsonReader(const std::string& text) : t_(text) {}

  // kind says which field holds the payload. A number stays as the text it was written with;
  // ParseJsonLine converts it and checks its range.
  struct Value {
    enum Kind { kString, kNumber, kBool, kNull, kList } kind = kNull;
    std::string text;  // a string, or a number as written
    bool flag = false;
    std::vector<std::string> list;
  };

  // The members of the object, or false with *problem set.
  bool Object(std::map<std::string, Value>* members, std::string* problem) {
    // Every Fail below throws, and the throw is caught here. Members already read stay in
    // *members, but the caller ignores them once false is returned.
    try {
      Expect('{');
      Space();
      if (Peek() == '}') {
        ++i_;
      } else {
        // Each member is a string key, a colon and a value. A repeated key overwrites the earlier
        // value, because the map is assigned.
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
      // Only whitespace may follow the closing brace, so two objects on one line are refused. A
      // trailing '\r' from a CRLF line counts as whitespace.
      if (i_ != t_.size()) Fail("text after the object");
      return true;
    } catch (const std::runtime_error& e) {
      *problem = e.what();
      return false;
    }
  }

 private:
  // The column is the 1-based byte position where reading stopped; a failure at index 0 reports
  // column 1.
  [[noreturn]] void Fail(const std::string& what) const {
    throw std::runtime_error(what + " at column " + std::to_string(i_ + 1));
  }
  // At the end of the text Peek returns '\0', which matches no expected character, so no read goes
  // past the end.
  char Peek() const { return i_ < t_.size() ? t_[i_] : '\0'; }
  // std::strchr also finds the string's terminating NUL, so without the explicit '\0' test an
  // embedded NUL byte would be skipped as whitespace.
  void Space() {
    while (i_ < t_.size() && std::strchr(" \t\r\n", t_[i_]) && t_[i_] != '\0') ++i_;
  }
  // Skips whitespace first, so callers need not call Space before Expect.
  void Expect(char c) {
    Space();
    if (Peek() != c) Fail(std::string("\"") + c + "\" expected");
    ++i_;
  }
  // Consumes the word only when it matches in full; a shorter remainder fails the compare.
  // Whatever follows, as in "truex", is left for the caller's next step to accept or refuse.
  bool Word(const char* w) {
    const size_t n = std::strlen(w);
    if (t_.compare(i_, n, w) != 0) return false;
    i_ += n;
    return true;
  }
  // Reads a quoted string and undoes JSON escapes. Raw bytes of 0x80 and up pass through, matching
  // what JsonString writes.
  std::string String() {
    Expect('"');
    std::string out;
    for (;;) {
      if (i_ >= t_.size()) Fail("unterminated string");
      const char c = t_[i_++];
      if (c == '"') return out;
      // Control bytes must arrive escaped, as JsonString writes them.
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
          // The check above keeps code below 0x80, so it fits in a char unchanged.
          out += static_cast<char>(code);
          break;
        }
        default: Fail("bad escape");
      }
    }
  }
  // Chooses the kind by the first character. Lists may hold only strings: a number in a list fails
  // in String with '"' expected.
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

// Builds an AnalyseLine from one object. Required keys: solutions, board, verdict, cut_off and
// stopped. Keys not read here are ignored. *line is reset only after the object has parsed, so a
// syntax error leaves it untouched, while a field error leaves it partly filled.
bool ParseJsonLine(const std::string& text, AnalyseLine* line, std::string* problem) {
  std::map<std::string, JsonReader::Value> m;
  if (!JsonReader(text).Object(&m, problem)) return false;
  using V = JsonReader::Value;
  auto fail = [&](const std::string& what) {
    *problem = what;
    return false;
  };
  // Requires a number whose whole text from_chars consumes and whose value lies in [lo, hi]:
  // "12.0" stops at the '.', and "-1" is below 0. A missing optional key leaves *out at the
  // caller's default.
  auto whole = [&](const char* key, bool required, int64_t lo, int64_t hi, int64_t* out) {
    const auto it = m.find(key);
    // fail returns false, so a missing required key yields false with its message, and a missing
    // optional key yields true.
    if (it == m.end()) return !required || fail(std::string("no \"") + key + "\"");
    const std::string& t = it->second.text;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), *out);
    if (it->second.kind != V::kNumber || ec != std::errc() || end != t.data() + t.size() || *out < lo || *out > hi)
      return fail(std::string("\"") + key + "\" is not a whole number from " + std::to_string(lo) + " to " +
                  std::to_string(hi));
    return true;
  };
  // There is no default: a missing key and a non-boolean value get the same message.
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
  // A missing key or a null leaves *out as it is, which is empty after the reset below.
  auto text_or_null = [&](const char* key, std::string* out) {
    const auto it = m.find(key);
    if (it == m.end() || it->second.kind == V::kNull) return true;
    if (it->second.kind != V::kString) return fail(std::string("\"") + key + "\" is not a string");
    *out = it->second.text;
    return true;
  };
  *line = AnalyseLine{};
  // limit defaults to -1, the "no limit" that MergeLines and JsonLine's readers expect when the
  // key is absent.
  int64_t solutions = 0, limit = -1, elapsed = 0, guesses = 0;
  if (!whole("solutions", true, 0, INT32_MAX, &solutions) || !whole("limit", false, 0, INT32_MAX, &limit) ||
      !whole("elapsed_seconds", false, 0, INT32_MAX, &elapsed) ||
      !whole("guesses", false, 0, INT64_MAX, &guesses) || !flag("cut_off", &line->cut_off) ||
      !flag("stopped", &line->stopped) || !list("board", true, &line->board) ||
      !list("written", false, &line->written) || !list("errors", false, &line->errors) ||
      !text_or_null("file", &line->file) || !text_or_null("renamed_to", &line->renamed_to))
    return false;
  // The ranges checked above keep these three values within int.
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
    // kNone is reachable only through null; a string must equal the text of one of these three
    // verdicts.
    for (VerdictKind k : {VerdictKind::kPerfect, VerdictKind::kTrialPerfect, VerdictKind::kBad})
      if (v->second.kind == V::kString && v->second.text == VerdictText(k)) {
        line->verdict = k;
        known = true;
      }
    if (!known) return fail("\"verdict\" is none of the verdicts");
  }
  return true;
}

// Combines the parts of one split search. A negative limit means the smallest limit the parts
// report. The result fails on no parts or on boards of different sizes.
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
  // The sum is kept in 64 bits, so many int counts cannot overflow before the clamp below.
  int64_t total = 0;
  bool analysed = true;
  for (const AnalyseLine& p : parts) {
    total += p.solutions;
    m.cut_off = m.cut_off || p.cut_off;
    m.stopped = m.stopped || p.stopped;
    // The merge counts as analysed only when every part has a verdict.
    analysed = analysed && p.verdict != VerdictKind::kNone;
    m.elapsed_seconds += p.elapsed_seconds;
    m.analysis_ms += p.analysis_ms;
    m.guesses += p.guesses;
    m.written.insert(m.written.end(), p.written.begin(), p.written.end());
    m.errors.insert(m.errors.end(), p.errors.begin(), p.errors.end());
    // Row counts are compared with the first part here; row widths are compared later, and only
    // among parts that found solutions.
    if (p.board.size() != parts.front().board.size()) {
      *problem = "the boards of \"" + parts.front().file + "\" and \"" + p.file + "\" differ in size";
      return false;
    }
  }
  // A search gives up as soon as its count reaches the limit (a limit of 0
  // still counts the first solution).
  const int64_t give_up_at = limit < 0 ? INT64_MAX : std::max(limit, 1);
  // With limit 3 and parts finding 2 and 2, the total of 4 becomes 3, marked cut off. With limit
  // 0, a single solution is already cut off at 1.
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
    // Cell by cell, a mismatch becomes a blank: rows "123" and "143" merge to "1 3".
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
  // When no part found a solution, the first part's deduced board stands.
  if (!verdict_part) m.board = parts.front().board;
  // The verdict follows from the whole: one solution found where nothing
  // was stopped or cut off keeps the verdict of the part that found it (a
  // part found no solution by deduction alone: the same verdict for every
  // part when none found any); anything else is bad.
  if (!analysed) {
    // At least one part was never analysed, so no verdict can follow from the whole.
    m.verdict = VerdictKind::kNone;
  } else if (m.stopped || m.cut_off || m.solutions > 1) {
    // Several solutions, or a total that is incomplete because something was stopped or cut off,
    // cannot prove a unique solution.
    m.verdict = VerdictKind::kBad;
  } else if (verdict_part) {
    // Exactly one solution, found by one part: that part's verdict and renamed file carry over.
    m.verdict = verdict_part->verdict;
    m.renamed_to = verdict_part->renamed_to;
  } else {
    // No part found a solution: the verdict holds only if every part agrees, and any difference
    // makes it kBad.
    m.verdict = parts.front().verdict;
    for (const AnalyseLine& p : parts)
      if (p.verdict != m.verdict) m.verdict = VerdictKind::kBad;
    // The renamed file is kept only when there is a single part, because several parts name no
    // single file.
    if (parts.size() == 1) m.renamed_to = parts.front().renamed_to;
  }
  *merged = std::move(m);
  return true;
}

namespace {

// The help text; it goes to standard output for --help and to standard error after a usage error.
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

// Parses options, reads every file (standard input for "-" or when no file is named), parses each
// non-blank line, merges the lines and prints the result. Returns 0 when merged, 1 on a read,
// parse or merge failure, and 2 on a usage error.
int MergeMain(const ProgramInfo& info, const std::vector<std::string>& args, std::istream& in) {
  bool json = false;
  // -1 lets MergeLines take the parts' limit; a given value of 0 to 9999 fits the int cast made
  // when merging.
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
      // --limit takes the next argument as its value, so that argument is never read as a file.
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
        // ReadFile gets a cap of 2^30 bytes; its FileError ends the command with status 1 before
        // anything is merged.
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
      // Lines of only spaces, tabs or '\r' are skipped, so a blank line or a CRLF ending does not
      // count as a part.
      if (raw.find_first_not_of(" \t\r") == std::string::npos) continue;
      AnalyseLine line;
      std::string problem;
      // The first bad line ends the command, and nothing is merged.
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
  // Input with only blank lines reaches here with no parts and fails with "no result to merge".
  if (!MergeLines(parts, static_cast<int>(limit), &merged, &problem)) {
    std::cerr << info.name << ": " << problem << "\n";
    return 1;
  }
  std::cout << (json ? JsonLine(merged) : TextResult(merged));
  // Flushes before returning, so the result is written out even when the caller exits at once.
  std::cout.flush();
  return 0;
}

}  // namespace fw
