#pragma once
// The orders in which the trial search picks its next cell ("数字の入れ方").
#include <optional>

#include "framework/cell_board.h"

namespace cage {

enum class FillOrder : int {
  kSpecial,          // "スペシャル"
  kSpecialCoarsest,  // "スペ粗粗"
  kSpecialCoarse,    // "スペ粗く"
  kSpecialFine,      // "スペ細かく"
  kTopLeft,          // "左上→右下"
  kBottomRight,      // "右下→左上"
  kTopRight,         // "右上→左下"
  kBottomLeft,       // "左下→右上"
};
inline constexpr int kFillOrders = 8;

struct FillOrderInfo {
  FillOrder order;
  const char* caption;
  int radio_button;  // RadioButtonN of the window
  char code;         // first character of the files
  const char* tag;   // part of the file names
  // Count-driven orders try excluded counts 7 down to this; 0 for the
  // orders that walk the board in a fixed direction.
  int lowest_count;
};

const FillOrderInfo& InfoOf(FillOrder order);
const FillOrderInfo& InfoAt(int index);  // 0..7, in the order of the enum
std::optional<FillOrder> FillOrderOfCode(char code);

// The empty cell (WorkPlane 0) the order picks, or false when none is empty.
bool ChooseCell(const fw::CellBoard& board, FillOrder order, int* x, int* y);

}  // namespace cage
