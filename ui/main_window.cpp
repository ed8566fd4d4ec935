/*
 * Shows a fw::WindowProgram in a fixed-size window: a CanvasWidget at the bottom of the stack, and
 * over it the controls built from the program's control table. The program draws and sets controls
 * through Bridge, which calls the window directly on the GUI thread and queues everything else to
 * it. Widget signals reach the program's handlers through Guard, which turns a thrown
 * std::exception into a message. The program's Activated runs on the first show, and Closing runs
 * once, on close or else in the destructor. Messages are also kept in messages_, and open_answers_
 * can answer the file dialog in its place.
 */
#include "ui/main_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "ui/canvas_widget.h"
#include "ui/fonts.h"
#include "ui/up_down.h"

namespace ui {

namespace {

using fw::ControlKind;

// When this environment variable is set, message boxes and the file dialog are skipped; messages
// are still recorded and OpenFileNow answers nothing.
bool NoMessageBox() { return qEnvironmentVariableIsSet("SOLVER_NO_MESSAGE_BOX"); }

// Captions are shown exactly as given: a lone "&" is not a shortcut mark.
QString Literal(const std::string& caption) {
  // Qt reads "&" as a mnemonic mark, so it is doubled: "A&B" becomes "A&&B", which displays as
  // "A&B".
  return QString::fromStdString(caption).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// "txt|*.txt|all|*.*" (description and pattern pairs, the form the programs
// were written with) becomes "txt (*.txt);;all (*.*)"; "*.txt" stays.
QString DialogFilter(const std::string& filter) {
  const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
  // With no "|" there is a single part, and the string goes to Qt as its own filter.
  if (parts.size() < 2) return QString::fromStdString(filter);
  QStringList out;
  // Parts are taken in pairs, so an odd trailing description with no pattern is dropped:
  // "txt|*.txt|all" gives only "txt (*.txt)".
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    // Qt separates patterns with spaces, so "*.c;*.h" becomes "(*.c *.h)".
    out << parts[i] + QStringLiteral(" (") + patterns.replace(QLatin1Char(';'), QLatin1Char(' ')) +
               QStringLiteral(")");
  }
  return out.join(QStringLiteral(";;"));
}

// A list box whose line choices by mouse and by keys both reach the program.
class ListBox : public QListWidget {
 public:
  using QListWidget::QListWidget;
  std::function<void(int row)> on_choose;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    // A key that moves the current row reports the new row; a key that leaves it in place, or
    // clears it to -1, reports nothing. Mouse clicks are reported through the clicked signal
    // connected in Create.
    const int before = currentRow();
    QListWidget::keyPressEvent(event);
    if (currentRow() != before && currentRow() >= 0 && on_choose) on_choose(currentRow());
  }
};

// A group box as the programs were laid out for: a thin frame whose top line
// runs through the middle of the caption. It draws nothing else, so the
// canvas shows through, and it takes no clicks.
class GroupFrame : public QWidget {
 public:
  GroupFrame(const QString& title, QWidget* parent) : QWidget(parent), title_(title) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  void SetTitle(const QString& title) {
    title_ = title;
    update();
  }
  QSize sizeHint() const override {
    const QFontMetrics metrics(font());
    // The width leaves room for the caption's 8-pixel inset and padding; two text lines of height
    // give the frame some room below the caption.
    return {metrics.horizontalAdvance(title_) + 24, metrics.height() * 2};
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QFontMetrics metrics(font());
    // The top edge of the frame lies half a text line down, level with the middle of the caption.
    const int line = metrics.height() / 2;
    painter.setPen(QColor(0xA0, 0xA0, 0xA0));
    // The one-pixel pen draws on the far edge of its rectangle, so the "- 1" keeps the right and
    // bottom lines inside the widget.
    painter.drawRect(0, line, width() - 1, height() - line - 1);
    if (title_.isEmpty()) return;
    const QRect caption(8, 0, metrics.horizontalAdvance(title_) + 4, metrics.height());
    // The white box blanks the frame line behind the caption; it starts 8 pixels in and is 4
    // pixels wider than the text.
    painter.fillRect(caption, Qt::white);
    painter.setPen(Qt::black);
    painter.drawText(caption, Qt::AlignCenter | Qt::TextSingleLine, title_);
  }

