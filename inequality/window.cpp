#include "inequality/window.h"

#include "framework/text_io.h"
#include "inequality/display.h"

namespace ineq {

namespace {
// A click's client position plus this offset is the window position the hit
// ranges below are written for (title bar and frame): with it every range
// covers the cell, mark place or palette field drawn for it.
constexpr int kFrameDx = 4;
constexpr int kFrameDy = 24;
}  // namespace

Form::Form(Kind kind, const std::filesystem::path& root)
    : kind_(kind), program_(std::make_unique<Program>(kind, root)),
      view_(std::make_unique<RunView>(program_->model)) {}

fw::WindowLayout Form::Window() const {
  return {Info(kind_).caption, 635, 534, 12, kFrameDx, kFrameDy};
}

std::vector<fw::ControlDef> Form::ControlTable() const {
  using K = fw::ControlKind;
  const bool linked = kind_ == Kind::kLinked;
  const int top = linked ? 6 : 16;
  std::vector<fw::ControlDef> t = {
      fw::Control(kLabel5, K::kLabel, 16, top, 0, 0, "?x?  ?=3～9", 27),
      fw::Control(kEdit1, K::kEdit, 160, top, 49, 32, "3", 24, true),
      fw::Control(kUpDown1, K::kUpDown, 209, top, 15, 32, "", 12),
      fw::Control(kButton5, K::kButton, 240, 8, 75, linked ? 28 : 33, "描画", 24),
      fw::Control(kButton3, K::kButton, 534, 21, 75, 33, "ロード", 24),
      fw::Control(kButton4, K::kButton, 534, 77, 75, 33, "表示", 24),
      fw::Control(kButton2, K::kButton, 534, 128, 75, 33, "セーブ", 24),
      fw::Control(kButton6, K::kButton, 534, 184, 75, 33, "中断", 24),
      fw::Control(kButton1, K::kButton, 534, 240, 75, 73, "解析", 27),
      fw::Control(kCheckBox1, K::kCheckBox, 536, 328, 81, 17, "3X3をする", 12),
      fw::Control(kLabel4, K::kLabel, 504, 430, 0, 0, "", 24),
      fw::Control(kLabel3, K::kLabel, 504, 473, 0, 0, " ", 16),
      fw::Control(kLabel2, K::kLabel, 480, 493, 0, 0, "", 20),
      fw::Control(kLabel1, K::kLabel, 505, 515, 0, 0, "", 12),
  };
  t[2].buddy = kEdit1;
  t[2].min = 3;
  t[2].max = 9;
  t[2].step = 1;
  return t;
}

void Form::Attach(fw::Canvas& canvas, fw::Controls& controls) {
  canvas_ = &canvas;
  controls_ = &controls;
  program_->model.canvas = &canvas;
  program_->model.controls = &controls;
}

void Form::ShowEdited() {
  if (program_->run.edited_flag == 1) controls_->SetText(kLabel1, "書き込みあり");
}

void Form::ResetBoard() {
  Model& m = program_->model;
  fw::AnalysisRun& run = program_->run;
  m.ClearResults();
  m.ClearPuzzle();
  ClearMarkPlaces(m);
  run.SetProvisionalFlag(0);
  // Names no file and holds no snapshot mark.
  run.SetCurrentPath(program_->folder.PathOf("     "));
}

void Form::DrawButton() {
  const std::string text = controls_->Text(kEdit1);
  const std::optional<long> number = fw::ParseWholeNumber(text);
  if (!number) {
    controls_->ShowMessage(fw::NotAWholeNumber(text));
    return;
  }
  const long size = *number;
  if (size < 3 || size > 9) return;
  ResetBoard();
  program_->model.SetSize(static_cast<int>(size));
  DrawBoard(program_->model);
}

void Form::Load() {
  Model& m = program_->model;
  fw::AnalysisRun& run = program_->run;
  const auto picked = controls_->OpenFile(program_->folder.Folder().string(), "*.txt");
  // A cancelled dialog keeps the puzzle on the board.
  if (!picked) return;
  try {
    m.Load(*picked);
  } catch (const fw::FileError& e) {
    controls_->ShowMessage(e.what());
    return;
  }
  m.ClearResults();
  ClearMarkPlaces(m);
  controls_->SetText(kEdit1, std::to_string(m.n));
  controls_->SetChecked(kCheckBox1, m.box);
  controls_->SetText(kLabel1, "");
  RedrawBoard(m);
  run.RefreshDisplay();
  m.DrawFileName(*picked, fw::kBlack);
}

void Form::Save() {
  Model& m = program_->model;
  fw::AnalysisRun& run = program_->run;
  m.ClearResults();
  m.stack.Clear();
  run.colour_mode = 0;
  run.SetProvisionalFlag(0);
  try {
    if (run.edited_flag == 1) run.SavePuzzle();
    if (run.search.solution_count > 1) {
      run.SetProvisionalFlag(1);
      run.SavePuzzle();
    }
  } catch (const fw::FileError& e) {
    controls_->ShowMessage(e.what());
    return;
  }
  run.edited_flag = 0;
  controls_->SetText(kLabel1, "");
}

void Form::ButtonClicked(int id) {
  fw::AnalysisRun& run = program_->run;
  switch (id) {
    case kButton1: run.Start(); return;
    case kButton6: run.Stop(); return;
    default: break;
  }
  // Everything else writes the board or reads it whole: refused while the
  // search owns it.
  if (Busy()) return;
  switch (id) {
    case kButton5: DrawButton(); break;
    case kButton3: Load(); break;
    case kButton2: Save(); break;
    case kButton4: run.Show(); break;
    default: break;
  }
}

void Form::CheckBoxClicked(int id, bool checked) {
  if (id != kCheckBox1) return;
  Model& m = program_->model;
  if (Busy()) {
    controls_->SetChecked(kCheckBox1, m.box);
    return;
  }
  if (m.box == checked) return;
  m.box = checked;
  // The switch is part of the puzzle, its file keeps it: changing it is an
  // edit like a click on the board. The next analysis saves the puzzle as
  // it now stands, and its verdict names that file, not the one loaded.
  program_->run.edited_flag = 1;
  ShowEdited();
}

void Form::Clicked(int a, int b) {
  if (Busy()) return;
  Model& m = program_->model;
  fw::AnalysisRun& run = program_->run;
  const int n = m.n;
  if (a > 23 && a <= 55)
    for (int k = 1; k <= n; ++k)
      if (b >= 30 * k + 55 && b <= 30 * k + 86) {
        pen_digit = k;
        DrawPenDigit(m, k);
      }
  if (a > 23 && a <= 61) {
    if (b >= 30 * n + 115 && b <= 30 * n + 150) {
      pen_digit = 0;
      DrawPenDigit(m, 0);
    }
    if (b >= 30 * n + 181 && b <= 30 * n + 216) ResetBoard();
  } else if (a > 87 && a <= 48 * n + 70 && b > 89 && b <= 48 * n + 66) {
    for (int y = 1; y <= n; ++y)
      for (int x = 1; x <= n; ++x) {
        if (a >= 48 * x + 40 && a <= 48 * x + 72 && b >= 48 * y + 42 && b <= 48 * y + 74) {
          m.board(x, y, kRoles.given) = static_cast<int16_t>(pen_digit);
          m.DrawDigit(x, y, pen_digit, fw::kBlack);
          run.edited_flag = 1;
        }
        if (a >= 48 * x + 72 && a <= 48 * x + 88 && b >= 48 * y + 42 && b <= 48 * y + 74) {
          m.hsign[x][y] = static_cast<int16_t>((m.hsign[x][y] + 1) % m.marks.codes);
          DrawHMark(m, x, y);
          run.edited_flag = 1;
        }
        if (a >= 48 * x + 40 && a <= 48 * x + 72 && b >= 48 * y + 74 && b <= 48 * y + 90) {
          m.vsign[x][y] = static_cast<int16_t>((m.vsign[x][y] + 1) % m.marks.codes);
          DrawVMark(m, x, y);
          run.edited_flag = 1;
        }
      }
  }
  ShowEdited();
}

std::string Form::Closing() {
  // Stop after the current trial step and let the worker write its snapshot
  // before the window goes.
  program_->run.StopAndWait();
  return "解析ソフトを終了します";
}

}  // namespace ineq
