/*
 * Program entry: with the window built in, the UI framework runs a form per root; without it, the
 * command line is handled, and a run it leaves unhandled ends with an error.
 */
#include <cstdio>
#include <filesystem>

#include "cage/cage_program.h"
#include "framework/command_line.h"
#ifdef WITH_WINDOW
#include "cage/window.h"
#include "ui/app.h"
#endif

int main(int argc, char** argv) {
  const fw::ProgramInfo info = cage::Info();
#ifdef WITH_WINDOW
  return ui::Main(info, argc, argv, [](const std::filesystem::path& root) {
    return std::make_unique<cage::Form>(root);
  });
#else
  std::filesystem::path root;
  if (const auto code = fw::HandleCommandLine(info, argc, argv, &root)) return *code;
  std::fprintf(stderr, "%s: built without its window\n", info.name.c_str());
  return 1;
#endif
}