 private:
  QString title_;
};

}  // namespace

// The fw::Canvas and fw::Controls the program draws and sets through. On the
// GUI thread a call acts at once; from any other thread it is queued to the
// window (Qt keeps the order of calls queued from one thread to one
// receiver, and drops what is still queued when the receiver is destroyed).
// Detach ends delivery before the window goes: the lock makes sure no call
// is being queued to a window that is being destroyed.
class MainWindow::Bridge : public fw::Canvas, public fw::Controls {
 public:
  // The constructing thread is taken as the GUI thread, so the bridge must be made on the thread
  // that runs the window.
  explicit Bridge(MainWindow* window) : window_(window), gui_thread_(std::this_thread::get_id()) {}

  void Detach() {
    std::lock_guard<std::mutex> lock(mutex_);
    window_ = nullptr;
  }

  // Arguments are captured by value because a queued call runs after the caller has returned.
  void FillRect(int left, int top, int right, int bottom, uint32_t colour) override {
    Post([=](MainWindow* w) { w->canvas_->FillRect(left, top, right, bottom, colour); });
  }
  void FrameRect(int left, int top, int right, int bottom, uint32_t colour, int pen) override {
    Post([=](MainWindow* w) { w->canvas_->FrameRect(left, top, right, bottom, colour, pen); });
  }
  void Line(int x1, int y1, int x2, int y2, uint32_t colour, int pen) override {
    Post([=](MainWindow* w) { w->canvas_->Line(x1, y1, x2, y2, colour, pen); });
  }
  void Polyline(const std::vector<fw::Point>& points, uint32_t colour, int pen) override {
    Post([points, colour, pen](MainWindow* w) { w->canvas_->Polyline(points, colour, pen); });
  }
  void Text(int x, int y, const std::string& text, int size, uint32_t colour, bool bold) override {
    Post([=](MainWindow* w) { w->canvas_->Text(x, y, text, size, colour, bold); });
  }
  void TextInField(int left, int top, int right, int bottom, uint32_t background, int x, int y,
                   const std::string& text, int size, uint32_t colour, bool bold) override {
    // One queued call: the window is never painted between the two.
    Post([=](MainWindow* w) {
      w->canvas_->FillRect(left, top, right, bottom, background);
      w->canvas_->Text(x, y, text, size, colour, bold);
    });
  }

  void SetText(int id, const std::string& text) override {
    Post([id, text](MainWindow* w) { w->SetTextNow(id, text); });
  }
  void SetChecked(int id, bool on) override {
    Post([id, on](MainWindow* w) { w->SetCheckedNow(id, on); });
  }
  void ShowMessage(const std::string& text) override {
    Post([text](MainWindow* w) { w->ShowMessageNow(text); });
  }
  // Off the GUI thread, or after Detach, the getters answer an empty string, false or no file.
  std::string Text(int id) const override {
    MainWindow* w = GuiWindow("Text");
    return w ? w->TextNow(id) : std::string();
  }
  bool Checked(int id) const override {
    MainWindow* w = GuiWindow("Checked");
    return w && w->CheckedNow(id);
  }
  std::optional<std::string> OpenFile(const std::string& folder, const std::string& filter) override {
    MainWindow* w = GuiWindow("OpenFile");
    return w ? w->OpenFileNow(folder, filter) : std::nullopt;
  }

 private:
  bool OnGuiThread() const { return std::this_thread::get_id() == gui_thread_; }

