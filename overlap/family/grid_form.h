#pragma once
// What the windows of the overlapping-grid programs share around their
// controls: the program and its view, tied so that the run ends before the
// view goes, and the commands every such window gives the same way (the
// load after its dialog, the check of the limit box before "解析", the
// "書き込みあり" label, the close). A window adds its control table, its
// clicks and its own buttons.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "framework/files.h"
#include "framework/text_io.h"
#include "framework/window.h"

namespace overlap {

// The palette's column as a click sees it (window rows): nine digit rows
// from `digits_top`, each `row` high, then the blank box and the reset box,
// each as high as a row.
struct PaletteRows {
  int digits_top = 0, row = 0, blank_top = 0, reset_top = 0;
};
inline constexpr int kPaletteReset = -1;
inline constexpr int kPaletteMissed = -2;
// What a click at window row `y` of the palette's column picks: a digit
// 1..9, 0 for the blank, kPaletteReset, or kPaletteMissed.
inline int PaletteHit(const PaletteRows& p, int y) {
  if (y >= p.digits_top && y < p.digits_top + 9 * p.row) return (y - p.digits_top) / p.row + 1;
  if (y >= p.blank_top && y < p.blank_top + p.row) return 0;
  if (y >= p.reset_top && y < p.reset_top + p.row) return kPaletteReset;
  return kPaletteMissed;
}

template <class ProgramT, class ViewT>
class GridForm : public fw::WindowProgram {
 public:
  void Attach(fw::Canvas& canvas, fw::Controls& controls) override {
    controls_ = &controls;
    view_->Attach(canvas, controls);
  }
  std::string Closing() override {
    // Stop after the current trial step and let the worker write its
    // snapshot before the window goes.
    program_->run.StopAndWait();
    return "解析ソフトを終了します";
  }

  ProgramT& program() { return *program_; }
  ViewT& view() { return *view_; }

 protected:
  explicit GridForm(const std::filesystem::path& root)
      : program_(std::make_unique<ProgramT>(root)), view_(std::make_unique<ViewT>(*program_)) {}

  bool Busy() const { return program_->run.Running(); }

  // The open dialog, then the file read and checked whole before the board
  // changes. nullopt when the dialog was cancelled (the puzzle stays on the
  // board: nothing is lost by changing one's mind) or the file was refused
  // (its message is shown).
  std::optional<std::string> PickAndLoad() {
    const auto picked = controls_->OpenFile(program_->folder.Folder().string(), "txt|*.txt|all|*.*");
    if (!picked) return std::nullopt;
    try {
      program_->Load(*picked);
    } catch (const fw::FileError& e) {
      controls_->ShowMessage(e.what());
      return std::nullopt;
    }
    return picked;
  }
  // "ロード": the file picked and loaded, then shown with its path, the
  // controls set to what it holds, and the run's figures of a snapshot.
  void LoadCommand() {
    const auto picked = PickAndLoad();
    if (!picked) return;
    view_->ClearStatus();
    SyncControls();
    view_->ShowPath(*picked);
    view_->RedrawBoard();
    program_->run.RefreshDisplay();
  }
  // Puts the model's switches, sizes and limit back into the controls.
  virtual void SyncControls() = 0;

  // A fresh run reads the limit box (a resumed one goes on with its
  // snapshot's limit): a text that is no number is said, as every box says
  // it, instead of a run that ends without a word.
  bool LimitAccepted() {
    if (Busy() || fw::IsSnapshotPath(program_->run.CurrentPath())) return true;
    const std::string& text = program_->solver.model.limit_text;
    if (fw::ParseWholeNumber(text)) return true;
    controls_->ShowMessage(fw::NotAWholeNumber(text));
    return false;
  }

  // A switch or box changed during a run goes back to what the run works
  // with: true when the change is refused so.
  bool RefusedDuringRun() {
    if (!Busy()) return false;
    SyncControls();
    return true;
  }
  // The limit box, read at the next "解析".
  void LimitBoxChanged(const std::string& text) {
    if (!RefusedDuringRun()) program_->solver.model.limit_text = text;
  }

  // "書き込みあり" once the puzzle is edited.
  void ShowEdited() {
    if (program_->run.edited_flag == 1) view_->EditedPuzzleNotSaved();
  }

  std::unique_ptr<ProgramT> program_;
  std::unique_ptr<ViewT> view_;
  fw::RunViewLink link_{program_->run, view_.get()};
  fw::Controls* controls_ = nullptr;
};

}  // namespace overlap
