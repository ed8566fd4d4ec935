/*
 * Checks the canvas a window lends its program: each test draws through the probe's canvas, then
 * reads pixels back from the window's image as 0xRRGGBB values. A fresh window per test starts
 * white, with at least a 400 x 300 drawing area, going by the corners checked. Filled rectangles
 * exclude their right and bottom edges, frames grow inward by their pen, lines keep both end
 * points, and text hangs below its point. Extreme or empty arguments must neither crash nor paint
 * wrongly.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QTest>
#include <climits>

#include "probe_window.h"
#include "ui/canvas_widget.h"
#include "ui/fonts.h"
#include "ui/main_window.h"
#include "ui/test_access.h"

namespace {

using ui_testing::Probe;

constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000, kRed = 0xFF0000, kBlue = 0x2222EE;

class CanvasTest : public testing::Test {
 protected:
  // The window takes the probe by unique_ptr, so probe_ keeps a raw pointer to reach its canvas
  // after the move.
  CanvasTest() {
    auto probe = std::make_unique<Probe>();
    probe_ = probe.get();
    window_ = std::make_unique<ui::MainWindow>(std::move(probe));
  }
  fw::Canvas& Canvas() { return *probe_->canvas; }
  uint32_t At(int x, int y) { return ui::test::Pixel(*window_, x, y); }

  struct Case {
    int x, y;
    uint32_t colour;
  };
  void Expect(const std::vector<Case>& cases) {
    for (const Case& c : cases) EXPECT_EQ(At(c.x, c.y), c.colour) << c.x << "," << c.y;
  }

  Probe* probe_;
  std::unique_ptr<ui::MainWindow> window_;
};

TEST_F(CanvasTest, StartsWhiteAndPaintsFromItsImage) {
  Expect({{0, 0, kWhite}, {399, 299, kWhite}});
  Canvas().FillRect(10, 10, 20, 20, kRed);
  // What the widget paints is the image (so uncovering repaints it).
  const QImage shown = window_->Canvas()->grab().toImage();
  // A grab yields ARGB pixels, so the alpha byte is masked off before comparing.
  EXPECT_EQ(shown.pixel(15, 15) & 0xFFFFFFu, kRed);
  EXPECT_EQ(shown.pixel(25, 15) & 0xFFFFFFu, kWhite);
}

TEST_F(CanvasTest, FillRectCoversLeftToRightMinusOne) {
  Canvas().FillRect(10, 20, 30, 50, kRed);
  // FillRect(10, 20, 30, 50) covers x 10..29 and y 20..49: right 30 and bottom 50 stay white.
  Expect({{10, 20, kRed}, {29, 49, kRed}, {29, 20, kRed}, {10, 49, kRed},
          {9, 20, kWhite}, {30, 20, kWhite}, {10, 19, kWhite}, {10, 50, kWhite}});
  Canvas().FillRect(40, 40, 40, 60, kRed);  // empty
  Canvas().FillRect(60, 60, 50, 70, kRed);  // inverted
  Expect({{40, 45, kWhite}, {55, 65, kWhite}});
}

TEST_F(CanvasTest, FrameRectIsDrawnInsideWithItsPenWidthAndStaysHollow) {
  Canvas().FillRect(100, 100, 140, 140, kRed);
  Canvas().FrameRect(100, 100, 140, 140, kBlack, 3);
  // A pen of 3 works inward: columns 100..102 and 137..139 turn black, while 103 and 136 keep the
  // red fill.
  Expect({{100, 120, kBlack}, {102, 120, kBlack}, {103, 120, kRed},
          {139, 120, kBlack}, {137, 120, kBlack}, {136, 120, kRed},
          {120, 100, kBlack}, {120, 102, kBlack}, {120, 103, kRed},
          {120, 139, kBlack}, {120, 137, kBlack}, {120, 136, kRed},
          {99, 120, kWhite}, {140, 120, kWhite}, {120, 140, kWhite}, {120, 120, kRed}});
  // A pen as wide as half the rectangle fills it.
  Canvas().FrameRect(200, 200, 204, 210, kBlue, 2);
  // A rectangle 4 wide framed with pen 2 gets 200..201 and 202..203, so no hollow is left, and 204
  // lies outside.
  Expect({{201, 205, kBlue}, {202, 205, kBlue}, {204, 205, kWhite}});
}

TEST_F(CanvasTest, LinesCoverTheirEndPointsCentredOnTheirPen) {
  Canvas().Line(10, 100, 50, 100, kBlack, 1);
  Expect({{10, 100, kBlack}, {50, 100, kBlack}, {30, 100, kBlack},
          {9, 100, kWhite}, {51, 100, kWhite}, {30, 99, kWhite}, {30, 101, kWhite}});
  // The end is widened too: y 61 is covered, 62 is not.
  Canvas().Line(100, 10, 100, 60, kBlack, 3);  // columns 99..101
  Expect({{99, 30, kBlack}, {101, 30, kBlack}, {98, 30, kWhite}, {102, 30, kWhite},
          {100, 61, kBlack}, {100, 62, kWhite}});
  // The "<" of a sign place.
  Canvas().Polyline({{183, 128}, {171, 133}, {183, 138}}, kBlack, 2);
  Expect({{171, 133, kBlack}, {183, 128, kBlack}, {183, 138, kBlack}, {180, 133, kWhite}});
}

TEST_F(CanvasTest, TextHasItsTopLeftAtThePointInAJapaneseFace) {
  Canvas().FillRect(90, 90, 200, 140, kRed);
  Canvas().Text(100, 100, "仮定法", 20, kBlue, true);
  const QImage& image = ui::test::Image(*window_);
  int left = INT_MAX, top = INT_MAX, bottom = -1, blue = 0;
  for (int y = 80; y < 160; ++y)
    for (int x = 80; x < 220; ++x) {
      const QColor c = image.pixelColor(x, y);
      // Skipping the red background and the white paper leaves only the glyph's ink, anti-aliased
      // edges included; blue counts only pixels of the exact text colour.
      if (c.rgb() == QColor(kRed | 0xFF000000u).rgb() || c == Qt::white) continue;
      left = std::min(left, x), top = std::min(top, y), bottom = std::max(bottom, y);
      blue += c.rgb() == QColor::fromRgb(0xFF000000u | kBlue).rgb();
    }
  // For size 20 the ink begins at most four columns right of x 100 and within 24 rows below y 100.
  EXPECT_GE(left, 100);
  EXPECT_LE(left, 104);
  EXPECT_GE(top, 100);
  EXPECT_LE(bottom, 100 + 24);
  EXPECT_GT(blue, 30);
  EXPECT_EQ(At(100, 100), kRed) << "the background stays";
  const QFont font = ui::WindowFont(20, true);
  // The window font must carry both a kanji and a half-width katakana.
  EXPECT_TRUE(QFontMetrics(font).inFontUcs4(U'仮'));
  EXPECT_TRUE(QFontMetrics(font).inFontUcs4(U'ｸ'));
}

TEST_F(CanvasTest, WildNumbersStayHarmless) {
  Canvas().FillRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX, kRed);
  // FillRect with extreme bounds still fills the drawing area, corners included.
  Expect({{0, 0, kRed}, {399, 299, kRed}});
  Canvas().FrameRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX, kBlack, INT_MAX);
  Canvas().Line(INT_MIN, INT_MIN, INT_MAX, INT_MAX, kBlack, INT_MIN);
  Canvas().Polyline({}, kBlack, 1);
  Canvas().Polyline({{20, 20}}, kBlack, 0);
  Canvas().Text(INT_MAX, INT_MIN, "x", INT_MIN, kBlack, false);
  Canvas().Text(10, 10, "", 12, kBlack, false);
  // A one-point polyline marks its point even with pen width 0.
  Expect({{20, 20, kBlack}});
}

}  // namespace
