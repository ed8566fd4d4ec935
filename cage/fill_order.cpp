/*
 * Holds the table of the eight fill orders, looks rows up by enum, index or file code, and picks
 * the trial search's next empty cell for an order. The direction orders sweep the work plane in a
 * fixed direction. The count-driven orders prefer the empty cells whose excluded count, written by
 * the first deduction, is highest.
 */
#include "cage/fill_order.h"

#include "cage/board_layout.h"

namespace cage {

namespace {

const FillOrderInfo kOrders[kFillOrders] = {
    {FillOrder::kSpecial, "スペシャル", 7, '4', "(1)スペ普", 2},
    {FillOrder::kSpecialCoarsest, "スペ粗粗", 10, '7', "(2)スペ粗粗", 4},
    {FillOrder::kSpecialCoarse, "スペ粗く", 8, '5', "(3)スペ粗", 3},
    {FillOrder::kSpecialFine, "スペ細かく", 9, '6', "(4)スペ細", 1},
    {FillOrder::kTopLeft, "左上→右下", 3, ' ', "(5)左上", 0},
    {FillOrder::kBottomRight, "右下→左上", 4, '1', "(6)右下", 0},
    {FillOrder::kTopRight, "右上→左下", 5, '2', "(7)右上", 0},
    {FillOrder::kBottomLeft, "左下→右上", 6, '3', "(8)左下", 0},
};

}  // namespace

// Indexes the table by the enum value, so the rows of kOrders must stay in enum order.
const FillOrderInfo& InfoOf(FillOrder order) { return kOrders[static_cast<int>(order)]; }
const FillOrderInfo& InfoAt(int index) { return kOrders[index]; }

// The first row with a matching code wins; the top-left order's code is a space.
std::optional<FillOrder> FillOrderOfCode(char code) {
  for (const FillOrderInfo& info : kOrders)
    if (info.code == code) return info.order;
  return std::nullopt;
}

bool ChooseCell(const fw::CellBoard& board, FillOrder order, int* x, int* y) {
  const int16_t* work = board.Plane(kWorkPlane);
  auto found = [&](int cx, int cy) {
    if (work[CellIndex(cx, cy)] != 0) return false;
    *x = cx;
    *y = cy;
    return true;
  };
  switch (order) {
    case FillOrder::kBottomRight:
      for (int cy = 9; cy >= 1; --cy)
        for (int cx = 9; cx >= 1; --cx)
          if (found(cx, cy)) return true;
      return false;
    case FillOrder::kTopRight:
      for (int cx = 9; cx >= 1; --cx)
        for (int cy = 1; cy <= 9; ++cy)
          if (found(cx, cy)) return true;
      return false;
    case FillOrder::kBottomLeft:
      for (int cx = 1; cx <= 9; ++cx)
        for (int cy = 9; cy >= 1; --cy)
          if (found(cx, cy)) return true;
      return false;
    default:
      break;
  }
  // Count-driven orders: the first empty cell with the most exclusions the
  // first deduction found, as long as at least the order's lowest count;
  // otherwise (and for the top-left order) the first empty cell.
  const int16_t* count = board.Plane(kExcludedCountPlane);
  const int lowest = InfoOf(order).lowest_count;
  // Counts run from kMaxN - 2 down to the order's lowest count; a lowest of 0 skips this loop.
  // Example: kSpecialCoarsest has lowest 4, so empty cells with an excluded count of 3 or less are
  // reached only by the plain row-by-row scan below.
  for (int want = kMaxN - 2; lowest > 0 && want >= lowest; --want)
    for (int cy = 1; cy <= 9; ++cy)
      for (int cx = 1; cx <= 9; ++cx)
        if (count[CellIndex(cx, cy)] == want && found(cx, cy)) return true;
  for (int cy = 1; cy <= 9; ++cy)
    for (int cx = 1; cx <= 9; ++cx)
      if (found(cx, cy)) return true;
  return false;
}

}  // namespace cage
