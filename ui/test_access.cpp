/*
 * Drives a MainWindow from tests the way a user would. Clicks, arrow steps and typing reach the
 * real widgets as Qt mouse and key events, so the window's own handlers run. The readers flush
 * pending events before they look at the canvas or a label, so calls queued from other threads are
 * seen first. Positions are client pixels, except in ClickAtWindowPosition.
 */
#include "ui/test_access.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <chrono>
#include <thread>

#include "ui/up_down.h"

namespace ui::test {

// Posted events are delivered first, then whatever they cause is processed.
void Flush() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

void ClickAt(MainWindow& window, int x, int y) {
  const QPoint at(x, y);
  QWidget* target = window.childAt(at);  // skips labels and group boxes
  // A position over no child falls back to the window itself, which is where canvas clicks land.
  if (!target) target = &window;
  // Sent by hand rather than through QTest, which reads the point (0, 0)
  // as "the middle of the widget".
  const QPointF local = target->mapFrom(&window, at);
  const QPointF global = target->mapToGlobal(local);
  QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(target, &release);
}

void ClickAtWindowPosition(MainWindow& window, int window_x, int window_y) {
  // This undoes the frame offset that Clicked adds: the window position (frame_dx + 10, frame_dy +
  // 20) becomes the client point (10, 20).
  ClickAt(window, window_x - window.Layout().frame_dx, window_y - window.Layout().frame_dy);
}

// For a list, the row is scrolled into view and its centre is clicked in the viewport. A row out
// of range, and any other control, gets a click at the centre of the control. An unknown id does
// nothing.
void ClickControl(MainWindow& window, int id, int row) {
  QWidget* control = window.Control(id);
  if (!control) return;
  if (auto* list = qobject_cast<QListWidget*>(control); list && row >= 0 && row < list->count()) {
    list->scrollToItem(list->item(row));
    const QRect r = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    return;
  }
  const QPoint centre = control->geometry().center();
  ClickAt(window, centre.x(), centre.y());
}

// A positive count clicks the up arrow that many times, a negative count the down arrow, and 0
// does nothing.
void StepUpDown(MainWindow& window, int id, int times) {
  auto* up_down = dynamic_cast<UpDown*>(window.Control(id));
  if (!up_down) return;
  QToolButton* arrow = times >= 0 ? up_down->UpButton() : up_down->DownButton();
  for (int i = 0; i < (times >= 0 ? times : -times); ++i) QTest::mouseClick(arrow, Qt::LeftButton);
}

void TypeInto(MainWindow& window, int id, const std::string& text, bool replace) {
  auto* edit = qobject_cast<QLineEdit*>(window.Control(id));
  if (!edit) return;
  edit->setFocus();
  // An empty replacement sends Backspace, because typing "" would leave the selection in place;
  // without replace the cursor goes to the end and the text is appended.
  if (replace) {
    edit->selectAll();
    if (text.empty()) QTest::keyClick(edit, Qt::Key_Backspace);
  } else {
    edit->end(false);
  }
  QTest::keyClicks(edit, QString::fromStdString(text));
}

const QImage& Image(MainWindow& window) {
  Flush();
  return window.Image();
}

// Alpha is dropped, so colours compare as 0xRRGGBB.
uint32_t Pixel(MainWindow& window, int x, int y) { return Image(window).pixel(x, y) & 0xFFFFFFu; }

// Right and bottom are exclusive.
int CountIn(MainWindow& window, int left, int top, int right, int bottom, uint32_t colour) {
  const QImage& image = Image(window);
  int n = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) n += (image.pixel(x, y) & 0xFFFFFFu) == colour;
  return n;
}

std::string LabelText(MainWindow& window, int id) {
  Flush();
  const auto* label = qobject_cast<const QLabel*>(window.Control(id));
  // Returns "" when the id is not a label.
  return label ? label->text().toStdString() : std::string();
}

// Events are pumped while the run works, so the calls it queues to the GUI thread take effect; a
// final Flush delivers any left after Wait.
void WaitForRun(fw::AnalysisRun& run) {
  while (run.Running()) {
    QApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  run.Wait();
  Flush();
}

}  // namespace ui::test
