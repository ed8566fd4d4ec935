// The entry of every program's window module: the program's ProgramInfo and
// a Form made for the root folder the command line chose. Each module's
// build names the headers and expressions (PROGRAM_HEADER,
// PROGRAM_INFO, FORM_HEADER, and MAKE_FORM, an expression of `folder`).
#include <type_traits>

#include "framework/window_module.h"
#include "ui/app.h"
#include "ui/render.h"
#include PROGRAM_HEADER
#include FORM_HEADER

extern "C" __attribute__((visibility("default"))) int solver_window_main(int argc, char** argv, const char* root) {
  return ui::RunWindow(PROGRAM_INFO, argc, argv, root,
                       [](const std::filesystem::path& folder) { return MAKE_FORM; });
}
static_assert(std::is_same_v<decltype(&solver_window_main), fw::WindowEntry>);

// "PROGRAM render ...": the board drawn by this window's code, offscreen.
extern "C" __attribute__((visibility("default"))) int solver_render_main(int argc, char** argv, const char*) {
  return ui::RenderMain(PROGRAM_INFO, argc, argv, [](const std::filesystem::path& folder) { return MAKE_FORM; });
}
static_assert(std::is_same_v<decltype(&solver_render_main), fw::WindowEntry>);
