#include "inequality/display.h"

namespace ineq {

namespace {

// Left edge of a horizontal mark's clear box: the linked program's bar needs
// one more pixel.
int HClearLeft(const Model& m, int x) { return 48 * x + (m.kind == Kind::kLinked ? 69 : 70); }

// Everything a board of any size and its palette cover, and nothing of the
// status line below: drawing a smaller board leaves nothing of a larger one.
constexpr int kBoardLeft = 15, kBoardTop = 60, kBoardRight = 520, kBoardBottom = 505;

// The frames are 2 pixels wide and a mark place shares its frame's lines
// with the cells beside it: a cell's frame lies inside its rectangle
// (columns 37, 38 and 66, 67 of its 48-pixel step), a horizontal mark
// place's frame spans columns 66 to 86 and a vertical one's rows 47 to 67.
// Inside a mark place the marks keep 2 pixels clear of the lines: a
// horizontal mark covers columns 70..82, a vertical one rows 51..63. (A
// stroke of pen 2 also covers the pixel before its lower coordinate, so
// its coordinates run one pixel inside those.)
constexpr int kHMarkLow = 71, kHMarkHigh = 82;
constexpr int kVMarkLow = 52, kVMarkHigh = 63;

void DrawPalette(Model& m) {
  fw::Canvas& c = *m.canvas;
  const int n = m.n;
  for (int k = 1; k <= n; ++k) {
    c.FrameRect(20, 30 * k + 30, 51, 30 * k + 61, fw::kBlack, 3);
    c.Text(28, 30 * k + 30, std::to_string(k), 20, fw::kBlack, false);
  }
  const char* fields[] = {"空白", "表示", "ｸﾘｱ"};
  const int tops[] = {30 * n + 90, 30 * n + 123, 30 * n + 156};
  const int bottoms[] = {30 * n + 124, 30 * n + 157, 30 * n + 190};
  for (int i = 0; i < 3; ++i) {
    c.FrameRect(20, tops[i], 57, bottoms[i], fw::kBlack, 3);
    c.Text(23, tops[i] + 6, fields[i], 12, fw::kBlack, false);
  }
}

void DrawGrid(Model& m) {
  fw::Canvas& c = *m.canvas;
  const int n = m.n;
  for (int y = 1; y <= n; ++y)
    for (int x = 1; x <= n; ++x) {
      if (x < n) c.FrameRect(48 * x + 66, 48 * y + 18, 48 * x + 87, 48 * y + 49, fw::kBlack, 2);
      if (y < n) c.FrameRect(48 * x + 37, 48 * y + 47, 48 * x + 68, 48 * y + 68, fw::kBlack, 2);
    }
  for (int y = 1; y <= n; ++y)
    for (int x = 1; x <= n; ++x) c.FrameRect(48 * x + 37, 48 * y + 18, 48 * x + 68, 48 * y + 49, fw::kBlack, 2);
}

}  // namespace

void DrawBoard(Model& m) {
  m.canvas->FillRect(kBoardLeft, kBoardTop, kBoardRight, kBoardBottom, fw::kWhite);
  DrawPalette(m);
  DrawGrid(m);
}

void RedrawBoard(Model& m) {
  if (m.n < 3 || m.n > 9) return;
  m.canvas->FillRect(kBoardLeft, kBoardTop, kBoardRight, kBoardBottom, fw::kWhite);
  DrawPalette(m);
  DrawGrid(m);
  for (int y = 1; y <= m.n; ++y)
    for (int x = 1; x <= m.n; ++x) {
      m.canvas->FillRect(48 * x + 40, 48 * y + 20, 48 * x + 64, 48 * y + 44, fw::kWhite);
      const int v = m.board(x, y, kRoles.given);
      if (v != 0) m.canvas->Text(48 * x + 42, 48 * y + 20, std::to_string(v), Model::kDigitSize, fw::kBlack, true);
    }
  for (int y = 1; y <= m.n; ++y)
    for (int x = 1; x <= m.n; ++x) {
      if (x < m.n) DrawHMark(m, x, y);
      if (y < m.n) DrawVMark(m, x, y);
    }
}

void DrawHMark(Model& m, int x, int y) {
  fw::Canvas& c = *m.canvas;
  c.FillRect(HClearLeft(m, x), 48 * y + 20, 48 * x + 84, 48 * y + 46, fw::kWhite);
  const int lo = 48 * x + kHMarkLow, hi = 48 * x + kHMarkHigh, Y = 48 * y;
  switch (m.marks.Of(m.hsign[x][y])) {
    case Relation::kLess: c.Polyline({{hi, Y + 28}, {lo, Y + 33}, {hi, Y + 38}}, fw::kBlack, 2); break;
    case Relation::kGreater: c.Polyline({{lo, Y + 28}, {hi, Y + 33}, {lo, Y + 38}}, fw::kBlack, 2); break;
    case Relation::kBar: c.Line(lo, Y + 33, hi, Y + 33, fw::kBlack, 2); break;
    case Relation::kNone: break;
  }
}

void DrawVMark(Model& m, int x, int y) {
  fw::Canvas& c = *m.canvas;
  c.FillRect(48 * x + 40, 48 * y + 50, 48 * x + 66, 48 * y + 64, fw::kWhite);
  const int X = 48 * x, lo = 48 * y + kVMarkLow, hi = 48 * y + kVMarkHigh;
  switch (m.marks.Of(m.vsign[x][y])) {
    case Relation::kLess: c.Polyline({{X + 48, hi}, {X + 53, lo}, {X + 58, hi}}, fw::kBlack, 2); break;
    case Relation::kGreater: c.Polyline({{X + 48, lo}, {X + 53, hi}, {X + 58, lo}}, fw::kBlack, 2); break;
    case Relation::kBar: c.Line(X + 53, lo, X + 53, hi, fw::kBlack, 2); break;
    case Relation::kNone: break;
  }
}

void ClearMarkPlaces(Model& m) {
  fw::Canvas& c = *m.canvas;
  for (int y = 1; y <= 9; ++y)
    for (int x = 1; x <= 9; ++x) {
      c.FillRect(HClearLeft(m, x), 48 * y + 22, 48 * x + 84, 48 * y + 44, fw::kWhite);
      c.FillRect(48 * x + 42, 48 * y + 50, 48 * x + 64, 48 * y + 64, fw::kWhite);
      // The whole digit box: a digit drawn at its top-left corner reaches
      // above and left of the cell's inner part.
      c.FillRect(48 * x + 40, 48 * y + 20, 48 * x + 66, 48 * y + 46, fw::kWhite);
    }
}

void DrawPenDigit(Model& m, int digit) {
  const int n = m.n;
  m.canvas->FillRect(22, 30 * n + 126, 55, 30 * n + 154, fw::kWhite);
  if (digit != 0) m.canvas->Text(30, 30 * n + 125, std::to_string(digit), 20, fw::kBlack, false);
}

}  // namespace ineq
