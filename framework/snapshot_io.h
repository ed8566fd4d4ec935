#pragma once
// The parts every snapshot (BreakFile) is made of, each written and read by
// one pair of functions so that a writer and its reader cannot drift apart:
// planes of cell values as characters, the GuessStack, and counter lines.
// What a program's snapshot holds besides (marks, cages, frames) and the
// order of the parts stay the program's own.
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "framework/cell_board.h"
#include "framework/guess_stack.h"
#include "framework/text_io.h"

namespace fw {

// The characters of a snapshot's cell values.
class PlaneChars {
 public:
  // " " for 0, "1".."9", "p" for kDisagree (25), "z" for 99.
  static PlaneChars Digits();
  // The characters first..last for the values from `value` on.
  PlaneChars& Run(char first, char last, int value);
  // The character of a value, or '\0' when it has none.
  char CharOf(int v) const { return v >= 0 && v < kValues ? char_of_[v] : '\0'; }
  // The value of a character, or -1 when it names none.
  int ValueOf(char c) const { return value_of_[static_cast<unsigned char>(c)]; }

 private:
  PlaneChars();
  static constexpr int kValues = 128;
  std::array<char, kValues> char_of_{};
  std::array<int16_t, 256> value_of_{};
};

// Slots first..last of cells 1..width x 1..height, each plane as `height`
// lines of `width` characters and one empty line after it. A value without
// a character repeats the character written before it (such values only
// mark cells for the deduction, which computes them again).
void PutPlanes(FixedWriter& w, const CellBoard& board, int first, int last, int width, int height,
               const PlaneChars& chars);

// Reads what PutPlanes writes into `out` (slot-major, then rows, then
// columns: out[((slot - first) * height + y - 1) * width + x - 1]).
// `check(slot, value)` returns "" when the value may stand in the slot, or
// the problem to report after the character; it sees -1 for a character
// that names no value, which is then read as 0 if it passes. Its answer
// may depend on nothing else: it is asked once per character and slot.
using PlaneCheck = std::function<std::string(int slot, int value)>;
void ReadPlanes(FixedReader& r, int first, int last, int width, int height, const PlaneChars& chars,
                const PlaneCheck& check, std::vector<int16_t>* out);

// A snapshot's stack: its height, then entries 1..top, each number
// right-aligned in 8 characters on a line of its own.
void PutStack(FixedWriter& w, const GuessStack& stack);
// The search state every snapshot keeps: the stack, an empty line, then the
// counters (the ChangedFlag, the SolutionCount, ..., the elapsed seconds),
// each on a line of its own.
void PutSearchState(FixedWriter& w, const GuessStack& stack, std::initializer_list<long> counters);
// Reads what PutStack writes: the stack's height, 1..capacity - 1, then
// entries 1..top; entry 1, the base, is any number from 0 on, and every
// other entry must pass `is_guess`. Returns entries 0..top (entry 0 is 0).
std::vector<int32_t> ReadStack(FixedReader& r, int capacity, const std::function<bool(int32_t)>& is_guess);

// A counter: a number right-aligned in `width` characters on a line of its
// own (cut to the field when longer).
void PutCounter(FixedWriter& w, long value, int width = 8);
long ReadCounter(FixedReader& r, int width = 8);
// The same for a counter that cannot be negative; `what` names it in the
// error ("解の数", "経過時間").
long ReadCount(FixedReader& r, const std::string& what, int width = 8);

}  // namespace fw
