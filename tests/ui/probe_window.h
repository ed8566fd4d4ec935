/*
 * Probe is a window program for the window tests: it hands the framework a fixed 400 x 300 layout
 * and a table of fourteen controls, and it appends one text line to `log` for each handler call.
 * Tests read and clear that log. Attach keeps the canvas and controls it is given, so a test can
 * draw and set controls through the same objects the program would use. The hooks on_radio,
 * on_closing and on_destroy let a test run its own code inside RadioClicked, Closing and the
 * destructor, and throw_on_button makes ButtonClicked fail after it has logged.
 */
#pragma once
// A small window program that logs every handler call, for the window tests.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/files.h"
#include "framework/window.h"

namespace ui_testing {

// The enumerators count from 0 in the order listed, and these numbers are what the log lines show:
// kAnalyse is 1, so a click logs "button 1", and row 1 of kLayouts (10) logs "list 10 1".
enum Id {
  kTitle,       // label
  kAnalyse,     // button
  kSize,        // edit box
  kSizeSpin,    // its up-down, 3..9
  kBoxes,       // check box
  kSumMode,     // radio, group 1, selected
  kDigitMode,   // radio, group 1
  kOrderGroup,  // group box
  kOrderA,      // radio, group 2, selected
  kOrderB,      // radio, group 2
  kLayouts,     // list box
  kStatus,      // empty label
  kLimit,       // edit box
  kLimitSpin,   // its up-down, 100..9000 in 100s
};

// A click at client point 40,60 reaches Clicked as 43,82, which is the point plus this frame
// offset.
inline constexpr int kFrameDx = 3, kFrameDy = 22;

class Probe : public fw::WindowProgram {
 public:
  fw::WindowLayout Window() const override {
    fw::WindowLayout w;
    w.caption = "数独解析ソフト「試験ほたゆ」 ver. 0.01";
    w.client_width = 400;
    w.client_height = 300;
    w.default_font_size = 12;
    w.frame_dx = kFrameDx;
    w.frame_dy = kFrameDy;
    return w;
  }

  std::vector<fw::ControlDef> ControlTable() const override {
    using K = fw::ControlKind;
    // The lambda sets only the place, size, id, kind and caption; fonts, groups, buddies, ranges
    // and list items are set afterwards on t.back(). A width and height of 0 lets a label take the
    // size of its text.
    auto c = [](int id, K kind, int left, int top, int width, int height, std::string caption) {
      fw::ControlDef s;
      s.id = id, s.kind = kind, s.left = left, s.top = top, s.width = width, s.height = height;
      s.caption = std::move(caption);
      return s;
    };
    std::vector<fw::ControlDef> t;
    t.push_back(c(kTitle, K::kLabel, 10, 10, 0, 0, "ラベル"));
    t.back().font_size = 16;
    t.push_back(c(kAnalyse, K::kButton, 300, 10, 75, 30, "解析"));
    t.back().font_size = 20;
    t.push_back(c(kSize, K::kEdit, 300, 50, 49, 24, "3"));
    t.back().font_size = 16, t.back().bold = true;
    t.push_back(c(kSizeSpin, K::kUpDown, 349, 50, 15, 24, ""));
    // The up-down steps its buddy edit box and stays within 3..9, so ten steps up from 3 end at 9.
    t.back().buddy = kSize, t.back().min = 3, t.back().max = 9;
    t.push_back(c(kBoxes, K::kCheckBox, 300, 80, 90, 17, "3X3をする"));
    t.push_back(c(kSumMode, K::kRadio, 300, 100, 90, 17, "サム入力"));
    t.back().group = 1, t.back().checked = true;
    t.push_back(c(kDigitMode, K::kRadio, 300, 118, 90, 17, "9x9数値入力"));
    t.back().group = 1;
    // Listed after its radio buttons on purpose: it must still lie beneath them.
    t.push_back(c(kOrderA, K::kRadio, 294, 158, 90, 17, "左上→右下"));
    t.back().group = 2, t.back().checked = true;
    t.push_back(c(kOrderB, K::kRadio, 294, 178, 90, 17, "右下→左上"));
    t.back().group = 2;
    // Its rectangle covers x 290..389 and y 140..209, which holds both radio buttons at 294,158
    // and 294,178.
    t.push_back(c(kOrderGroup, K::kGroupBox, 290, 140, 100, 70, "数字の入れ方"));
    t.push_back(c(kLayouts, K::kListBox, 300, 215, 90, 60, ""));
    t.back().items = {"5重Ｘ", "4重風車A", "Free"};
    t.push_back(c(kStatus, K::kLabel, 10, 250, 0, 0, ""));
    t.push_back(c(kLimit, K::kEdit, 200, 50, 51, 20, "100"));
    t.push_back(c(kLimitSpin, K::kUpDown, 251, 50, 16, 20, ""));
    t.back().buddy = kLimit, t.back().min = 100, t.back().max = 9000, t.back().step = 100;
    return t;
  }

  // The test fixture expects `attached` to be 1 after the window is made.
  void Attach(fw::Canvas& canvas, fw::Controls& controls) override {
    this->canvas = &canvas;
    this->controls = &controls;
    ++attached;
  }
  void ButtonClicked(int id) override {
    log.push_back("button " + std::to_string(id));
    // The throw comes after the log entry, so the click is recorded even though the handler fails.
    if (throw_on_button) throw fw::FileError("puzzle.txt: the file is too short");
  }
  void CheckBoxClicked(int id, bool on) override {
    log.push_back("check " + std::to_string(id) + (on ? " on" : " off"));
  }
  void RadioClicked(int id) override {
    log.push_back("radio " + std::to_string(id));
    if (on_radio) on_radio(id);
  }
  void ListClicked(int id, int row) override {
    log.push_back("list " + std::to_string(id) + " " + std::to_string(row));
  }
  void EditChanged(int id, const std::string& text) override {
    log.push_back("edit " + std::to_string(id) + " " + text);
  }
  void Clicked(int x, int y) override {
    log.push_back("click " + std::to_string(x) + " " + std::to_string(y));
  }
  void Activated() override { log.push_back("activated"); }
  // `closings` is counted before the hook runs, so a hook that joins a worker still sees this
  // call. The returned text is the message the window shows.
  std::string Closing() override {
    ++closings;
    if (on_closing) on_closing();
    return "解析ソフトを終了します";
  }
  // on_destroy lets a test stop and join a worker while the program is being destroyed.
  ~Probe() override {
    if (on_destroy) on_destroy();
  }

  fw::Canvas* canvas = nullptr;
  fw::Controls* controls = nullptr;
  int attached = 0;
  int closings = 0;
  bool throw_on_button = false;
  std::vector<std::string> log;
  std::function<void(int)> on_radio;
  std::function<void()> on_closing;
  std::function<void()> on_destroy;
};

}  // namespace ui_testing
