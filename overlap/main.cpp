/*
 * Starts overlap_solver. With WITH_WINDOW, the window library runs it with a Form made for the
 * root folder. Otherwise only the command line is handled, and any other start exits with code 1.
 */
#include <cstdio>
#include <filesystem>

#include "framework/command_line.h"
#include "overlap/program.h"
#ifdef WITH_WINDOW
#include "overlap/window.h"
#include "ui/app.h"
#endif

int main(int argc, char** argv) {
  const fw::ProgramInfo info = overlap::Info();
#ifdef WITH_WINDOW
  return ui::Main(info, argc, argv, [](const std::filesystem::path& root) {
    return std::make_unique<overlap::Form>(root);
  });
#else
  std::filesystem::path root;
  if (const auto code = fw::HandleCommandLine(info, argc, argv, &root)) return *code;
  std::fprintf(stderr, "%s: built without its window\n", info.name.c_str());
  return 1;
#endif
}
