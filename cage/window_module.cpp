// The window of cage_solver, built as the shared module its executable loads
// when the window opens.
#include <type_traits>

#include "cage/cage_program.h"
#include "cage/window.h"
#include "framework/window_module.h"
#include "ui/app.h"

extern "C" __attribute__((visibility("default"))) int solver_window_main(int argc, char** argv, const char* root) {
  return ui::RunWindow(cage::Info(), argc, argv, root, [](const std::filesystem::path& folder) {
    return std::make_unique<cage::Form>(folder);
  });
}
static_assert(std::is_same_v<decltype(&solver_window_main), fw::WindowEntry>);
