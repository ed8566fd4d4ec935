#pragma once
// Drawing of the inequality boards through fw::Canvas: the grid with its
// cell and mark places, the palette, the marks. Client coordinates, 48-pixel
// pitch; (x, y) is the 1-based column and row.
#include "inequality/model.h"

namespace ineq {

// The empty grid, the palette and the mark places (after the board reset).
void DrawBoard(Model& m);
// The grid with the givens in black and every mark.
void RedrawBoard(Model& m);
void DrawHMark(Model& m, int x, int y);
void DrawVMark(Model& m, int x, int y);
// Paints the inner part of every cell and mark place white.
void ClearMarkPlaces(Model& m);
// The pen digit inside the palette's show field (0 clears it).
void DrawPenDigit(Model& m, int digit);

// What a run shows on the window: the status line, the cells, the planes of
// a snapshot as it is written, the file names. The model keeps the labels.
class RunView : public fw::RunDisplay {
 public:
  explicit RunView(Model& m) : m_(m) {}
  void ClearResults() override;
  void DrawStatus(int elapsed, int solutions) override;
  void DrawCells() override;
  void BeforeBreakSave() override;
  void FileWritten(const std::string& path) override;
  void ShowVerdict(fw::VerdictKind v, const std::string& renamed_to) override;
  void SolutionCounted(int count) override;
  void CutOff() override;

 private:
  Model& m_;
};

}  // namespace ineq
