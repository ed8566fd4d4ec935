/*
 * Starts the program: the command line may end it at once with a status; otherwise the window
 * opens under the root it returned.
 */
#include "framework/command_line.h"
#include "framework/window_module.h"
#include "giant/program.h"

int main(int argc, char** argv) {
  const fw::ProgramInfo info = giant::Info();
  std::filesystem::path root;
  if (const auto status = fw::HandleCommandLine(info, argc, argv, &root)) return *status;
  return fw::OpenWindow(info, argc, argv, root);
}
