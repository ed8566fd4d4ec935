#pragma once
// The CellBoard: every value a program keeps about a puzzle and its analysis,
// as 16-bit slots per cell. One slot index across all cells is a plane.
//
// Storage is plane-major (slot, row, column) so that one plane is one
// contiguous block: saving and restoring a search state is a straight copy
// and nothing is allocated after construction.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace fw {

// Value a SolutionPlane cell takes when recorded solutions disagree there.
inline constexpr int16_t kDisagree = 25;
// The longest row or column the Latin-square helpers handle.
inline constexpr int kMaxLine = 141;

class CellBoard {
 public:
  CellBoard(int extent_x, int extent_y, int slots);

  int ExtentX() const { return ex_; }
  int ExtentY() const { return ey_; }
  int Slots() const { return slots_; }

  int16_t& operator()(int x, int y, int s) { return data_[Index(x, y, s)]; }
  int16_t operator()(int x, int y, int s) const { return data_[Index(x, y, s)]; }
  int16_t* Plane(int s) { return data_.data() + static_cast<size_t>(s) * ex_ * ey_; }
  const int16_t* Plane(int s) const { return data_.data() + static_cast<size_t>(s) * ex_ * ey_; }

  // Columns 1..w, rows 1..h: the cells CopyPlane copies (the current board).
  void SetCopyArea(int w, int h);
  // Columns 1..w, rows 1..h: the cells ClearPlanes wipes (the largest board).
  void SetClearArea(int w, int h);
  int CopyW() const { return copy_w_; }
  int CopyH() const { return copy_h_; }

  // dst takes src over the copy area; a copied kDisagree arrives as 0, so
  // cells on which solutions differ become empty.
  void CopyPlane(int dst, int src);
  // Slots 1..k of every cell of the clear area become 0.
  void ClearPlanes(int k);
  // Slot s of every cell of the clear area becomes 0.
  void ClearPlane(int s);
  // Cells of the copy area whose plane value is not 0.
  int CountNonZero(int plane) const;
  // Cells of the copy area whose plane value lies in lo..hi.
  int CountInRange(int plane, int lo, int hi) const;

  // Latin-square helpers over the n x n board (n <= kMaxLine), digit flags in slots 1..n.
  // For every cell with value v in `work`, slot v becomes 1 in every cell of
  // its row and column (the cell itself included); an empty cell writes 1
  // into the scratch slot 0.
  void MarkRowColumnFlags(int work, int n);
  // Every empty cell with exactly one digit of 1..n whose flag is not 1 takes
  // that digit. Returns true when a value was written; *filled gets the
  // number of cells holding a value after the pass.
  bool FillSingles(int work, int n, int* filled);

 private:
  size_t Index(int x, int y, int s) const {
    return (static_cast<size_t>(s) * ey_ + y) * ex_ + x;
  }
  int ex_, ey_, slots_;
  int copy_w_, copy_h_, clear_w_, clear_h_;
  std::vector<int16_t> data_;
};

}  // namespace fw
