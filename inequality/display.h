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

}  // namespace ineq
