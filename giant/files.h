#pragma once
// The PuzzleFile and BreakFile of wide_overlap_solver and their names. Both
// start with the same header (the switches, the mode and the field size); a
// puzzle then holds the givens, the colours and the grid starts, a snapshot
// every plane of the board, the GuessStack and the run's counters. The reader
// checks everything before anything on the board changes.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/cell_board.h"
#include "framework/guess_stack.h"
#include "framework/snapshot_io.h"
#include "overlap/engine/geometry.h"

namespace giant {

inline constexpr const char* kWorkFolder = "巨大重複";
inline constexpr const char* kNamePrefix = "巨大重複";
// Slots 1..22 go into a BreakFile.
inline constexpr int kPlanes = 22;
// GuessStack entries 0..20500: room for more guesses than the 19 881 cells of
// the largest field.
inline constexpr int kStackCapacity = 20501;

// The characters of cell values: " ", "1".."9", "a".."t" (10..29), "A".."G"
// (30..36), "z" (99).
const fw::PlaneChars& ValueChars();
// The character of a value; a value with none repeats `previous`, the cell
// character written before it.
char ValueChar(int v, char previous);
// The value of a character of that table, -1 for any other.
int ValueOfChar(char c);

// What a file holds once read and checked.
struct GiantFile {
  bool snapshot = false;
  bool diagonal = false;
  int mode = 1;
  int width = 0, height = 0;
  // A puzzle: givens and colours, width x height each, row by row. A
  // snapshot: slots 1..22, one width x height block each.
  std::vector<int16_t> givens, colours, planes;
  int top = 1;
  std::vector<int32_t> stack;  // entries 0..top
  long changed = 0, solutions = 0, elapsed = 0;
  int limit = 100;
  std::string limit_text;
  // GY rows of GX flags, 0 or 1.
  std::vector<int8_t> starts;

  int16_t Plane(int slot, int x, int y) const {
    return planes[(static_cast<size_t>(slot - 1) * height + (y - 1)) * width + (x - 1)];
  }
};

// What the writers take from the program.
struct Header {
  bool diagonal = false;
  int mode = 1;
  int width = 21, height = 21;
};
struct Counters {
  long changed = 0, solutions = 0, limit = 0, elapsed = 0;
};

// `starts` holds every grid start flag; those within GX x GY are written.
std::string PuzzleBytes(const fw::CellBoard& board, const Header& h, int given_slot, int colour_slot,
                        const overlap::FreeLayout& starts);
std::string BreakBytes(const fw::CellBoard& board, const Header& h, const fw::GuessStack& stack, const Counters& c,
                       const overlap::FreeLayout& starts);
// Throws fw::FileError naming the file, the line and the problem.
GiantFile ParseGiantFile(const std::string& bytes, const std::string& path, bool snapshot);

// The largest files; the loader reads no more than these.
size_t MaxPuzzleBytes();
size_t MaxSnapshotBytes();

// The digit part of the names: the non-zero values of `plane` in the first
// two rows of the first grid (the first start flag, rows of starts from the
// top), each row followed by "+". With no grid, the first two rows of the
// field's first nine columns are taken.
std::string NameDigits(const fw::CellBoard& board, int plane, const overlap::FreeLayout& starts, int width,
                       int height);

}  // namespace giant
