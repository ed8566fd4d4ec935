#include <cstdio>

#include "cage/cage_program.h"
#include "framework/command_line.h"

int main(int argc, char** argv) {
  const fw::ProgramInfo info = cage::Info();
  std::filesystem::path root;
  if (auto status = fw::HandleCommandLine(info, argc, argv, &root)) return *status;
  std::fprintf(stderr, "%s: the window is not available yet\n", info.name.c_str());
  return 1;
}
