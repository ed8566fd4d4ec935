#pragma once
// The window of the inequality programs as plain C++: its control table and
// the handlers of its buttons and clicks. The Qt layer builds the window from
// this; the editor and the display never see the toolkit.
#include <filesystem>
#include <memory>

#include "framework/window.h"
#include "inequality/display.h"
#include "inequality/program.h"

namespace ineq {

class Form : public fw::WindowProgram {
 public:
  Form(Kind kind, const std::filesystem::path& root);

  fw::WindowLayout Window() const override;
  std::vector<fw::ControlDef> ControlTable() const override;
  void Attach(fw::Canvas& canvas, fw::Controls& controls) override;
  void ButtonClicked(int id) override;
  void CheckBoxClicked(int id, bool checked) override;
  void Clicked(int window_x, int window_y) override;
  std::string Closing() override;

  Program& program() { return *program_; }
  RunView& view() { return *view_; }
  int pen_digit = 0;

 private:
  void DrawButton();   // "描画"
  void ResetBoard();
  void Load();         // "ロード"
  void Save();         // "セーブ"
  void ShowEdited();
  bool Busy() const { return program_->run.Running(); }

  Kind kind_;
  std::unique_ptr<Program> program_;
  std::unique_ptr<RunView> view_;
  fw::RunViewLink link_{program_->run, view_.get()};
  fw::Canvas* canvas_ = nullptr;
  fw::Controls* controls_ = nullptr;
};

}  // namespace ineq
