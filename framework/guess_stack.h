#pragma once
// The GuessStack of the trial search: one entry per assumed cell, coded as a
// single integer so that the stack can be written to and read from snapshot
// files as plain numbers. Entries 0 and 1 are never guesses; the stack is
// empty when top = 1.
#include <cstdint>
#include <string>
#include <vector>

namespace fw {

struct Guess {
  int x = 0;  // column
  int y = 0;  // row
  int d = 0;  // digit assumed
};

enum class CodeFormat {
  kWide,       // y*10000 + x*100 + d (fields of at most 99 columns)
  kNarrow,     // y*100 + x*10 + d (boards of at most 9 x 9)
  kWideField,  // y*100000 + x*100 + d (columns 100..999; still 8 characters
               // in a snapshot's stack lines up to row 999)
};

// The code a field of `width` columns writes and reads its guesses with:
// kWide while every column fits two digits, so that the files of narrower
// fields stay as they always were, kWideField from 100 columns on.
CodeFormat CodeFormatForWidth(int width);

class GuessStack {
 public:
  GuessStack(int capacity, CodeFormat format);

  int Capacity() const { return static_cast<int>(entries_.size()); }
  CodeFormat Format() const { return format_; }
  // The format of the codes from now on (a field whose width changed); the
  // entries are not converted: set it while the stack is empty or before a
  // snapshot's entries are read in.
  void SetFormat(CodeFormat format) { format_ = format; }

  int32_t Encode(int x, int y, int d) const;
  Guess Decode(int32_t code) const;
  int Digit(int32_t code) const;  // the digit of a code

  int32_t& operator[](int k) { return entries_[k]; }
  int32_t operator[](int k) const { return entries_[k]; }
  int top = 1;

  // All entries 0 and top = 1.
  void Clear();
  // Adds a guess above top. Returns false, changing nothing, when full.
  bool Push(int x, int y, int d);
  Guess Top() const { return Decode(entries_[top]); }
  int TopDigit() const { return Digit(entries_[top]); }
  bool Empty() const { return top < 2; }

  // A number made of the digits of entries 2..5, which tells how far the
  // search had come. `scale` is 100 (d2*1000000 + d3*10000 + d4*100 + d5)
  // or 10 (d2*1000 + d3*100 + d4*10 + d5); digits_mod10 takes each digit
  // mod 10 first.
  int64_t Figure(int scale, bool digits_mod10 = false) const;

 private:
  CodeFormat format_;
  std::vector<int32_t> entries_;
};

}  // namespace fw
