// The entry of every program executable: the command line ("analyse",
// "--help", "--version"), or else the window from the program's module.
// Each program's build names the header and the expression that give its
// ProgramInfo (PROGRAM_HEADER, PROGRAM_INFO).
#include "framework/command_line.h"
#include "framework/window_module.h"
#include PROGRAM_HEADER

int main(int argc, char** argv) {
  const fw::ProgramInfo info = PROGRAM_INFO;
  std::filesystem::path root;
  if (const auto status = fw::HandleCommandLine(info, argc, argv, &root)) return *status;
  return fw::OpenWindow(info, argc, argv, root);
}
