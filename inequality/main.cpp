#include <cstdio>

#include "framework/command_line.h"
#include "inequality/program.h"

#ifndef INEQUALITY_KIND
#define INEQUALITY_KIND kPlain
#endif

int main(int argc, char** argv) {
  const fw::ProgramInfo info = ineq::Info(ineq::Kind::INEQUALITY_KIND);
  std::filesystem::path root;
  if (auto status = fw::HandleCommandLine(info, argc, argv, &root)) return *status;
  std::fprintf(stderr, "%s: the window is not available yet\n", info.name.c_str());
  return 1;
}
