// The window of shifted_overlap_solver, built as the shared module its
// executable loads when the window opens.
#include <type_traits>

#include "deformed/program.h"
#include "deformed/window.h"
#include "framework/window_module.h"
#include "ui/app.h"

extern "C" __attribute__((visibility("default"))) int solver_window_main(int argc, char** argv, const char* root) {
  return ui::RunWindow(deformed::Info(), argc, argv, root, [](const std::filesystem::path& folder) {
    return std::make_unique<deformed::Form>(folder);
  });
}
static_assert(std::is_same_v<decltype(&solver_window_main), fw::WindowEntry>);
