#pragma once
// What a cage's size and sum say about its digits, as sets of digits (bit d
// for digit d). Every lookup accepts any size and sum: figures outside the
// tables' rows name nothing, so impossible cages set no flags here. The
// region rule looks these up hundreds of times per trial step, so they are
// tables built at compile time and read inline.
#include <cstdint>

namespace cage {

using DigitMask = uint16_t;
inline constexpr DigitMask kAllDigits = 0x3FE;  // bits 1..9
constexpr DigitMask DigitBit(int d) { return static_cast<DigitMask>(1u << d); }

namespace tables {

inline constexpr int kMaxSum = 45;

struct Data {
  DigitMask distinct[10][kMaxSum + 1] = {};
  DigitMask combo[10][kMaxSum + 1] = {};
  DigitMask repeat[6][kMaxSum + 1] = {};
  DigitMask single[kMaxSum + 1] = {};
};

// Walks every set of different digits 1..9 once: which digits occur in some
// set of each size and sum, and the one set where only one fits.
constexpr Data Build() {
  Data t{};
  int count[10][kMaxSum + 1] = {};
  DigitMask any[10][kMaxSum + 1] = {};
  DigitMask last[10][kMaxSum + 1] = {};
  for (unsigned set = 1; set < 512; ++set) {
    int n = 0, s = 0;
    DigitMask m = 0;
    for (int d = 1; d <= 9; ++d)
      if (set & (1u << (d - 1))) {
        ++n;
        s += d;
        m |= DigitBit(d);
      }
    ++count[n][s];
    any[n][s] |= m;
    last[n][s] = m;
  }
  for (int n = 2; n <= 8; ++n)
    for (int s = 0; s <= kMaxSum; ++s) {
      // No set at all: the table names nothing rather than everything.
      t.distinct[n][s] = any[n][s] ? static_cast<DigitMask>(kAllDigits & ~any[n][s]) : 0;
      t.combo[n][s] = count[n][s] == 1 ? last[n][s] : 0;
    }
  // Repeatable digits: d > s - (n - 1) leaves the others less than 1 each,
  // d < s - 9(n - 1) needs more than 9 of some other.
  for (int n = 2; n <= 5; ++n)
    for (int s = n; s <= 9 * n; ++s)
      for (int d = 1; d <= 9; ++d)
        if (d > s - (n - 1) || d < s - 9 * (n - 1)) t.repeat[n][s] |= DigitBit(d);
  // One cell: everything but its sum, or everything when the sum is no digit.
  for (int s = 0; s <= kMaxSum; ++s)
    t.single[s] = s >= 1 && s <= 9 ? static_cast<DigitMask>(kAllDigits & ~DigitBit(s)) : kAllDigits;
  return t;
}

inline constexpr Data kData = Build();

// Both exclusion tables for sizes 0..8 and sums 0..45, for the region rule:
// kRegion[1] the DistinctTable, kRegion[0] the RepeatTable.
struct RegionTables {
  DigitMask mask[2][9][kMaxSum + 1] = {};
};
constexpr RegionTables BuildRegion() {
  RegionTables r{};
  const Data d = Build();
  for (int s = 0; s <= kMaxSum; ++s) {
    r.mask[0][1][s] = r.mask[1][1][s] = d.single[s];
    for (int n = 2; n <= 8; ++n) {
      r.mask[1][n][s] = d.distinct[n][s];
      if (n <= 5) r.mask[0][n][s] = d.repeat[n][s];
    }
  }
  return r;
}
inline constexpr RegionTables kRegion = BuildRegion();

}  // namespace tables

// Digits that cannot stand in n cells holding n different digits with sum s.
inline DigitMask DistinctTable(int n, int s) {
  if (n == 1) return s >= 0 && s <= tables::kMaxSum ? tables::kData.single[s] : kAllDigits;
  if (n < 2 || n > 8 || s < 0 || s > tables::kMaxSum) return 0;
  return tables::kData.distinct[n][s];
}

// Digits that cannot stand in n cells whose digits may repeat, with sum s.
inline DigitMask RepeatTable(int n, int s) {
  if (n == 1) return DistinctTable(1, s);
  if (n < 2 || n > 5 || s < n || s > 9 * n) return 0;
  return tables::kData.repeat[n][s];
}

// Digits a cage of n different digits with sum s must contain, where only
// one set of digits fits (2 <= n <= 8); 0 where there is no entry.
inline DigitMask ComboTable(int n, int s) {
  if (n < 2 || n > 8 || s < 0 || s > tables::kMaxSum) return 0;
  return tables::kData.combo[n][s];
}

// DistinctTable (distinct) or RepeatTable (not) in one lookup.
inline DigitMask RegionTable(bool distinct, int n, int s) {
  if (static_cast<unsigned>(n) > 8 || static_cast<unsigned>(s) > tables::kMaxSum)
    return n == 1 ? kAllDigits : 0;
  return tables::kRegion.mask[distinct][n][s];
}

}  // namespace cage
