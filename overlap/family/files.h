#pragma once
// The PuzzleFile and BreakFile of the overlap programs that keep a field of
// given rows: a header line (a lead byte, the diagonal switch, blanks), the
// rows of the field, for a snapshot the planes, the stack and the counters,
// and the free layout's start flags. The shape gives the sizes, the program
// its lead byte and whether the start flags follow; reader and writer are
// written from the same description so that they cannot drift apart.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/cell_board.h"
#include "framework/guess_stack.h"
#include "framework/text_io.h"
#include "overlap/engine/geometry.h"
#include "overlap/family/shape.h"

namespace overlap {

// What a file holds, read and checked before anything on the board changes.
struct FileContents {
  bool snapshot = false;
  int layout = -1;    // -1: the lead byte names no layout (the selection stays)
  int diagonal = -1;  // -1: the byte is neither " " nor "1" (the switch stays)
  std::vector<int16_t> planes;  // a puzzle: the givens; a snapshot: slots 1..break_slots
  int top = 1;
  std::vector<int32_t> stack;   // entries 0..top
  int changed = 0, solutions = 0, limit = 100, elapsed = 0;
  std::string limit_text;
  bool has_starts = false;
  // starts_y rows of starts_x flags: 0, 1, or -1 where the character leaves
  // the flag as it was.
  std::vector<int8_t> starts;
};

// How a program's files differ within the family.
struct GridFileFormat {
  // The layout a lead byte names, or -1.
  std::function<int(char)> layout_of_lead;
  // Whether the start flags follow for the layout in force.
  std::function<bool(int layout)> has_starts;
};

// The counters a snapshot keeps after its stack.
struct RunCounters {
  long changed = 0, solutions = 0, limit = 0, elapsed = 0;
};

// Writers. `starts` is null when the file has no start flags.
std::string GridPuzzleBytes(const fw::CellBoard& board, const FieldShape& shape, char lead, bool diagonal,
                            const FreeLayout* starts);
std::string GridBreakBytes(const fw::CellBoard& board, const FieldShape& shape, const fw::GuessStack& stack,
                           char lead, bool diagonal, const RunCounters& counters, const FreeLayout* starts);

// The reader: checks everything, throws fw::FileError naming the file, the
// line and the problem. `codes` decodes the stack entries; `current_layout`
// decides the start flags when the lead byte names no layout.
FileContents ParseGridFile(const std::string& bytes, const std::string& path, bool snapshot,
                           const FieldShape& shape, const fw::GuessStack& codes, const GridFileFormat& format,
                           int current_layout);

// The largest files of a shape: with start flags, and a snapshot with a full
// stack. The loader reads no more than these.
size_t MaxGridPuzzleBytes(const FieldShape& shape);
size_t MaxGridSnapshotBytes(const FieldShape& shape);

// Given digits (of the given plane) in reading order, at most `limit`, with
// "+" after each row while fewer than `limit` digits have been taken: the
// digit part of the family's file names.
std::string ReadingDigits(const fw::CellBoard& board, const FieldShape& shape, int plane, int limit);

}  // namespace overlap
