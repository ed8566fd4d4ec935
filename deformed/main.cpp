/*
 * Starts shifted_overlap_solver: the command line is handled first, and the window opens only when
 * that handling returns no exit status.
 */
#include "deformed/program.h"
#include "framework/command_line.h"
#include "framework/window_module.h"

int main(int argc, char** argv) {
  const fw::ProgramInfo info = deformed::Info();
  std::filesystem::path root;
  if (const auto status = fw::HandleCommandLine(info, argc, argv, &root)) return *status;
  return fw::OpenWindow(info, argc, argv, root);
}
