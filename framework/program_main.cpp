// The entry of every program executable: the command line ("analyse",
// "merge", "--help", "--version"), "render" and the window from the
// program's module.
// Each program's build names the header and the expression that give its
// ProgramInfo (PROGRAM_HEADER, PROGRAM_INFO).
#include "framework/command_line.h"
#include "framework/window_module.h"
#include <string>

#include PROGRAM_HEADER

int main(int argc, char** argv) {
  const fw::ProgramInfo info = PROGRAM_INFO;
  // "render" draws with the window's code, so it lives in the window module.
  if (argc >= 2 && std::string(argv[1]) == "render")
    return fw::RunModuleEntry(info, fw::kRenderEntryName, argc, argv, fw::DefaultRoot());
  std::filesystem::path root;
  if (const auto status = fw::HandleCommandLine(info, argc, argv, &root)) return *status;
  return fw::OpenWindow(info, argc, argv, root);
}
