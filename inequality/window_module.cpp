// The window of one inequality program (INEQUALITY_KIND), built as the shared
// module its executable loads when the window opens.
#include <type_traits>

#include "framework/window_module.h"
#include "inequality/program.h"
#include "inequality/window.h"
#include "ui/app.h"

extern "C" __attribute__((visibility("default"))) int solver_window_main(int argc, char** argv, const char* root) {
  const ineq::Kind kind = ineq::Kind::INEQUALITY_KIND;
  return ui::RunWindow(ineq::Info(kind), argc, argv, root, [kind](const std::filesystem::path& folder) {
    return std::make_unique<ineq::Form>(kind, folder);
  });
}
static_assert(std::is_same_v<decltype(&solver_window_main), fw::WindowEntry>);
