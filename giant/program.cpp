/*
 * Carries the window's commands to the giant solver. Each command checks that no run is active and
 * that its arguments are in range, then changes the solver's model or board, and sets the edited
 * flag where the puzzle's file would change. Load parses and checks the whole file before
 * ApplyFile touches the board, and Analyse tests the colour counts before the family's analysis.
 */
#include "giant/program.h"

#include "framework/files.h"

namespace giant {

Program::Program(const std::filesystem::path& root, std::unique_ptr<fw::Clock> c)
    : GridProgram(root, std::make_unique<GiantSolver>(), std::move(c)),
      solver(static_cast<GiantSolver&>(GetSolver())) {}

void Program::Load(const std::string& path) {
  // Load returns nothing, so a refusal is reported as a FileError.
  if (run.Running()) throw fw::FileError(path, 0, 0, "解析中は読み込めません");
  const bool snapshot = fw::IsSnapshotPath(path);
  const GiantFile f =
      ParseGiantFile(fw::ReadFile(path, snapshot ? MaxSnapshotBytes() : MaxPuzzleBytes()), path, snapshot);
  solver.ApplyFile(f, path);
  view = View{};
}

bool Program::Analyse() {
  if (run.Running()) return false;
  // The family's Analyse is not reached, so no run starts.
  if (!ColourCheck(Counts())) {
    colour_refused = true;
    return false;
  }
  solver.model.frame_mode = false;
  return GridProgram::Analyse();
}

void Program::Stop() { run.Stop(); }

bool Program::SetFieldSize(int width, int height) {
  if (run.Running() || !SizeInRange(width) || !SizeInRange(height)) return false;
  // An unchanged size succeeds without marking the puzzle edited.
  if (width == solver.Width() && height == solver.Height()) return true;
  // The size is kept in the puzzle's file: changing it edits the puzzle.
  solver.SetFieldSize(width, height);
  run.edited_flag = 1;
  // Shrinking to 21 gives a limit of 21/12*12 - 12 = 0, which returns the view to the left edge.
  view.left = std::min(view.left, ScrollLimit(width));
  view.top = std::min(view.top, ScrollLimit(height));
  return true;
}

bool Program::ApplyPreset(int mode) {
  if (run.Running() || (mode != kModeX && mode != kModeO)) return false;
  giant::ApplyPreset(solver.model.free, mode, solver.Width(), solver.Height());
  solver.model.layout = mode;
  solver.model.frame_mode = false;
  solver.SyncRules();
  run.edited_flag = 1;
  run.Loaded(0);
  return true;
}

bool Program::SetMode(int mode) {
  if (run.Running() || mode < kModeFree || mode > kModeO) return false;
  // Only a real change of mode marks the puzzle edited.
  if (mode != solver.model.layout) run.edited_flag = 1;
  solver.model.layout = mode;
  return true;
}

bool Program::SetCell(int x, int y, int digit, int colour) {
  if (run.Running() || x < 1 || x > solver.Width() || y < 1 || y > solver.Height() || digit < 0 || digit > 9 ||
      colour < 0 || colour > kColours)
    return false;
  solver.board(x, y, kRoles.given) = static_cast<int16_t>(digit);
  solver.board(x, y, kColourSlot) = static_cast<int16_t>(colour);
  run.edited_flag = 1;
  return true;
}

bool Program::ToggleStart(int bx, int by) {
  if (bx < 1 || bx > StartsFor(solver.Width()) || by < 1 || by > StartsFor(solver.Height())) return false;
  if (!ToggleGridStart(bx, by)) return false;
  // The solver's rules copy the frame, so they must be synced after each toggle.
  solver.SyncRules();
  return true;
}

bool Program::ResetField() {
  if (run.Running()) return false;
  run.search.solution_count = 0;
  view = View{};
  // The stack, the path, the planes and the frame are all cleared before the size is reset, so the
  // new 21 x 21 field starts empty.
  solver.stack.Clear();
  // Names no file and holds no snapshot mark: the verdict of a later run
  // renames nothing the board no longer shows.
  run.SetCurrentPath(folder.PathOf(std::string(8, ' ')));
  solver.last_saved.clear();
  solver.board.ClearPlanes(kPlanes);
  solver.model.free.Clear();
  solver.model.layout = kModeFree;
  solver.model.frame_mode = true;
  solver.SetFieldSize(kDefaultSize, kDefaultSize);
  return true;
}

fw::ProgramInfo Info() {
  fw::ProgramInfo info;
  info.name = "wide_overlap_solver";
  info.caption = kCaption;
  info.has_limit = true;
  info.make = [](const std::filesystem::path& root) { return std::make_unique<Program>(root); };
  return info;
}

}  // namespace giant
