#pragma once
// The window's drawing surface: a widget under the controls covering the
// client area, backed by an image of the client size. Every drawing call
// paints into the image and paintEvent only shows it, so what was drawn
// survives the window being covered and uncovered. GUI thread only.
//
// On a scaled desktop every coordinate stays a logical (client) pixel; the
// image holds the screen's device pixels (client size times the device pixel
// ratio) and the drawing is done at that resolution, so lines and digits
// stay sharp instead of being an enlarged copy. At a ratio of 1 the image is
// exactly what it always was.
#include <QImage>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/display.h"

namespace ui {

class CanvasWidget : public QWidget {
 public:
  // `ratio` 0: the device pixel ratio of the widget's screen.
  CanvasWidget(QWidget* parent, int width, int height, double ratio = 0);

  // The fw::Canvas operations, in client coordinates, colours 0xRRGGBB.
  void FillRect(int left, int top, int right, int bottom, uint32_t colour);
  void FrameRect(int left, int top, int right, int bottom, uint32_t colour, int pen);
  void Line(int x1, int y1, int x2, int y2, uint32_t colour, int pen);
  void Polyline(const std::vector<fw::Point>& points, uint32_t colour, int pen);
  void Text(int x, int y, const std::string& text, int size, uint32_t colour, bool bold);

  // The backing image, in device pixels (its devicePixelRatio says how many
  // per client pixel).
  const QImage& Image() const { return image_; }
  double PixelRatio() const { return image_.devicePixelRatio(); }
  // Keeps what was drawn (enlarged or reduced) and draws on at `ratio`;
  // done by itself when the window moves to a screen of another ratio.
  void SetPixelRatio(double ratio);
  // Left-button presses, at their client position.
  std::function<void(int x, int y)> on_press;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void Strokes(const std::vector<fw::Point>& points, uint32_t colour, int pen);
  int width_, height_;  // client pixels
  QImage image_;
};

}  // namespace ui
