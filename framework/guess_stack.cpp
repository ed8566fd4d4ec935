/*
 * Packs each guess (column, row, digit) into one integer in one of three decimal layouts chosen by
 * field width, and holds the codes in a fixed-size vector whose top index marks the last guess.
 */
#include "framework/guess_stack.h"

#include <algorithm>

namespace fw {

GuessStack::GuessStack(int capacity, CodeFormat format)
    : format_(format), entries_(static_cast<size_t>(capacity), 0) {}

CodeFormat CodeFormatForWidth(int width) { return width >= 100 ? CodeFormat::kWideField : CodeFormat::kWide; }

int32_t GuessStack::Encode(int x, int y, int d) const {
  switch (format_) {
    // Example: x=3, y=12, d=7 gives 120307; Decode gives back x=(120307/100)%100=3,
    // y=120307/10000=12, d=7.
    case CodeFormat::kWide: return y * 10000 + x * 100 + d;
    case CodeFormat::kWideField: return y * 100000 + x * 100 + d;
    case CodeFormat::kNarrow: break;
  }
  return y * 100 + x * 10 + d;
}

Guess GuessStack::Decode(int32_t code) const {
  switch (format_) {
    case CodeFormat::kWide: return {(code / 100) % 100, code / 10000, code % 100};
    case CodeFormat::kWideField: return {(code / 100) % 1000, code / 100000, code % 100};
    case CodeFormat::kNarrow: break;
  }
  return {(code / 10) % 10, code / 100, code % 10};
}

int GuessStack::Digit(int32_t code) const { return format_ == CodeFormat::kNarrow ? code % 10 : code % 100; }

void GuessStack::Clear() {
  std::fill(entries_.begin(), entries_.end(), 0);
  top = 1;
}

bool GuessStack::Push(int x, int y, int d) {
  // top+1 must stay a valid index, so a stack of capacity 10 takes guesses only in entries 2..9.
  if (top + 1 >= Capacity()) return false;
  ++top;
  entries_[top] = Encode(x, y, d);
  return true;
}

int64_t GuessStack::Figure(int scale, bool digits_mod10) const {
  int64_t f = 0;
  for (int k = 2; k <= 5; ++k) {
    // Entries past the capacity count as 0; with scale 100 and digits 3, 5, 0, 0 the result is
    // 3050000.
    int d = k < Capacity() ? entries_[k] % 100 : 0;
    if (digits_mod10) d %= 10;
    f = f * scale + d;
  }
  return f;
}

}  // namespace fw
