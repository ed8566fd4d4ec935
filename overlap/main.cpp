#include <filesystem>
#include <iostream>

#include "framework/command_line.h"
#include "overlap/program.h"

int main(int argc, char** argv) {
  std::filesystem::path root;
  if (const auto code = fw::HandleCommandLine(overlap::Info(), argc, argv, &root)) return *code;
  std::cerr << "overlap_solver: the window is not available yet\n";
  return 1;
}
