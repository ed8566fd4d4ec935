// The puzzle and snapshot files: fixed-width single-byte text with CR LF.
// A puzzle holds the size, the box switch, the givens and both mark arrays;
// a snapshot holds every plane, the marks, the GuessStack and the counters.
#include <memory>

#include "framework/snapshot_io.h"
#include "framework/text_io.h"
#include "inequality/display.h"
#include "inequality/model.h"

namespace ineq {

namespace {

char ValueChar(int v) {
  if (v >= 1 && v <= 9) return static_cast<char>('0' + v);
  return ' ';
}

void WriteHeader(fw::FixedWriter& w, const Model& m) {
  w.Put(static_cast<char>('0' + m.n));
  w.Put(m.box ? '1' : ' ');
  w.Put("   ");
  w.LineEnd();
}

// A mark code as its file character; codes without one are written as none.
char MarkChar(const char* chars, int codes, int code) {
  return code >= 0 && code < codes ? chars[code] : ' ';
}

void WriteMarks(fw::FixedWriter& w, const Model& m) {
  for (int y = 1; y <= m.n; ++y) {
    for (int x = 1; x <= m.n; ++x) w.Put(MarkChar(m.marks.h_chars, m.marks.codes, m.hsign[x][y]));
    w.LineEnd();
  }
  for (int y = 1; y <= m.n; ++y) {
    for (int x = 1; x <= m.n; ++x) w.Put(MarkChar(m.marks.v_chars, m.marks.codes, m.vsign[x][y]));
    w.LineEnd();
  }
}

// The largest files of the format: a 9 x 9 puzzle, and a 9 x 9 snapshot
// with a full stack.
constexpr size_t kLine = 9 + 2;
constexpr size_t kMaxPuzzleBytes = 7 + 3 * 9 * kLine;
constexpr size_t kMaxSnapshotBytes = 7 + 15 * (9 * kLine + 2) + 2 * 9 * kLine + 10 * kStackCapacity + 2 + 3 * 10;

// The characters of a mark array in a message: "空白、「<」、「>」".
std::string MarkCharList(const char* chars, int codes) {
  std::string s = "空白";
  for (int code = 1; code < codes; ++code) s += "、" + fw::Shown(chars[code]);
  return s;
}

// Reads a block of n lines of mark characters.
void ReadMarks(fw::FixedReader& r, int n, const char* chars, int codes, int16_t (*marks)[kExtent]) {
  for (int y = 1; y <= n; ++y) {
    for (int x = 1; x <= n; ++x) {
      const char c = r.Byte();
      int found = -1;
      for (int code = 0; code < codes; ++code)
        if (c == chars[code]) found = code;
      if (found < 0)
        r.Fail(fw::Shown(c) + "はこのソフトの印ではありません（使える文字は" + MarkCharList(chars, codes) + "）");
      marks[x][y] = static_cast<int16_t>(found);
    }
    r.LineEnd();
  }
}

// A digit of an n x n board: " " is 0, "1".."n" the digit.
int16_t ReadDigit(fw::FixedReader& r, int n) {
  const char c = r.Byte();
  if (c == ' ') return 0;
  if (c >= '1' && c <= '9') {
    if (c - '0' > n)
      r.Fail(fw::Shown(c) + "は" + std::to_string(n) + "×" + std::to_string(n) + "の盤の数字ではありません（1から" +
             std::to_string(n) + "まで）");
    return static_cast<int16_t>(c - '0');
  }
  r.Fail(fw::Shown(c) + "は数字ではありません（空白か1から" + std::to_string(n) + "まで）");
}

// Values a snapshot plane may hold: the flag slots any of the characters
// (their values are recomputed before use); the value planes digits of the
// board, the SolutionPlane also "p" where the solutions differ.
fw::PlaneCheck PlaneValueCheck(int n) {
  return [n](int slot, int v) -> std::string {
    if (v < 0) return "はスナップショットの文字ではありません（空白、1から9、「p」、「z」）";
    if (slot > kRoles.max_flag && !(v <= n || (slot == kRoles.solution && v == fw::kDisagree)))
      return "は第" + std::to_string(slot) + "面には入りません（この面は空白か1から" + std::to_string(n) + "まで）";
    return "";
  };
}

}  // namespace

std::string Model::FirstRowText() const {
  std::string s;
  if (kind == Kind::kLinked) return s;
  for (int x = 1; x <= n; ++x) {
    const int v = board(x, 1, kRoles.given);
    if (v >= 1 && v <= 9) s += static_cast<char>('0' + v);
    if (hsign[x][1] == 1) s += "＜";
    if (hsign[x][1] == 2) s += "＞";
  }
  for (int x = 1; x <= n; ++x) {
    if (vsign[x][1] == 1) s += "A";
    if (vsign[x][1] == 2) s += "V";
  }
  return s;
}

std::string Model::DateTime() const { return fw::DateTimeForName(run->GetClock().LocalTime()); }

std::string Model::PuzzleName() const {
  const std::string mark = run && run->ProvisionalFlag() == 1 ? "仮" : "";
  if (kind == Kind::kLinked) return std::to_string(n) + "不等式_" + DateTime() + mark + ".txt";
  return std::to_string(n) + "不等式" + FirstRowText() + mark + ".txt";
}

std::string Model::BreakName(int elapsed) const {
  const std::string mark = run && run->ProvisionalFlag() == 1 ? "仮" : "";
  const std::string tail = kind == Kind::kLinked ? DateTime() : FirstRowText();
  return "Break-" + std::to_string(elapsed) + "-不等式" + std::to_string(n) + "_" + tail + mark + ".txt";
}

fw::FileImage Model::PuzzleImage() {
  fw::FixedWriter w;
  WriteHeader(w, *this);
  for (int y = 1; y <= n; ++y) {
    for (int x = 1; x <= n; ++x) w.Put(ValueChar(board(x, y, kRoles.given)));
    w.LineEnd();
  }
  WriteMarks(w, *this);
  return {PuzzleName(), w.Bytes()};
}

fw::FileImage Model::BreakImage(int elapsed) {
  fw::FixedWriter w;
  WriteHeader(w, *this);
  fw::PutPlanes(w, board, 1, 15, n, n, fw::PlaneChars::Digits());
  WriteMarks(w, *this);
  fw::PutSearchState(w, stack, {run->search.changed, run->search.solution_count, elapsed});
  return {BreakName(elapsed), w.Bytes()};
}

void Model::Load(const std::string& path) {
  const bool snapshot = fw::IsSnapshotPath(path);
  fw::FixedReader r(fw::ReadFile(path, snapshot ? kMaxSnapshotBytes : kMaxPuzzleBytes), path);
  if (snapshot) r.SetNote(fw::kSnapshotByName);
  // Read into a fresh model first: a file that turns out bad changes nothing.
  auto in = std::make_unique<Model>(kind);
  const char size = r.Byte();
  if (size < '3' || size > '9') r.Fail("盤の大きさは3から9の数字でなければなりません（" + fw::Shown(size) + "）");
  in->SetSize(size - '0');
  const char box_char = r.Byte();
  in->box = box_char == '1' ? true : box_char == ' ' ? false : box;
  r.Skip(3);
  r.LineEnd();
  const int nn = in->n;
  int32_t changed = 0, solutions = 0, elapsed = 0;
  if (!snapshot) {
    for (int y = 1; y <= nn; ++y) {
      for (int x = 1; x <= nn; ++x) in->board(x, y, kRoles.given) = ReadDigit(r, nn);
      r.LineEnd();
    }
  } else {
    std::vector<int16_t> planes;
    fw::ReadPlanes(r, 1, 15, nn, nn, fw::PlaneChars::Digits(), PlaneValueCheck(nn), &planes);
    size_t at = 0;
    for (int s = 1; s <= 15; ++s)
      for (int y = 1; y <= nn; ++y)
        for (int x = 1; x <= nn; ++x) in->board(x, y, s) = planes[at++];
  }
  // Marks past the board's last row and column are not in the file: they
  // keep the codes they had.
  for (int x = 0; x < kExtent; ++x)
    for (int y = 0; y < kExtent; ++y) {
      in->hsign[x][y] = hsign[x][y];
      in->vsign[x][y] = vsign[x][y];
    }
  ReadMarks(r, nn, marks.h_chars, marks.codes, in->hsign);
  ReadMarks(r, nn, marks.v_chars, marks.codes, in->vsign);
  if (snapshot) {
    const std::vector<int32_t> entries = fw::ReadStack(r, kStackCapacity, [&](int32_t code) {
      const fw::Guess g = in->stack.Decode(code);
      return g.x >= 1 && g.x <= nn && g.y >= 1 && g.y <= nn && g.d >= 1 && g.d <= nn &&
             in->stack.Encode(g.x, g.y, g.d) == code;
    });
    in->stack.top = static_cast<int>(entries.size()) - 1;
    for (int k = 1; k <= in->stack.top; ++k) in->stack[k] = entries[k];
    r.LineEnd();
    changed = static_cast<int32_t>(fw::ReadCounter(r));
    solutions = static_cast<int32_t>(fw::ReadCount(r, "解の数"));
    elapsed = static_cast<int32_t>(fw::ReadCount(r, "経過時間"));
  }
  r.End();

  // The file is good: take it over.
  SetSize(nn);
  box = in->box;
  for (int s = 1; s < kSlots; ++s)
    for (int y = 1; y <= 9; ++y)
      for (int x = 1; x <= 9; ++x) board(x, y, s) = in->board(x, y, s);
  for (int x = 0; x < kExtent; ++x)
    for (int y = 0; y < kExtent; ++y) {
      hsign[x][y] = in->hsign[x][y];
      vsign[x][y] = in->vsign[x][y];
    }
  stack.Clear();
  if (snapshot) {
    stack.top = in->stack.top;
    for (int k = 1; k <= stack.top; ++k) stack[k] = in->stack[k];
  }
  fw::AnalysisRun& rn = *run;
  rn.SetCurrentPath(path);
  rn.colour_mode = 0;
  rn.edited_flag = 0;
  rn.search.solution_count = solutions;
  rn.search.changed = changed;
  rn.search.run_state = 2;
  rn.Loaded(elapsed);
  if (snapshot) {
    // The planes appear in red as they are read.
    for (int y = 1; y <= n; ++y)
      for (int x = 1; x <= n; ++x)
        for (int s = 15; s >= 1; --s)
          if (board(x, y, s) >= 1 && board(x, y, s) <= 9) {
            DrawDigit(x, y, board(x, y, s), fw::kRed);
            break;
          }
  }
}

}  // namespace ineq
