#pragma once
// A program's window as plain C++: the control table it is built from and the
// handlers its controls and clicks call. The Qt front end (ui/) builds the
// window from this and forwards events; a variant never sees Qt.
#include <string>
#include <vector>

#include "framework/analysis_run.h"
#include "framework/display.h"

namespace fw {

enum class ControlKind {
  kLabel,
  kButton,
  kEdit,      // single-line edit box
  kUpDown,    // spinner attached to the edit box named by `buddy`
  kCheckBox,
  kRadio,     // radio buttons with the same `group` exclude each other
  kListBox,   // `items` are its lines
  kGroupBox,  // a frame with a caption; drawn behind the controls inside it
};

struct ControlDef {
  int id = 0;  // the program's own number for the control (its handler's key)
  ControlKind kind = ControlKind::kLabel;
  int left = 0, top = 0, width = 0, height = 0;  // client pixels; 0 size: fit the text
  std::string caption;                           // caption or initial text
  int font_size = 12;                            // pixel height
  bool bold = false;
  int buddy = -1;                       // kUpDown: the edit box it steps
  int min = 0, max = 0, step = 1;       // kUpDown range
  int group = 0;                        // kRadio group
  std::vector<std::string> items;       // kListBox lines
  bool checked = false;                 // kCheckBox, kRadio initial state
};

// One line of a control table.
inline ControlDef Control(int id, ControlKind kind, int left, int top, int width, int height, std::string caption,
                           int font_size = 12, bool bold = false) {
  ControlDef s;
  s.id = id;
  s.kind = kind;
  s.left = left;
  s.top = top;
  s.width = width;
  s.height = height;
  s.caption = std::move(caption);
  s.font_size = font_size;
  s.bold = bold;
  return s;
}

struct WindowLayout {
  std::string caption;
  int client_width = 0, client_height = 0;
  int default_font_size = 12;
  // Added to a click's client position to give the window position the
  // program's hit tests are written for (title bar and frame).
  int frame_dx = 0, frame_dy = 0;
};

// Ties a window's view to its program's run for the life of the window: the
// run draws through the view from the start, and the run has ended before
// the view goes. A Form declares it after its program and its view.
class RunViewLink {
 public:
  RunViewLink(AnalysisRun& run, RunDisplay* view) : run_(run) { run_.SetDisplay(view); }
  ~RunViewLink() {
    run_.StopAndWait();
    run_.SetDisplay(nullptr);
  }
  RunViewLink(const RunViewLink&) = delete;
  RunViewLink& operator=(const RunViewLink&) = delete;

 private:
  AnalysisRun& run_;
};

class WindowProgram {
 public:
  virtual ~WindowProgram() = default;
  virtual WindowLayout Window() const = 0;
  virtual std::vector<ControlDef> ControlTable() const = 0;
  // Called once, after the window exists and before it is shown. Drawing and
  // control calls may come from the worker thread as well as the GUI thread.
  virtual void Attach(Canvas& canvas, Controls& controls) = 0;
  // GUI-thread events.
  virtual void ButtonClicked(int /*id*/) {}
  virtual void CheckBoxClicked(int /*id*/, bool /*checked*/) {}
  virtual void RadioClicked(int /*id*/) {}
  virtual void ListClicked(int /*id*/, int /*row*/) {}
  virtual void EditChanged(int /*id*/, const std::string& /*text*/) {}
  // A click on the window outside the controls, in window coordinates
  // (client position plus the frame offset).
  virtual void Clicked(int /*window_x*/, int /*window_y*/) {}
  virtual void Activated() {}
  // The window is closing: stop any run and wait until its snapshot is
  // written. Returns the message to show before the window goes ("" none).
  virtual std::string Closing() = 0;
};

}  // namespace fw
