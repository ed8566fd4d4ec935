/*
 * Implements the spinner: both arrow buttons call Step, and a filter on the edit box turns up and
 * down key presses into Step calls. Step rereads the edit text each time, clamps the result to the
 * range, writes it back, and calls on_step only when the text changed.
 */
#include "ui/up_down.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>

namespace ui {

// A reversed range is swapped, a step below 1 becomes 1, and the fallback position starts at the
// minimum.
UpDown::UpDown(QWidget* parent, QLineEdit* buddy, int min, int max, int step)
    : QWidget(parent),
      buddy_(buddy),
      up_(new QToolButton(this)),
      down_(new QToolButton(this)),
      min_(std::min(min, max)),
      max_(std::max(min, max)),
      step_(std::max(step, 1)),
      position_(min_) {
  up_->setArrowType(Qt::UpArrow);
  down_->setArrowType(Qt::DownArrow);
  for (QToolButton* b : {up_, down_}) {
    b->setAutoRepeat(true);
    b->setFocusPolicy(Qt::NoFocus);
  }
  connect(up_, &QToolButton::clicked, this, [this] { Step(+1); });
  connect(down_, &QToolButton::clicked, this, [this] { Step(-1); });
  if (buddy_) {
    bool ok = false;
    const int v = buddy_->text().trimmed().toInt(&ok);
    if (ok) position_ = std::clamp(v, min_, max_);
    buddy_->installEventFilter(this);
  } else {
    setEnabled(false);
  }
}

bool UpDown::Step(int direction) {
  if (!buddy_) return false;
  bool ok = false;
  const int typed = buddy_->text().trimmed().toInt(&ok);
  const long long from = ok ? std::clamp(typed, min_, max_) : position_;
  // The wider type keeps the sum from overflowing int. Example: range 0..10, step 3, text "9", up
  // gives 12, which clamps to 10.
  position_ = static_cast<int>(std::clamp<long long>(from + static_cast<long long>(direction) * step_, min_, max_));
  const QString text = QString::number(position_);
  // At a range end the text stays the same, so there is no setText and no on_step.
  if (text == buddy_->text()) return false;
  buddy_->setText(text);
  if (on_step) on_step();
  return true;
}

void UpDown::resizeEvent(QResizeEvent*) {
  const int half = height() / 2;
  up_->setGeometry(0, 0, width(), half);
  down_->setGeometry(0, half, width(), height() - half);
}

bool UpDown::eventFilter(QObject* watched, QEvent* event) {
  if (watched == buddy_ && event->type() == QEvent::KeyPress && isEnabled()) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      Step(key == Qt::Key_Up ? +1 : -1);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace ui
