// The shared parts of every snapshot: what the writers put, the readers take
// back, and what the readers refuse.
#include "framework/snapshot_io.h"

#include <gtest/gtest.h>

namespace {

TEST(SnapshotIo, PlanesRoundTripWithTheRepeatRule) {
  fw::CellBoard b(4, 4, 3);
  // 40 has no character in this table: it repeats the character written
  // before it, also across the end of a row.
  const int16_t values[2][3][3] = {{{0, 1, 9}, {25, 99, 12}, {40, 0, 3}}, {{2, 40, 0}, {0, 0, 0}, {35, 5, 6}}};
  // Values of plane 1 go to slot 1 and those of plane 2 to slot 2, with 1-based cell coordinates.
  for (int s = 1; s <= 2; ++s)
    for (int y = 1; y <= 3; ++y)
      for (int x = 1; x <= 3; ++x) b(x, y, s) = values[s - 1][y - 1][x - 1];
  fw::PlaneChars chars = fw::PlaneChars::Digits().Run('a', 'x', 10).Run('A', 'E', 34);
  fw::FixedWriter w;
  fw::PutPlanes(w, b, 1, 2, 3, 3, chars);
  // Each row ends in CR LF and each plane with an empty line; 0 is written as a space. The first
  // 40 repeats 'c' of the 12 across the end of row 2, and the second repeats the '2' just before
  // it.
  EXPECT_EQ(w.Bytes(), " 19\r\npzc\r\nc 3\r\n\r\n22 \r\n   \r\nB56\r\n\r\n");
  fw::FixedReader r(w.Bytes(), "f.txt");
  std::vector<int16_t> planes;
  fw::ReadPlanes(r, 1, 2, 3, 3, chars, [](int, int v) { return v < 0 ? std::string("?") : ""; }, &planes);
  r.End();
  // A repeat reads back as the value before it, so the two 40s come back as 12 and 2; values are
  // listed in plane, row, column order.
  const std::vector<int16_t> expected = {0, 1, 9, 25, 99, 12, 12, 0, 3, 2, 2, 0, 0, 0, 0, 35, 5, 6};
  EXPECT_EQ(planes, expected);
}

TEST(SnapshotIo, ReadersRefuseWhatTheWritersNeverWrite) {
  const fw::PlaneChars digits = fw::PlaneChars::Digits();
  // A negative value stands for a character outside the table; slot 2 holds nothing above 3.
  auto plane_check = [](int slot, int v) -> std::string {
    if (v < 0) return "は文字ではありません";
    return slot == 2 && v > 3 ? "は第2面には入りません" : "";
  };
  auto stack_of = [](const std::string& text) {
    fw::FixedReader r(text, "Break-1-x.txt");
    // With capacity 5, heights 0 and 5 are both refused; a code counts as a guess only if its last
    // decimal digit is not 0.
    return fw::ReadStack(r, 5, [](int32_t code) { return code % 10 != 0; });
  };
  struct Case {
    const char* what;
    std::function<void()> read;
    const char* problem;
  };
  const Case cases[] = {
      {"unknown character", [&] {
         fw::FixedReader r("1#\r\n\r\n", "f.txt");
         std::vector<int16_t> p;
         fw::ReadPlanes(r, 1, 1, 2, 1, digits, plane_check, &p);
       }, "「#」は文字ではありません"},
      {"value the slot cannot hold", [&] {
         fw::FixedReader r("12\r\n\r\n39\r\n\r\n", "f.txt");
         std::vector<int16_t> p;
         fw::ReadPlanes(r, 1, 2, 2, 1, digits, plane_check, &p);
       }, "は第2面には入りません"},
      {"stack height 0", [&] { stack_of("       0\r\n"); }, "仮定の数0が1から4の外です"},
      {"stack height at capacity", [&] { stack_of("       5\r\n"); }, "仮定の数5"},
      {"negative base", [&] { stack_of("       1\r\n      -1\r\n"); }, "仮定の土台-1が負です"},
      {"entry that is no guess", [&] { stack_of("       2\r\n       0\r\n      10\r\n"); },
       "2番目の仮定10は盤のマスと数字を表していません"},
      {"negative count", [&] {
         fw::FixedReader r("      -3\r\n", "f.txt");
         fw::ReadCount(r, "解の数");
       }, "解の数が負です"},
  };
  // Every case must throw FileError with the expected fragment in its message; reading through
  // without an error is itself a failure.
  for (const Case& c : cases) {
    try {
      c.read();
      ADD_FAILURE() << c.what << ": read without an error";
    } catch (const fw::FileError& e) {
      EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << c.what << ": " << e.what();
    }
  }
  const std::vector<int32_t> ok = stack_of("       3\r\n       0\r\n     111\r\n     229\r\n");
  // The height is the index of the last entry: height 3 gives entries 0 to 3, with entry 1 the
  // base read first and entries 2 and 3 the guesses.
  EXPECT_EQ(ok, (std::vector<int32_t>{0, 0, 111, 229}));
}

}  // namespace
