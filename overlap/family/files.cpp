/*
 * Writes and reads the fixed-width text of a grid puzzle and of a search snapshot. Each starts
 * with a header line holding the lead character, the diagonal mark and blanks, and ends with the
 * grid-start flags when the layout has them. In between, a puzzle holds the givens row by row, and
 * a snapshot holds the break planes, the guess stack and the counters. ParseGridFile reads the
 * pieces back in the same order, so the writers and the reader must change together, and the Max
 * sizes count the same pieces.
 */
#include "overlap/family/files.h"

#include "framework/files.h"
#include "framework/snapshot_io.h"

namespace overlap {

namespace {

// Which slots of a snapshot may hold "p" (25) and "z" (99). The writer puts
// 25 only into the SolutionPlane. Every other plane's values reach the
// WorkPlane (where a digit indexes a flag slot) or are flags, which the
// deduction keeps in four bits; only the candidate planes, which nothing
// computes with, take either.
bool TakesDisagree(const FieldShape& s, int slot) { return slot >= s.candidate_slot && slot <= s.roles.solution; }
// Only the four candidate planes take 99, while the range that takes the disagree value runs
// further, up to the SolutionPlane.
bool TakesNinetyNine(const FieldShape& s, int slot) {
  return slot >= s.candidate_slot && slot < s.candidate_slot + 4;
}

void PutHeader(fw::FixedWriter& w, char lead, bool diagonal, int blanks) {
  w.Put(lead);
  w.Put(diagonal ? '1' : ' ');
  for (int k = 0; k < blanks; ++k) w.Put(' ');
  w.LineEnd();
}

void PutStarts(fw::FixedWriter& w, const FreeLayout& free) {
  for (int j = 1; j <= free.StartsY(); ++j) {
    for (int i = 1; i <= free.StartsX(); ++i) w.Put(free.Flag(i, j) == 1 ? '1' : ' ');
    w.LineEnd();
  }
}

// Counts two bytes past each row for its line end; StartBytes does the same for each row of
// starts, each flag row having starts_x flags.
size_t FieldBytes(const FieldShape& s) { return s.Cells() + 2 * static_cast<size_t>(s.height); }
size_t StartBytes(const FieldShape& s) { return static_cast<size_t>(s.starts_x + 2) * s.starts_y; }

}  // namespace

std::string GridPuzzleBytes(const fw::CellBoard& board, const FieldShape& shape, char lead, bool diagonal,
                            const FreeLayout* starts) {
  fw::FixedWriter w;
  PutHeader(w, lead, diagonal, 3);
  for (int y = 1; y <= shape.height; ++y) {
    for (int x = 1; x <= shape.width; ++x) {
      const int v = board(x, y, shape.roles.given);
      w.Put(v >= 1 && v <= 9 ? static_cast<char>('0' + v) : ' ');
    }
    w.LineEnd();
  }
  if (starts) PutStarts(w, *starts);
  return w.Bytes();
}

std::string GridBreakBytes(const fw::CellBoard& board, const FieldShape& shape, const fw::GuessStack& stack,
                           char lead, bool diagonal, const RunCounters& counters, const FreeLayout* starts) {
  fw::FixedWriter w;
  PutHeader(w, lead, diagonal, 4);
  fw::PutPlanes(w, board, 1, shape.break_slots, shape.width, shape.height, fw::PlaneChars::Digits());
  fw::PutSearchState(w, stack, {counters.changed, counters.solutions, counters.limit, counters.elapsed});
  if (starts) PutStarts(w, *starts);
  return w.Bytes();
}

// 7 is the puzzle header, made of the lead, the diagonal mark, three blanks and two line-end
// bytes; a snapshot header has four blanks, hence its 8.
size_t MaxGridPuzzleBytes(const FieldShape& shape) { return 7 + FieldBytes(shape) + StartBytes(shape); }

size_t MaxGridSnapshotBytes(const FieldShape& shape) {
  return 8 + shape.break_slots * (FieldBytes(shape) + 2) + 10 * static_cast<size_t>(shape.stack_capacity) + 2 +
         4 * 10 + StartBytes(shape);
}

std::string ReadingDigits(const fw::CellBoard& board, const FieldShape& shape, int plane, int limit) {
  std::string s;
  int taken = 0;
  for (int y = 1; y <= shape.height; ++y) {
    for (int x = 1; x <= shape.width && taken < limit; ++x) {
      const int v = board(x, y, plane);
      if (v >= 1 && v <= 9) {
        s += static_cast<char>('0' + v);
        ++taken;
      }
    }
    // A '+' closes each row only while the limit is unmet, even a row with no digits: with limit 3
    // and rows holding 1 2 and 3, the result is "12+3".
    if (taken < limit) s += '+';
  }
  return s;
}

FileContents ParseGridFile(const std::string& bytes, const std::string& path, bool snapshot,
                           const FieldShape& shape, const fw::GuessStack& codes, const GridFileFormat& format,
                           int current_layout) {
  fw::FixedReader r(bytes, path);
  if (snapshot) r.SetNote(fw::kSnapshotByName);
  FileContents f;
  f.snapshot = snapshot;
  // Without layout_of_lead the lead byte is still consumed and the layout is -1, so the starts
  // below follow current_layout.
  f.layout = format.layout_of_lead ? format.layout_of_lead(r.Byte()) : (r.Byte(), -1);
  const char diag = r.Byte();
  // Any mark other than a blank or '1' gives -1 rather than failing here.
  f.diagonal = diag == ' ' ? 0 : diag == '1' ? 1 : -1;
  // Three blanks follow a puzzle header and four follow a snapshot header, as the writers put
  // them.
  r.Skip(snapshot ? 4 : 3);
  r.LineEnd();
  if (!snapshot) {
    // Givens: a character other than a digit leaves the cell empty.
    f.planes.assign(shape.Cells(), 0);
    for (int y = 0; y < shape.height; ++y) {
      for (int x = 0; x < shape.width; ++x) {
        const char c = r.Byte();
        // The givens land 0-based and row-major in one plane of width times height cells.
        if (c >= '1' && c <= '9') f.planes[static_cast<size_t>(y) * shape.width + x] = static_cast<int16_t>(c - '0');
      }
      r.LineEnd();
    }
  } else {
    // As in a puzzle, a character without a value leaves the cell empty;
    // "p" and "z" only where a plane can hold them.
    auto check = [&shape](int slot, int v) -> std::string {
      if ((v == fw::kDisagree && !TakesDisagree(shape, slot)) || (v == 99 && !TakesNinetyNine(shape, slot)))
        return "は第" + std::to_string(slot) + "面には入りません";
      return "";
    };
    fw::ReadPlanes(r, 1, shape.break_slots, shape.width, shape.height, fw::PlaneChars::Digits(), check, &f.planes);
    // A code is kept only if it decodes to a cell on the field and a digit from 1 to 9 and encodes
    // back to itself, so only the canonical code of each guess passes.
    f.stack = fw::ReadStack(r, shape.stack_capacity, [&](int32_t code) {
      const fw::Guess g = codes.Decode(code);
      return g.y >= 1 && g.y <= shape.height && g.x >= 1 && g.x <= shape.width && g.d >= 1 && g.d <= kMaxDigit &&
             codes.Encode(g.x, g.y, g.d) == code;
    });
    // An empty stack gives top -1.
    f.top = static_cast<int>(f.stack.size()) - 1;
    r.LineEnd();
    f.changed = static_cast<int>(fw::ReadCounter(r));
    f.solutions = static_cast<int>(fw::ReadCount(r, "解の数"));
    // The limit's eight characters, spaces included, become the limit box's text.
    for (int k = 0; k < 8; ++k) f.limit_text += r.Byte();
    const std::optional<long> limit = fw::ParseWholeNumber(f.limit_text);
    if (!limit || *limit < 0 || *limit > 9999)
      r.Fail("仮定法の回数上限「" + f.limit_text + "」が0から9999の整数ではありません");
    f.limit = static_cast<int>(*limit);
    r.LineEnd();
    f.elapsed = static_cast<int>(fw::ReadCount(r, "経過時間"));
  }
  // A layout of -1 from the lead falls back to the layout in force.
  const int layout = f.layout >= 0 ? f.layout : current_layout;
  if (format.has_starts(layout)) {
    f.has_starts = true;
    f.starts.assign(static_cast<size_t>(shape.starts_x) * shape.starts_y, 0);
    for (int j = 0; j < shape.starts_y; ++j) {
      for (int i = 0; i < shape.starts_x; ++i) {
        const char c = r.Byte();
        // As with the diagonal mark, any other character gives -1 instead of failing.
        f.starts[static_cast<size_t>(j) * shape.starts_x + i] = c == ' ' ? 0 : c == '1' ? 1 : -1;
      }
      r.LineEnd();
    }
  }
  r.End();
  return f;
}

}  // namespace overlap
