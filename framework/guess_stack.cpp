#include "framework/guess_stack.h"

#include <algorithm>

namespace fw {

GuessStack::GuessStack(int capacity, CodeFormat format)
    : format_(format), entries_(static_cast<size_t>(capacity), 0) {}

int32_t GuessStack::Encode(int x, int y, int d) const {
  return format_ == CodeFormat::kWide ? y * 10000 + x * 100 + d : y * 100 + x * 10 + d;
}

Guess GuessStack::Decode(int32_t code) const {
  if (format_ == CodeFormat::kWide) return {(code / 100) % 100, code / 10000, code % 100};
  return {(code / 10) % 10, code / 100, code % 10};
}

int GuessStack::Digit(int32_t code) const {
  return format_ == CodeFormat::kWide ? code % 100 : code % 10;
}

void GuessStack::Clear() {
  std::fill(entries_.begin(), entries_.end(), 0);
  top = 1;
}

bool GuessStack::Push(int x, int y, int d) {
  if (top + 1 >= Capacity()) return false;
  ++top;
  entries_[top] = Encode(x, y, d);
  return true;
}

int64_t GuessStack::Figure(int scale, bool digits_mod10) const {
  int64_t f = 0;
  for (int k = 2; k <= 5; ++k) {
    int d = k < Capacity() ? entries_[k] % 100 : 0;
    if (digits_mod10) d %= 10;
    f = f * scale + d;
  }
  return f;
}

}  // namespace fw
