/*
 * Describes the cage solver to the command-line framework and builds its program, whose run
 * searches the model's board and stack with the work folder and the given clock, or the program's
 * own system clock when none is given.
 */
#include "cage/cage_program.h"

namespace cage {

fw::ProgramInfo Info() {
  fw::ProgramInfo info;
  info.name = "cage_solver";
  info.caption = "数独解析ソフト「サムほたゆ」 ver. 1.04";
  info.has_order = true;
  info.make = [](const std::filesystem::path& root) { return std::make_unique<CageProgram>(root); };
  return info;
}

CageProgram::CageProgram(const std::filesystem::path& root, fw::Clock* clock)
    : folder(root, kWorkFolderName),
      run(model, model.board, kRoles, model.stack, folder, clock ? *clock : system_clock) {
  run.search.give_up_at = kGiveUpAt;
}

void CageProgram::Load(const std::string& path) {
  model.Load(path);
  // An order asked for before the load is applied here, after the model has read the file.
  if (order_asked_) model.ChooseFillOrder(*order_asked_);
}

bool CageProgram::SetOrder(const std::string& code) {
  if (code.size() != 1) return false;
  const std::optional<FillOrder> order = FillOrderOfCode(code[0]);
  if (!order) return false;
  order_asked_ = order;
  model.ChooseFillOrder(*order);
  return true;
}

}  // namespace cage
