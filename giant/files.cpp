/*
 * Writes and reads the fixed-width text of puzzles and snapshots. PuzzleBytes and BreakBytes share
 * PutHeader and PutStarts, and ParseGiantFile reads in that same order: the header, then either
 * the givens and colours or all planes, the GuessStack and the counters, then GY rows of GX start
 * flags. Each value of a cell passes through the one ValueChars table both ways. Every check fails
 * the read by throwing, so a caller gets either a whole GiantFile or none.
 */
#include "giant/files.h"

#include "framework/files.h"
#include "framework/snapshot_io.h"
#include "framework/text_io.h"
#include "giant/colours.h"
#include "giant/field.h"
#include "overlap/family/grid_solver.h"

namespace giant {

namespace {

// The values a snapshot plane may hold. A value outside them would reach the
// deduction where a digit or a four-bit flag is expected.
int MaxValueOfSlot(int slot) {
  if (slot <= overlap::kMaxDigit) return 15;  // flags and the band marks
  if (slot == 18) return 99;                  // BandBackupPlane: scratch
  if (slot == 21) return kColours;            // ColourPlane
  return 9;
}
// A value past the slot's maximum is accepted only as the disagree mark in slot 19, or as that
// mark or 99 in slots 14..17; for example, 37 in slot 21 is refused.
bool SlotTakes(int slot, int v) {
  if (v <= MaxValueOfSlot(slot)) return true;
  if (slot == 19) return v == fw::kDisagree;                  // solutions differ here
  if (slot >= 14 && slot <= 17) return v == fw::kDisagree || v == 99;  // candidates: read, never computed with
  return false;
}

// Line one holds a space, the diagonal switch, the mode digit and three spaces. Line two holds the
// width and the height, right-aligned in four columns each. An empty line follows.
void PutHeader(fw::FixedWriter& w, const Header& h) {
  w.Put(' ');
  w.Put(h.diagonal ? '1' : ' ');
  w.Put(static_cast<char>('0' + h.mode));
  w.Put("   ");
  w.LineEnd();
  w.Right(h.width, 4);
  w.Right(h.height, 4);
  w.LineEnd();
  w.LineEnd();
}

// Sized by the field in force, not by the storage: a start beyond what `starts` holds is written
// as a space.
void PutStarts(fw::FixedWriter& w, const overlap::FreeLayout& starts, int width, int height) {
  for (int by = 1; by <= StartsFor(height); ++by) {
    for (int bx = 1; bx <= StartsFor(width); ++bx)
      w.Put(bx <= starts.StartsX() && by <= starts.StartsY() && starts.Flag(bx, by) == 1 ? '1' : ' ');
    w.LineEnd();
  }
}

// The largest field's lines, each 141 characters plus two bytes.
size_t FieldLines() { return static_cast<size_t>(kMaxSize) * (kMaxSize + 2); }
size_t StartLines() { return static_cast<size_t>(kMaxStarts) * (kMaxStarts + 2); }

}  // namespace

const fw::PlaneChars& ValueChars() {
  // "p" is 25 either way: the disagreeing solutions' mark and the sixteenth letter.
  static const fw::PlaneChars chars = fw::PlaneChars::Digits().Run('a', 't', 10).Run('A', 'G', 30);
  return chars;
}

// Used where a value has no character of its own, so the cell repeats the character written before
// it.
char ValueChar(int v, char previous) {
  const char c = ValueChars().CharOf(v);
  return c != '\0' ? c : previous;
}

int ValueOfChar(char c) { return ValueChars().ValueOf(c); }

std::string PuzzleBytes(const fw::CellBoard& board, const Header& h, int given_slot, int colour_slot,
                        const overlap::FreeLayout& starts) {
  fw::FixedWriter w;
  PutHeader(w, h);
  for (int y = 1; y <= h.height; ++y) {
    for (int x = 1; x <= h.width; ++x) {
      // Only 1..9 are written, so a stored 0 or any other value reads back as an empty cell.
      const int v = board(x, y, given_slot);
      w.Put(v >= 1 && v <= 9 ? static_cast<char>('0' + v) : ' ');
    }
    w.LineEnd();
  }
  w.LineEnd();
  for (int y = 1; y <= h.height; ++y) {
    for (int x = 1; x <= h.width; ++x) {
      const int c = board(x, y, colour_slot);
      // Colour 0, or any value outside 1..36, becomes a space and reads back as 0.
      w.Put(c >= 1 && c <= kColours ? ValueChar(c, ' ') : ' ');
    }
    w.LineEnd();
  }
  w.LineEnd();
  PutStarts(w, starts, h.width, h.height);
  return w.Bytes();
}

std::string BreakBytes(const fw::CellBoard& board, const Header& h, const fw::GuessStack& stack, const Counters& c,
                       const overlap::FreeLayout& starts) {
  fw::FixedWriter w;
  PutHeader(w, h);
  fw::PutPlanes(w, board, 1, kPlanes, h.width, h.height, ValueChars());
  w.LineEnd();
  fw::PutSearchState(w, stack, {c.changed, c.solutions, c.limit, c.elapsed});
  w.LineEnd();
  PutStarts(w, starts, h.width, h.height);
  return w.Bytes();
}

// Every Fail throws, so nothing after a bad byte is read and no partial GiantFile is returned.
GiantFile ParseGiantFile(const std::string& bytes, const std::string& path, bool snapshot) {
  fw::FixedReader r(bytes, path);
  if (snapshot) r.SetNote(fw::kSnapshotByName);
  GiantFile f;
  f.snapshot = snapshot;
  r.Skip(1);
  const char diagonal = r.Byte();
  if (diagonal != ' ' && diagonal != '1') r.Fail("斜めの指定" + fw::Shown(diagonal) + "は空白か「1」でなければなりません");
  f.diagonal = diagonal == '1';
  const char mode = r.Byte();
  if (mode < '1' || mode > '3') r.Fail("枠の種類" + fw::Shown(mode) + "は「1」「2」「3」のどれかでなければなりません");
  f.mode = mode - '0';
  r.Skip(3);
  r.LineEnd();
  auto size = [&](const char* what) {
    const long v = r.Number(4);
    if (!SizeInRange(v))
      r.Fail(std::string(what) + std::to_string(v) + "が" + std::to_string(kMinSize) + "から" +
             std::to_string(kMaxSize) + "の外です");
    return static_cast<int>(v);
  };
  f.width = size("横幅");
  f.height = size("縦幅");
  r.LineEnd();
  r.LineEnd();
  const size_t cells = static_cast<size_t>(f.width) * f.height;
  // H lines of W characters, each taken by `value` (which fails the file on
  // a character that has no place there).
  auto read_rows = [&](int16_t* out, auto value) {
    for (int y = 0; y < f.height; ++y) {
      for (int x = 0; x < f.width; ++x) out[static_cast<size_t>(y) * f.width + x] = static_cast<int16_t>(value(r.Byte()));
      r.LineEnd();
    }
  };
  if (!snapshot) {
    f.givens.assign(cells, 0);
    f.colours.assign(cells, 0);
    read_rows(f.givens.data(), [&](char c) {
      if (c != ' ' && (c < '1' || c > '9')) r.Fail(fw::Shown(c) + "は数字のマスに入りません（空白か1から9）");
      return c == ' ' ? 0 : c - '0';
    });
    r.LineEnd();
    read_rows(f.colours.data(), [&](char c) {
      // Unknown characters give -1 and are caught by v < 0; a space gives 0, an unused cell.
      const int v = ValueOfChar(c);
      if (v < 0 || v > kColours) r.Fail(fw::Shown(c) + "は色ではありません（空白、1から9、aからt、AからG）");
      return v;
    });
    r.LineEnd();
  } else {
    fw::ReadPlanes(r, 1, kPlanes, f.width, f.height, ValueChars(),
                   [](int slot, int v) -> std::string {
                     if (v >= 0 && SlotTakes(slot, v)) return "";
                     return "は第" + std::to_string(slot) + "面には入りません";
                   },
                   &f.planes);
    r.LineEnd();
    // A one-entry stack used only to decode codes in this width's format, so that each entry's
    // cell and digit are checked against the file's own field.
    const fw::GuessStack codes(1, fw::CodeFormatForWidth(f.width));
    f.stack = fw::ReadStack(r, kStackCapacity, [&](int32_t code) {
      const fw::Guess g = codes.Decode(code);
      return g.x >= 1 && g.x <= f.width && g.y >= 1 && g.y <= f.height && g.d >= 1 && g.d <= overlap::kMaxDigit;
    });
    // The stack holds entries 0..top, so top is one less than the count read.
    f.top = static_cast<int>(f.stack.size()) - 1;
    r.LineEnd();
    f.changed = fw::ReadCounter(r);
    f.solutions = fw::ReadCount(r, "解の数");
    // The limit's eight characters, spaces included, become the limit box's text.
    for (int k = 0; k < 8; ++k) f.limit_text += r.Byte();
    f.limit = overlap::ParseLimit(f.limit_text);
    // A negative result from ParseLimit marks text that is not a whole number in the allowed
    // range.
    if (f.limit < 0) r.Fail("仮定法の回数上限「" + f.limit_text + "」が0から9999の整数ではありません");
    r.LineEnd();
    f.elapsed = fw::ReadCount(r, "経過時間");
    r.LineEnd();
  }
  // Read after either branch and sized by the file's own field: a width of 141 gives GX = 141/3 -
  // 2 = 45 flags per line.
  const int gx = StartsFor(f.width), gy = StartsFor(f.height);
  f.starts.assign(static_cast<size_t>(gx) * gy, 0);
  for (int by = 0; by < gy; ++by) {
    for (int bx = 0; bx < gx; ++bx) {
      const char c = r.Byte();
      if (c != ' ' && c != '1') r.Fail(fw::Shown(c) + "は枠の印ではありません（空白か「1」）");
      f.starts[static_cast<size_t>(by) * gx + bx] = c == '1' ? 1 : 0;
    }
    r.LineEnd();
  }
  r.End();
  if (snapshot) {
    // A snapshot is of a run, and no run starts with a colour used by other
    // than 0 or 9 cells.
    int counts[kColours + 1] = {};
    // The plane check above held slot 21 within 0..kColours, so each value indexes inside counts.
    for (int y = 1; y <= f.height; ++y)
      for (int x = 1; x <= f.width; ++x) ++counts[f.Plane(21, x, y)];
    for (int c = 1; c <= kColours; ++c)
      if (counts[c] != 0 && counts[c] != kGroupSize)
        throw fw::FileError(path, 0, 0,
                            std::string(kColourMessage) + "（色" + std::to_string(c) + "が" + std::to_string(counts[c]) +
                                "マス）: このスナップショットからは再開できません");
  }
  return f;
}

// Two blocks of field lines, each followed by its empty line, plus the start flags.
size_t MaxPuzzleBytes() { return 22 + 2 * (FieldLines() + 2) + StartLines(); }
size_t MaxSnapshotBytes() {
  return 20 + kPlanes * (FieldLines() + 2) + 2 + 10 * static_cast<size_t>(kStackCapacity) + 2 + 40 + 2 + StartLines();
}

// Goes through EffectiveLayout so that a flag beyond the field cannot pick the first grid. For
// example, digits 5 and 3 in the grid's first row and none in its second give "53++".
std::string NameDigits(const fw::CellBoard& board, int plane, const overlap::FreeLayout& starts, int width,
                       int height) {
  const overlap::FreeLayout effective = EffectiveLayout(starts, width, height);
  const std::vector<overlap::Cell> grids = effective.GridOrigins();
  const overlap::Cell o = grids.empty() ? overlap::Cell{1, 1} : grids.front();
  std::string s;
  for (int y = o.y; y <= o.y + 1; ++y) {
    // Clipped at the field's width, since a fallback origin of (1, 1) needs no grid to fit.
    for (int x = o.x; x < o.x + 9 && x <= width; ++x) {
      const int v = board(x, y, plane);
      if (v >= 1 && v <= 9) s += static_cast<char>('0' + v);
    }
    s += '+';
  }
  return s;
}

}  // namespace giant
