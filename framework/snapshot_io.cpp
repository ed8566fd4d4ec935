/*
 * Snapshot parts are written and read with matching pairs of functions. Cell planes go through a
 * PlaneChars table that maps values to characters and back. The stack is stored as its height
 * followed by its entries, and counters as fixed-width number lines. Each reader checks what it
 * reads and throws through FixedReader::Fail, so a bad snapshot stops at the first wrong field.
 */
#include "framework/snapshot_io.h"

#include <algorithm>
#include <iterator>

namespace fw {

// '\0' in char_of_ means a value has no character, and -1 in value_of_ means a character names no
// value. CharOf and ValueOf return these defaults unchanged.
PlaneChars::PlaneChars() {
  char_of_.fill('\0');
  value_of_.fill(-1);
}

PlaneChars PlaneChars::Digits() {
  PlaneChars t;
  t.Run(' ', ' ', 0).Run('1', '9', 1).Run('p', 'p', kDisagree).Run('z', 'z', 99);
  return t;
}

// Each character from first to last takes the next value. Run('1', '9', 1) maps '1' to 1 through
// '9' to 9. A later Run overrides an earlier one for the same character or value. Only values
// 0..127 get a character back.
PlaneChars& PlaneChars::Run(char first, char last, int value) {
  for (int c = static_cast<unsigned char>(first); c <= static_cast<unsigned char>(last); ++c, ++value) {
    value_of_[c] = static_cast<int16_t>(value);
    if (value >= 0 && value < kValues) char_of_[value] = static_cast<char>(c);
  }
  return *this;
}

void PutPlanes(FixedWriter& w, const CellBoard& board, int first, int last, int width, int height,
               const PlaneChars& chars) {
  // A value with no character repeats the last character written, even one from the row or plane
  // before. It starts as ' ', so such a value in the first cell writes a space.
  char previous = ' ';
  for (int s = first; s <= last; ++s) {
    for (int y = 1; y <= height; ++y) {
      for (int x = 1; x <= width; ++x) {
        const char c = chars.CharOf(board(x, y, s));
        if (c != '\0') previous = c;
        w.Put(previous);
      }
      w.LineEnd();
    }
    w.LineEnd();
  }
}

void ReadPlanes(FixedReader& r, int first, int last, int width, int height, const PlaneChars& chars,
                const PlaneCheck& check, std::vector<int16_t>* out) {
  // Every cell is zeroed first, then filled in order, so `at` follows the slot-major index that
  // the header gives.
  out->assign(static_cast<size_t>(last - first + 1) * width * height, 0);
  size_t at = 0;
  // A plane holds few distinct characters, and a large board many cells:
  // each character is checked once per plane (a check that fails throws).
  bool fits[256];
  for (int s = first; s <= last; ++s) {
    std::fill(std::begin(fits), std::end(fits), false);
    for (int y = 1; y <= height; ++y) {
      for (int x = 1; x <= width; ++x) {
        const char c = r.Byte();
        const int v = chars.ValueOf(c);
        bool& fit = fits[static_cast<unsigned char>(c)];
        // A cell is marked as fitting only after its check passes, because a failing check throws
        // before that line.
        if (!fit) {
          const std::string problem = check(s, v);
          if (!problem.empty()) r.Fail(Shown(c) + problem);
          fit = true;
        }
        (*out)[at++] = static_cast<int16_t>(v < 0 ? 0 : v);
      }
      r.LineEnd();
    }
    r.LineEnd();
  }
}

void PutStack(FixedWriter& w, const GuessStack& stack) {
  // The height is written first so that ReadStack knows how many entry lines follow.
  PutCounter(w, stack.top);
  for (int k = 1; k <= stack.top; ++k) PutCounter(w, stack[k]);
}

void PutSearchState(FixedWriter& w, const GuessStack& stack, std::initializer_list<long> counters) {
  PutStack(w, stack);
  // PutCounter ends each entry's line, so this line end leaves an empty line between the stack and
  // the counters.
  w.LineEnd();
  for (long v : counters) PutCounter(w, v);
}

std::vector<int32_t> ReadStack(FixedReader& r, int capacity, const std::function<bool(int32_t)>& is_guess) {
  const long top = r.Number(8);
  // A height of 0 or one reaching the capacity would overrun the stack when it is loaded.
  if (top < 1 || top >= capacity)
    r.Fail("仮定の数" + std::to_string(top) + "が1から" + std::to_string(capacity - 1) + "の外です");
  r.LineEnd();
  // The vector is sized top + 1 so that entry k sits at index k, and index 0 stays 0.
  std::vector<int32_t> entries(static_cast<size_t>(top) + 1, 0);
  for (int k = 1; k <= top; ++k) {
    const long code = r.Number(8);
    if (k == 1 && code < 0) r.Fail("仮定の土台" + std::to_string(code) + "が負です");
    if (k >= 2 && (code < 0 || !is_guess(static_cast<int32_t>(code))))
      r.Fail(std::to_string(k) + "番目の仮定" + std::to_string(code) + "は盤のマスと数字を表していません");
    r.LineEnd();
    entries[k] = static_cast<int32_t>(code);
  }
  return entries;
}

void PutCounter(FixedWriter& w, long value, int width) {
  // A number longer than its field is cut to the field, so that the file
  // keeps its layout and the lines after it stay readable.
  std::string s = std::to_string(value);
  // Cutting keeps the leading characters. With width 8, 123456789 is written as "12345678".
  if (static_cast<int>(s.size()) < width) s.insert(0, width - s.size(), ' ');
  else s.resize(width);
  w.Put(s);
  w.LineEnd();
}

// Negative values are accepted here. ReadCount is the variant that rejects them.
long ReadCounter(FixedReader& r, int width) {
  const long v = r.Number(width);
  r.LineEnd();
  return v;
}

long ReadCount(FixedReader& r, const std::string& what, int width) {
  const long v = r.Number(width);
  if (v < 0) r.Fail(what + "が負です");
  r.LineEnd();
  return v;
}

}  // namespace fw
