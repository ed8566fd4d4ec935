// The field: its size, grid starts, presets, coverage and scrolling.
#include <gtest/gtest.h>

#include <filesystem>

#include "giant/program.h"
#include "tests/test_folders.h"

namespace {

using giant::Program;

// Each "→" moves ViewLeft by 6 until it reaches ScrollLimit. Further presses leave it there. On
// 141 the limit 120 is 141 - 21, so the last view shows columns 121..141.
TEST(Field, ScrollLimitsAndTheViewsTheyAllow) {
  struct Case {
    int width;
    int limit;
    std::vector<int> lefts;  // ViewLeft after each "→" until it stops
  };
  const Case cases[] = {
      {21, 0, {0}},
      {27, 12, {6, 12, 12}},  // the last view shows columns 13..33, six of them past the field
      {9, 0, {0}},
      {22, 0, {0}},
      {141, 120, {6, 12, 18, 24, 30, 36, 42, 48, 54, 60, 66, 72, 78, 84, 90, 96, 102, 108, 114, 120, 120}},
  };
  const auto root = test_folders::Fresh("giant_field");
  for (const Case& c : cases) {
    SCOPED_TRACE("width " + std::to_string(c.width));
    EXPECT_EQ(giant::ScrollLimit(c.width), c.limit);
    Program p(root);
    ASSERT_TRUE(p.SetFieldSize(c.width, c.width));
    for (int left : c.lefts) {
      p.ScrollRight();
      EXPECT_EQ(p.view.left, left);
    }
    // One "↓" moves the top by 6 unless the limit is smaller. With limit 0 the view stays at 0.
    p.ScrollDown();
    EXPECT_EQ(p.view.top, std::min(6, c.limit));
    // 30 steps each way are more than the 20 needed to return from 120. Both scrolls stop at zero,
    // so the view ends equal to a default View.
    for (int k = 0; k < 30; ++k) p.ScrollLeft(), p.ScrollUp();
    EXPECT_EQ(p.view, giant::View{});
  }
  // Each count fits width / 3 - 2: 9 gives 1, 22 gives 5, 141 gives 45. Block counts fit width /
  // 3: 22 gives 7.
  EXPECT_EQ(giant::StartsFor(9), 1);
  EXPECT_EQ(giant::StartsFor(22), 5) << "column 22 belongs to no block";
  EXPECT_EQ(giant::BlocksFor(22), 7);
  EXPECT_EQ(giant::StartsFor(141), 45);
}

// Collects the flagged starts row by row, bx inside by. The expected vectors below are written in
// that order.
std::vector<overlap::Cell> Starts(const overlap::FreeLayout& l) {
  std::vector<overlap::Cell> out;
  for (int by = 1; by <= l.StartsY(); ++by)
    for (int bx = 1; bx <= l.StartsX(); ++bx)
      if (l.Flag(bx, by)) out.push_back({bx, by});
  return out;
}

TEST(Field, XPresetStartsOn21And33) {
  overlap::FreeLayout all(giant::kMaxStarts, giant::kMaxStarts);
  // The preset fills a kMaxStarts-square layout. EffectiveLayout cuts it to the starts the field
  // has: 5 x 5 on 21. The X starts all have bx + by ≡ 2 (mod 4) on odd rows, e.g. (5, 1) and (9,
  // 9).
  giant::ApplyPreset(all, giant::kModeX, 21, 21);
  EXPECT_EQ(Starts(giant::EffectiveLayout(all, 21, 21)),
            (std::vector<overlap::Cell>{{1, 1}, {5, 1}, {3, 3}, {1, 5}, {5, 5}}));
  giant::ApplyPreset(all, giant::kModeX, 33, 33);
  EXPECT_EQ(Starts(giant::EffectiveLayout(all, 33, 33)),
            (std::vector<overlap::Cell>{{1, 1}, {5, 1}, {9, 1}, {3, 3}, {7, 3}, {1, 5}, {5, 5}, {9, 5}, {3, 7}, {7, 7},
                                        {1, 9}, {5, 9}, {9, 9}}));
  // The same layout is reused and none of the X starts remain, so applying a preset replaces the
  // earlier flags. O's starts have bx + by ≡ 0 (mod 4).
  giant::ApplyPreset(all, giant::kModeO, 21, 21);
  EXPECT_EQ(Starts(giant::EffectiveLayout(all, 21, 21)),
            (std::vector<overlap::Cell>{{3, 1}, {1, 3}, {5, 3}, {3, 5}}));
}

TEST(Field, XPresetCoverageOn21) {
  overlap::FreeLayout all(giant::kMaxStarts, giant::kMaxStarts);
  giant::ApplyPreset(all, giant::kModeX, 21, 21);
  const overlap::FreeLayout l = giant::EffectiveLayout(all, 21, 21);
  // A grid at start (bx, by) covers blocks bx..bx+2 and by..by+2. The centre grid (3, 3) shares
  // one corner block with each of the four others. Blocks such as (4, 1) lie between two grids and
  // are covered by none.
  const std::set<std::pair<int, int>> twice = {{3, 3}, {5, 3}, {3, 5}, {5, 5}};
  const std::set<std::pair<int, int>> none = {{4, 1}, {4, 2}, {1, 4}, {2, 4}, {6, 4}, {7, 4}, {4, 6}, {4, 7}};
  int ones = 0;
  for (int by = 1; by <= 7; ++by)
    for (int bx = 1; bx <= 7; ++bx) {
      const int want = twice.count({bx, by}) ? 2 : none.count({bx, by}) ? 0 : 1;
      EXPECT_EQ(l.Coverage(bx, by), want) << bx << "," << by;
      ones += want == 1;
    }
  // 49 blocks minus 4 covered twice minus 8 uncovered leaves 37.
  EXPECT_EQ(ones, 37);
  // 37 + 4 covered blocks of 9 cells each give 369.
  EXPECT_EQ(giant::ExpectedCellTotal(all, 21, 21), 369);
}

TEST(Field, ProgramCommandsOnTheFrame) {
  const auto root = test_folders::Fresh("giant_field");
  Program p(root);
  // Toggling twice restores flags and coverage exactly.
  ASSERT_TRUE(p.ApplyPreset(giant::kModeX));
  const overlap::FreeLayout before = p.solver.Layout();
  ASSERT_TRUE(p.ToggleStart(2, 2));
  EXPECT_NE(p.solver.Layout(), before);
  ASSERT_TRUE(p.ToggleStart(2, 2));
  EXPECT_EQ(p.solver.Layout(), before);
  // The start column must lie in 1..5 on a 21-wide field, so 6 is refused.
  EXPECT_FALSE(p.ToggleStart(6, 1)) << "GX is 5 on a 21-wide field";
  EXPECT_FALSE(p.solver.model.frame_mode) << "a preset unticks 枠を設定";
  EXPECT_EQ(p.solver.CellTotal(), 369);

  // Sizes outside 9..141 are refused; a narrower field leaves the flags
  // beyond it out of the analysis but keeps them.
  EXPECT_FALSE(p.SetFieldSize(8, 21));
  EXPECT_FALSE(p.SetFieldSize(21, 142));
  // With width 15 only starts with bx ≤ 3 count. That leaves 3 grids, 243 cells. The shared blocks
  // (3, 3) and (3, 5) are counted once, giving 225 = 9 * 25.
  ASSERT_TRUE(p.SetFieldSize(15, 21));
  EXPECT_EQ(p.solver.CellTotal(), 9 * 25) << "grids (1,1), (3,3) and (1,5) alone";
  // 369 again shows that the flags at bx 4 and 5 survived the narrow field.
  ASSERT_TRUE(p.SetFieldSize(21, 21));
  EXPECT_EQ(p.solver.CellTotal(), 369);

  // Arguments are x, y, given digit and colour. Colours run up to 36, so 37 is refused below.
  ASSERT_TRUE(p.SetCell(3, 4, 7, 12));
  EXPECT_FALSE(p.SetCell(22, 1, 7, 0)) << "outside the field";
  EXPECT_FALSE(p.SetCell(1, 1, 7, 37));
  p.ScrollDown();
  // ResetField keeps the width but clears givens, colours and the stack total. It returns the
  // layout to free mode with frame_mode on.
  ASSERT_TRUE(p.ResetField());
  EXPECT_EQ(p.solver.Width(), 21);
  EXPECT_EQ(p.solver.board(3, 4, giant::kRoles.given), 0);
  EXPECT_EQ(p.solver.board(3, 4, giant::kColourSlot), 0);
  EXPECT_EQ(p.solver.CellTotal(), 0);
  EXPECT_EQ(p.view, giant::View{});
  EXPECT_EQ(p.solver.model.layout, giant::kModeFree);
  EXPECT_TRUE(p.solver.model.frame_mode);
  std::filesystem::remove_all(root);
}

}  // namespace
