/*
 * Handles the command line first; the window opens only when that yields no exit status, using the
 * root it set.
 */
#include "framework/command_line.h"
#include "framework/window_module.h"
#include "inequality/program.h"

int main(int argc, char** argv) {
  const fw::ProgramInfo info = ineq::Info(ineq::Kind::INEQUALITY_KIND);
  std::filesystem::path root;
  if (const auto status = fw::HandleCommandLine(info, argc, argv, &root)) return *status;
  return fw::OpenWindow(info, argc, argv, root);
}
