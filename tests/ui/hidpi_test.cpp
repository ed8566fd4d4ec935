// The canvas on a scaled desktop: the same drawing calls, in client
// coordinates, give an image of the device pixels, drawn at that resolution
// (not an enlarged copy); and the status line under the client area.
#include <gtest/gtest.h>

#include <QLabel>
#include <algorithm>
#include <memory>

#include "probe_window.h"
#include "ui/canvas_widget.h"
#include "ui/main_window.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000, kRed = 0xFF0000;
constexpr int kWidth = 200, kHeight = 100;
// Rows above this hold only fills, frames and lines; text is below.
constexpr int kTextTop = 60;

uint32_t At(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFFu; }

void Draw(ui::CanvasWidget& canvas) {
  canvas.FillRect(10, 10, 30, 30, kRed);
  canvas.FrameRect(40, 10, 80, 50, kBlack, 1);
  canvas.FrameRect(85, 10, 95, 50, kBlack, 3);
  canvas.Line(100, 10, 100, 50, kBlack, 1);
  canvas.Line(110, 20, 150, 20, kBlack, 3);
  canvas.Line(110, 30, 150, 50, kBlack, 1);  // slanted
  canvas.Polyline({{160, 40}, {170, 15}, {180, 40}}, kBlack, 2);
  canvas.Text(10, kTextTop + 2, "解析 123", 24, kBlack, false);
}

// Any pixel that is neither white: ink.
QRect InkBox(const QImage& image, int top) {
  QRect box;
  for (int y = top; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (At(image, x, y) != kWhite) box |= QRect(x, y, 1, 1);
  return box;
}

// The 2 x 2 blocks of device pixels (at even positions) within `area` that
// hold more than one colour; an enlarged copy of a ratio-1 image has none.
// *inked: the blocks not all white.
int MixedBlocks(const QImage& image, const QRect& area, int* inked = nullptr) {
  int mixed = 0, any = 0;
  for (int y = area.top() & ~1; y + 1 <= area.bottom(); y += 2) {
    for (int x = area.left() & ~1; x + 1 <= area.right(); x += 2) {
      const uint32_t c[4] = {At(image, x, y), At(image, x + 1, y), At(image, x, y + 1), At(image, x + 1, y + 1)};
      if (std::all_of(c, c + 4, [](uint32_t p) { return p == kWhite; })) continue;
      ++any;
      mixed += !std::all_of(c, c + 4, [&](uint32_t p) { return p == c[0]; });
    }
  }
  if (inked) *inked = any;
  return mixed;
}

TEST(HighDpiCanvas, TwiceTheRatioDrawsTwiceTheSizeAtItsOwnResolution) {
  ui::CanvasWidget one(nullptr, kWidth, kHeight, 1), two(nullptr, kWidth, kHeight, 2);
  Draw(one);
  Draw(two);
  const QImage& a = one.Image();
  const QImage& b = two.Image();
  ASSERT_EQ(a.size(), QSize(kWidth, kHeight));
  ASSERT_EQ(b.size(), QSize(2 * kWidth, 2 * kHeight));
  EXPECT_EQ(b.devicePixelRatio(), 2);

  // Fills, frames and lines (slanted ones aside, whose steps may fall
  // otherwise) cover exactly the device pixels of the client pixels they
  // cover at a ratio of 1: the picture is the same, twice the size.
  int differ = 0;
  for (int y = 0; y < kTextTop; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if ((x >= 105 && x <= 155 && y >= 25) || x >= 155) continue;  // the slanted ones
      for (int d = 0; d < 4; ++d)
        if (At(b, 2 * x + d % 2, 2 * y + d / 2) != At(a, x, y) && differ++ < 10)
          ADD_FAILURE() << "client pixel " << x << "," << y << " device " << 2 * x + d % 2 << "," << 2 * y + d / 2;
    }
  }
  EXPECT_EQ(differ, 0);

  // The slanted lines step by device pixels, not by blocks of four.
  EXPECT_GT(MixedBlocks(b, QRect(210, 50, 100, 2 * kTextTop - 50)), 10);
  EXPECT_GT(MixedBlocks(b, QRect(310, 0, 2 * kWidth - 310, 2 * kTextTop)), 10);

  // Text: in the same place at twice the size, and not an enlarged copy of
  // the small text (whose every 2 x 2 block would be of one colour).
  const QRect small = InkBox(a, kTextTop), large = InkBox(b, 2 * kTextTop);
  ASSERT_FALSE(small.isEmpty());
  EXPECT_NEAR(large.left(), 2 * small.left(), 3);
  EXPECT_NEAR(large.top(), 2 * small.top(), 4);
  EXPECT_NEAR(large.width(), 2 * small.width(), 6);
  EXPECT_NEAR(large.height(), 2 * small.height(), 6);
  int inked = 0;
  const int mixed = MixedBlocks(b, large, &inked);
  EXPECT_GT(mixed, inked / 4) << mixed << " of " << inked << " inked 2 x 2 blocks have more than one colour";
}