  template <class F>
  void Post(F call) {
    if (OnGuiThread()) {
      if (window_) call(window_);  // only the GUI thread changes window_
      return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // Once Detach has run, calls from worker threads are dropped here rather than queued.
    if (!window_) return;
    MainWindow* w = window_;
    // With w as the context object, the functor runs on the window's thread from its event loop.
    QMetaObject::invokeMethod(w, [w, call = std::move(call)] { call(w); }, Qt::QueuedConnection);
  }

  // The getters read widgets, so they answer on the GUI thread only.
  MainWindow* GuiWindow(const char* what) const {
    if (OnGuiThread()) return window_;
    std::fprintf(stderr, "ui: fw::Controls::%s called off the GUI thread; answered empty\n", what);
    return nullptr;
  }

  std::mutex mutex_;
  MainWindow* window_;
  const std::thread::id gui_thread_;
};

MainWindow::MainWindow(std::unique_ptr<fw::WindowProgram> program, QWidget* parent)
    : QWidget(parent), program_(std::move(program)) {
  // A null program is refused before any member uses it.
  if (!program_) throw std::invalid_argument("ui::MainWindow needs a window program");
  layout_ = program_->Window();
  // A missing or non-positive default size falls back to 12 pixels, the same rule RunWindow uses
  // for the application font.
  const int default_size = layout_.default_font_size > 0 ? layout_.default_font_size : 12;
  setWindowTitle(QString::fromStdString(layout_.caption));
  // The client size is fixed at no less than 1×1; ShowNotice later grows only the height.
  setFixedSize(std::max(layout_.client_width, 1), std::max(layout_.client_height, 1));
  QPalette colours = palette();
  colours.setColor(QPalette::Window, Qt::white);
  colours.setColor(QPalette::WindowText, Qt::black);
  setPalette(colours);
  setAutoFillBackground(true);
  setFont(WindowFont(default_size));

  // Made first, the canvas lies under every control; it takes the client size that was just fixed.
  canvas_ = new CanvasWidget(this, width(), height());
  canvas_->on_press = [this](int x, int y) {
    // Client positions are shifted by the frame offsets before they reach the program: with
    // frame_dx 4, a press at x 10 arrives as x 14.
    Guard([&] { program_->Clicked(x + layout_.frame_dx, y + layout_.frame_dy); });
  };
  // A duplicate id throws here, out of the constructor, before any bridge exists.
  Build(program_->ControlTable(), default_size);

  // The bridge is attached only after every widget exists, so the program's first draws and
  // control updates find their targets.
  bridge_ = std::make_unique<Bridge>(this);
  program_->Attach(*bridge_, *bridge_);
}

MainWindow::~MainWindow() {
  // A window that goes without being closed still lets the program stop its
  // run and write its snapshot; the message is only recorded then.
  if (!closed_) {
    closed_ = true;
    try {
      const std::string message = program_->Closing();
      if (!message.empty()) messages_.push_back(message);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "ui: %s\n", e.what());
    }
  }
  // From here on, calls posted by a worker are dropped, and the program's destruction can then
  // wait for that worker.
  bridge_->Detach();
  program_.reset();  // joins any worker while the bridge still exists
}

fw::Canvas& MainWindow::GetCanvas() { return *bridge_; }
fw::Controls& MainWindow::GetControls() { return *bridge_; }
const QImage& MainWindow::Image() const { return canvas_->Image(); }

QWidget* MainWindow::Control(int id) const {
  const auto it = controls_.find(id);
  // An unknown id gives nullptr.
  return it == controls_.end() ? nullptr : it->second.widget;
}

void MainWindow::QueueOpenFileAnswer(std::optional<std::string> answer) {
  // OpenFileNow uses these answers first, one per call, oldest first; a nullopt answer acts as a
  // cancelled dialog.
  open_answers_.push_back(std::move(answer));
}

void MainWindow::ShowNotice(const std::string& text) {
  const int width = std::max(layout_.client_width, 1), height = std::max(layout_.client_height, 1);
  // An empty text removes the notice strip and shrinks the window back to the client size;
  // deleting a null notice_ does nothing, so clearing twice is harmless.
  if (text.empty()) {
    delete notice_;
    notice_ = nullptr;
    setFixedSize(width, height);
    return;
  }
  if (!notice_) {
    notice_ = new QLabel(this);
    notice_->setTextFormat(Qt::PlainText);
    notice_->setWordWrap(true);
    notice_->setMargin(4);
    notice_->setAutoFillBackground(true);
    QPalette colours = notice_->palette();
    colours.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
    colours.setColor(QPalette::WindowText, Qt::black);
    notice_->setPalette(colours);
    notice_->setFont(WindowFont(12));
  }
  notice_->setText(QString::fromStdString(text));
  // The height is the larger of the word-wrapped height at the client width and the size hint, so
  // both single-line and wrapped text fit.
  const int line_height = std::max(notice_->heightForWidth(width), notice_->sizeHint().height());
  // The strip sits below the client area, and the canvas and controls do not move.
  notice_->setGeometry(0, height, width, line_height);
  notice_->show();
  setFixedSize(width, height + line_height);
}

