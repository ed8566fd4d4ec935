#pragma once
// The window's drawing surface: a widget under the controls covering the
// client area, backed by an image of the client size. Every drawing call
// paints into the image and paintEvent only shows it, so what was drawn
// survives the window being covered and uncovered. GUI thread only.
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
  CanvasWidget(QWidget* parent, int width, int height);

  // The fw::Canvas operations, in client coordinates, colours 0xRRGGBB.
  void FillRect(int left, int top, int right, int bottom, uint32_t colour);
  void FrameRect(int left, int top, int right, int bottom, uint32_t colour, int pen);
  void Line(int x1, int y1, int x2, int y2, uint32_t colour, int pen);
  void Polyline(const std::vector<fw::Point>& points, uint32_t colour, int pen);
  void Text(int x, int y, const std::string& text, int size, uint32_t colour, bool bold);

  const QImage& Image() const { return image_; }
  // Left-button presses, at their client position.
  std::function<void(int x, int y)> on_press;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void Strokes(const std::vector<fw::Point>& points, uint32_t colour, int pen);
  QImage image_;
};

}  // namespace ui