TEST(HighDpiCanvas, FractionalRatiosLeaveNoGapBetweenNeighbouringFills) {
  for (const double ratio : {1.25, 1.5, 1.75}) {
    ui::CanvasWidget canvas(nullptr, kWidth, kHeight, ratio);
    // Cells side by side, as the boards are painted.
    for (int i = 0; i < 10; ++i) canvas.FillRect(10 + 13 * i, 10, 23 + 13 * i, 23, i % 2 ? kRed : kBlack);
    const QImage& image = canvas.Image();
    EXPECT_EQ(image.width(), static_cast<int>(std::ceil(kWidth * ratio)));
    const int y = static_cast<int>(16 * ratio);
    for (int x = static_cast<int>(std::ceil(10 * ratio)); x < static_cast<int>(140 * ratio); ++x)
      EXPECT_NE(At(image, x, y), kWhite) << "ratio " << ratio << " device x " << x;
    EXPECT_EQ(At(image, static_cast<int>(10 * ratio) - 1, y), kWhite) << ratio;
    EXPECT_EQ(At(image, static_cast<int>(std::ceil(140 * ratio)) + 1, y), kWhite) << ratio;
  }
}

TEST(HighDpiCanvas, ANewRatioKeepsWhatWasDrawn) {
  ui::CanvasWidget canvas(nullptr, kWidth, kHeight, 1);
  canvas.FillRect(10, 10, 30, 30, kRed);
  canvas.SetPixelRatio(2);
  EXPECT_EQ(canvas.Image().size(), QSize(2 * kWidth, 2 * kHeight));
  EXPECT_EQ(At(canvas.Image(), 20, 20), kRed);
  EXPECT_EQ(At(canvas.Image(), 59, 59), kRed);
  EXPECT_EQ(At(canvas.Image(), 61, 61), kWhite);
  canvas.FillRect(40, 10, 41, 11, kRed);  // one client pixel: four device pixels
  EXPECT_EQ(At(canvas.Image(), 80, 20), kRed);
  EXPECT_EQ(At(canvas.Image(), 81, 21), kRed);
  EXPECT_EQ(At(canvas.Image(), 82, 20), kWhite);
  canvas.SetPixelRatio(0);  // no ratio at all: the plain one
  EXPECT_EQ(canvas.Image().size(), QSize(kWidth, kHeight));
  EXPECT_EQ(At(canvas.Image(), 20, 20), kRed);
}

TEST(StatusLine, ShownUnderTheClientAreaWithoutMovingIt) {
  ui::MainWindow window(std::make_unique<ui_testing::Probe>());
  window.Canvas()->FillRect(0, 290, 400, 300, kRed);  // the bottom rows of the client area
  const QImage before = window.Image().copy();
  window.ShowNotice("ファイルは /tmp/解析 に保存します");
  ASSERT_NE(window.Notice(), nullptr);
  EXPECT_EQ(window.Notice()->text().toStdString(), "ファイルは /tmp/解析 に保存します");
  EXPECT_EQ(window.Notice()->geometry().top(), 300);
  EXPECT_EQ(window.height(), 300 + window.Notice()->height());
  EXPECT_GT(window.Notice()->height(), 10);
  EXPECT_EQ(window.width(), 400);
  EXPECT_EQ(window.Canvas()->geometry(), QRect(0, 0, 400, 300));
  EXPECT_EQ(window.Image(), before);
  // A text longer than the window wraps instead of being cut.
  const int one_line = window.Notice()->height();
  window.ShowNotice(std::string(12, ' ') + std::string(40, 'x') + " " + std::string(40, 'y') + " " +
                    std::string(40, 'z'));
  EXPECT_GT(window.Notice()->height(), one_line);
  window.ShowNotice("");
  EXPECT_EQ(window.Notice(), nullptr);
  EXPECT_EQ(window.height(), 300);
}

}  // namespace
