#pragma once
// An inequality program without its window: the model, its work folder, the
// clock and the run. The command line uses it as it is; the window adds the
// editor on top.
#include <filesystem>

#include "framework/command_line.h"
#include "inequality/model.h"

namespace ineq {

// "数独不等式" or "数独_joint".
const char* WorkFolderName(Kind kind);
fw::ProgramInfo Info(Kind kind);

class Program : public fw::Program {
 public:
  Program(Kind kind, const std::filesystem::path& root, fw::Clock* clock = nullptr);

  fw::AnalysisRun& Run() override { return run; }
  void Load(const std::string& path) override { model.Load(path); }

  Model model;
  fw::WorkFolder folder;
  fw::SystemClock system_clock;
  fw::AnalysisRun run;
};

}  // namespace ineq
