#include "ui/canvas_widget.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "ui/fonts.h"

namespace ui {

namespace {

QColor Colour(uint32_t rgb) { return QColor::fromRgb(0xFF000000u | (rgb & 0xFFFFFFu)); }

// Coordinates far outside the image only need to stay far outside: keeping
// them in this range keeps every sum below in int and the rasteriser exact.
constexpr int kFar = 1 << 20;
int Near(int v) { return std::clamp(v, -kFar, kFar); }

// The device pixels of a client extent: enough to cover it.
int DeviceSize(int logical, double ratio) { return std::max(1, static_cast<int>(std::ceil(logical * ratio - 1e-9))); }

// A ratio the image can take: the toolkit's own are from 1 to a few; a
// nonsense value falls back to 1 rather than to a huge or empty image.
double SaneRatio(double ratio) { return ratio >= 0.25 && ratio <= 16 ? ratio : 1.0; }

}  // namespace

CanvasWidget::CanvasWidget(QWidget* parent, int width, int height, double ratio)
    : QWidget(parent), width_(std::max(width, 1)), height_(std::max(height, 1)) {
  ratio = SaneRatio(ratio > 0 ? ratio : devicePixelRatioF());
  image_ = QImage(DeviceSize(width_, ratio), DeviceSize(height_, ratio), QImage::Format_RGB32);
  image_.setDevicePixelRatio(ratio);
  image_.fill(Qt::white);
  setGeometry(0, 0, width_, height_);
  setAttribute(Qt::WA_OpaquePaintEvent);  // the image covers every pixel
}

void CanvasWidget::SetPixelRatio(double ratio) {
  ratio = SaneRatio(ratio);
  if (ratio == image_.devicePixelRatio()) return;
  QImage image(DeviceSize(width_, ratio), DeviceSize(height_, ratio), QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::white);
  // Pixel by pixel, not smoothed: the colours the programs draw mean
  // something (red digits, the "NG" colour) and must stay exactly themselves.
  QPainter(&image).drawImage(QRectF(0, 0, width_, height_), image_);
  image_ = std::move(image);
  update();
}

void CanvasWidget::FillRect(int left, int top, int right, int bottom, uint32_t colour) {
  left = std::clamp(left, 0, width_);
  right = std::clamp(right, 0, width_);
  top = std::clamp(top, 0, height_);
  bottom = std::clamp(bottom, 0, height_);
  if (left >= right || top >= bottom) return;
  const QRect r(left, top, right - left, bottom - top);
  QPainter(&image_).fillRect(r, Colour(colour));
  update(r);
}

void CanvasWidget::FrameRect(int left, int top, int right, int bottom, uint32_t colour, int pen) {
  // The outline lies inside the rectangle, `pen` pixels wide on each side;
  // the inside is left as it was (a hollow brush).
  left = Near(left), top = Near(top), right = Near(right), bottom = Near(bottom);
  if (left >= right || top >= bottom) return;
  pen = std::clamp(pen, 1, kFar);
  if (2 * pen >= right - left || 2 * pen >= bottom - top) {
    FillRect(left, top, right, bottom, colour);
    return;
  }
  FillRect(left, top, right, top + pen, colour);
  FillRect(left, bottom - pen, right, bottom, colour);
  FillRect(left, top + pen, left + pen, bottom - pen, colour);
  FillRect(right - pen, top + pen, right, bottom - pen, colour);
}

void CanvasWidget::Line(int x1, int y1, int x2, int y2, uint32_t colour, int pen) {
  Strokes({{x1, y1}, {x2, y2}}, colour, pen);
}

void CanvasWidget::Polyline(const std::vector<fw::Point>& points, uint32_t colour, int pen) {
  Strokes(points, colour, pen);
}

void CanvasWidget::Strokes(const std::vector<fw::Point>& points, uint32_t colour, int pen) {
  if (points.empty()) return;
  pen = std::clamp(pen, 1, 1000);
  QPolygon polygon;
  polygon.reserve(static_cast<int>(points.size()));
  for (const fw::Point& p : points) polygon << QPoint(Near(p.x), Near(p.y));
  QPainter painter(&image_);
  // Aliased, square caps: a one-pixel line covers both of its end points,
  // and a wider one is centred on them, so pixels fall where the numbers say.
  // At one device pixel per client pixel the rasteriser's rule puts a point
  // on the pixel right of and below it; scaled, the line is centred on the
  // point, so half a client pixel moves it onto that same pixel.
  if (image_.devicePixelRatio() != 1) painter.translate(0.5, 0.5);
  painter.setPen(QPen(Colour(colour), pen, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  if (polygon.size() == 1)
    painter.drawPoint(polygon[0]);
  else
    painter.drawPolyline(polygon);
  painter.end();
  update(polygon.boundingRect().adjusted(-pen, -pen, pen, pen));
}

void CanvasWidget::Text(int x, int y, const std::string& text, int size, uint32_t colour, bool bold) {
  if (text.empty()) return;
  x = Near(x), y = Near(y);
  size = std::clamp(size, 1, 1000);
  const QFont font = WindowFont(size, bold);
  const QFontMetrics metrics(font);
  const QString s = QString::fromStdString(text);
  QPainter painter(&image_);
  painter.setFont(font);
  painter.setPen(Colour(colour));
  // The background stays as it was; (x, y) is the top-left of the text.
  painter.drawText(QPoint(x, y + metrics.ascent()), s);
  painter.end();
  update(QRect(x, y, metrics.horizontalAdvance(s), metrics.height()).adjusted(-size, -2, size, 2));
}

void CanvasWidget::paintEvent(QPaintEvent* event) {
  // The window went to a screen of another ratio.
  SetPixelRatio(devicePixelRatioF());
  // In bands of a few dozen rows: Qt hands larger copies to its own pool of
  // threads, whose locking ThreadSanitizer cannot see (so the window tests
  // would report races inside Qt); the copy is the same either way.
  constexpr int kBand = 48;
  QPainter painter(this);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  const double ratio = image_.devicePixelRatio();
  if (ratio == 1) {
    const QRect area = event->rect() & image_.rect();
    for (int top = area.top(); top <= area.bottom(); top += kBand) {
      const QRect band(area.left(), top, area.width(), std::min(kBand, area.bottom() + 1 - top));
      painter.drawImage(band.topLeft(), image_, band);
    }
    return;
  }
  // Whole device pixels of the image, each onto its own pixel of the screen:
  // the area asked for, widened to device pixels.
  const QRectF logical = QRectF(event->rect()) & QRectF(0, 0, width_, height_);
  const int left = static_cast<int>(std::floor(logical.left() * ratio));
  const int right = std::min(image_.width(), static_cast<int>(std::ceil(logical.right() * ratio)));
  const int top = static_cast<int>(std::floor(logical.top() * ratio));
  const int bottom = std::min(image_.height(), static_cast<int>(std::ceil(logical.bottom() * ratio)));
  for (int y = top; y < bottom; y += kBand) {
    const QRect band(left, y, right - left, std::min(kBand, bottom - y));
    painter.drawImage(QRectF(band.left() / ratio, band.top() / ratio, band.width() / ratio, band.height() / ratio),
                      image_, band);
  }
}

void CanvasWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  const QPoint p = event->position().toPoint();
  if (on_press) on_press(p.x(), p.y());
}

}  // namespace ui
