/*
 * Checks the cage sum tables, each of which returns a DigitMask for a cell count `n` and a sum
 * `s`, against hand-written expectations. `Digits` turns short lists such as "1-5 7" into masks,
 * and each test compares a table's answer with that mask. ComboTable is swept over a wide grid to
 * prove it holds only the listed 33 entries, and RegionTable is checked to agree with the distinct
 * or repeat table as its flag selects.
 */
#include <gtest/gtest.h>

#include <string>

#include "cage/sum_tables.h"

namespace {

using cage::DigitMask;

// "3-9" style lists of digits.
DigitMask Digits(const std::string& list) {
  DigitMask m = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    // Spaces, '0' and any other character are skipped, so "" gives the empty mask.
    if (list[i] < '1' || list[i] > '9') continue;
    // A range needs a digit, '-', and a third character: "3-9" sets bits 3..9, then `i += 2` steps
    // past the '-' and the '9'.
    if (i + 2 < list.size() && list[i + 1] == '-') {
      for (int d = list[i] - '0'; d <= list[i + 2] - '0'; ++d) m |= cage::DigitBit(d);
      i += 2;
    } else {
      m |= cage::DigitBit(list[i] - '0');
    }
  }
  return m;
}

// One expectation: `n` cells with sum `s` give the mask written in `digits`.
struct Row {
  int n, s;
  const char* digits;
};

TEST(SumTables, DistinctTableTellingRows) {
  const Row rows[] = {
      {2, 3, "3-9"}, {2, 10, "5"}, {3, 23, "1-5 7"}, {4, 29, "1-4 6"}, {7, 41, "1 3"}, {8, 40, "5"},
      // One cell: everything but its sum; a sum that is no digit excludes all.
      {1, 7, "1-6 8 9"}, {1, 0, "1-9"}, {1, 12, "1-9"}, {1, -3, "1-9"},
      // No set of that size and sum, or no size the table covers: nothing.
      {2, 2, ""}, {3, 25, ""}, {9, 45, ""}, {0, 0, ""}, {-1, 5, ""}, {2, 400, ""},
  };
  for (const Row& r : rows)
    EXPECT_EQ(cage::DistinctTable(r.n, r.s), Digits(r.digits)) << r.n << ", " << r.s;
}

TEST(SumTables, RepeatTableTellingRows) {
  const Row rows[] = {
      {2, 2, "2-9"}, {2, 11, "1"}, {3, 10, "9"}, {5, 45, "1-8"}, {5, 13, ""}, {6, 6, ""},
      {1, 4, "1-3 5-9"}, {2, 1, ""}, {2, 19, ""}, {3, 27, "1-8"}, {0, 0, ""},
  };
  for (const Row& r : rows)
    EXPECT_EQ(cage::RepeatTable(r.n, r.s), Digits(r.digits)) << r.n << ", " << r.s;
}

TEST(SumTables, ComboTableHasExactlyTheUniqueCombinations) {
  const Row entries[] = {
      {2, 3, "1 2"},       {2, 4, "1 3"},       {2, 16, "7 9"},       {2, 17, "8 9"},
      {3, 6, "1-3"},       {3, 7, "1 2 4"},     {3, 23, "6 8 9"},     {3, 24, "7-9"},
      {4, 10, "1-4"},      {4, 11, "1-3 5"},    {4, 29, "5 7-9"},     {4, 30, "6-9"},
      {5, 15, "1-5"},      {5, 16, "1-4 6"},    {5, 34, "4 6-9"},     {5, 35, "5-9"},
      {6, 21, "1-6"},      {6, 22, "1-5 7"},    {6, 38, "3 5-9"},     {6, 39, "4-9"},
      {7, 28, "1-7"},      {7, 29, "1-6 8"},    {7, 41, "2 4-9"},     {7, 42, "3-9"},
      {8, 36, "1-8"},      {8, 37, "1-7 9"},    {8, 38, "1-6 8 9"},   {8, 39, "1-5 7-9"},
      {8, 40, "1-4 6-9"},  {8, 41, "1-3 5-9"},  {8, 42, "1 2 4-9"},   {8, 43, "1 3-9"},
      {8, 44, "2-9"},
  };
  int found = 0;
  // The sweep runs past every valid count and sum, so any nonzero answer outside the listed
  // entries fails here.
  for (int n = -1; n <= 10; ++n)
    for (int s = -1; s <= 50; ++s) {
      DigitMask want = 0;
      for (const Row& e : entries)
        if (e.n == n && e.s == s) want = Digits(e.digits);
      EXPECT_EQ(cage::ComboTable(n, s), want) << n << ", " << s;
      found += cage::ComboTable(n, s) != 0;
    }
  EXPECT_EQ(found, 33);
}

TEST(SumTables, RegionLookupMatchesBothTables) {
  // The ranges include negative and oversized values, so the two lookups must agree on
  // out-of-range input too.
  for (int n = -2; n <= 12; ++n)
    for (int s = -5; s <= 100; ++s) {
      EXPECT_EQ(cage::RegionTable(true, n, s), cage::DistinctTable(n, s)) << n << ", " << s;
      EXPECT_EQ(cage::RegionTable(false, n, s), cage::RepeatTable(n, s)) << n << ", " << s;
    }
}

}  // namespace
