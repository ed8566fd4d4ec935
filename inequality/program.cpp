/*
 * Describes each inequality program: its name, its caption and a maker for a Program, whose
 * constructor ties the model, work folder and clock into the run and sets the run's give-up point
 * to kSolutionLimit.
 */
#include "inequality/program.h"

namespace ineq {

const char* WorkFolderName(Kind kind) { return kind == Kind::kPlain ? "数独不等式" : "数独_joint"; }

fw::ProgramInfo Info(Kind kind) {
  fw::ProgramInfo info;
  if (kind == Kind::kPlain) {
    info.name = "inequality_solver";
    info.caption = "数独解析ソフト「不等式ほたゆ」 ver. 1.12";
  } else {
    info.name = "linked_inequality_solver";
    info.caption = "数独解析ソフト「ジョイント＆不等式ほたゆ」 ver. 1.02";
  }
  info.make = [kind](const std::filesystem::path& root) { return std::make_unique<Program>(kind, root); };
  return info;
}

// With no clock given, the run takes system_clock, which is declared before run and so is already
// built.
Program::Program(Kind kind, const std::filesystem::path& root, fw::Clock* clock)
    : model(kind),
      folder(root, WorkFolderName(kind)),
      run(model, model.board, kRoles, model.stack, folder, clock ? *clock : system_clock) {
  run.search.give_up_at = kSolutionLimit;
  // The initial path names no file and holds no snapshot mark.
  run.SetCurrentPath(folder.PathOf("    "));
}

}  // namespace ineq
