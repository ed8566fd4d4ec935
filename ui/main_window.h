#pragma once
// Any fw::WindowProgram as a Qt window: the client area, caption and font of
// its WindowLayout, its control table placed absolutely over a canvas of the
// client size, and its handlers called from the controls and from clicks.
//
// How the controls behave:
// - Positions and sizes are client pixels; a width or height of 0 fits the
//   caption. Labels always fit their text (they grow when it grows), do not
//   take clicks (a click on a label is a click on the window beneath it) and
//   show the canvas through their background, as group boxes do.
// - Handlers run on the GUI thread for what the user does: ButtonClicked,
//   CheckBoxClicked (the new state), ListClicked (every click on a line, and
//   a line chosen with the keys), EditChanged (typing, and every step of the
//   up-down attached to the edit box). Changes the program makes itself
//   through fw::Controls run no handler, with one exception the programs'
//   handlers rely on (they keep a model in step with the selected button): a
//   radio button that becomes selected, by the user or by SetChecked(id,
//   true), runs RadioClicked (after the other buttons of its group are
//   cleared). Selecting the
//   button that is already selected runs nothing.
// - SetText: a label's, button's, check box's, radio button's or group box's
//   caption (shown exactly as given, "&" included); an edit box's text; an
//   up-down's edit box; a list box selects the first line whose text equals
//   the text, else, when the text is a row number (0 = the first line), that
//   row, else (for example "") no line. Text gives the same back (a list box:
//   the selected line's text, "" when none).
// - SetChecked(radio, false) clears the button, leaving its group with none.
// - A left-button press on the canvas (or on a label or group box over it)
//   runs Clicked with the client position plus the WindowLayout frame offset.
// - Activated runs once, when the window is first shown. Closing the window
//   runs Closing once (a window destroyed without being closed runs it from
//   its destructor); Closing may wait for a worker, since nothing here ever
//   makes a worker wait for the GUI thread. A handler that throws ends with
//   its message in a message box: the user sees why the command did nothing.
//
// Threads: fw::Canvas calls and the fw::Controls setters (SetText,
// SetChecked, ShowMessage) may come from any thread. Made on the GUI thread
// they act at once; made elsewhere they are queued to the GUI thread and
// act there in the order they were made, never after the window is gone.
// The getters (Text, Checked) and OpenFile belong to the GUI thread.
//
// Messages: ShowMessage (and a message returned by Closing) shows a message
// box; when the environment variable SOLVER_NO_MESSAGE_BOX is set it is only
// recorded (Messages()), so that tests and scripted runs never block. With
// that variable set, OpenFile shows no dialog either and answers as if
// cancelled, unless an answer was queued with QueueOpenFileAnswer.
#include <QWidget>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/window.h"

class QButtonGroup;
class QLabel;

namespace ui {

class CanvasWidget;

class MainWindow : public QWidget {
 public:
  explicit MainWindow(std::unique_ptr<fw::WindowProgram> program, QWidget* parent = nullptr);
  ~MainWindow() override;

  fw::WindowProgram& Program() { return *program_; }
  // The interfaces handed to the program's Attach.
  fw::Canvas& GetCanvas();
  fw::Controls& GetControls();

  // For tests and tools (GUI thread).
  const fw::WindowLayout& Layout() const { return layout_; }
  const QImage& Image() const;
  CanvasWidget* Canvas() const { return canvas_; }
  QWidget* Control(int id) const;  // null when the table has no such id
  const std::vector<std::string>& Messages() const { return messages_; }
  // The next OpenFile returns `answer` without showing a dialog.
  void QueueOpenFileAnswer(std::optional<std::string> answer);

  // A status line under the client area, so that it never covers what the
  // program draws: what the user should know on starting (where the files
  // are kept). The window grows by its height; the client area and every
  // position in it stay as they are. "" takes the line away. GUI thread.
  void ShowNotice(const std::string& text);
  QLabel* Notice() const { return notice_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  class Bridge;
  struct Entry {
    fw::ControlKind kind;
    QWidget* widget = nullptr;
    std::string caption;  // as the program gave it (buttons, boxes, group boxes)
    int buddy = -1;       // up-down: its edit box
    QButtonGroup* group = nullptr;
    int min_width = 0, min_height = 0;
  };

  void Build(const std::vector<fw::ControlDef>& table, int default_font_size);
  QWidget* Create(const fw::ControlDef& cs, int default_font_size, Entry& entry);
  void FitLabel(Entry& entry);
  // Calls into the program from a Qt event; an exception becomes a message
  // box and ends the handler.
  template <class F>
  void Guard(F&& call);

  // The fw::Controls operations on the GUI thread.
  void SetTextNow(int id, const std::string& text);
  std::string TextNow(int id) const;
  bool CheckedNow(int id) const;
  void SetCheckedNow(int id, bool on);
  void ShowMessageNow(const std::string& text);
  std::optional<std::string> OpenFileNow(const std::string& folder, const std::string& filter);

  std::unique_ptr<fw::WindowProgram> program_;
  fw::WindowLayout layout_;
  CanvasWidget* canvas_ = nullptr;
  QLabel* notice_ = nullptr;
  std::map<int, Entry> controls_;
  std::map<int, QButtonGroup*> radio_groups_;
  std::vector<std::string> messages_;
  std::deque<std::optional<std::string>> open_answers_;
  std::unique_ptr<Bridge> bridge_;
  bool shown_ = false;
  bool closed_ = false;
};

}  // namespace ui
