// The window of wide_overlap_solver, built as the shared module its
// executable loads when the window opens.
#include <type_traits>

#include "framework/window_module.h"
#include "giant/program.h"
#include "giant/window.h"
#include "ui/app.h"

extern "C" __attribute__((visibility("default"))) int solver_window_main(int argc, char** argv, const char* root) {
  return ui::RunWindow(giant::Info(), argc, argv, root, [](const std::filesystem::path& folder) {
    return std::make_unique<giant::Form>(folder);
  });
}
static_assert(std::is_same_v<decltype(&solver_window_main), fw::WindowEntry>);
