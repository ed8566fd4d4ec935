#pragma once
// The cage program without its window: the model, its work folder, the
// clock and the run. The command line uses it as it is; the window adds the
// editor and the drawing on top.
#include <filesystem>
#include <optional>

#include "cage/cage_model.h"
#include "framework/command_line.h"

namespace cage {

fw::ProgramInfo Info();

class CageProgram : public fw::Program {
 public:
  explicit CageProgram(const std::filesystem::path& root, fw::Clock* clock = nullptr);

  fw::AnalysisRun& Run() override { return run; }
  // Loads as the load button does, then chooses the fill order asked for
  // on the command line (as a click on its radio button would).
  void Load(const std::string& path) override;
  bool SetOrder(const std::string& code) override;

  CageModel model;
  fw::WorkFolder folder;
  fw::SystemClock system_clock;
  fw::AnalysisRun run;

 private:
  std::optional<FillOrder> order_asked_;
};

}  // namespace cage
