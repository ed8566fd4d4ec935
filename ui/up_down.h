#pragma once
// An up-down spinner attached to an edit box: each step reads the number in
// the edit box, adds or subtracts the step, stops at the range's ends (no
// wrap) and writes the result back, so the edit text follows the spinner.
// The up and down keys in the edit box step it too.
#include <QWidget>
#include <functional>

class QLineEdit;
class QToolButton;

namespace ui {

class UpDown : public QWidget {
 public:
  // `buddy` may be null: the spinner is then shown but steps nothing.
  UpDown(QWidget* parent, QLineEdit* buddy, int min, int max, int step);

  // +1 up, -1 down. Returns whether the edit text changed.
  bool Step(int direction);
  QToolButton* UpButton() const { return up_; }
  QToolButton* DownButton() const { return down_; }
  QLineEdit* Buddy() const { return buddy_; }

  // Called after a step changed the edit text, with the new text.
  std::function<void()> on_step;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* buddy_;
  QToolButton* up_;
  QToolButton* down_;
  int min_, max_, step_;
  int position_;  // used when the edit text is not a number
};

}  // namespace ui