template <class F>
void MainWindow::Guard(F&& call) {
  // Once program_ has been reset, widget signals reach nothing.
  if (!program_) return;
  try {
    call();
  } catch (const std::exception& e) {
    // Only std::exception is caught; anything else thrown propagates out of the handler.
    ShowMessageNow(e.what());
  }
}

void MainWindow::Build(const std::vector<fw::ControlDef>& table, int default_font_size) {
  for (const fw::ControlDef& cs : table) {
    Entry entry;
    entry.kind = cs.kind;
    // Every id is registered before any widget is made, so a duplicate throws with nothing built,
    // and the up-down pass can look up its edit box by id.
    if (!controls_.emplace(cs.id, entry).second)
      throw std::invalid_argument("control id " + std::to_string(cs.id) + " appears twice in the control table");
  }
  // Stacking follows creation: the canvas at the bottom, then the group
  // boxes, then the other controls, and the up-downs last because they look
  // up their edit boxes.
  auto pass = [&](auto wanted) {
    for (const fw::ControlDef& cs : table) {
      if (!wanted(cs.kind)) continue;
      Entry& entry = controls_.at(cs.id);
      entry.widget = Create(cs, default_font_size, entry);
    }
  };
  pass([](ControlKind k) { return k == ControlKind::kGroupBox; });
  pass([](ControlKind k) { return k != ControlKind::kGroupBox && k != ControlKind::kUpDown; });
  pass([](ControlKind k) { return k == ControlKind::kUpDown; });
}

QWidget* MainWindow::Create(const fw::ControlDef& cs, int default_font_size, Entry& entry) {
  const int id = cs.id;
  const QString caption = QString::fromStdString(cs.caption);
  entry.caption = cs.caption;
  // Each case sets widget; the code after the switch uses it for every kind.
  QWidget* widget = nullptr;
  switch (cs.kind) {
    case ControlKind::kLabel: {
      auto* label = new QLabel(this);
      label->setTextFormat(Qt::PlainText);
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      label->setText(caption);
      // Labels pass mouse presses through to whatever lies beneath them.
      label->setAttribute(Qt::WA_TransparentForMouseEvents);
      widget = label;
      break;
    }
    case ControlKind::kButton: {
      auto* button = new QPushButton(Literal(cs.caption), this);
      connect(button, &QPushButton::clicked, this, [this, id] { Guard([&] { program_->ButtonClicked(id); }); });
      widget = button;
      break;
    }
    case ControlKind::kEdit: {
      auto* edit = new QLineEdit(caption, this);
      // textEdited fires only for the user's edits and not for setText, so SetTextNow never
      // reaches EditChanged.
      connect(edit, &QLineEdit::textEdited, this, [this, id](const QString& text) {
        Guard([&] { program_->EditChanged(id, text.toStdString()); });
      });
      widget = edit;
      break;
    }
    case ControlKind::kUpDown: {
      const auto buddy = controls_.find(cs.buddy);
      QLineEdit* edit = nullptr;
      // The buddy counts only when it exists and is an edit box; edit boxes are made in the second
      // pass, so its widget is already there. Otherwise entry.buddy keeps its previous value.
      if (buddy != controls_.end() && buddy->second.kind == ControlKind::kEdit) {
        edit = static_cast<QLineEdit*>(buddy->second.widget);
        entry.buddy = cs.buddy;
      }
      auto* up_down = new UpDown(this, edit, cs.min, cs.max, cs.step);
      const int edit_id = cs.buddy;
      // After a step, the buddy's new text reaches the program as an edit change to the buddy's
      // id.
      up_down->on_step = [this, edit, edit_id] {
        Guard([&] { program_->EditChanged(edit_id, edit->text().toStdString()); });
      };
      widget = up_down;
      break;
    }
    case ControlKind::kCheckBox: {
      auto* box = new QCheckBox(Literal(cs.caption), this);
      box->setChecked(cs.checked);
      connect(box, &QCheckBox::clicked, this, [this, id](bool on) {
        Guard([&] { program_->CheckBoxClicked(id, on); });
      });
      widget = box;
      break;
    }
    case ControlKind::kRadio: {
      auto* radio = new QRadioButton(Literal(cs.caption), this);
      // A group is made the first time its number appears, and radios with the same group number
      // exclude one another.
      QButtonGroup*& group = radio_groups_[cs.group];
      if (!group) group = new QButtonGroup(this);
      group->addButton(radio);
      entry.group = group;
      // The check is set before the toggled handler is connected, so the initial state never calls
      // RadioClicked.
      radio->setChecked(cs.checked);
      // Runs after the group has cleared its other buttons.
      connect(radio, &QRadioButton::toggled, this, [this, id](bool on) {
        if (on) Guard([&] { program_->RadioClicked(id); });
      });
      widget = radio;
      break;
    }
    case ControlKind::kListBox: {
      auto* list = new ListBox(this);
      list->setSelectionMode(QAbstractItemView::SingleSelection);
      for (const std::string& item : cs.items) list->addItem(QString::fromStdString(item));
      list->on_choose = [this, id](int row) { Guard([&] { program_->ListClicked(id, row); }); };
      // A mouse click reports its row even when that row is already current, unlike keys.
      connect(list, &QListWidget::clicked, this, [list](const QModelIndex& index) {
        if (index.isValid() && list->on_choose) list->on_choose(index.row());
      });
      widget = list;
      break;
    }
    case ControlKind::kGroupBox: {
      widget = new GroupFrame(caption, this);
      break;
    }
  }
  // A control with no font size of its own takes the window's default size.
  widget->setFont(WindowFont(cs.font_size > 0 ? cs.font_size : default_font_size, cs.bold));
  entry.widget = widget;
  // Table sizes are kept, with negative values as 0, so that FitLabel can refit the label after
  // each text change.
  entry.min_width = std::max(cs.width, 0);
  entry.min_height = std::max(cs.height, 0);
  if (cs.kind == ControlKind::kLabel) {
    widget->move(cs.left, cs.top);
    FitLabel(entry);
  } else {
    const QSize hint = widget->sizeHint();
    // A width or height of 0 in the table means the widget's own size hint.
    widget->setGeometry(cs.left, cs.top, cs.width > 0 ? cs.width : hint.width(),
                        cs.height > 0 ? cs.height : hint.height());
  }
  return widget;
}

