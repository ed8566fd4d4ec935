// The puzzle and snapshot files: fixed-width single-byte text with CR LF.
// A puzzle holds the size, the box switch, the givens and both mark arrays;
// a snapshot holds every plane, the marks, the GuessStack and the counters.
#include <memory>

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

// Reads a block of n lines of mark characters; an unknown character leaves
// the code as it was.
void ReadMarks(fw::FixedReader& r, int n, const char* chars, int codes, int16_t (*marks)[kExtent]) {
  for (int y = 1; y <= n; ++y) {
    for (int x = 1; x <= n; ++x) {
      const char c = r.Byte();
      for (int code = 0; code < codes; ++code)
        if (c == chars[code]) marks[x][y] = static_cast<int16_t>(code);
    }
    r.LineEnd();
  }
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
  const std::string mark = run && run->provisional_flag == 1 ? "仮" : "";
  if (kind == Kind::kLinked) return std::to_string(n) + "不等式_" + DateTime() + mark + ".txt";
  return std::to_string(n) + "不等式" + FirstRowText() + mark + ".txt";
}

std::string Model::BreakName(int elapsed) const {
  const std::string mark = run && run->provisional_flag == 1 ? "仮" : "";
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
  // Values without a character of their own (the propagation markers in the
  // flag slots) repeat the character before them: they are recomputed before
  // they are used again.
  char last = ' ';
  for (int s = 1; s <= 15; ++s) {
    for (int y = 1; y <= n; ++y) {
      for (int x = 1; x <= n; ++x) {
        const int v = board(x, y, s);
        if (v == 0) last = ' ';
        else if (v >= 1 && v <= 9) last = static_cast<char>('0' + v);
        else if (v == fw::kDisagree) last = 'p';
        else if (v == 99) last = 'z';
        w.Put(last);
      }
      w.LineEnd();
    }
    w.LineEnd();
  }
  WriteMarks(w, *this);
  fw::PutStack(w, stack);
  w.LineEnd();
  w.Right(run->search.changed, 8);
  w.LineEnd();
  w.Right(run->search.solution_count, 8);
  w.LineEnd();
  w.Right(elapsed, 8);
  w.LineEnd();
  return {BreakName(elapsed), w.Bytes()};
}

void Model::BeforeBreakSave() {
  RedrawBoard(*this);
  // The planes pass by in red while they are written: each cell ends up
  // showing the digit of the last plane that holds one.
  for (int y = 1; y <= n; ++y)
    for (int x = 1; x <= n; ++x)
      for (int s = 15; s >= 1; --s) {
        const int v = board(x, y, s);
        if (v >= 1 && v <= 9) {
          DrawDigit(x, y, v, fw::kRed);
          break;
        }
      }
}

void Model::Load(const std::string& path) {
  fw::FixedReader r(fw::ReadWholeFile(path), path);
  // Read into a fresh model first: a file that turns out bad changes nothing.
  auto in = std::make_unique<Model>(kind);
  const char size = r.Byte();
  if (size < '3' || size > '9') r.Fail("the board size must be a digit from 3 to 9");
  in->SetSize(size - '0');
  const char box_char = r.Byte();
  in->box = box_char == '1' ? true : box_char == ' ' ? false : box;
  r.Skip(3);
  r.LineEnd();
  const int nn = in->n;
  const bool snapshot = fw::IsSnapshotPath(path);
  int32_t changed = 0, solutions = 0, elapsed = 0;
  if (!snapshot) {
    for (int y = 1; y <= nn; ++y) {
      for (int x = 1; x <= nn; ++x) {
        const char c = r.Byte();
        if (c >= '1' && c <= '9') in->board(x, y, kRoles.given) = static_cast<int16_t>(c - '0');
      }
      r.LineEnd();
    }
  } else {
    for (int s = 1; s <= 15; ++s) {
      for (int y = 1; y <= nn; ++y) {
        for (int x = 1; x <= nn; ++x) {
          const char c = r.Byte();
          int16_t v = 0;
          if (c >= '1' && c <= '9') v = static_cast<int16_t>(c - '0');
          else if (c == 'p') v = fw::kDisagree;
          else if (c == 'z') v = 99;
          in->board(x, y, s) = v;
        }
        r.LineEnd();
      }
      r.LineEnd();
    }
  }
  // Marks the file does not know keep the codes of the puzzle before.
  for (int x = 0; x < kExtent; ++x)
    for (int y = 0; y < kExtent; ++y) {
      in->hsign[x][y] = hsign[x][y];
      in->vsign[x][y] = vsign[x][y];
    }
  ReadMarks(r, nn, marks.h_chars, marks.codes, in->hsign);
  ReadMarks(r, nn, marks.v_chars, marks.codes, in->vsign);
  if (snapshot) {
    const long top = r.Number(8);
    if (top < 1 || top >= kStackCapacity)
      r.Fail("the stack height " + std::to_string(top) + " is outside 1.." + std::to_string(kStackCapacity - 1));
    r.LineEnd();
    in->stack.top = static_cast<int>(top);
    for (int k = 1; k <= top; ++k) {
      const long code = r.Number(8);
      if (k >= 2) {
        const fw::Guess g = in->stack.Decode(static_cast<int32_t>(code));
        if (code < 0 || g.x < 1 || g.x > nn || g.y < 1 || g.y > nn || g.d < 1 || g.d > nn)
          r.Fail("the stack entry " + std::to_string(code) + " names no cell and digit of the board");
      } else if (code < 0 || code > 999999) {
        r.Fail("the stack entry " + std::to_string(code) + " is out of range");
      }
      in->stack[k] = static_cast<int32_t>(code);
      r.LineEnd();
    }
    r.LineEnd();
    changed = static_cast<int32_t>(r.Number(8));
    r.LineEnd();
    solutions = static_cast<int32_t>(r.Number(8));
    if (solutions < 0) r.Fail("the solution count is negative");
    r.LineEnd();
    elapsed = static_cast<int32_t>(r.Number(8));
    if (elapsed < 0) r.Fail("the elapsed time is negative");
  }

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
  rn.current_path = path;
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
