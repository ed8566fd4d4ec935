#include "framework/cell_board.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace fw {

CellBoard::CellBoard(int extent_x, int extent_y, int slots)
    : ex_(extent_x), ey_(extent_y), slots_(slots),
      copy_w_(extent_x - 2), copy_h_(extent_y - 2),
      clear_w_(extent_x - 2), clear_h_(extent_y - 2),
      data_(static_cast<size_t>(extent_x) * extent_y * slots, 0) {}

void CellBoard::SetCopyArea(int w, int h) {
  assert(w >= 0 && w < ex_ && h >= 0 && h < ey_);
  copy_w_ = w;
  copy_h_ = h;
}

void CellBoard::SetClearArea(int w, int h) {
  assert(w >= 0 && w < ex_ && h >= 0 && h < ey_);
  clear_w_ = w;
  clear_h_ = h;
}

void CellBoard::CopyPlane(int dst, int src) {
  int16_t* d = Plane(dst);
  const int16_t* s = Plane(src);
  if (copy_w_ == ex_ - 2 && copy_h_ == ey_ - 2) {
    // The copy area is the whole interior: copy the plane in one pass
    // (the zero border copies onto a zero border), then turn 25 into 0.
    const size_t n = static_cast<size_t>(ex_) * ey_;
    std::memcpy(d, s, n * sizeof(int16_t));
    for (size_t i = 0; i < n; ++i) d[i] = d[i] == kDisagree ? 0 : d[i];
    return;
  }
  for (int y = 1; y <= copy_h_; ++y) {
    const size_t row = static_cast<size_t>(y) * ex_;
    for (int x = 1; x <= copy_w_; ++x) {
      const int16_t v = s[row + x];
      d[row + x] = v == kDisagree ? 0 : v;
    }
  }
}

void CellBoard::ClearPlanes(int k) {
  k = std::min(k, slots_ - 1);
  for (int s = 1; s <= k; ++s) ClearPlane(s);
}

void CellBoard::ClearPlane(int s) {
  int16_t* p = Plane(s);
  for (int y = 1; y <= clear_h_; ++y) std::fill_n(p + static_cast<size_t>(y) * ex_ + 1, clear_w_, int16_t{0});
}

int CellBoard::CountNonZero(int plane) const {
  const int16_t* p = Plane(plane);
  int n = 0;
  for (int y = 1; y <= copy_h_; ++y)
    for (int x = 1; x <= copy_w_; ++x) n += p[static_cast<size_t>(y) * ex_ + x] != 0;
  return n;
}

int CellBoard::CountInRange(int plane, int lo, int hi) const {
  const int16_t* p = Plane(plane);
  int n = 0;
  for (int y = 1; y <= copy_h_; ++y)
    for (int x = 1; x <= copy_w_; ++x) {
      const int v = p[static_cast<size_t>(y) * ex_ + x];
      n += v >= lo && v <= hi;
    }
  return n;
}

void CellBoard::MarkRowColumnFlags(int work, int n) {
  // The digits of each row and column as bit sets, then one pass over the
  // cells: the same flags as marking from every filled cell, in a fraction
  // of the writes. Bit 0 stands for an empty cell (the scratch slot).
  uint32_t row[kMaxLine + 1] = {}, col[kMaxLine + 1] = {};
  const int16_t* w = Plane(work);
  for (int y = 1; y <= n; ++y)
    for (int x = 1; x <= n; ++x) {
      const int v = w[static_cast<size_t>(y) * ex_ + x];
      if (v < 0 || v >= slots_ || v > 31) continue;  // never write outside the cell's slots
      row[y] |= 1u << v;
      col[x] |= 1u << v;
    }
  for (int y = 1; y <= n; ++y)
    for (int x = 1; x <= n; ++x) {
      uint32_t seen = row[y] | col[x];
      const size_t cell = static_cast<size_t>(y) * ex_ + x;
      while (seen) {
        const int v = __builtin_ctz(seen);
        seen &= seen - 1;
        Plane(v)[cell] = 1;
      }
    }
}

bool CellBoard::FillSingles(int work, int n, int* filled) {
  bool changed = false;
  int count = 0;
  for (int y = 1; y <= n; ++y)
    for (int x = 1; x <= n; ++x) {
      int16_t& v = (*this)(x, y, work);
      if (v == 0) {
        int open = 0, last = 0;
        for (int d = 1; d <= n; ++d)
          if ((*this)(x, y, d) != 1) {
            ++open;
            last = d;
          }
        if (open == 1) {
          v = static_cast<int16_t>(last);
          changed = true;
        }
      }
      count += v != 0;
    }
  if (filled) *filled = count;
  return changed;
}

}  // namespace fw