void MainWindow::FitLabel(Entry& entry) {
  const QSize hint = entry.widget->sizeHint();
  // A label grows to fit its text but never below its table size: a minimum of 100×20 with a hint
  // of 140×16 gives 140×20.
  entry.widget->resize(std::max(entry.min_width, hint.width()), std::max(entry.min_height, hint.height()));
}

void MainWindow::SetTextNow(int id, const std::string& text) {
  const auto it = controls_.find(id);
  if (it == controls_.end()) return;
  Entry& entry = it->second;
  const QString qtext = QString::fromStdString(text);
  switch (entry.kind) {
    case ControlKind::kLabel:
      static_cast<QLabel*>(entry.widget)->setText(qtext);
      FitLabel(entry);
      break;
    case ControlKind::kButton:
    case ControlKind::kCheckBox:
    case ControlKind::kRadio:
      // The unescaped caption is stored so that TextNow returns exactly what was set, while the
      // widget shows the Literal form.
      entry.caption = text;
      static_cast<QAbstractButton*>(entry.widget)->setText(Literal(text));
      break;
    case ControlKind::kGroupBox:
      entry.caption = text;
      static_cast<GroupFrame*>(entry.widget)->SetTitle(qtext);
      break;
    case ControlKind::kEdit:
      static_cast<QLineEdit*>(entry.widget)->setText(qtext);
      break;
    case ControlKind::kUpDown:
      // An up-down has no text of its own; the text goes to its buddy edit box, if it has one.
      if (entry.buddy >= 0) SetTextNow(entry.buddy, text);
      break;
    case ControlKind::kListBox: {
      auto* list = static_cast<QListWidget*>(entry.widget);
      int row = -1;
      // The first item whose text matches exactly is chosen; failing that, a number picks that
      // row: "2" selects row 2 when there are more than two rows.
      for (int i = 0; i < list->count() && row < 0; ++i)
        if (list->item(i)->text() == qtext) row = i;
      bool number = false;
      const int n = qtext.toInt(&number);
      if (row < 0 && number && n >= 0 && n < list->count()) row = n;
      if (row >= 0) {
        // Choosing a row here does not call on_choose, so ListClicked is not run.
        list->setCurrentRow(row);
      } else {
        // Both the highlight and the current item are cleared, so no row remains chosen.
        list->clearSelection();
        list->setCurrentItem(nullptr);
      }
      break;
    }
  }
}

std::string MainWindow::TextNow(int id) const {
  const auto it = controls_.find(id);
  if (it == controls_.end()) return {};
  const Entry& entry = it->second;
  switch (entry.kind) {
    case ControlKind::kLabel:
      return static_cast<QLabel*>(entry.widget)->text().toStdString();
    case ControlKind::kButton:
    case ControlKind::kCheckBox:
    case ControlKind::kRadio:
    case ControlKind::kGroupBox:
      return entry.caption;
    case ControlKind::kEdit:
      return static_cast<QLineEdit*>(entry.widget)->text().toStdString();
    case ControlKind::kUpDown:
      return entry.buddy >= 0 ? TextNow(entry.buddy) : std::string();
    case ControlKind::kListBox: {
      // The first selected item's text is returned, or an empty string when nothing is selected.
      const QList<QListWidgetItem*> selected = static_cast<QListWidget*>(entry.widget)->selectedItems();
      return selected.isEmpty() ? std::string() : selected.front()->text().toStdString();
    }
  }
  return {};
}

bool MainWindow::CheckedNow(int id) const {
  const auto it = controls_.find(id);
  if (it == controls_.end()) return false;
  const Entry& entry = it->second;
  // Controls other than check boxes and radios always read as unchecked.
  if (entry.kind != ControlKind::kCheckBox && entry.kind != ControlKind::kRadio) return false;
  return static_cast<QAbstractButton*>(entry.widget)->isChecked();
}

void MainWindow::SetCheckedNow(int id, bool on) {
  const auto it = controls_.find(id);
  if (it == controls_.end()) return;
  const Entry& entry = it->second;
  if (entry.kind == ControlKind::kCheckBox) {
    static_cast<QCheckBox*>(entry.widget)->setChecked(on);
  } else if (entry.kind == ControlKind::kRadio) {
    auto* radio = static_cast<QRadioButton*>(entry.widget);
    if (on) {
      radio->setChecked(true);  // runs RadioClicked when it was not selected
    } else if (radio->isChecked()) {
      // An exclusive group refuses to clear its selected button.
      entry.group->setExclusive(false);
      radio->setChecked(false);
      // Exclusivity comes back at once, so the user's next choice still clears the other buttons.
      entry.group->setExclusive(true);
    }
  }
}

void MainWindow::ShowMessageNow(const std::string& text) {
  // The message is recorded before any box appears, so it can be read even when boxes are turned
  // off.
  messages_.push_back(text);
  if (NoMessageBox()) return;
  QString title = QCoreApplication::applicationName();
  if (title.isEmpty()) title = windowTitle();
  QMessageBox box(QMessageBox::NoIcon, title, QString::fromStdString(text), QMessageBox::Ok, this);
  // exec blocks in a local event loop until OK is pressed.
  box.exec();
}

std::optional<std::string> MainWindow::OpenFileNow(const std::string& folder, const std::string& filter) {
  // Queued answers take precedence over both the environment switch and the dialog.
  if (!open_answers_.empty()) {
    std::optional<std::string> answer = std::move(open_answers_.front());
    open_answers_.pop_front();
    return answer;
  }
  if (NoMessageBox()) return std::nullopt;
  const QString path = QFileDialog::getOpenFileName(this, QString(), QString::fromStdString(folder),
                                                    DialogFilter(filter));
  // A cancelled dialog gives an empty path, which becomes nullopt.
  if (path.isEmpty()) return std::nullopt;
  return path.toStdString();
}

void MainWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Activated runs on the first show only, not when the window is hidden and shown again.
  if (shown_) return;
  shown_ = true;
  Guard([&] { program_->Activated(); });
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (!closed_) {
    closed_ = true;
    std::string message;
    Guard([&] { message = program_->Closing(); });
    // The run has stopped: what it drew and said on its way out is shown
    // before the window goes.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    if (!message.empty()) ShowMessageNow(message);
  }
  // The close is always accepted; the program cannot refuse it.
  event->accept();
}

}  // namespace ui
